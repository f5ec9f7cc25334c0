/*
 * Maps between character indices and byte offsets in a StrPayload. In ASCII text the index is
 * itself the byte offset, and in other text the UTF-8 is walked.
 */
#include "char_offsets.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <string_view>

namespace zv::char_offsets {

// The index is clamped first, so -3 maps to character 0 and n + 5 to character n.
std::size_t clamped_byte_offset(const StrPayload& text, std::int64_t index) {
    const std::int64_t n = text.char_count();
    const std::int64_t clamped = std::clamp<std::int64_t>(index, 0, n);
    if (text.is_ascii()) return static_cast<std::size_t>(clamped);
    return unicode::byte_offset_of(text.text, static_cast<std::size_t>(clamped));
}

std::int64_t char_count_before(const StrPayload& text, std::size_t offset) {
    // In ASCII text bytes and characters coincide, so the offset is returned unchanged.
    if (text.is_ascii()) return static_cast<std::int64_t>(offset);
    const std::string_view prefix = std::string_view(text.text).substr(0, offset);
    return static_cast<std::int64_t>(unicode::count_code_points(prefix));
}

}  // namespace zv::char_offsets
