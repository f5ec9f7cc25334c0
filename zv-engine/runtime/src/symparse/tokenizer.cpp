// tokenize_expression over the code points of a text.
#include <zv/symparse/tokenizer.hpp>

#include <zv/unicode/unicode.hpp>

#include <array>

namespace zv {

namespace tokenizer {

using unicode::is_ascii_digit;
using unicode::is_ascii_letter;

// Three-character operators are tried before two- and one-character ones, so "**=" is one token
// and "**" is never split into two "*".
constexpr std::array<std::u32string_view, 5> kThreeCharOperators = {U"**=", U"//=", U">>=", U"<<=", U"..."};
constexpr std::array<std::u32string_view, 19> kTwoCharOperators = {
    U"**", U"//", U"<<", U">>", U"<=", U">=", U"==", U"!=", U"->", U":=",
    U"+=", U"-=", U"*=", U"/=", U"%=", U"&=", U"|=", U"^=", U"@="};
constexpr std::u32string_view kOneCharOperators = U"+-*/%@&|^~<>()[]{},:.;=";

bool is_quote(char32_t c) { return c == U'"' || c == U'\''; }

// A name may start with an ASCII letter, "_" or an alphabetic code point at or above 0xAA. Later
// characters may also be digits and number-category code points.
bool is_name_start(char32_t c) {
    return is_ascii_letter(c) || c == U'_' || (c >= 0xAA && unicode::is_alphabetic(c));
}

bool is_name_part(char32_t c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == U'_' || unicode::is_alphabetic(c) ||
           (c >= 0xB2 && unicode::is_number_category(c));
}

// One or two characters from rRbBuUfF directly before a quote make a string prefix. So "rb'a'" is
// one string, while "abc'a'" is a name followed by a string.
bool is_string_prefix(std::u32string_view name) {
    if (name.size() > 2) return false;
    for (const char32_t c : name)
        if (std::u32string_view(U"rRbBuUfF").find(c) == std::u32string_view::npos) return false;
    return true;
}

// Walks the code points once, left to right. depth_ counts open brackets, so line breaks inside
// them are ignored and an unbalanced text fails.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : chars_(unicode::to_u32(text)) {}

    std::optional<std::vector<SymToken>> run() {
        while (pos_ < chars_.size()) {
            const char32_t c = chars_[pos_];
            if (c == U' ' || c == U'\t' || c == U'\f') {
                ++pos_;
            } else if (c == U'\n' || c == U'\r') {
                if (depth_ > 0) {
                    ++pos_;
                } else {
                    if (!only_blank_or_comment_lines()) return std::nullopt;
                    break;
                }
            } else if (c == U'#') {
                while (pos_ < chars_.size() && chars_[pos_] != U'\n') ++pos_;
            } else if (c == U'\\') {
                // A backslash must be followed by a line break, and both characters are skipped.
                if (pos_ + 1 >= chars_.size() || (chars_[pos_ + 1] != U'\r' && chars_[pos_ + 1] != U'\n')) {
                    return std::nullopt;
                }
                pos_ += 2;
            } else if (is_ascii_digit(c) || (c == U'.' && pos_ + 1 < chars_.size() && is_ascii_digit(chars_[pos_ + 1]))) {
                number();
            } else if (is_name_start(c)) {
                if (!name()) return std::nullopt;
            } else if (is_quote(c)) {
                if (!string_literal()) return std::nullopt;
            } else if (!operator_token()) {
                return std::nullopt;
            }
        }
        // An unclosed bracket fails here. The final EndToken is always added, so a text with no
        // tokens yields a list of size 1.
        if (depth_ != 0) return std::nullopt;
        tokens_.push_back({TokenKind::EndToken, {}});
        return std::move(tokens_);
    }

private:
    std::u32string chars_;
    std::size_t pos_ = 0;
    // Current bracket nesting; it never goes negative while the run continues, since a close
    // without an open fails.
    std::int32_t depth_ = 0;
    std::vector<SymToken> tokens_;

    void push(TokenKind kind, std::size_t start, std::size_t end) {
        // Tokens carry their text back as UTF-8, taken from the code point range [start, end).
        tokens_.push_back({kind, unicode::from_u32(std::u32string_view(chars_).substr(start, end - start))});
    }

