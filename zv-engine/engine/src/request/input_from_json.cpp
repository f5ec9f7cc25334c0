// Request values read from JSON: number literals as integers or doubles, and
// any JSON value as an InputValue.
#include "zv/request/input_from_json.hpp"

#include <cmath>
#include <limits>

#include "zv/num/parse_float.hpp"

namespace zv {

std::optional<std::int64_t> json_number_integer(const JsonValue& number) {
    if (!number.is_number()) return std::nullopt;
    return number.number_as_int64();
}

double json_number_double(const JsonValue& number) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (!number.is_number()) return nan;
    // The shared literal reader rounds correctly, subnormals included.
    const std::optional<double> x = parse_float_text(number.number_text());
    if (!x || !std::isfinite(*x)) return nan;
    return *x;
}

InputValue input_from_json(const JsonValue& value) {
    switch (value.type()) {
        case JsonType::Number:
            if (const auto n = json_number_integer(value)) return int_input(*n);
            return float_input(json_number_double(value));
        case JsonType::String:
            return text_input(value.as_string());
        default:
            return json_input(value);
    }
}

}  // namespace zv
