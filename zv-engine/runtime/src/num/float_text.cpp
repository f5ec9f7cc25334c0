// repr and the JSON float text lay out the same shortest digits; they differ
// only in where the exponent form starts and in the exponent's padding.
#include <cmath>

#include "zv/num/decimal_digits.hpp"
#include "zv/num/number_text.hpp"

namespace zv {
namespace float_text {

struct Layout {
    int lowest_positional_exponent;  // below it: exponent form
    bool pad_exponent;               // repr pads the exponent to two digits
};

constexpr int highest_positional_exponent = 15;

void append_exponent(std::string& out, int exponent, bool pad) {
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (pad && magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

// x finite and non-zero.
std::string lay_out_shortest(double x, Layout layout) {
    const DecimalDigits d = shortest_digits(x);
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    std::string out;
    out.reserve(static_cast<std::size_t>(n) + 24);
    if (std::signbit(x)) out.push_back('-');

    if (e < layout.lowest_positional_exponent || e > highest_positional_exponent) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        append_exponent(out, e, layout.pad_exponent);
    } else if (e < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += d.digits;
    } else if (n > e + 1) {
        out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(e + 1));
    } else {
        out += d.digits;
        out.append(static_cast<std::size_t>(e + 1 - n), '0');
        out += ".0";
    }
    return out;
}

// The texts shared by every form for NaN, the infinities and the zeros; empty
// for any other value.
std::string special_text(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
    return {};
}

}  // namespace float_text

std::string float_repr(double x) {
    if (std::string s = float_text::special_text(x); !s.empty()) return s;
    return float_text::lay_out_shortest(x, float_text::Layout{-4, true});
}

std::string complex_part_text(double v) {
    std::string s = float_repr(v);
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

std::string float_number_text(double x) {
    if (!std::isfinite(x)) return "null";
    if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
    return float_text::lay_out_shortest(x, float_text::Layout{-5, false});
}

}  // namespace zv
