// Conversions between the character positions users see and the engine's
// byte offsets into UTF-8 text (an ill-formed byte counts as one character).
#pragma once

#include <zv/py/value.hpp>

#include <cstddef>
#include <cstdint>

namespace zv::char_offsets {

// The byte offset of character min(max(index, 0), n) of the text.
std::size_t clamped_byte_offset(const StrPayload& text, std::int64_t index);

// The number of characters before byte `offset`.
std::int64_t char_count_before(const StrPayload& text, std::size_t offset);

}  // namespace zv::char_offsets
