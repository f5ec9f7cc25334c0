// Small readers the question reader shares: the kept range of a question, the
// unit written after a number, lists of numbers written in a question or a
// documented value, their numeric comparison, input values as JSON and exact
// JSON equality. Pure functions; none reports an error.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/json/json.hpp"
#include "zv/request/input_value.hpp"
#include "zv/units/dimensions.hpp"
#include "zv/units/unit_text.hpp"

namespace zv {

// Both finite and |a - b| <= max(|a|, |b|, 1e-300) * tolerance.
bool close_values(double a, double b, double tolerance = 1e-9);

// The token range [start, end) left after leading polite or command phrases
// ("please", "can you", "what is", "the", ...) and trailing ".", "?" and "!".
std::pair<std::size_t, std::size_t> strip_question(std::span<const QuestionToken> tokens);

// The unit written right after a number token.
struct UnitReading {
    std::string text;        // the texts of the tokens used, joined without spaces
    std::size_t tokens = 0;  // 1 to 7
    ParsedUnit unit;
};

// The longest run of at most 7 tokens after position p that reads as a unit:
// only the first may stand apart from the number; symbols only from
// "/^*()°%-" ("%" or "°" right after the number); a list, or a number right
// after the number, ends the unit. `n` is the number of tokens to look at.
std::optional<UnitReading> read_unit_after(std::span<const QuestionToken> tokens, std::size_t n, std::size_t p);

// Items per list and levels of lists that a stated list may hold.
inline constexpr std::size_t stated_list_max_items = 2000;
inline constexpr std::size_t stated_list_max_depth = 3;

// A list of numbers: "(1, 2)" is read as "[1, 2]"; JSON first, then a lenient
// reader that accepts a trailing comma. Only arrays of numbers or arrays,
// at most 2000 items each and 3 levels deep.
std::optional<JsonValue> read_stated_list(std::string_view text);

// Arrays item by item, numbers by their values (close within 1e-9).
bool numeric_values_equal(const JsonValue& a, const JsonValue& b);

// A text as a JSON string, an integer with its digits, a double by its
// shortest text (null when not finite), JSON as it is.
JsonValue input_value_json(const InputValue& value);

// Exact equality: numbers by their texts (1 and 1.0 differ), arrays in order,
// objects by member names in any order.
bool json_equal(const JsonValue& a, const JsonValue& b);

// Inserts every text of the list into the set, in order.
void add_texts_to_set(WordSet& set, std::vector<std::string> texts);

}  // namespace zv
