// The float literal grammar. std::from_chars does the rounding (correctly
// rounded, locale-free); this file decides what text is a literal at all,
// because from_chars would also take "inf", a lone prefix of "1e5x" or a
// leading "-", and reports overflow and underflow alike as out of range.
#include <zv/num/literal_sign.hpp>
#include <zv/num/parse_float.hpp>
#include <zv/unicode/unicode.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace zv {
namespace parse_float {

// The text without its underscores, each of which must stand between two
// ASCII digits; nullopt when one does not.
std::optional<std::string> without_digit_underscores(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '_') {
            out.push_back(s[i]);
            continue;
        }
        if (i == 0 || i + 1 == s.size() || !unicode::is_ascii_digit(s[i - 1]) || !unicode::is_ascii_digit(s[i + 1]))
            return std::nullopt;
    }
    return out;
}

// Where the parts of a checked decimal literal lie.
struct LiteralShape {
    std::size_t integer_digits = 0;   // digits before the point
    std::size_t mantissa_end = 0;     // index of 'e'/'E', or the length
};

// digits [ "." digits ] [ ("e"|"E") [sign] digits ], with at least one
// mantissa digit and at least one exponent digit when there is an exponent.
std::optional<LiteralShape> decimal_literal_shape(std::string_view s) {
    LiteralShape shape;
    std::size_t i = 0;
    while (i < s.size() && unicode::is_ascii_digit(s[i])) ++i;
    shape.integer_digits = i;
    std::size_t fraction_digits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t start = i;
        while (i < s.size() && unicode::is_ascii_digit(s[i])) ++i;
        fraction_digits = i - start;
    }
    if (shape.integer_digits + fraction_digits == 0) return std::nullopt;
    shape.mantissa_end = i;
    if (i == s.size()) return shape;
    if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < s.size() && unicode::is_ascii_digit(s[i])) ++i;
    if (i == exponent_start || i != s.size()) return std::nullopt;
    return shape;
}

// Decides the side on which a literal that from_chars found out of range
// lies: true when its magnitude is at least 1 (so it overflowed), false when
// it is below 1 (so it underflowed). Exponents are clamped, since only the
// sign of the decimal exponent of the leading digit matters.
bool literal_is_large(std::string_view s, const LiteralShape& shape) {
    constexpr std::int64_t clamp = std::int64_t{1} << 40;
    // Decimal exponent of the leading non-zero mantissa digit, before the
    // written exponent is applied.
    std::int64_t leading = 0;
    bool found = false;
    for (std::size_t i = 0; i < shape.integer_digits && !found; ++i) {
        if (s[i] != '0') {
            leading = static_cast<std::int64_t>(shape.integer_digits - i) - 1;
            found = true;
        }
    }
    for (std::size_t i = shape.integer_digits + 1; i < shape.mantissa_end && !found; ++i) {
        if (s[i] != '0') {
            leading = -static_cast<std::int64_t>(i - shape.integer_digits);
            found = true;
        }
    }
    if (!found) return false;  // an all-zero mantissa is never out of range
    if (leading > clamp) leading = clamp;
    if (leading < -clamp) leading = -clamp;

    std::int64_t written = 0;
    bool negative = false;
    std::size_t i = shape.mantissa_end + 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    for (; i < s.size(); ++i) {
        written = written * 10 + (s[i] - '0');
        if (written > clamp) written = clamp;
    }
    if (negative) written = -written;
    return leading + written >= 0;
}

}  // namespace parse_float

std::optional<double> parse_float_text(std::string_view text) {
    std::string_view s = unicode::trim_white_space(text);
    const bool negative = take_sign(s);
    if (s.empty()) return std::nullopt;

    if (unicode::equals_ascii_lower(s, "inf") || unicode::equals_ascii_lower(s, "infinity")) {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (unicode::equals_ascii_lower(s, "nan")) {
        // The sign lands on the NaN's sign bit, as CPython's float('-nan').
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    }

    // A literal without underscores (the usual one) is read in place.
    std::optional<std::string> kept;
    if (s.find('_') != std::string_view::npos) {
        kept = parse_float::without_digit_underscores(s);
        if (!kept) return std::nullopt;
    }
    const std::string_view literal = kept ? std::string_view(*kept) : s;
    const std::optional<parse_float::LiteralShape> shape = parse_float::decimal_literal_shape(literal);
    if (!shape) return std::nullopt;

    const char* first = literal.data();
    const char* last = first + literal.size();
    double magnitude = 0.0;
    const std::from_chars_result read = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        magnitude = parse_float::literal_is_large(literal, *shape) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (read.ec != std::errc() || read.ptr != last) {
        return std::nullopt;  // not reached for a checked literal
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace zv
