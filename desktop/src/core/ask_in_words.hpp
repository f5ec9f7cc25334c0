// Asking in words from the desktop: the question reader's AskResult turned
// into the record the window keeps, either the reading of one capability with
// its values split into form texts, or the reason nothing was read with a few
// capabilities to try.
#pragma once

#include "core/desktop_search.hpp"

#include <zv/json/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desktop {

// One value read from the question, as the form's fields take it.
struct ReadInput {
    std::string name;
    std::string value_text;
    std::string unit_text;  // empty when there is none

    friend bool operator==(const ReadInput&, const ReadInput&) = default;
};

// The reader named a capability.
struct AskRead {
    SearchHit hit;
    std::vector<ReadInput> inputs;
    std::vector<SearchHit> alternatives;  // at most 6
    std::string outcome;
    std::string message;
    std::vector<std::string> needs;
    std::optional<std::string> target;
    bool answered = false;  // an answer other than null, and not "AMBIGUOUS"
};

// No capability was read.
struct AskNotRead {
    std::string message;  // never empty
    std::vector<SearchHit> hits;  // at most 6
};

using AskRecord = std::variant<AskRead, AskNotRead>;

// What asking needs of the engine; tests put fakes in its place.
struct AskEngine {
    std::function<zv::JsonValue(std::string_view question)> ask;
    std::function<std::string(std::string_view query, std::size_t limit)> search;
    std::function<std::vector<SearchHit>(std::string_view query, std::size_t limit)> search_hits;
};

// The built-in model's reader and searches (model data loaded first).
const AskEngine& builtin_ask_engine();

AskRecord ask_in_words(std::string_view question, const AskEngine& engine);
AskRecord ask_in_words(std::string_view question);

// A stated text split into the form's value and unit texts: "3 kg" gives 3
// and kg, "3kg" stays whole.
ReadInput split_read_text(std::string name, std::string_view text);

// The form text of a read JSON value (not a text): "" for null, "true" or
// "false", a number's JSON text, a flat list joined by ", ", anything deeper
// as compact JSON.
std::string read_value_text(const zv::JsonValue& value);

}  // namespace desktop
