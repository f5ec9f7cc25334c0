// From the chosen reading of a question to the AskResult the desktop shows:
// the request the reading amounts to, what is missing, or the answer of solve.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/ask/capability_reading.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// The JSON object that answers a question in words; its keys keep their
// insertion order.
using AskResult = JsonValue;

// "capability", "name", "kind", "inputs", "target", "request", "reading",
// "alternatives" (when not empty), then "outcome", "needs" and "message" for
// an incomplete reading, or "outcome", "message" and "answer" (the solve
// result) for a complete one, which is solved here. Never fails.
AskResult answer_reading(const ModelPack& pack, const CapabilityReading& reading, std::string_view source,
                         JsonValue alternatives);

// {"capability": key, "name": display name} per key, in order.
JsonValue alternatives_json(const ModelPack& pack, std::span<const std::string> keys);

// Removes "answer" from an object, moving the last member into its place;
// gives the removed value.
std::optional<JsonValue> remove_answer_key(JsonValue& object);

// A JSON array of the texts, in order.
JsonValue needs_json(std::span<const std::string> texts);

}  // namespace zv
