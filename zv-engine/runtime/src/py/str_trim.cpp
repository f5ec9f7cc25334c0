// strip, lstrip and rstrip: white space by default, else the characters of
// the argument taken as a set.
#include "str_methods_internal.hpp"

#include <zv/py/str_methods.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <vector>

namespace zv::str_detail {

namespace str_trim {

enum class Ends { Both, Start, End };

// The characters to remove, sorted and distinct, so that a long chars
// argument costs a binary search per character rather than a scan.
class CharSet {
public:
    explicit CharSet(std::string_view chars) {
        for (char32_t cp : unicode::code_points(chars)) members_.push_back(cp);
        std::sort(members_.begin(), members_.end());
        members_.erase(std::unique(members_.begin(), members_.end()), members_.end());
    }
    bool contains(char32_t cp) const { return std::binary_search(members_.begin(), members_.end(), cp); }
    bool empty() const { return members_.empty(); }

private:
    std::vector<char32_t> members_;
};

std::string_view trim_chars(std::string_view text, const CharSet& set, Ends ends) {
    if (set.empty()) return text;
    std::size_t begin = 0;
    auto it = unicode::code_points(text).begin();
    if (ends != Ends::End) {
        while (it.offset() < text.size() && set.contains(*it)) ++it;
        begin = it.offset();
    }
    if (ends == Ends::Start) return text.substr(begin);
    // One forward pass: the end is just past the last character kept.
    std::size_t end = begin;
    for (; it.offset() < text.size(); ++it) {
        if (!set.contains(*it)) end = it.next_offset();
    }
    return text.substr(begin, end - begin);
}

Result<RuntimeValue> trim(std::string_view text, MethodArgs args, Ends ends) {
    if (args.empty()) {
        switch (ends) {
            case Ends::Both: return str_value(unicode::trim_white_space(text));
            case Ends::Start: return str_value(unicode::trim_white_space_start(text));
            case Ends::End: return str_value(unicode::trim_white_space_end(text));
        }
    }
    const std::string_view chars = TRY(text_argument(args, 0));
    return str_value(trim_chars(text, CharSet(chars), ends));
}

}  // namespace str_trim

Result<RuntimeValue> str_strip(std::string_view text, MethodArgs args) {
    return str_trim::trim(text, args, str_trim::Ends::Both);
}
Result<RuntimeValue> str_lstrip(std::string_view text, MethodArgs args) {
    return str_trim::trim(text, args, str_trim::Ends::Start);
}
Result<RuntimeValue> str_rstrip(std::string_view text, MethodArgs args) {
    return str_trim::trim(text, args, str_trim::Ends::End);
}

}  // namespace zv::str_detail
