// The JSON number grammar, shared by the document reader (which reports
// where a number breaks it) and the literal check of JsonValue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zv::json_detail {

enum class NumberFault : std::uint8_t {
    None,
    NoIntegerDigit,   // nothing but an optional '-' before the first digit
    LeadingZero,      // a digit right after a leading 0
    NoFractionDigit,  // a '.' not followed by a digit
    NoExponentDigit,  // an 'e' or 'E' (and sign) not followed by a digit
};

struct NumberScan {
    std::size_t end = 0;  // one past the number; on a fault, where it breaks the grammar
    NumberFault fault = NumberFault::None;
};

// Reads the longest JSON number starting at text[start]; whatever follows
// a complete number is left to the caller.
NumberScan scan_number(std::string_view text, std::size_t start);

}  // namespace zv::json_detail
