// The full grammar of a spec text, read code point by code point:
// [[fill]align][sign][z][#][0][width][grouping][.precision][type]
#include "format_internal.hpp"

#include <zv/pyfmt/format_spec.hpp>
#include <zv/unicode/unicode.hpp>

namespace zv {
namespace format_spec_reader {

constexpr bool is_align_char(char32_t c) { return c == U'<' || c == U'>' || c == U'^' || c == U'='; }

}  // namespace format_spec_reader

// Returns nullopt for a width above kFormatWidthLimit, a '.' with no digits, or more than one code
// point after the last recognised field. Any single trailing code point is accepted as the type
// without checking it.
std::optional<FormatSpec> parse_format_spec(std::string_view spec) {
    FormatSpec out;
    std::size_t pos = 0;

    // The second code point is checked first, so in "<<" the first '<' is the fill and the second
    // is the alignment. Example: "*>8" sets fill '*' and align '>', then resumes at pos 2. A zero
    // length means there is no code point at that position.
    const unicode::Decoded first = unicode::decode_at(spec, 0);
    const unicode::Decoded second = unicode::decode_at(spec, first.length);
    if (second.length != 0 && format_spec_reader::is_align_char(second.code_point)) {
        out.fill = first.code_point;
        out.align = static_cast<FormatAlign>(static_cast<char>(second.code_point));
        pos = first.length + second.length;
    } else if (first.length != 0 && format_spec_reader::is_align_char(first.code_point)) {
        out.align = static_cast<FormatAlign>(static_cast<char>(first.code_point));
        pos = first.length;
    }

    const auto take = [&](char c) {
        if (pos < spec.size() && spec[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };

    if (pos < spec.size() && (spec[pos] == '+' || spec[pos] == '-' || spec[pos] == ' ')) out.sign = spec[pos++];
    take('z');  // accepted for Python's sake; it changes nothing here
    out.alternate = take('#');
    out.zero = take('0');

    // The width saturates inside read_digit_run, so an overlong run of digits still fails the
    // limit check instead of wrapping.
    out.width = format_detail::read_digit_run(spec, pos);
    if (out.width > kFormatWidthLimit) return std::nullopt;

    if (pos < spec.size() && (spec[pos] == ',' || spec[pos] == '_')) out.grouping = spec[pos++];

    if (take('.')) {
        const std::size_t digits_start = pos;
        const std::uint64_t precision = format_detail::read_digit_run(spec, pos);
        // A '.' must be followed by digits, so ".f" is rejected.
        if (pos == digits_start) return std::nullopt;
        out.precision = precision;
    }

    if (pos < spec.size()) {
        const unicode::Decoded type = unicode::decode_at(spec, pos);
        // The type must be exactly one code point; for example, "ff" is rejected.
        if (pos + type.length != spec.size()) return std::nullopt;
        out.type = std::string(spec.substr(pos));
    }

    // The '0' flag applies only without an explicit alignment: it then means '0' fill placed after
    // the sign. An explicit alignment keeps its own fill.
    if (out.zero && out.align == FormatAlign::None) {
        out.fill = U'0';
        out.align = FormatAlign::AfterSign;
    }
    return out;
}

}  // namespace zv
