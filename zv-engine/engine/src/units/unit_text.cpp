// Reading a unit text: normalise the few typographic forms people write,
// split into tokens, then parse products, quotients and powers of symbols.
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/base/result.hpp"
#include "zv/units/unit_table.hpp"
#include "zv/units/unit_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace unit_text {

constexpr double kDegree = 0.017453292519943295;  // π/180
constexpr double kRevolution = 6.283185307179586;  // 2π
// The offset of "°C" and "degC"; only those two symbols carry a non-zero offset, and the parser
// refuses to combine it or raise it to a power.
constexpr double kCelsiusOffset = 273.15;

enum class TokenKind { LeftParen, RightParen, Star, Slash, One, Exponent, Symbol };

struct Token {
    TokenKind kind;
    std::string_view text;  // the exponent without its caret; the symbol itself
};

std::string not_a_unit(std::string_view raw) { return "not a unit: " + std::string(raw); }

// "²" and "³" become powers, the middle dot and dot operator products, the
// minus sign a hyphen; then "**" becomes "^".
std::string normalise(std::string_view raw) {
    std::string mapped;
    mapped.reserve(raw.size() + 4);
    // Decodes one code point at a time so multi-byte characters are copied whole; each mapped
    // character is at least as long in UTF-8 as its replacement.
    for (std::size_t at = 0; at < raw.size();) {
        const unicode::Decoded d = unicode::decode_at(raw, at);
        switch (d.code_point) {
            case U'\u00B2': mapped += "^2"; break;
            case U'\u00B3': mapped += "^3"; break;
            case U'\u00B7':
            case U'\u22C5': mapped += '*'; break;
            case U'\u2212': mapped += '-'; break;
            default: mapped.append(raw.substr(at, d.length)); break;
        }
        at += d.length;
    }
    std::string out;
    out.reserve(mapped.size());
    // A byte pass is enough, since '*' is ASCII and no UTF-8 continuation byte equals it; pairs
    // are taken left to right, so "m**2" becomes "m^2".
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        if (mapped[i] == '*' && i + 1 < mapped.size() && mapped[i + 1] == '*') {
            out += '^';
            ++i;
        } else {
            out += mapped[i];
        }
    }
    return out;
}


// Digits are not symbol characters, so "m2" fails in the tokenizer rather than meaning a square.
bool is_symbol_char(char32_t c) {
    return unicode::is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03A9' || c == U'\u03BC';
}

// A "1" glued to a following letter, digit, point or underscore is a number,
// not the dimensionless unit.
bool continues_a_word(char32_t c) {
    // Unicode letters and numerals count too, so "10", "1.5", "1x" and "1_a" are rejected as a
    // whole, not split into the unit 1 and a rest.
    return unicode::is_ascii_letter(c) || unicode::is_ascii_digit(c) || unicode::is_alphabetic(c) || unicode::is_numeric(c) ||
           c == U'.' || c == U'_';
}

// Tokens are views into text_, so that text must outlive them; at_ is a byte offset that only
// moves forward.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // All tokens, or false when a character starts no token.
    bool run(std::vector<Token>& tokens) {
        // Each pass skips white space and emits one token. White space only separates: "kg m"
        // gives two symbols with no operator, which the parser rejects as leftover input.
        while (true) {
            skip_space();
            if (at_ >= text_.size()) return true;
            const char32_t c = peek();
            const std::size_t start = at_;
            switch (c) {
                // One byte each, so at_ moves by one. '%' is a symbol of its own: "m%" gives "m"
                // then "%".
                case U'(': tokens.push_back({TokenKind::LeftParen, text_.substr(at_++, 1)}); continue;
                case U')': tokens.push_back({TokenKind::RightParen, text_.substr(at_++, 1)}); continue;
                case U'*': tokens.push_back({TokenKind::Star, text_.substr(at_++, 1)}); continue;
                case U'/': tokens.push_back({TokenKind::Slash, text_.substr(at_++, 1)}); continue;
                case U'%': tokens.push_back({TokenKind::Symbol, text_.substr(at_++, 1)}); continue;
                default: break;
            }
            if (c == U'1') {
                ++at_;
                if (at_ < text_.size() && continues_a_word(peek())) return false;
                tokens.push_back({TokenKind::One, text_.substr(start, 1)});
                continue;
            }
            if (c == U'^') {
                ++at_;
                const bool ok = peek_is(U'(') ? read_group_exponent() : read_plain_exponent();
                if (!ok) return false;
                tokens.push_back({TokenKind::Exponent, text_.substr(start + 1, at_ - start - 1)});
                continue;
            }
            // Runs are greedy, so "kgm" is one symbol that later fails lookup, not kilogram times
            // metre.
            if (is_symbol_char(c)) {
                while (at_ < text_.size() && is_symbol_char(peek())) advance();
                tokens.push_back({TokenKind::Symbol, text_.substr(start, at_ - start)});
                continue;
            }
            return false;
        }
    }

