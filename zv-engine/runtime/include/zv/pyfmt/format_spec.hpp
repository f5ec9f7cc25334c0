// format(value, spec): Python's format-specification language applied to the
// runtime's values, with this system's own readings where they differ.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The widest padding a spec may ask for; a wider width makes the format spec invalid.
inline constexpr std::uint64_t kFormatWidthLimit = 1048576;
// The most digits after the point the fixed and scientific forms write, and the
// most significant digits the general form writes; a larger precision fails
// with Value "precision too big" instead of building an unbounded text.
inline constexpr std::uint64_t kFixedPrecisionLimit = 65535;
inline constexpr std::uint64_t kGeneralPrecisionLimit = 65536;

enum class FormatAlign : char {
    None = 0,
    Left = '<',
    Right = '>',
    Center = '^',
    AfterSign = '=',  // fill goes between the sign (and prefix) and the digits
};

// One spec text read by the full grammar:
// [[fill]align][sign][z][#][0][width][grouping][.precision][type]
struct FormatSpec {
    char32_t fill = U' ';
    FormatAlign align = FormatAlign::None;
    char sign = '-';  // '-', '+' or ' '
    bool alternate = false;
    bool zero = false;
    std::uint64_t width = 0;               // 0 .. kFormatWidthLimit
    char grouping = 0;                     // ',', '_' or 0 for none
    std::optional<std::uint64_t> precision;  // saturates at UINT64_MAX
    std::string type;                      // empty or one character (UTF-8)

    friend bool operator==(const FormatSpec&, const FormatSpec&) = default;
};

// format(value, spec). An empty spec gives the value's str form (True/False
// for booleans); a non-empty spec is understood by integers, floats, fractions,
// booleans and complex numbers only: every other kind fails with Unsupported
// "format spec {} for this value".
Result<std::string> value_format(const RuntimeValue& value, std::string_view spec);

// The full grammar; nullopt for an invalid spec (width beyond the limit, a "."
// without digits, more than one character after the precision).
std::optional<FormatSpec> parse_format_spec(std::string_view spec);

// An integer given as sign and magnitude. The inner nullopt hands the value
// over to the float formatter (an invalid spec, or a type that is not an
// integer type such as "f", "e", "%" or "s").
using IntFormatResult = Result<std::optional<std::string>>;
IntFormatResult format_int(bool negative, std::uint64_t magnitude, std::string_view spec);
IntFormatResult format_int(bool negative, const BigInteger& magnitude, std::string_view spec);

// A double under a spec. Every spec gives a text, except a precision beyond
// the limits above (Value "precision too big").
Result<std::string> format_float(double x, std::string_view spec);

// x correctly rounded to `precision` digits after the point (ties to even on
// the exact binary value); "nan", "inf", "-inf" for the non-finite; the
// integer digits grouped by "," when asked.
Result<std::string> format_fixed(double x, std::uint64_t precision, bool grouping);

// The exact fixed form of a fraction under a spec ".[+]Nf"; nullopt when the
// spec has another shape (the caller then formats the nearest double).
std::optional<std::string> format_fraction_fixed(const ExactRational& v, std::string_view spec);

// "," between groups of three in the leading run of digits, after an optional
// "-"; the rest of the text (fraction, exponent) unchanged.
std::string group_thousands(std::string_view text);

// sign + prefix + body padded to the format spec's width with its fill, by the format spec's
// alignment or, when it has none, by `default_align`.
std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, FormatAlign default_align);

}  // namespace zv
