// The tokens of a question in words: the one token list every reader of the
// question reader starts from. Pure functions; a text of any length costs no
// more than its first 2000 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Numbered in this order.
enum class TokenKind : std::uint8_t {
    Word = 0,
    Number = 1,
    List = 2,    // a bracketed group, or a parenthesised list of numbers
    Symbol = 3,  // one character that is none of the above
};

struct QuestionToken {
    // Full Unicode lower-casing of `text`; a parenthesised number list keeps
    // its text unchanged.
    std::string lower;
    std::string text;  // as written in the normalised question
    double value = 0.0;  // a Number token's value; NaN for the other kinds
    // The first token of the text, or white space stands right before it.
    bool spaced = false;
    TokenKind kind = TokenKind::Symbol;
};

using QuestionTokens = std::vector<QuestionToken>;

// Characters of a question that are read; the rest is ignored.
inline constexpr std::size_t question_read_chars = 2000;
// Tokens made at most; the rest of the text is dropped.
inline constexpr std::size_t question_max_tokens = 400;

// Normalises the first 2000 characters (no-break space to space, middle dot,
// multiplication sign and dot operator to "*", minus sign and dashes to "-",
// curly quotes to straight ones, "≤" and "≥" to "<=" and ">=") and cuts them
// into at most 400 tokens. An empty or all-white text gives no token.
QuestionTokens tokenise_question(std::string_view text);

// The first n characters (code points) of a text, or all of it.
std::string_view first_chars(std::string_view text, std::size_t n);

}  // namespace zv
