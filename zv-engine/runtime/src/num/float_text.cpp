// repr and the JSON float text lay out the same shortest digits; they differ
// only in where the exponent form starts and in the exponent's padding.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "zv/num/decimal_digits.hpp"
#include "zv/num/number_text.hpp"

namespace zv {
namespace float_text {

struct Layout {
    int lowest_positional_exponent;  // below it: exponent form
    bool pad_exponent;               // repr pads the exponent to two digits
};

constexpr int highest_positional_exponent = 15;

// x finite and non-zero. The text is laid out in a local buffer and made a
// string once: a short text then needs no allocation at all.
std::string lay_out_shortest(double x, Layout layout) {
    // "d[.ddd]e±XX": at most 17 digits, the point and a three-digit exponent.
    char scientific[32];
    const char* const end =
        std::to_chars(scientific, scientific + sizeof scientific, std::fabs(x), std::chars_format::scientific).ptr;
    char digits[20];
    int n = 0;
    const char* p = scientific;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    const bool negative_exponent = p[1] == '-';
    int magnitude = 0;
    for (p += 2; p != end; ++p) magnitude = magnitude * 10 + (*p - '0');
    const int e = negative_exponent ? -magnitude : magnitude;

    // Sign, 17 digits, up to 4 zeros before them or 15 after, the point, ".0" or an exponent.
    char out[48];
    char* o = out;
    if (std::signbit(x)) *o++ = '-';
    auto put_digits = [&](int from, int to) {
        for (int i = from; i < to; ++i) *o++ = digits[i];
    };
    if (e < layout.lowest_positional_exponent || e > highest_positional_exponent) {
        *o++ = digits[0];
        if (n > 1) {
            *o++ = '.';
            put_digits(1, n);
        }
        *o++ = 'e';
        *o++ = negative_exponent ? '-' : '+';
        if (magnitude >= 100) *o++ = static_cast<char>('0' + magnitude / 100);
        if (magnitude >= 10 || layout.pad_exponent) *o++ = static_cast<char>('0' + magnitude / 10 % 10);
        *o++ = static_cast<char>('0' + magnitude % 10);
    } else if (e < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -e - 1; ++i) *o++ = '0';
        put_digits(0, n);
    } else if (n > e + 1) {
        put_digits(0, e + 1);
        *o++ = '.';
        put_digits(e + 1, n);
    } else {
        put_digits(0, n);
        for (int i = 0; i < e + 1 - n; ++i) *o++ = '0';
        *o++ = '.';
        *o++ = '0';
    }
    return std::string(out, static_cast<std::size_t>(o - out));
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
