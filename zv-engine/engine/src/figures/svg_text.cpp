#include "zv/figures/svg_text.hpp"

#include <array>
#include <charconv>

namespace zv {

std::string xml_escape(std::string_view text) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // XML 1.0 has no form for these characters, escaped or not: one of
        // them would make the whole document unreadable.
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += replacement;
            continue;
        }
        if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
            out += replacement;  // U+FFFE, U+FFFF
            i += 2;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c); break;
        }
    }
    return out;
}

// The longest fixed text of a double (the smallest subnormal written out in
// full) stays well below this size.
void append_svg_number(std::string& out, double x) {
    std::array<char, 1200> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
    if (ec == std::errc()) out.append(buffer.data(), end);
}

void append_svg_fixed(std::string& out, double x, int decimals) {
    std::array<char, 1200> buffer;
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
    if (ec == std::errc()) out.append(buffer.data(), end);
}

std::string font_size_declaration(double size) { return "font-size:" + svg_number(size) + "px"; }

std::string own_font_size(double size) { return " style=\"" + font_size_declaration(size) + "\""; }

std::string svg_number(double x) {
    std::string out;
    append_svg_number(out, x);
    return out;
}

std::string svg_fixed(double x, int decimals) {
    std::string out;
    append_svg_fixed(out, x, decimals);
    return out;
}

}  // namespace zv
