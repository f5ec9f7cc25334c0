// Helpers shared by the format-spec reader and the formatters of this directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <zv/unicode/unicode.hpp>

namespace zv::format_detail {

// Reads the run of ASCII digits at text[pos..] as an unsigned number that
// saturates at UINT64_MAX (a spec may carry any number of digits); advances
// pos past the run.
inline std::uint64_t read_digit_run(std::string_view text, std::size_t& pos) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    while (pos < text.size() && unicode::is_ascii_digit(text[pos])) {
        const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
        ++pos;
    }
    return value;
}

// `separator` before every digit whose distance from the end of `digits` is a
// positive multiple of `group`.
std::string insert_separators(std::string_view digits, char separator, std::size_t group);

}  // namespace zv::format_detail