    // A line break at depth 0 ends the expression: only blank lines and
    // comment lines may follow.
    bool only_blank_or_comment_lines() const {
        // rest starts at the line break itself, so its first piece is empty. Each later line must
        // be blank or begin with "#" after trimming.
        const std::string rest = unicode::from_u32(std::u32string_view(chars_).substr(pos_));
        std::size_t start = 0;
        while (true) {
            const std::size_t end = rest.find('\n', start);
            const std::string_view piece =
                unicode::trim_white_space(std::string_view(rest).substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (!piece.empty() && piece.front() != '#') return false;
            if (end == std::string::npos) return true;
            start = end + 1;
        }
    }

    void number() {
        // The token is greedy: digits, letters, dots, underscores, and a sign right after "e" or
        // "E" all join it. So "1e+5" is one token while "1+2" stops at "+", and the parser judges
        // whether the token is a valid number.
        const std::size_t start = pos_++;
        while (pos_ < chars_.size()) {
            const char32_t c = chars_[pos_];
            const bool exponent_sign = (c == U'+' || c == U'-') && (chars_[pos_ - 1] == U'e' || chars_[pos_ - 1] == U'E');
            if (!(is_ascii_digit(c) || is_ascii_letter(c) || c == U'.' || c == U'_' || exponent_sign)) break;
            ++pos_;
        }
        push(TokenKind::NumberToken, start, pos_);
    }

    bool name() {
        const std::size_t start = pos_++;
        while (pos_ < chars_.size() && is_name_part(chars_[pos_])) ++pos_;
        if (pos_ < chars_.size() && is_quote(chars_[pos_]) &&
            is_string_prefix(std::u32string_view(chars_).substr(start, pos_ - start))) {
            return string_literal();
        }
        push(TokenKind::NameToken, start, pos_);
        return true;
    }

    // Triple-quoted strings need at least six characters left and may span lines. Single-quoted
    // ones end at the same quote and fail at a line break. In both, a backslash skips the next
    // character, so "'a\'b'" is one string; string tokens keep no text.
    bool string_literal() {
        const char32_t q = chars_[pos_];
        const std::size_t n = chars_.size();
        if (pos_ + 2 < n && chars_[pos_ + 1] == q && chars_[pos_ + 2] == q) {
            if (n - pos_ < 6) return false;
            std::size_t i = pos_ + 3;
            while (i < n) {
                if (chars_[i] == U'\\') {
                    i += 2;
                } else if (i + 2 < n && chars_[i] == q && chars_[i + 1] == q && chars_[i + 2] == q) {
                    pos_ = i + 3;
                    tokens_.push_back({TokenKind::StringToken, {}});
                    return true;
                } else {
                    ++i;
                }
            }
            return false;
        }
        for (std::size_t i = pos_ + 1; i < n;) {
            if (chars_[i] == q) {
                pos_ = i + 1;
                tokens_.push_back({TokenKind::StringToken, {}});
                return true;
            }
            if (chars_[i] == U'\n') return false;
            i += chars_[i] == U'\\' ? 2 : 1;
        }
        return false;
    }

    // A closing bracket with no opener fails. Brackets are all one-character operators, so only
    // length 1 adjusts depth.
    bool operator_token() {
        const std::u32string_view rest = std::u32string_view(chars_).substr(pos_);
        std::size_t length = 0;
        for (const auto op : kThreeCharOperators)
            if (rest.starts_with(op)) length = 3;
        if (length == 0) {
            for (const auto op : kTwoCharOperators)
                if (rest.starts_with(op)) length = 2;
        }
        // rest is non-empty here, because run calls this only while pos_ is inside the text.
        if (length == 0 && kOneCharOperators.find(rest.front()) != std::u32string_view::npos) length = 1;
        if (length == 0) return false;
        push(TokenKind::OperatorToken, pos_, pos_ + length);
        if (length == 1) {
            const char32_t c = rest.front();
            if (c == U'(' || c == U'[' || c == U'{') ++depth_;
            if (c == U')' || c == U']' || c == U'}') {
                if (--depth_ < 0) return false;
            }
        }
        pos_ += length;
        return true;
    }
};

}  // namespace tokenizer

// Each call builds a fresh Tokenizer, and nullopt means the text could not be tokenized.
std::optional<std::vector<SymToken>> tokenize_expression(std::string_view text) {
    return tokenizer::Tokenizer(text).run();
}

}  // namespace zv
