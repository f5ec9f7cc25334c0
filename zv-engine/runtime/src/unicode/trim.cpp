// Trimming White_Space from the ends of a text.
#include "zv/unicode/unicode.hpp"

namespace zv::unicode {

std::string_view trim_white_space_start(std::string_view text) {
    for (auto it = code_points(text).begin(); it.offset() < text.size(); ++it) {
        if (!is_white_space(*it)) return text.substr(it.offset());
    }
    return text.substr(text.size());
}

std::string_view trim_white_space_end(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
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
