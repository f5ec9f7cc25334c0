// Python's '.Ng' general format, laid out from correctly rounded digits.
#include <cmath>
#include <string>
#include <string_view>

#include "zv/num/decimal_digits.hpp"
#include "zv/num/number_text.hpp"

namespace zv {
namespace format_number_detail {

// Drops trailing zeros of digits[from..]; returns the remaining tail (may be empty).
std::string_view fraction_without_trailing_zeros(const std::string& digits, std::size_t from) {
    if (from >= digits.size()) return {};
    std::string_view tail(digits);
    tail.remove_prefix(from);
    const auto last = tail.find_last_not_of('0');
    return last == std::string_view::npos ? std::string_view{} : tail.substr(0, last + 1);
}

}  // namespace format_number_detail

std::string format_number(double x, unsigned digits) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";

    // N may exceed the digits returned; the missing ones are zeros, which the
    // general format drops anyway. Compare exponents in 64 bits: N can be huge.
    const long long n = digits == 0 ? 1 : digits;
    const DecimalDigits d = rounded_digits(x, digits == 0 ? 1u : digits);
    const int e = d.exponent;

    std::string out;
    out.reserve(d.digits.size() + 8);
    if (std::signbit(x)) out.push_back('-');

    if (e < -4 || e >= n) {
        out.push_back(d.digits[0]);
        if (auto rest = format_number_detail::fraction_without_trailing_zeros(d.digits, 1); !rest.empty()) {
            out.push_back('.');
            out += rest;
        }
        out.push_back('e');
        out.push_back(e < 0 ? '-' : '+');
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += format_number_detail::fraction_without_trailing_zeros(d.digits, 0);
    } else {
        const auto whole = static_cast<std::size_t>(e + 1);
        // rounded_digits returns at least min(N, exact_digit_limit) > e digits here.
        out.append(d.digits, 0, whole);
        if (auto rest = format_number_detail::fraction_without_trailing_zeros(d.digits, whole); !rest.empty()) {
            out.push_back('.');
            out += rest;
        }
    }
    return out;
}

}  // namespace zv
