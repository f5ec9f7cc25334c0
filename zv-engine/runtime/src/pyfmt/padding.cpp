// Filling a formatted number out to the format spec's width.
#include <zv/pyfmt/format_spec.hpp>
#include <zv/unicode/unicode.hpp>

namespace zv {

// Width is counted in code points, not bytes, so a multibyte body or fill still pads to the
// visible width. A non-empty sign counts as one.
std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, FormatAlign default_align) {
    const std::uint64_t visible = unicode::count_code_points(body) + unicode::count_code_points(prefix) +
                                  (sign.empty() ? 0 : 1);
    std::string out;
    // Text that already meets or passes the width gets no fill; a width of 0 always lands here.
    if (visible >= spec.width) {
        out.reserve(sign.size() + prefix.size() + body.size());
        out.append(sign).append(prefix).append(body);
        return out;
    }

    // The width is bounded by kFormatWidthLimit, so the fill text is too.
    const std::uint64_t missing = spec.width - visible;
    // The fill character is encoded once and then appended missing times.
    const std::string fill_char = unicode::encode_utf8(spec.fill);
    const auto append_fill = [&](std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) out += fill_char;
    };
    out.reserve(sign.size() + prefix.size() + body.size() + missing * fill_char.size());

    // With no alignment in the spec the caller's default is used: Right for numbers and Left for
    // "c".
    const FormatAlign align = spec.align == FormatAlign::None ? default_align : spec.align;
    switch (align) {
        case FormatAlign::Left:
            out.append(sign).append(prefix).append(body);
            append_fill(missing);
            break;
        // The fill goes between the sign and prefix and the digits, for example "-0x" + "000" +
        // "ff".
        case FormatAlign::AfterSign:
            out.append(sign).append(prefix);
            append_fill(missing);
            out.append(body);
            break;
        case FormatAlign::Center:
            // An odd remainder puts the extra fill on the right: a missing count of 5 gives 2
            // before and 3 after.
            append_fill(missing / 2);
            out.append(sign).append(prefix).append(body);
            append_fill(missing - missing / 2);
            break;
        case FormatAlign::Right:
        case FormatAlign::None:
            append_fill(missing);
            out.append(sign).append(prefix).append(body);
            break;
    }
    return out;
}

}  // namespace zv
