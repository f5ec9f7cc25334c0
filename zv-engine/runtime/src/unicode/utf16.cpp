// UTF-16 conversions for handing texts to ICU's string functions.
#include "utf16.hpp"

#include "zv/unicode/unicode.hpp"

namespace zv::unicode::utf16 {

// A non-scalar input becomes U+FFFD. A code point above U+FFFF splits into a surrogate pair:
// U+1F600 minus 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void append_utf16(std::u16string& out, char32_t cp) {
    if (!is_scalar_value(cp)) cp = replacement_character;
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit, so the byte count is enough capacity.
    out.reserve(text.size());
    for (char32_t cp : code_points(text)) append_utf16(out, cp);
    return out;
}

void append_utf8_from_utf16(std::string& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // A pair is joined only when a high surrogate is directly followed by a low one. Any other
        // surrogate unit goes on alone to append_utf8.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, cp);  // a lone surrogate is not a scalar value: U+FFFD
    }
}

}  // namespace zv::unicode::utf16
