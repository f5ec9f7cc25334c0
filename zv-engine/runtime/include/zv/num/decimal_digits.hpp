// Decimal digits of a double, the raw material of every number text.
#pragma once

#include <string>

namespace zv {

// |x| = d0.d1d2... times ten to the power `exponent`; `digits` holds d0 d1 ...
// without a point. For zero the digits are all '0' and the exponent is 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;

    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

// The shortest digits that read back as |x| (the one nearest the exact value
// when several of that length exist). x must be finite; the sign is ignored.
DecimalDigits shortest_digits(double x);

// Every double's exact decimal value has at most 767 significant digits, so
// rounding to more digits than this only appends zeros.
inline constexpr unsigned exact_digit_limit = 800;

// |x| correctly rounded (ties to even) to `count` significant digits, count >= 1.
// At most exact_digit_limit digits are returned: the digits a larger count asks
// for beyond them are all zeros. x must be finite; the sign is ignored.
DecimalDigits rounded_digits(double x, unsigned count);

}  // namespace zv
