// Doubles under a spec. Specs that pad (a width, an alignment, the sign " ")
// are read by the full grammar and padded around the unpadded text; every other
// spec is read by a simpler grammar straight into the number text, which keeps
// the answer path (".12g") short.
#include "format_internal.hpp"

#include <zv/num/number_text.hpp>
#include <zv/pyfmt/format_spec.hpp>

#include <charconv>
#include <cmath>
#include <vector>

namespace zv {
namespace float_format {

Failure precision_too_big() { return value_error("precision too big"); }

constexpr bool is_type_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%'; }

// "." then an optional "+" and one or more digits, and nothing else.
std::optional<std::uint64_t> read_simple_precision(std::string_view part) {
    if (!part.starts_with('.')) return std::nullopt;
    std::size_t pos = 1;
    if (pos < part.size() && part[pos] == '+') ++pos;
    const std::size_t start = pos;
    const std::uint64_t value = format_detail::read_digit_run(part, pos);
    if (pos == start || pos != part.size()) return std::nullopt;
    return value;
}

// One correctly rounded form of std::to_chars, at most kFixedPrecisionLimit
// digits after the point (checked by the callers).
std::string chars_of(double x, std::chars_format form, std::uint64_t precision) {
    // Integer digits (at most 309), sign, point, exponent, and the precision.
    std::vector<char> buf(static_cast<std::size_t>(precision) + 352);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, form, static_cast<int>(precision));
    return std::string(buf.data(), r.ptr);
}

Result<std::string> format_scientific(double x, std::uint64_t precision) {
    if (precision > kFixedPrecisionLimit) return precision_too_big();
    if (!std::isfinite(x)) return format_number(x, 6);
    // to_chars writes the exponent with a sign and at least two digits.
    return chars_of(x, std::chars_format::scientific, precision);
}

Result<std::string> format_general(double x, std::uint64_t precision, bool grouping) {
    if (precision > kGeneralPrecisionLimit) return precision_too_big();
    std::string text = format_number(x, static_cast<unsigned>(precision));
    return grouping ? group_thousands(text) : text;
}

// The simple grammar: [+][,][precision part][type], the type being the first
// ASCII letter or "%".
Result<std::string> format_float_unpadded(double x, std::string_view spec) {
    std::size_t pos = 0;
    bool plus = false;
    bool grouping = false;
    if (spec.starts_with('+')) {
        plus = true;
        ++pos;
    }
    if (pos < spec.size() && spec[pos] == ',') {
        grouping = true;
        ++pos;
    }

    std::size_t type_pos = pos;
    while (type_pos < spec.size() && !is_type_char(spec[type_pos])) ++type_pos;
    const std::optional<std::uint64_t> precision = read_simple_precision(spec.substr(pos, type_pos - pos));
    const char type = type_pos < spec.size() ? spec[type_pos] : '\0';
    if (type != '\0' && type_pos + 1 < spec.size()) return float_repr(x);

    std::string text;
    switch (type) {
        case 'e':
        case 'E': text = TRY(format_scientific(x, precision.value_or(6))); break;
        case 'f':
        case 'F': text = TRY(format_fixed(x, precision.value_or(6), grouping)); break;
        case '%':
            text = TRY(format_fixed(x * 100.0, precision.value_or(6), grouping));
            text.push_back('%');
            break;
        case 'g':
        case 'G': text = TRY(format_general(x, precision.value_or(6), grouping)); break;
        case '\0': text = TRY(format_general(x, precision.value_or(12), grouping)); break;
        default: text = float_repr(x); break;
    }
    if (plus && !text.starts_with('-')) text.insert(text.begin(), '+');
    return text;
}

}  // namespace float_format

Result<std::string> format_fixed(double x, std::uint64_t precision, bool grouping) {
    if (precision > kFixedPrecisionLimit) return float_format::precision_too_big();
    if (!std::isfinite(x)) return format_number(x, 6);
    std::string text = float_format::chars_of(x, std::chars_format::fixed, precision);
    return grouping ? group_thousands(text) : text;
}

Result<std::string> format_float(double x, std::string_view spec) {
    if (spec.empty()) return float_repr(x);

    const std::optional<FormatSpec> parsed = parse_format_spec(spec);
    if (parsed && (parsed->width != 0 || parsed->align != FormatAlign::None || parsed->sign == ' ')) {
        // Padding stage: format without the padding options, then pad. The
        // inner spec is shorter than this one, so the recursion ends.
        std::string inner;
        if (parsed->sign == '+') inner.push_back('+');
        if (parsed->grouping != 0) inner.push_back(parsed->grouping);
        if (parsed->precision) {
            inner.push_back('.');
            inner += std::to_string(*parsed->precision);
        }
        inner += parsed->type;
        const std::string text = TRY(format_float(x, inner));

        std::string_view body = text;
        std::string_view sign;
        if (body.starts_with('-') || body.starts_with('+')) {
            sign = body.substr(0, 1);
            body.remove_prefix(1);
        } else if (parsed->sign == ' ') {
            sign = " ";
        }
        return pad_formatted(*parsed, sign, "", body, FormatAlign::Right);
    }
    return float_format::format_float_unpadded(x, spec);
}

}  // namespace zv
