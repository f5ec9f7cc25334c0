// read_number_literal: the value of a number token's text.
#include <zv/symparse/tokenizer.hpp>

#include <zv/num/parse_float.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>

namespace zv {

namespace tokenizer_number {

// Only lowercase a to f count as hex letters. read_number_literal lowers the text before it
// reaches strip_digit_underscores, so an uppercase letter next to an underscore still passes
// there.
bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Runs after any exponent is cut off. Any letter left in the mantissa, such as the x in "0x1f" or
// "1.5x", makes it true and rejects the literal.
bool has_non_mantissa_char(std::string_view text) {
    for (const char c : text)
        if (!(c >= '0' && c <= '9') && c != '.') return true;
    return false;
}

// Lets "0" and "00" through as integers but marks "012", which read_lowered then refuses.
bool has_non_zero_char(std::string_view text) { return text.find_first_not_of('0') != std::string_view::npos; }

// Reads already lowered text in a fixed order: a trailing j for imaginaries, then underscore
// removal, then plain decimal integers, then floats. For "12j" the recursion checks that "12" is a
// valid literal on its own, and only then is an ImaginaryLiteral returned.
std::optional<NumberLiteral> read_lowered(std::string_view text) {
    if (!text.empty() && text.back() == 'j') {
        if (!read_lowered(text.substr(0, text.size() - 1))) return std::nullopt;
        return NumberLiteral(ImaginaryLiteral{});
    }
    const std::optional<std::string> plain = strip_digit_underscores(text);
    if (!plain) return std::nullopt;
    if (unicode::all_ascii_digits(*plain)) {
        // Leading zeros are refused only when a non-zero digit follows them: "0" and "000" pass,
        // "007" fails.
        if (plain->size() >= 2 && plain->front() == '0' && has_non_zero_char(*plain)) return std::nullopt;
        return NumberLiteral(BigInteger(*plain, 10));
    }
    std::string_view mantissa = *plain;
    // For "1.5e-3", e sits at index 3 and the exponent "-3" loses its sign before the digit check.
    // The mantissa becomes "1.5".
    if (const std::size_t e = plain->find('e'); e != std::string::npos) {
        std::string_view exponent = std::string_view(*plain).substr(e + 1);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
        if (!unicode::all_ascii_digits(exponent)) return std::nullopt;
        mantissa = mantissa.substr(0, e);
    }
    const std::size_t points = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
    // Refuses "1.2.3", an empty mantissa as in "e5", and a lone point as in ".e1". ".5" and "5."
    // pass.
    if (points > 1 || mantissa.empty() || mantissa == "." || has_non_mantissa_char(mantissa)) return std::nullopt;
    // The whole stripped text, exponent included, is parsed, not just the mantissa.
    const std::optional<double> value = parse_float_text(*plain);
    if (!value) return std::nullopt;
    return NumberLiteral(*value);
}

}  // namespace tokenizer_number

// Each underscore must sit between two hex-digit characters and is dropped from the output. A
// leading or trailing underscore fails, and so does "1__0", because the first underscore is
// followed by another.
std::optional<std::string> strip_digit_underscores(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '_') {
            out += text[i];
            continue;
        }
        if (i == 0 || i + 1 == text.size()) return std::nullopt;
        if (!tokenizer_number::is_hex_digit(text[i - 1]) || !tokenizer_number::is_hex_digit(text[i + 1])) return std::nullopt;
    }
    return out;
}

// Only ASCII A to Z are lowered, so "1E5" and "3J" read like "1e5" and "3j". Other bytes pass
// unchanged.
std::optional<NumberLiteral> read_number_literal(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tokenizer_number::read_lowered(lowered);
}

}  // namespace zv
