// Request values read from JSON: the integer or double a JSON number literal
// stands for, and a JSON value read into an InputValue as the request reader
// reads every input.
#pragma once

#include <cstdint>
#include <optional>

#include "zv/json/json.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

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

}  // namespace zv
