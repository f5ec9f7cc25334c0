// Request input values: what a capability request gives for each input, as
// the request reader or a caller builds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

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

}  // namespace zv
