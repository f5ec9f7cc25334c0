// Separators between groups of digits, for integers and for float texts.
#include "format_internal.hpp"

#include <zv/pyfmt/format_spec.hpp>

namespace zv {

// Walks the digits left to right, putting a separator before position i whenever n - i is a
// multiple of group. Example: "1234567" with group 3 gets one at i=1 (6 remain) and at i=4 (3
// remain), giving "1,234,567". group must be non-zero.
std::string format_detail::insert_separators(std::string_view digits, char separator, std::size_t group) {
    const std::size_t n = digits.size();
    std::string out;
    out.reserve(n + n / group);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % group == 0) out.push_back(separator);
        out.push_back(digits[i]);
    }
    return out;
}

// Only the first run of digits, after an optional '-', is grouped; any tail such as ".5" or "e+07"
// is copied unchanged. Example: "-1234.5" becomes "-1,234.5".
std::string group_thousands(std::string_view text) {
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    std::size_t end = start;
    while (end < text.size() && unicode::is_ascii_digit(text[end])) ++end;
    std::string out(text.substr(0, start));
    out += format_detail::insert_separators(text.substr(start, end - start), ',', 3);
    out += text.substr(end);
    return out;
}

}  // namespace zv
