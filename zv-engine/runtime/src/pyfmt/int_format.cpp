// Integers under a spec: decimal, binary, octal, hexadecimal and character
// forms; any other type is left to the float formatter.
#include "format_internal.hpp"

#include <zv/pyfmt/format_spec.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <array>
#include <charconv>

namespace zv {
namespace int_format {

enum class IntType { Decimal, Binary, Octal, Hex, HexUpper, Char };

// An empty type, "d" and "n" all read as Decimal. Any type not listed gives nullopt, which
// format_int_impl turns into an empty optional so that the caller can try the float formatter
// instead.
std::optional<IntType> int_type_of(std::string_view type) {
    if (type.empty() || type == "d" || type == "n") return IntType::Decimal;
    if (type == "b") return IntType::Binary;
    if (type == "o") return IntType::Octal;
    if (type == "x") return IntType::Hex;
    if (type == "X") return IntType::HexUpper;
    if (type == "c") return IntType::Char;
    return std::nullopt;
}

// Decimal and Char both fall to the default and get base 10.
int base_of(IntType type) {
    switch (type) {
        case IntType::Binary: return 2;
        case IntType::Octal: return 8;
        case IntType::Hex:
        case IntType::HexUpper: return 16;
        default: return 10;
    }
}

// This is consulted only under the alternate flag; Decimal and Char get no prefix.
std::string_view prefix_of(IntType type) {
    switch (type) {
        case IntType::Binary: return "0b";
        case IntType::Octal: return "0o";
        case IntType::Hex: return "0x";
        case IntType::HexUpper: return "0X";
        default: return "";
    }
}

// Anything above unicode::max_code_point is refused here. Surrogates still pass, and
// format_int_impl catches them with is_scalar_value.
std::optional<char32_t> as_code_point(std::uint64_t magnitude) {
    if (magnitude > unicode::max_code_point) return std::nullopt;
    return static_cast<char32_t>(magnitude);
}
// A value that does not fit an unsigned long cannot be a code point, so it fails before get_ui,
// which keeps only the low bits.
std::optional<char32_t> as_code_point(const BigInteger& magnitude) {
    if (!magnitude.fits_ulong_p()) return std::nullopt;
    return as_code_point(static_cast<std::uint64_t>(magnitude.get_ui()));
}

// Sixty-four chars hold the longest case, a 64-bit value in base 2, so the conversion has room.
// to_chars writes no terminator, so the string is taken from the range up to r.ptr.
Result<std::string> digits_of(std::uint64_t magnitude, int base) {
    std::array<char, 64> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, base);
    return std::string(buf.data(), r.ptr);
}
Result<std::string> digits_of(const BigInteger& magnitude, int base) {
    // Decimal text of a big integer is bounded by the integer digit limit.
    if (base == 10) return int_text_limited(magnitude);
    return magnitude.get_str(base);
}

// The result is an empty optional, not an error, when the spec does not parse or its type is not
// an integer type. Errors are kept for integer specs that break a rule. For example, 255 with "#x"
// gives digits "ff", prefix "0x" and the text "0xff".
template <class Magnitude>
IntFormatResult format_int_impl(bool negative, const Magnitude& magnitude, std::string_view spec_text) {
    const std::optional<FormatSpec> spec = parse_format_spec(spec_text);
    if (!spec) return std::optional<std::string>{};
    const std::optional<IntType> type = int_type_of(spec->type);
    if (!type) return std::optional<std::string>{};

    // A negative value is refused outright, as is any magnitude that is not a Unicode scalar
    // value.
    if (*type == IntType::Char) {
        const std::optional<char32_t> cp = negative ? std::nullopt : as_code_point(magnitude);
        if (!cp || !unicode::is_scalar_value(*cp)) return value_error("%c arg not in range(0x110000)");
        // The character gets no sign or prefix and is left-aligned unless the spec says otherwise.
        return pad_formatted(*spec, "", "", unicode::encode_utf8(*cp), FormatAlign::Left);
    }
    // The Char branch returns first, so these two checks do not apply to "c".
    if (spec->precision) return value_error("Precision not allowed in integer format specifier");
    // Only ',' is tied to decimal; any other grouping character is inserted for every base.
    if (spec->grouping == ',' && *type != IntType::Decimal)
        return value_error("Cannot specify ',' with '" + spec->type + "'.");

    const int base = base_of(*type);
    std::string digits = TRY(digits_of(magnitude, base));
    // Both digit sources give lowercase a–f; only those letters are raised to uppercase.
    if (*type == IntType::HexUpper)
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    // Decimal digits are grouped by three and the other bases by four, so binary "11111111" with
    // '_' becomes "1111_1111".
    if (spec->grouping != 0)
        digits = format_detail::insert_separators(digits, spec->grouping, base == 10 ? 3 : 4);

    // A negative value always gets "-", whatever the sign option says. A non-negative one gets "+"
    // or " " only when asked, and nothing otherwise.
    std::string_view sign;
    if (negative)
        sign = "-";
    else if (spec->sign == '+')
        sign = "+";
    else if (spec->sign == ' ')
        sign = " ";
    // The prefix is passed apart from the digits, so AfterSign padding puts its fill between "0x"
    // and the digits.
    const std::string_view prefix = spec->alternate ? prefix_of(*type) : std::string_view{};
    return pad_formatted(*spec, sign, prefix, digits, FormatAlign::Right);
}

}  // namespace int_format

IntFormatResult format_int(bool negative, std::uint64_t magnitude, std::string_view spec) {
    return int_format::format_int_impl(negative, magnitude, spec);
}

// The negative flag alone decides the sign; the magnitude is made non-negative before formatting.
IntFormatResult format_int(bool negative, const BigInteger& magnitude, std::string_view spec) {
    // A signed magnitude would put a second "-" into the digits.
    if (sgn(magnitude) < 0) return int_format::format_int_impl(negative, BigInteger(abs(magnitude)), spec);
    return int_format::format_int_impl(negative, magnitude, spec);
}

}  // namespace zv
