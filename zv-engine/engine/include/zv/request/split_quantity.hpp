// A quantity given as one request value ("3.5 km/h", 3, 2.5) split into its
// number and its unit text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zv/request/input_value.hpp"

namespace zv {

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

}  // namespace zv
