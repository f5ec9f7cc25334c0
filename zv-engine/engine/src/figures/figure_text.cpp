/*
 * Shapes text for figure titles and labels. It splits text on white space and decides whether a
 * meaning reads as prose or as a formula. It capitalises or lowers a first letter, shortens by
 * code points, and drops a trailing remark in parentheses. The title-name functions fall back to
 * the symbol when the meaning is empty or reads as a formula.
 */
#include "zv/figures/figure_text.hpp"

#include <optional>
#include <vector>

#include "zv/unicode/unicode.hpp"

namespace zv::figure_text {

// Runs of white space count as one break, and leading or trailing white space makes no empty word.
std::vector<std::u32string> words_of(std::string_view text) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (const char32_t c : unicode::to_u32(text)) {
        if (!unicode::is_white_space(c)) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Prose may close a word with one of these; it is no part of the word.
std::u32string_view without_closing_punctuation(std::u32string_view word) {
    // Strips any run of these, so "x,;" becomes "x".
    while (!word.empty() && (word.back() == U',' || word.back() == U';' || word.back() == U':'))
        word.remove_suffix(1);
    return word;
}

// Letters, with hyphens and apostrophes only between two letters.
bool is_letters_word(std::u32string_view word) {
    // "don't" and "well-known" pass; "-ab" and "a--b" fail.
    if (word.empty()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char32_t c = word[i];
        if (unicode::is_letter(c)) continue;
        const bool joins = (c == U'-' || c == U'\'' || c == U'\u2019') && i > 0 && i + 1 < word.size() &&
                           unicode::is_letter(word[i - 1]) && unicode::is_letter(word[i + 1]);
        if (!joins) return false;
    }
    return true;
}

// At least two letters and not all capitals: "Pa" is plain, "PH" and "a" are not.
bool is_plain_word(std::u32string_view word) {
    if (!is_letters_word(word)) return false;
    std::size_t letters = 0;
    bool all_capitals = true;
    for (const char32_t c : word) {
        if (!unicode::is_letter(c)) continue;
        ++letters;
        if (!unicode::is_uppercase(c)) all_capitals = false;
    }
    return letters >= 2 && !all_capitals;
}

// Any of / * ^ = + < > ( marks a formula. A hyphen does too, unless it sits between two letters,
// so "x-y" passes but "x-1" and "-x" do not.
bool holds_formula(std::u32string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char32_t c = word[i];
        if (std::u32string_view(U"/*^=+<>(").find(c) != std::u32string_view::npos) return true;
        if (c == U'-' && !(i > 0 && i + 1 < word.size() && unicode::is_letter(word[i - 1]) &&
                           unicode::is_letter(word[i + 1])))
            return true;
    }
    return false;
}

// The byte where a remark in parentheses that ends the text begins: the
// text ends in ")", the group it closes is balanced, comes after one space
// and follows a word (letters, digits, "_", "|" or brackets, no piece of
// formula) or another such remark. None otherwise.
std::optional<std::size_t> trailing_remark(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::nullopt;
    std::size_t depth = 0;
    std::size_t open = text.size();
    // Scans back from the end; the "(" that brings the depth back to zero opens the last group.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == ')') {
            ++depth;
        } else if (text[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    // The "(" must be at byte 2 or later, after a space, so that at least one word byte precedes
    // it.
    if (open == text.size() || open < 2 || text[open - 1] != ' ') return std::nullopt;
    const std::string_view before = text.substr(0, open - 1);
    // For chained remarks the earlier one is checked by recursion, but the byte returned is still
    // this one's, so only the last remark is removed.
    if (before.back() == ')') return trailing_remark(before) ? std::optional<std::size_t>(open) : std::nullopt;
    const std::size_t space = before.find_last_of(" \t\n");
    const std::string_view word = space == std::string_view::npos ? before : before.substr(space + 1);
    const unsigned char last = static_cast<unsigned char>(word.back());
    // A byte of a multi-byte character is taken for a letter.
    const bool word_end = last >= 0x80 || unicode::is_ascii_letter(last) || unicode::is_ascii_digit(last) ||
                          last == '_' || last == '|' || last == ']';
    // "speed (m/s)" gives the byte of "("; "a+b (x)" gives none, since "a+b" holds a formula.
    if (!word_end || holds_formula(unicode::to_u32(word))) return std::nullopt;
    return open;
}

}  // namespace zv::figure_text

namespace zv {

// Over n code points, n-3 are kept, trailing white space is trimmed and "..." is added: "hello
// world" with n=8 becomes "hello...". For n under 3 only "..." remains.
std::string truncate_text(std::string_view text, std::size_t n) {
    if (unicode::count_code_points(text) <= n) return std::string(text);
    const std::size_t keep = n >= 3 ? n - 3 : 0;
    std::string cut(unicode::trim_white_space_end(text.substr(0, unicode::byte_offset_of(text, keep))));
    cut += "...";
    return cut;
}

// Keeps the last n-2 code points behind "..": "abcdefgh" with n=6 becomes "..efgh".
std::string shorten_text_start(std::string_view text, std::size_t n) {
    const std::size_t count = unicode::count_code_points(text);
    if (count <= n) return std::string(text);
    const std::size_t keep = n >= 2 ? n - 2 : 0;
    std::string out = "..";
    out += text.substr(unicode::byte_offset_of(text, count - keep));
    return out;
}

// Text whose first word looks like a symbol is left as it is. Only the first code point changes,
// and its upper case may be more than one byte.
std::string capitalise_first(std::string_view text) {
    if (text.empty() || starts_with_symbol(text)) return std::string(text);
    const unicode::Decoded first = unicode::decode_at(text, 0);
    std::string out = unicode::upper_of(first.code_point);
    out += text.substr(first.length);
    return out;
}

// Looks only at the first word, without closing punctuation. It is a symbol if it is not a plain
// letters word ("x2", "v_0"), or if it starts lowercase and holds a capital later ("pH"). "Speed"
// and empty text are not.
bool starts_with_symbol(std::string_view text) {
    std::u32string first;
    for (const char32_t c : unicode::to_u32(text)) {
        if (unicode::is_white_space(c)) break;
        first.push_back(c);
    }
    const std::u32string_view word = figure_text::without_closing_punctuation(first);
    if (word.empty()) return false;
    if (!figure_text::is_letters_word(word)) return true;
    if (!unicode::is_lowercase(word.front())) return false;
    for (const char32_t c : word.substr(1))
        if (unicode::is_uppercase(c)) return true;
    return false;
}

// Reads the words in order: a formula word before any plain word means a formula, and the first
// plain word means prose. "x^2 of speed" is a formula and "Speed of x^2" is not. Text with neither
// reads as prose.
bool reads_as_formula(std::string_view meaning) {
    for (const std::u32string& word : figure_text::words_of(meaning)) {
        if (figure_text::holds_formula(word)) return true;
        if (figure_text::is_plain_word(figure_text::without_closing_punctuation(word))) return false;
    }
    return false;
}

std::string title_name(std::string_view meaning, std::string_view symbol) {
    if (meaning.empty() || reads_as_formula(meaning)) return std::string(symbol);
    return std::string(meaning);
}

std::string capitalised_title_name(std::string_view meaning, std::string_view symbol) {
    if (meaning.empty() || reads_as_formula(meaning)) return std::string(symbol);
    return capitalise_first(meaning);
}

// ASCII capitals are lowered directly, other code points below 0xC0 are kept as they are, and the
// rest go through lower_of.
std::string lowercase_first(char32_t c, std::string_view rest) {
    std::string out;
    if (c >= 'A' && c <= 'Z') {
        out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c < 0xC0) {
        unicode::append_utf8(out, c);
    } else {
        out = unicode::lower_of(c);
    }
    out += rest;
    return out;
}

// Lowers only a first word of one capital followed by lowercase letters, at least two letters
// long: "Speed of" becomes "speed of". "NASA", "pH" and "A" stay as they are.
std::string lower_first_word(std::string_view text) {
    std::size_t count = 0;
    bool shaped = true;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const char32_t cp = *it;
        if (unicode::is_white_space(cp)) break;
        if (count == 0) {
            if (!(unicode::is_uppercase(cp) && unicode::is_letter(cp))) shaped = false;
        } else if (!(unicode::is_lowercase(cp) && unicode::is_letter(cp))) {
            shaped = false;
        }
        ++count;
        if (!shaped) break;
    }
    if (!shaped || count < 2) return std::string(text);
    const unicode::Decoded first = unicode::decode_at(text, 0);
    return lowercase_first(first.code_point, text.substr(first.length));
}

// Cuts from the space before the remark: "speed (m/s)" becomes "speed".
std::string strip_trailing_parenthesis(std::string_view text) {
    const std::optional<std::size_t> open = figure_text::trailing_remark(text);
    if (!open) return std::string(text);
    return std::string(text.substr(0, *open - 1));
}

}  // namespace zv
