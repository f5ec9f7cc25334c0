// Digits come from std::to_chars in scientific form (shortest round-trip, or
// correctly rounded to a precision); the callers lay them out themselves.
#include "zv/num/decimal_digits.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zv {
namespace decimal_digits {

// Splits "d.ddde+XX" (no sign: the callers pass |x|) into digits and exponent.
DecimalDigits split_scientific(const char* first, const char* last) {
    DecimalDigits out;
    const char* e = std::find(first, last, 'e');
    out.digits.reserve(static_cast<std::size_t>(e - first));
    for (const char* p = first; p != e; ++p)
        if (*p != '.') out.digits.push_back(*p);
    const char* q = e + 1;
    const bool negative = *q == '-';
    ++q;  // to_chars always writes the exponent's sign
    int value = 0;
    std::from_chars(q, last, value);
    out.exponent = negative ? -value : value;
    return out;
}

}  // namespace decimal_digits

DecimalDigits shortest_digits(double x) {
    std::array<char, 32> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                           std::chars_format::scientific);
    return decimal_digits::split_scientific(buf.data(), r.ptr);
}

DecimalDigits rounded_digits(double x, unsigned count) {
    const unsigned n = std::clamp(count, 1u, exact_digit_limit);
    // One digit, the point, n-1 digits, and "e-324" at most.
    std::array<char, exact_digit_limit + 16> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                           std::chars_format::scientific, static_cast<int>(n - 1));
    return decimal_digits::split_scientific(buf.data(), r.ptr);
}

}  // namespace zv
