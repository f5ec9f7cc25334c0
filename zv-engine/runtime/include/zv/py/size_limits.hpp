// Bounds on results whose size comes from the operands (a repeated text, a
// width, a grown list), so that a huge request fails as a value instead of
// exhausting memory.
#pragma once

#include <zv/base/result.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

inline constexpr std::uint64_t kTextByteLimit = std::uint64_t{1} << 28;     // bytes of a built text
inline constexpr std::uint64_t kListElementLimit = std::uint64_t{1} << 24;  // elements of a built list or tuple

// Unsupported "a text beyond 268435456 bytes".
inline Failure text_too_large_error() {
    return unsupported_error("a text beyond " + std::to_string(kTextByteLimit) + " bytes");
}

// Unsupported "a {kind} beyond 16777216 elements" (kind "list" or "tuple").
inline Failure sequence_too_long_error(std::string_view kind) {
    return unsupported_error("a " + std::string(kind) + " beyond " + std::to_string(kListElementLimit) + " elements");
}

// True when a text of `bytes` bytes may be built.
inline bool text_size_allowed(std::uint64_t bytes) { return bytes <= kTextByteLimit; }

// The bound on a list grown in place (+=, extend, slice assignment): the
// same as for a joined or repeated list.
inline Status check_list_length(std::uint64_t length) {
    if (length > kListElementLimit) return sequence_too_long_error("list");
    return {};
}

}  // namespace zv
