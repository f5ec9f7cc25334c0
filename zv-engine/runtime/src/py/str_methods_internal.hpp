// The handlers behind text_method, one per method, and the byte search they
// share. Each takes the receiver text and the call's arguments.
#pragma once

#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zv::str_detail {

using TextHandler = Result<RuntimeValue> (*)(std::string_view text, MethodArgs args);

// Byte offset of the first occurrence of a non-empty `needle` at or after
// `from`, or npos. glibc's memmem is linear in the worst case (two-way) and
// falls back to memchr for a single byte.
inline std::size_t find_bytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size() || needle.size() > haystack.size() - from) return std::string_view::npos;
    const void* hit = ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    if (hit == nullptr) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
}

// Case
Result<RuntimeValue> str_upper(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_lower(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_capitalize(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_title(std::string_view text, MethodArgs args);

// Trimming
Result<RuntimeValue> str_strip(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_lstrip(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_rstrip(std::string_view text, MethodArgs args);

// Splitting, joining and replacing
Result<RuntimeValue> str_split(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_splitlines(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_join(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_replace(std::string_view text, MethodArgs args);

// Searching
Result<RuntimeValue> str_find(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_index(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_count(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_startswith(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_endswith(std::string_view text, MethodArgs args);

// Padding
Result<RuntimeValue> str_ljust(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_rjust(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_center(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_zfill(std::string_view text, MethodArgs args);

// Character tests
Result<RuntimeValue> str_isdigit(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_isascii(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_isalpha(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_isupper(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_islower(std::string_view text, MethodArgs args);
Result<RuntimeValue> str_isspace(std::string_view text, MethodArgs args);

}  // namespace zv::str_detail
