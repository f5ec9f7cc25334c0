// Dimensions: the dimensionless test, and the small rationals of dimension
// exponents read from text and combined by the exact arithmetic that
// products, quotients and powers of units need.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "zv/units/dimensions.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace dimensions {

using Wide = __int128;

Wide wide_abs(Wide v) { return v < 0 ? -v : v; }

// Euclid on magnitudes. gcd(0, 0) = 0, so reduce_wide skips the division; gcd(0, 5) = 5 turns 0/5
// into 0/1.
Wide wide_gcd(Wide a, Wide b) {
    a = wide_abs(a);
    b = wide_abs(b);
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Every intermediate of the exponent arithmetic is a product or a sum of two
// products of 64-bit values, which stays below 2^127 in magnitude.
std::optional<DimExponent> reduce_wide(Wide num, Wide den) {
    if (den == 0) return std::nullopt;
    // The sign moves to the numerator, so the denominator is always positive: (6, −4) becomes (−6,
    // 4) and reduces to −3/2.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Wide g = wide_gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (num == 0) den = 1;
    constexpr Wide lo = std::numeric_limits<std::int64_t>::min();
    constexpr Wide hi = std::numeric_limits<std::int64_t>::max();
    // The denominator is positive here, so it needs only the upper bound; the numerator may be the
    // 64-bit minimum.
    if (num < lo || num > hi || den > hi) return std::nullopt;
    return DimExponent{static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
}

bool is_ascii_digit_char(char c) { return c >= '0' && c <= '9'; }

// An optional "+" or "-" followed by ASCII digits only, fitting in 64 bits.
std::optional<std::int64_t> read_signed_integer(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Digits are checked first so that a second sign or a blank is refused; from_chars then fails
    // on magnitudes past 2^64 − 1.
    for (char c : text)
        if (!is_ascii_digit_char(c)) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t max_positive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // A negative value may reach magnitude 2^63, so "-9223372036854775808" gives the 64-bit
        // minimum.
        if (magnitude > max_positive + 1) return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > max_positive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// "digits.digits" with the sign of the first character; any run of leading
// signs is skipped.
std::optional<DimExponent> read_decimal_fraction(std::string_view text) {
    // Requires non-empty text; parse_rational_text calls it only with trimmed, non-empty text.
    const bool negative = text.front() == '-';
    while (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    // "." is refused, while ".5" and "2." are accepted.
    if (whole.size() + fraction.size() == 0) return std::nullopt;
    // 10^19 no longer fits in 64 bits.
    if (fraction.size() > 18) return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (std::string_view part : {whole, fraction}) {
        for (char c : part) {
            if (!is_ascii_digit_char(c)) return std::nullopt;
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Keeps value · 10 + digit at or below the 64-bit maximum across both parts.
            if (value > (limit - digit) / 10) return std::nullopt;
            value = value * 10 + digit;
        }
    }
    std::int64_t power = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) power *= 10;
    const Wide num = negative ? -static_cast<Wide>(value) : static_cast<Wide>(value);
    // "-0.25" reads value 25 over power 100, and −25/100 reduces to −1/4.
    return reduce_wide(num, power);
}

}  // namespace dimensions

// Empty dimensions count as dimensionless.
bool is_dimensionless(const Dimensions& dims) {
    for (const DimExponent& d : dims)
        if (!d.is_zero()) return false;
    return true;
}

std::optional<DimExponent> make_dim_exponent(std::int64_t num, std::int64_t den) {
    return dimensions::reduce_wide(num, den);
}

std::optional<DimExponent> add_exponents(DimExponent a, DimExponent b) {
    using namespace dimensions;
    // a/b + c/d = (ad + cb) / bd in 128 bits, then reduced; 1/2 + 1/3 gives 5/6. The result is
    // none when the reduced value does not fit 64 bits.
    return reduce_wide(static_cast<Wide>(a.num) * b.den + static_cast<Wide>(b.num) * a.den,
                       static_cast<Wide>(a.den) * b.den);
}

std::optional<DimExponent> subtract_exponents(DimExponent a, DimExponent b) {
    using namespace dimensions;
    return reduce_wide(static_cast<Wide>(a.num) * b.den - static_cast<Wide>(b.num) * a.den,
                       static_cast<Wide>(a.den) * b.den);
}

std::optional<DimExponent> multiply_exponents(DimExponent a, DimExponent b) {
    using namespace dimensions;
    // 2/3 · 3/4 = 6/12, which reduces to 1/2.
    return reduce_wide(static_cast<Wide>(a.num) * b.num, static_cast<Wide>(a.den) * b.den);
}

std::optional<DimExponent> parse_rational_text(std::string_view text) {
    using namespace dimensions;
    text = unicode::trim_white_space(text);
    if (text.empty()) return std::nullopt;
    // The slash is tested before the point, so "1/2.5" fails because "2.5" is not an integer. "3 /
    // -4" gives −3/4, and "1/0" gives none.
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        const auto num = read_signed_integer(unicode::trim_white_space(text.substr(0, slash)));
        const auto den = read_signed_integer(unicode::trim_white_space(text.substr(slash + 1)));
        if (!num || !den) return std::nullopt;
        return reduce_wide(*num, *den);
    }
    if (text.find('.') != std::string_view::npos) return read_decimal_fraction(text);
    const auto whole = read_signed_integer(text);
    if (!whole) return std::nullopt;
    // A plain integer is already reduced over 1.
    return DimExponent{*whole, 1};
}

}  // namespace zv
