// Request input values: what a capability request gives for each input, as
// read from JSON, the texts messages show for it, the split of a quantity
// text into its number and unit, and the per-request maps solve fills.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "zv/pack/native_result.hpp"  // TransparentTextHash
#include "zv/json/json.hpp"

namespace zv {

// One request input value. JSON numbers and strings of a request arrive as
// Int, Float or Text; null, booleans, arrays and objects stay Json. A Json
// value may still hold a number or a string when a caller builds one directly.
struct InputValue {
    struct Json { JsonValue value; };
    struct Text { std::string value; };
    struct Int { std::int64_t value; };
    struct Float { double value; };  // NaN possible

    std::variant<Json, Text, Int, Float> data;

    const JsonValue* as_json() const {
        const auto* json = std::get_if<Json>(&data);
        return json ? &json->value : nullptr;
    }
    const std::string* as_text() const {
        const auto* text = std::get_if<Text>(&data);
        return text ? &text->value : nullptr;
    }
    std::optional<std::int64_t> as_int() const {
        const auto* n = std::get_if<Int>(&data);
        return n ? std::optional<std::int64_t>(n->value) : std::nullopt;
    }
    std::optional<double> as_float() const {
        const auto* x = std::get_if<Float>(&data);
        return x ? std::optional<double>(x->value) : std::nullopt;
    }
};

InputValue json_input(JsonValue value);
InputValue text_input(std::string text);
InputValue int_input(std::int64_t value);
InputValue float_input(double value);

// A request's inputs in request order; a name may repeat.
using RequestInputs = std::vector<std::pair<std::string, InputValue>>;

// The integer a JSON number literal is written as: an optional sign and
// digits only, within the signed 64-bit range ("-0" gives 0). nullopt for
// "3.0", "1e3", values beyond 64 bits and anything that is not a number.
std::optional<std::int64_t> json_number_integer(const JsonValue& number);
// The double a JSON number literal reads as; NaN when it gives no finite
// double (an exponent beyond the range) or is not a number.
double json_number_double(const JsonValue& number);

// Numbers that are integers become Int, other numbers Float (NaN beyond the
// double range), strings Text; every other value stays Json. Never fails.
InputValue input_from_json(const JsonValue& value);

// A quantity such as "3.5 km/h": its number and its unit text.
struct Quantity {
    double number = 0.0;
    std::string unit;
};

// Int and Float give their number with `default_unit`; a text is read as a
// number (sign, digits, point, exponent) followed by an optional unit text,
// the default standing in for an empty one. Json values and texts that do not
// start with a number give nullopt.
std::optional<Quantity> split_quantity(const InputValue& value, std::string_view default_unit);

// The text messages show for a JSON value, as the runtime would show the
// matching value: None, True, False, 3, 2.5, 'a', [1, 'a'], {'k': True}.
std::string json_value_text(const JsonValue& value);

// The quoted text of an input value: a text as its str repr ('abc'), an Int
// in decimal, a Float by float_repr, Json by json_value_text.
std::string input_value_text(const InputValue& value);
// The same, with a text unquoted and unchanged.
std::string plain_value_text(const InputValue& value);

// Input or symbol name to SI value.
using ValueMap = std::unordered_map<std::string, double, TransparentTextHash, std::equal_to<>>;
// Input name to the text read for it.
using InputTextMap = std::unordered_map<std::string, std::string, TransparentTextHash, std::equal_to<>>;

// Replaces the value of a name already present (the entry keeps its key).
void insert_si_value(ValueMap& map, std::string name, double value);
// Replaces the text of a name already present; gives the replaced text.
std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text);
bool value_map_contains(const ValueMap& map, std::string_view name);

// Whether a text with the same bytes is in the list.
bool texts_contain(std::span<const std::string> texts, std::string_view text);
// Copies of the texts in order, leaving out every one equal to `left_out`.
std::vector<std::string> texts_except(std::span<const std::string> texts, std::optional<std::string_view> left_out);

// (name, value) in the order of `order`. Every name of the order list is
// expected in the map; one that is not gives NaN rather than a crash.
std::vector<std::pair<std::string, double>> si_rows(std::span<const std::string> order, const ValueMap& map);

}  // namespace zv