private:
    char32_t peek() const { return unicode::decode_at(text_, at_).code_point; }
    bool peek_is(char32_t c) const { return at_ < text_.size() && peek() == c; }
    void advance() { at_ += unicode::decode_at(text_, at_).length; }

    void skip_space() {
        while (at_ < text_.size() && unicode::is_white_space(peek())) advance();
    }
    bool read_digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && unicode::is_ascii_digit(peek())) ++at_;
        return at_ > start;
    }

    // "^-12", "^2", "^2.5": no white space inside.
    bool read_plain_exponent() {
        if (peek_is(U'-')) ++at_;
        if (!read_digits()) return false;
        // The fraction is read only when a digit follows the point: in "m^2." the exponent stops
        // at "2" and the lone point then fails the tokenizer.
        if (peek_is(U'.') && at_ + 1 < text_.size() && unicode::is_ascii_digit(static_cast<unsigned char>(text_[at_ + 1]))) {
            ++at_;
            read_digits();
        }
        return true;
    }

    // "^(-1)", "^( 1 / 2 )": integers only, white space allowed around them.
    bool read_group_exponent() {
        // The caller saw the '(' already. Points are not read here, so "^(1.5)" fails at the
        // missing ')'.
        ++at_;  // "("
        skip_space();
        if (peek_is(U'-')) ++at_;
        if (!read_digits()) return false;
        skip_space();
        if (peek_is(U'/')) {
            ++at_;
            skip_space();
            if (!read_digits()) return false;
            skip_space();
        }
        if (!peek_is(U')')) return false;
        ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

ParsedUnit dimensionless(double scale) { return ParsedUnit{Dimensions{}, scale, 0.0}; }

ParsedUnit single_dimension(BaseDimension d, double scale, double offset) {
    ParsedUnit unit = dimensionless(scale);
    dim_of(unit.dims, d) = DimExponent{1, 1};
    unit.offset = offset;
    return unit;
}

// Copies the table's integer exponents as fractions n/1; the scale comes in separately so a prefix
// factor can be folded into it.
ParsedUnit from_entry(const UnitTableEntry& entry, double scale) {
    ParsedUnit unit = dimensionless(scale);
    for (std::size_t i = 0; i < dimension_count; ++i) unit.dims[i] = DimExponent{entry.dims[i], 1};
    return unit;
}

// Table first, then the named extras, then a prefix split on the first code point: "km" gives 1e3
// × 1 = 1000, "mL" 1e-3 × 0.001 = 1e-6, "kWh" 1e3 × 3600 = 3.6e6.
std::optional<ParsedUnit> lookup_symbol(std::string_view symbol) {
    if (const UnitTableEntry* entry = find_unit_entry(symbol)) return from_entry(*entry, entry->scale);
    if (symbol == "\u00B0" || symbol == "deg") return single_dimension(BaseDimension::Angle, kDegree, 0.0);
    if (symbol == "rev") return single_dimension(BaseDimension::Angle, kRevolution, 0.0);
    if (symbol == "\u00B0C" || symbol == "degC")
        return single_dimension(BaseDimension::Temperature, 1.0, kCelsiusOffset);
    const unicode::Decoded first = unicode::decode_at(symbol, 0);
    if (first.length == symbol.size()) return std::nullopt;  // a single character takes no prefix
    const auto prefix = unit_prefix_factor(first.code_point);
    if (!prefix) return std::nullopt;
    const UnitTableEntry* entry = find_unit_entry(symbol.substr(first.length));
    // The rest must be a prefixable entry: "kmin" and "kh" fail because minute and hour are not.
    if (entry == nullptr || !entry->prefixable) return std::nullopt;
    return from_entry(*entry, *prefix * entry->scale);
}

// The exponent text without its surrounding blanks and parentheses and
// without inner blanks: "( 1 / 2 )" reads as "1/2".
std::string exponent_digits(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const unicode::Decoded d = unicode::decode_at(text, at);
        if (!unicode::is_white_space(d.code_point) && d.code_point != U'(' && d.code_point != U')')
            out.append(text.substr(at, d.length));
        at += d.length;
    }
    return out;
}

// Recursive descent with next_ as cursor: a unit is factors joined by '*' or '/', read left to
// right, and a factor is "1", a symbol or a parenthesised unit with at most one exponent. So
// "J/kg/K" divides by both, and in "m/s^2" the power binds only to s. tokens_ is a reference the
// vector must outlive.
class UnitParser {
public:
    UnitParser(std::string_view raw, const std::vector<Token>& tokens) : raw_(raw), tokens_(tokens) {}

