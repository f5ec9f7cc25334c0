// The Unicode layer: UTF-8 code point walking, character properties and full
// case mapping. Texts are UTF-8 and every count, index or position here is in
// code points (Unicode scalar values) unless it says bytes.
//
// Ill-formed UTF-8 never fails: each byte that does not start a well-formed
// sequence reads as one U+FFFD, so every function agrees on how many code
// points a text has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::unicode {

inline constexpr char32_t replacement_character = U'\uFFFD';
inline constexpr char32_t max_code_point = 0x10FFFF;

// 0 to U+10FFFF without the surrogates U+D800 to U+DFFF.
constexpr bool is_scalar_value(char32_t cp) {
    return cp <= max_code_point && (cp < 0xD800 || cp > 0xDFFF);
}

// ---------------------------------------------------------------------------
// Decoding and encoding

struct Decoded {
    char32_t code_point = 0;
    std::uint32_t length = 0;  // bytes consumed; 0 only at or past the end
    bool valid = false;        // false: an ill-formed byte read as U+FFFD
};

// The part of decode_at for a lead byte of U+0080 or above.
Decoded decode_multibyte(std::string_view text, std::size_t offset);

// The code point starting at byte `offset`. An ill-formed byte gives U+FFFD
// and advances one byte; at or past the end the length is 0.
inline Decoded decode_at(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return {};
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) return {byte, 1, true};
    return decode_multibyte(text, offset);
}

// A value that is not a scalar value is written as U+FFFD.
void append_utf8(std::string& out, char32_t cp);
std::string encode_utf8(char32_t cp);

bool is_valid_utf8(std::string_view text);
bool is_ascii(std::string_view text);

std::size_t count_code_points(std::string_view text);

// Byte offset where code point number `index` starts; text.size() when the
// text has no more than `index` code points.
std::size_t byte_offset_of(std::string_view text, std::size_t index);

// The code points from `start` up to (not including) `end`, clamped to the
// text; empty when end <= start.
std::string_view code_point_slice(std::string_view text, std::size_t start, std::size_t end);

// The one-character text at code point `index`; nullopt past the end.
std::optional<std::string> char_at(std::string_view text, std::size_t index);

// One text per code point, in order.
std::vector<std::string> split_chars(std::string_view text);

std::u32string to_u32(std::string_view text);
std::string from_u32(std::u32string_view code_points);

// Forward iteration over the code points of a text, with their byte offsets:
//   for (auto it = cps.begin(); it != cps.end(); ++it) use(*it, it.offset());
class CodePointIterator {
public:
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;  // yields values, not references

    CodePointIterator() = default;
    CodePointIterator(std::string_view text, std::size_t offset)
        : text_(text), offset_(offset), current_(decode_at(text, offset)) {}

    char32_t operator*() const { return current_.code_point; }
    std::size_t offset() const { return offset_; }
    std::size_t next_offset() const { return offset_ + current_.length; }
    bool valid() const { return current_.valid; }

    CodePointIterator& operator++() {
        offset_ += current_.length;
        current_ = decode_at(text_, offset_);
        return *this;
    }
    CodePointIterator operator++(int) {
        CodePointIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CodePointIterator& a, const CodePointIterator& b) {
        return a.offset_ == b.offset_;
    }

private:
    std::string_view text_;
    std::size_t offset_ = 0;
    Decoded current_;
};

class CodePoints {
public:
    explicit CodePoints(std::string_view text) : text_(text) {}
    CodePointIterator begin() const { return {text_, 0}; }
    CodePointIterator end() const { return {text_, text_.size()}; }

private:
    std::string_view text_;
};

inline CodePoints code_points(std::string_view text) { return CodePoints(text); }

// ---------------------------------------------------------------------------
// Character properties (false for values that are not scalar values)

bool is_white_space(char32_t cp);       // White_Space (25 code points; not U+001C..U+001F)
bool is_alphabetic(char32_t cp);        // Alphabetic (includes Nl and Other_Alphabetic)
bool is_letter(char32_t cp);            // general category L* (Python's isalpha)
bool is_numeric(char32_t cp);           // Numeric_Type is not None (Python's isnumeric)
bool is_digit(char32_t cp);             // Numeric_Type Decimal or Digit (Python's isdigit)
bool is_decimal(char32_t cp);           // general category Nd (Python's isdecimal)
bool is_number_category(char32_t cp);   // general category Nd, Nl or No
// Whether text equals lower_word (given in lower case) with ASCII letters of
// text compared case-insensitively ("InF" equals "inf").
constexpr bool equals_ascii_lower(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lower_word[i]) return false;
    }
    return true;
}

constexpr bool is_ascii_digit(char32_t cp) { return cp >= '0' && cp <= '9'; }  // 0 to 9 only
constexpr bool is_ascii_letter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }
bool is_uppercase(char32_t cp);         // Uppercase
bool is_lowercase(char32_t cp);         // Lowercase
bool is_cased(char32_t cp);             // Cased
bool is_case_ignorable(char32_t cp);    // Case_Ignorable
bool is_titlecase_letter(char32_t cp);  // general category Lt
bool is_printable(char32_t cp);         // Python's isprintable: not C*, Z* except U+0020

// The value 0 to 9 of a decimal digit (category Nd), else nullopt.
std::optional<int> decimal_value(char32_t cp);

// Whether a text is not empty and holds only the ASCII digits 0 to 9.
constexpr bool all_ascii_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!is_ascii_digit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The text without leading / trailing / surrounding White_Space.
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);
std::string_view trim_white_space(std::string_view text);

// ---------------------------------------------------------------------------
// Full case mapping, root locale: one code point may become several
// (U+00DF upper-cased is "SS"), and lower-casing applies the final-sigma rule.

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);
std::string fold_case(std::string_view text);  // full folding, as Python's casefold

// The first code point by its full upper-case mapping, the rest lower-cased
// with the first code point still counting as context for final sigma.
std::string capitalize(std::string_view text);

// Full mappings of one code point (a non-scalar value maps as U+FFFD).
std::string upper_of(char32_t cp);
std::string lower_of(char32_t cp);  // no following context: a capital sigma gives U+03C3
std::string title_of(char32_t cp);

}  // namespace zv::unicode
