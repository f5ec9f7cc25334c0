// upper, lower, capitalize and title: full Unicode case mappings, so one
// character may become several (U+00DF upper-cased is "SS").
#include "str_methods_internal.hpp"

#include <zv/unicode/unicode.hpp>

#include <string>

namespace zv::str_detail {

Result<RuntimeValue> str_upper(std::string_view text, MethodArgs) { return str_value(unicode::to_upper(text)); }

Result<RuntimeValue> str_lower(std::string_view text, MethodArgs) { return str_value(unicode::to_lower(text)); }

Result<RuntimeValue> str_capitalize(std::string_view text, MethodArgs) {
    return str_value(unicode::capitalize(text));
}

// Words are cut at U+0020 only: tabs, punctuation and digits do not start a
// new word, and a run of spaces keeps its empty words.
Result<RuntimeValue> str_title(std::string_view text, MethodArgs) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        out += unicode::capitalize(text.substr(start, end - start));
        if (space == std::string_view::npos) break;
        out += ' ';
        start = space + 1;
    }
    return str_value(std::move(out));
}

}  // namespace zv::str_detail
