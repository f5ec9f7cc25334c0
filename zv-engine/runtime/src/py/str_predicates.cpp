// isdigit, isascii, isalpha, isupper, islower and isspace. Digits are the
// ASCII digits only; the other classes are Unicode properties.
#include "str_methods_internal.hpp"

#include <zv/unicode/unicode.hpp>

namespace zv::str_detail {

namespace str_predicates {

// Below 0x80 these three answer from the ASCII ranges alone and ask the unicode tables only for
// higher code points, so '_' or '1' is neither alphabetic nor cased.
bool ascii_letter(char32_t cp) { return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z'); }

bool alphabetic(char32_t cp) { return cp < 0x80 ? ascii_letter(cp) : unicode::is_alphabetic(cp); }
bool lowercase(char32_t cp) { return cp < 0x80 ? (cp >= U'a' && cp <= U'z') : unicode::is_lowercase(cp); }
bool uppercase(char32_t cp) { return cp < 0x80 ? (cp >= U'A' && cp <= U'Z') : unicode::is_uppercase(cp); }

// Not empty, and every character passes.
template <class Test>
bool all_chars(std::string_view text, Test test) {
    // An empty text fails every predicate built on this, so "".isdigit() and "".isspace() are
    // False.
    if (text.empty()) return false;
    for (char32_t cp : unicode::code_points(text)) {
        if (!test(cp)) return false;
    }
    return true;
}

// Some character is alphabetic and none belongs to the excluded case.
template <class Excluded>
bool cased_test(std::string_view text, Excluded excluded) {
    bool any_alphabetic = false;
    for (char32_t cp : unicode::code_points(text)) {
        // Stops at the first excluded character; a text with no alphabetic character, the empty
        // text included, also gives false.
        if (excluded(cp)) return false;
        any_alphabetic = any_alphabetic || alphabetic(cp);
    }
    return any_alphabetic;
}

}  // namespace str_predicates

Result<RuntimeValue> str_isdigit(std::string_view text, MethodArgs) {
    // Only '0' to '9' count, so digits from other scripts make this False.
    return bool_value(str_predicates::all_chars(text, [](char32_t cp) { return cp >= U'0' && cp <= U'9'; }));
}

Result<RuntimeValue> str_isascii(std::string_view text, MethodArgs) {
    return bool_value(unicode::is_ascii(text));
}

Result<RuntimeValue> str_isalpha(std::string_view text, MethodArgs) {
    return bool_value(str_predicates::all_chars(text, str_predicates::alphabetic));
}

Result<RuntimeValue> str_isupper(std::string_view text, MethodArgs) {
    // isupper rejects any lowercase character and needs one alphabetic character: "A1" is True,
    // while "1" and "Ab" are False.
    return bool_value(str_predicates::cased_test(text, str_predicates::lowercase));
}

Result<RuntimeValue> str_islower(std::string_view text, MethodArgs) {
    return bool_value(str_predicates::cased_test(text, str_predicates::uppercase));
}

Result<RuntimeValue> str_isspace(std::string_view text, MethodArgs) {
    // Code points go straight to the Unicode White_Space property, with no ASCII shortcut.
    return bool_value(str_predicates::all_chars(text, unicode::is_white_space));
}

}  // namespace zv::str_detail
