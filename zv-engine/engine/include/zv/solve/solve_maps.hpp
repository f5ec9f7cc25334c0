// The per-request maps of solve: the SI value of every input or symbol read
// (also the symbol values the formula evaluators read) and the text recorded
// for it, with their insert and lookup helpers and the SI rows of an answer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zv/base/text_hash.hpp"

namespace zv {

// Input or symbol name to SI value.
using ValueMap = std::unordered_map<std::string, double, TransparentTextHash, std::equal_to<>>;
// Input name to the text read for it.
using InputTextMap = std::unordered_map<std::string, std::string, TransparentTextHash, std::equal_to<>>;

// Replaces the value of a name already present (the entry keeps its key).
void insert_si_value(ValueMap& map, std::string name, double value);
// Replaces the text of a name already present; gives the replaced text.
std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text);
bool value_map_contains(const ValueMap& map, std::string_view name);

// (name, value) in the order of `order`. Every name of the order list is
// expected in the map; one that is not gives NaN rather than a crash.
std::vector<std::pair<std::string, double>> si_rows(std::span<const std::string> order, const ValueMap& map);

}  // namespace zv