    TextResult<ParsedUnit> parse_whole() {
        // The scale can leave the double range here: "Gm^40" gives 1e9^40 = 1e360, which is inf.
        auto unit = TRY(parse_unit());
        // Leftover tokens, as in "m)" or "m^2^3", make the whole text fail.
        if (next_ < tokens_.size()) return std::unexpected(not_a_unit(raw_));
        // A scale beyond the doubles makes no unit: converting to SI and back
        // would give inf, 0 or NaN.
        if (!std::isfinite(unit.scale) || unit.scale == 0.0) return std::unexpected(not_a_unit(raw_));
        return unit;
    }

private:
    const Token* peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }

    TextResult<ParsedUnit> parse_unit() {
        auto left = TRY(parse_factor());
        ParsedUnit unit = left;
        while (const Token* op = peek()) {
            if (op->kind != TokenKind::Star && op->kind != TokenKind::Slash) break;
            ++next_;
            auto right = TRY(parse_factor());
            // Either side having an offset fails, so "degC/s" and "1/degC" are refused; an offset
            // unit stands only alone or in parentheses.
            if (unit.offset != 0.0 || right.offset != 0.0)
                return std::unexpected(std::string("an offset unit cannot be combined with another unit"));
            const bool product = op->kind == TokenKind::Star;
            for (std::size_t i = 0; i < dimension_count; ++i) {
                const auto combined = product ? add_exponents(unit.dims[i], right.dims[i])
                                              : subtract_exponents(unit.dims[i], right.dims[i]);
                if (!combined) return std::unexpected(not_a_unit(raw_));
                unit.dims[i] = *combined;
            }
            // For example "km/h" gives 1000 / 3600 ≈ 0.2778.
            unit.scale = product ? unit.scale * right.scale : unit.scale / right.scale;
            unit.offset = 0.0;
        }
        return unit;
    }

    TextResult<ParsedUnit> parse_factor() {
        const Token* token = peek();
        if (token == nullptr) return std::unexpected(not_a_unit(raw_));
        ParsedUnit unit;
        switch (token->kind) {
            case TokenKind::RightParen:
            case TokenKind::Star:
            case TokenKind::Slash:
            case TokenKind::Exponent: return std::unexpected(not_a_unit(raw_));
            case TokenKind::One:
                ++next_;
                unit = dimensionless(1.0);
                break;
            case TokenKind::LeftParen: {
                ++next_;
                auto inner = TRY(parse_unit());
                const Token* close = peek();
                // The inner unit stops at the first token it cannot use, which must be the closing
                // parenthesis: "(m/s" fails.
                if (close == nullptr || close->kind != TokenKind::RightParen)
                    return std::unexpected(std::string("unbalanced parenthesis"));
                ++next_;
                unit = inner;
                break;
            }
            case TokenKind::Symbol: {
                ++next_;
                auto found = lookup_symbol(token->text);
                if (!found) return std::unexpected("unknown unit: " + std::string(token->text));
                unit = *found;
                break;
            }
        }
        if (const Token* power = peek(); power != nullptr && power->kind == TokenKind::Exponent) {
            ++next_;
            const auto exponent = parse_rational_text(exponent_digits(power->text));
            if (!exponent) return std::unexpected(not_a_unit(raw_));
            // Checked after the exponent is read, so a malformed exponent on "degC" reports not a
            // unit, and even "degC^1" is refused.
            if (unit.offset != 0.0)
                return std::unexpected(std::string("an offset unit cannot be raised to a power"));
            // Every dimension's exponent is multiplied: "m^(1/2)" gives length 1/2, "m^-2" length
            // -2.
            for (DimExponent& d : unit.dims) {
                const auto raised = multiply_exponents(d, *exponent);
                if (!raised) return std::unexpected(not_a_unit(raw_));
                d = *raised;
            }
            // Raised by num/den as a double: "km^2" gives 1e6 and "km^(1/2)" about 31.62.
            unit.scale = std::pow(unit.scale, static_cast<double>(exponent->num) / static_cast<double>(exponent->den));
        }
        return unit;
    }

    std::string_view raw_;
    const std::vector<Token>& tokens_;
    std::size_t next_ = 0;
};

}  // namespace unit_text

// Normalise, trim, check length, tokenize, parse, in that order. Tokens view normal, which lives
// until the parser returns; error messages quote the original text.
TextResult<ParsedUnit> parse_unit_text(std::string_view text) {
    const std::string normal = unit_text::normalise(text);
    const std::string_view trimmed = unicode::trim_white_space(normal);
    // Counted in code points after normalising, so "m²" counts three, not two.
    if (trimmed.empty() || unicode::count_code_points(trimmed) > unit_text_max_chars)
        return std::unexpected(std::string("empty or oversized unit"));
    std::vector<unit_text::Token> tokens;
    if (!unit_text::Tokenizer(trimmed).run(tokens)) return std::unexpected(unit_text::not_a_unit(text));
    return unit_text::UnitParser(text, tokens).parse_whole();
}

}  // namespace zv
