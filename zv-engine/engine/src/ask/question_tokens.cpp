// The question tokeniser: normalisation, then one scan that makes number
// lists, bracketed groups, signed numbers, words and single-character symbols.
#include "zv/ask/question_tokens.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::question_tokens {

// How far a parenthesis or bracket search looks ahead.
constexpr std::size_t list_search_chars = 4000;
// Largest number of comma pieces a parenthesised number list may have; a 2001st piece makes
// next_comma_pieces give nothing.
constexpr std::size_t max_list_pieces = 2000;

// Stops after question_read_chars input code points, then maps look-alike characters to ASCII
// forms the scanner tests for. Minus and dashes become "-" so sign_belongs_to_number sees them,
// and multiplication dots become "*". Since ≤ and ≥ each become two characters, the output can be
// longer than the count.
std::u32string normalise(std::string_view text) {
    std::u32string out;
    out.reserve(std::min(text.size(), question_read_chars) + 8);
    std::size_t count = 0;
    for (const char32_t c : unicode::code_points(text)) {
        if (count == question_read_chars) break;
        ++count;
        switch (c) {
        case U'\u00A0': out.push_back(U' '); break;
        case U'\u00B7':
        case U'\u00D7':
        case U'\u22C5': out.push_back(U'*'); break;
        case U'\u2212':
        case U'\u2013':
        case U'\u2014': out.push_back(U'-'); break;
        case U'\u2018':
        case U'\u2019': out.push_back(U'\''); break;
        case U'\u201C':
        case U'\u201D': out.push_back(U'"'); break;
        case U'\u2264': out.append(U"<="); break;
        case U'\u2265': out.append(U">="); break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Bounds-checked, so callers may probe one past the end without testing the size.
bool digit_at(std::u32string_view s, std::size_t i) { return i < s.size() && unicode::is_ascii_digit(s[i]); }

// A digit, or a point followed by a digit.
bool number_starts_at(std::u32string_view s, std::size_t i) {
    return digit_at(s, i) || (i < s.size() && s[i] == U'.' && digit_at(s, i + 1));
}

std::size_t skip_digits(std::u32string_view s, std::size_t i) {
    while (digit_at(s, i)) ++i;
    return i;
}

// An optional sign; digits, digits and a point with or without digits, or a
// point and digits; then optionally an exponent with an optional sign.
bool is_decimal_number(std::u32string_view s) {
    // Examples: "+1.5e-3", "5." and ".5" pass; "." fails for lack of digits; "1e" and "1e+" fail
    // because the exponent has no digits.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ++i;
    const std::size_t int_start = i;
    i = skip_digits(s, i);
    bool digits = i > int_start;
    if (i < s.size() && s[i] == U'.') {
        const std::size_t frac_start = ++i;
        i = skip_digits(s, i);
        digits = digits || i > frac_start;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
        ++i;
        if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ++i;
        const std::size_t exp_start = i;
        i = skip_digits(s, i);
        if (i == exp_start) return false;
    }
    return i == s.size();
}

// The character filter rejects any piece with other characters before the grammar runs. "1-2"
// passes the filter but fails is_decimal_number.
bool is_number_list_piece(std::u32string_view piece) {
    if (piece.empty()) return false;
    bool has_digit = false;
    for (const char32_t c : piece) {
        if (unicode::is_ascii_digit(c)) {
            has_digit = true;
        } else if (c != U'+' && c != U'-' && c != U'.' && c != U'e' && c != U'E') {
            return false;
        }
    }
    return has_digit && is_decimal_number(piece);
}

std::u32string_view trim(std::u32string_view s) {
    std::size_t a = 0;
    std::size_t b = s.size();
    while (a < b && unicode::is_white_space(s[a])) ++a;
    while (b > a && unicode::is_white_space(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// The pieces of a text split at every comma, each trimmed; empty pieces kept.
// Gives nothing once more than `max_pieces` would be made.
std::optional<std::vector<std::u32string_view>> next_comma_pieces(std::u32string_view s, std::size_t max_pieces) {
    std::vector<std::u32string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(U',', start);
        // The count is checked before each push, so exactly max_pieces pieces succeed. With a
        // maximum of 2, "1,2" gives two pieces, but "1,2,3" gives nothing at the third.
        if (pieces.size() == max_pieces) return std::nullopt;
        if (comma == std::u32string_view::npos) {
            pieces.push_back(trim(s.substr(start)));
            return pieces;
        }
        pieces.push_back(trim(s.substr(start, comma - start)));
        start = comma + 1;
    }
}

std::string utf8(std::u32string_view s) { return unicode::from_u32(s); }

// value stays NaN unless the caller sets it. Only number tokens get a real value in
// tokenise_question.
QuestionToken make_token(TokenKind kind, std::string text, bool spaced) {
    QuestionToken token;
    token.lower = unicode::to_lower(text);
    token.text = std::move(text);
    token.value = std::numeric_limits<double>::quiet_NaN();
    token.spaced = spaced;
    token.kind = kind;
    return token;
}

// Rule 1: "(" then, before any other "(", a ")" closing 2 to 2000 numbers.
// Gives the position after the ")" and the token.
std::optional<std::pair<std::size_t, QuestionToken>> read_number_list(std::u32string_view s, std::size_t k,
                                                                      bool spaced) {
    // A "(" that is the last character cannot open a list.
    if (k + 1 >= s.size()) return std::nullopt;
    const std::size_t limit = std::min(s.size(), k + 1 + list_search_chars);
    std::size_t j = k + 1;
    while (j < limit && s[j] != U'(' && s[j] != U')') ++j;
    if (j == limit || s[j] != U')') return std::nullopt;
    const auto pieces = next_comma_pieces(s.substr(k + 1, j - k - 1), max_list_pieces);
    // A single value such as "(5)" is not a list; it falls back to the "(" symbol and a number.
    if (!pieces || pieces->size() < 2) return std::nullopt;
    // The text is rebuilt from the trimmed pieces, so "( 1 ,2 )" becomes "(1, 2)". lower is set to
    // this text rather than lower-cased.
    std::u32string text = U"(";
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        if (!is_number_list_piece((*pieces)[i])) return std::nullopt;
        if (i > 0) text.append(U", ");
        text.append((*pieces)[i]);
    }
    text.push_back(U')');
    QuestionToken token;
    token.text = utf8(text);
    token.lower = token.text;
    token.value = std::numeric_limits<double>::quiet_NaN();
    token.spaced = spaced;
    token.kind = TokenKind::List;
    return std::pair{j + 1, std::move(token)};
}

// Rule 2: a "[" and its matching "]" within 4001 characters.
std::optional<std::size_t> matching_bracket(std::u32string_view s, std::size_t k) {
    // Counts nesting depth, and the "]" must fall within 4000 characters after the "[". For
    // "[[1,2],[3]]" it returns the last index. If the brackets don't close in range, the "["
    // becomes a symbol.
    const std::size_t limit = std::min(s.size(), k + list_search_chars + 1);
    std::size_t depth = 0;
    for (std::size_t j = k; j < limit; ++j) {
        if (s[j] == U'[') {
            ++depth;
        } else if (s[j] == U']') {
            if (--depth == 0) return j;
        }
    }
    return std::nullopt;
}

// Rule 3: a sign before a number, after white space, an opening mark or a
// relation sign, or at the start.
bool sign_belongs_to_number(std::u32string_view s, std::size_t k) {
    // In "x = -3" the minus follows a space and joins the number "-3". In "a-3" it follows a
    // letter and stays a separate symbol.
    if (s[k] != U'+' && s[k] != U'-') return false;
    if (!number_starts_at(s, k + 1)) return false;
    if (k == 0) return true;
    const char32_t before = s[k - 1];
    return unicode::is_white_space(before) || std::u32string_view(U"(,:;<=>[{").find(before) != std::u32string_view::npos;
}

// Rule 4: digits, a fraction, then an exponent unless a letter runs on from it.
std::size_t number_end(std::u32string_view s, std::size_t k) {
    // Starts at the first digit, or at a point followed by a digit. "2.5e3" is read whole. In
    // "2e3x" the exponent runs into a letter, so only "2" is taken and "e3x" becomes a word. In
    // "5.kg" the point has no digit after it, so the number is "5".
    std::size_t j = skip_digits(s, k);
    if (j < s.size() && s[j] == U'.' && digit_at(s, j + 1)) j = skip_digits(s, j + 1);
    if (j < s.size() && (s[j] == U'e' || s[j] == U'E')) {
        std::size_t m = j + 1;
        if (m < s.size() && (s[m] == U'+' || s[m] == U'-')) ++m;
        if (digit_at(s, m)) {
            m = skip_digits(s, m);
            if (m == s.size() || !unicode::is_alphabetic(s[m])) j = m;
        }
    }
    return j;
}

bool word_start(char32_t c) { return unicode::is_ascii_letter(c) || c == U'_' || unicode::is_alphabetic(c); }

bool word_char(char32_t c) {
    return unicode::is_ascii_letter(c) || unicode::is_ascii_digit(c) || c == U'_' || unicode::is_alphabetic(c) ||
           unicode::is_numeric(c);
}

// A hyphen or apostrophe stays inside the word only when a letter follows it, so
// "state-of-the-art" and "don't" are single words. In "x-1" the word stops at "x".
std::size_t word_end(std::u32string_view s, std::size_t k) {
    std::size_t j = k + 1;
    while (j < s.size()) {
        if (word_char(s[j])) {
            ++j;
        } else if ((s[j] == U'-' || s[j] == U'\'') && j + 1 < s.size() && unicode::is_alphabetic(s[j + 1])) {
            j += 2;
        } else {
            break;
        }
    }
    return j;
}

}  // namespace zv::question_tokens

namespace zv {

// Tries the rules in a fixed order at each non-space position: number list, bracket group, number
// with or without sign, word, and finally a single-character symbol. spaced records whether white
// space or the start of text comes right before the token.
QuestionTokens tokenise_question(std::string_view text) {
    namespace qt = question_tokens;
    const std::u32string normalised = qt::normalise(text);
    const std::u32string_view s = normalised;
    QuestionTokens tokens;
    std::size_t k = 0;
    while (k < s.size()) {
        // Stops without notice once question_max_tokens tokens are made; the rest of the text is
        // ignored.
        if (tokens.size() == question_max_tokens) break;
        if (unicode::is_white_space(s[k])) {
            ++k;
            continue;
        }
        const bool spaced = k == 0 || unicode::is_white_space(s[k - 1]);
        const char32_t c = s[k];
        if (c == U'(') {
            // When no list is read, the "(" goes on to the later tests and ends as a Symbol token.
            if (auto list = qt::read_number_list(s, k, spaced)) {
                k = list->first;
                tokens.push_back(std::move(list->second));
                continue;
            }
        }
        if (c == U'[') {
            if (const auto close = qt::matching_bracket(s, k)) {
                tokens.push_back(qt::make_token(TokenKind::List, qt::utf8(s.substr(k, *close - k + 1)), spaced));
                k = *close + 1;
                continue;
            }
        }
        const bool signed_number = qt::sign_belongs_to_number(s, k);
        if (signed_number || qt::number_starts_at(s, k)) {
            // For a signed number the scan starts after the sign, but the token text still begins
            // at k, so the sign is kept.
            const std::size_t end = qt::number_end(s, signed_number ? k + 1 : k);
            QuestionToken token = qt::make_token(TokenKind::Number, qt::utf8(s.substr(k, end - k)), spaced);
            // Digits only, so the reader cannot refuse it; a magnitude beyond
            // the double range reads as an infinity.
            token.value = parse_float_text(token.text).value_or(std::numeric_limits<double>::quiet_NaN());
            tokens.push_back(std::move(token));
            k = end;
            continue;
        }
        if (qt::word_start(c)) {
            const std::size_t end = qt::word_end(s, k);
            tokens.push_back(qt::make_token(TokenKind::Word, qt::utf8(s.substr(k, end - k)), spaced));
            k = end;
            continue;
        }
        tokens.push_back(qt::make_token(TokenKind::Symbol, qt::utf8(s.substr(k, 1)), spaced));
        ++k;
    }
    return tokens;
}

// Cuts the text at the byte offset that unicode::byte_offset_of gives for n code points.
std::string_view first_chars(std::string_view text, std::size_t n) {
    return text.substr(0, unicode::byte_offset_of(text, n));
}

}  // namespace zv
