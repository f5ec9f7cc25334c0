// Trimming White_Space from the ends of a text.
#include "zv/unicode/unicode.hpp"

namespace zv::unicode {

namespace trim {

// The ASCII members of White_Space: the space and U+0009..U+000D.
constexpr bool is_ascii_white_space(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }

}  // namespace trim

std::string_view trim_white_space_start(std::string_view text) {
    // An ASCII byte is a whole code point: most texts end their trimming here.
    std::size_t start = 0;
    while (start < text.size() && trim::is_ascii_white_space(static_cast<unsigned char>(text[start]))) ++start;
    if (start == text.size() || static_cast<unsigned char>(text[start]) < 0x80) return text.substr(start);
    text = text.substr(start);
    for (auto it = code_points(text).begin(); it.offset() < text.size(); ++it) {
        if (!is_white_space(*it)) return text.substr(it.offset());
    }
    return text.substr(text.size());
}

std::string_view trim_white_space_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // A last byte below 0x80 is a whole code point (no continuation byte is).
        const auto byte = static_cast<unsigned char>(text[end - 1]);
        if (byte < 0x80) {
            if (!trim::is_ascii_white_space(byte)) break;
            --end;
            continue;
        }
        // Every byte that is not a continuation byte starts a code point in the
        // forward reading, so the last code point begins at the last such byte
        // when the sequence from there is well formed and reaches the end;
        // otherwise the last byte is ill-formed (U+FFFD, not white space).
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const Decoded last = decode_at(text.substr(0, end), start);
        if (!last.valid || start + last.length != end || !is_white_space(last.code_point)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
    return trim_white_space_end(trim_white_space_start(text));
}

}  // namespace zv::unicode
