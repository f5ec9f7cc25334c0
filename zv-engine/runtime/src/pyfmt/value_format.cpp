// format(value, spec): dispatch by the kind of the value.
#include <zv/pyfmt/format_spec.hpp>
#include <zv/py/text_forms.hpp>

#include <cmath>

namespace zv {
namespace value_format_detail {

Failure no_format_for(std::string_view spec) {
    return unsupported_error("format spec " + std::string(spec) + " for this value");
}

// A spec whose type is not an integer type falls to the float formatter. For example, 5 with ".2f"
// leaves format_int empty, so format_float(5.0, ".2f") gives "5.00".
Result<std::string> format_small_int(std::int64_t n, std::string_view spec) {
    if (spec.empty()) return int_to_text(n);
    const bool negative = n < 0;
    // Two's complement negation in unsigned arithmetic also serves INT64_MIN.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // For INT64_MIN the magnitude is 2^63, which fits only because it is unsigned.
    std::optional<std::string> text = TRY(format_int(negative, magnitude, spec));
    if (text) return std::move(*text);
    return format_float(static_cast<double>(n), spec);
}

// The specs "", "d", "," and ",d" are handled directly, without parsing a spec.
Result<std::string> format_big_int(const BigInteger& n, std::string_view spec) {
    if (spec.empty() || spec == "d") return int_text_limited(n);
    if (spec == "," || spec == ",d") return group_thousands(TRY(int_text_limited(n)));
    const bool negative = sgn(n) < 0;
    std::optional<std::string> text = TRY(format_int(negative, BigInteger(abs(n)), spec));
    if (text) return std::move(*text);
    // A value too large for a double is an overflow error here, rather than being formatted as
    // inf.
    const double x = bigint_to_double(n);
    if (std::isinf(x)) return overflow_error();
    return format_float(x, spec);
}

// The same spec, width included, is applied to each part separately before they are joined.
Result<std::string> format_complex(double re, double im, std::string_view spec) {
    std::string text = TRY(format_float(re, spec));
    const std::string imag = TRY(format_float(im, spec));
    // The imaginary part keeps a sign of its own ("-", or "+" under the sign
    // option) rather than getting a second one.
    if (!imag.starts_with('-') && !imag.starts_with('+')) text.push_back('+');
    text += imag;
    text.push_back('j');
    return text;
}

}  // namespace value_format_detail

// Each kind has its own text for an empty spec. A Str value, or a kind not listed, takes no
// non-empty spec at all.
Result<std::string> value_format(const RuntimeValue& value, std::string_view spec) {
    switch (value.kind()) {
        case ValueKind::Bool:
            if (spec.empty()) return std::string(value.as_bool() ? "True" : "False");
            // With a spec, a bool formats as the integer 1 or 0.
            return value_format_detail::format_small_int(value.as_bool() ? 1 : 0, spec);
        case ValueKind::Int: return value_format_detail::format_small_int(value.as_int(), spec);
        case ValueKind::BigInt: return value_format_detail::format_big_int(value.as_bigint(), spec);
        case ValueKind::Float:
            if (spec.empty()) return float_repr(value.as_float());
            return format_float(value.as_float(), spec);
        case ValueKind::Complex:
            if (spec.empty()) return value_str(value);
            return value_format_detail::format_complex(value.real(), value.imag(), spec);
        case ValueKind::Fraction: {
            const ExactRational& q = value.as_fraction();
            if (spec.empty()) return fraction_str(q);
            // The exact fixed-point formatter is tried first; when it gives nullopt, the value
            // goes through a double.
            if (std::optional<std::string> text = format_fraction_fixed(q, spec)) return std::move(*text);
            return format_float(rational_to_double(q), spec);
        }
        case ValueKind::Str:
            if (spec.empty()) return value.as_str();
            return value_format_detail::no_format_for(spec);
        default:
            if (spec.empty()) return value_str(value);
            return value_format_detail::no_format_for(spec);
    }
}

}  // namespace zv
