// Texts of doubles: Python's repr, the JSON/answer float text, and format(x, '.Ng').
#pragma once

#include <string>

namespace zv {

// Python's repr(float): "0.1", "1e+16", "1000000000000000.0", "1e-05", "-0.0",
// "nan", "inf", "-inf".
std::string float_repr(double x);

// One component of a complex number as its repr shows it: float_repr without a
// trailing ".0" ("1", "-0", "1e+16", "2.5", "nan", "-inf").
std::string complex_part_text(double v);

// The float number text of JSON documents and answers: positional for decimal
// exponents -5..15 ("0.00001", "2.0", "1000000000000000.0"), otherwise
// scientific with a signed, unpadded exponent ("1e-6", "1e+16", "5e-324").
// Zero gives "0.0" and negative zero "-0.0" (callers that want no negative zero
// add +0.0 first). JSON has no form for NaN or the infinities: they give
// "null", the text the JSON writer puts in their place.
std::string float_number_text(double x);

// Python's format(x, '.Ng') with N = max(digits, 1): "1e+06" for 999999.5 at
// 6 digits, "-0" for negative zero, "nan", "inf", "-inf". Any count is served;
// past 767 significant digits every double is exact, so larger counts give the
// same text as Python does.
std::string format_number(double x, unsigned digits);

}  // namespace zv
