/*
 * Finds and rewrites the decimal numbers inside SVG attribute values. clamp_attribute_numbers
 * splits a value into number-like tokens, and flush_number_token reads each one with
 * read_svg_decimal. Any token beyond svg_number_limit is replaced by text that svg_number_text
 * formats.
 */
#include "raster/svg_numbers.hpp"

#include <zv/num/parse_float.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace desktop::svg_numbers {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace desktop::svg_numbers

namespace desktop {

std::optional<double> read_svg_decimal(std::string_view text) {
    using svg_numbers::is_digit;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or point alone, such as "-" or ".", is not a number.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    // Anything left after the literal, as in "1.5px", means the whole text is not read as a
    // number.
    if (i != text.size()) return std::nullopt;
    // The grammar above is a subset of the engine's float literals, which
    // round to nearest and give an infinity beyond the range.
    return zv::parse_float_text(text);
}

std::string svg_number_text(double x) {
    std::array<char, 400> buffer;
    // Fixed notation with two decimals never uses an exponent, and 400 characters hold any finite
    // double in that form. If the conversion fails, the text becomes "0".
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 2);
    std::string text = ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

void flush_number_token(std::string& token, std::string& out) {
    if (token.empty()) return;
    const std::optional<double> value = read_svg_decimal(token);
    // A token that does not read as a literal, such as "1.2.3" or a lone "e", is copied unchanged,
    // and so is any token within the limit.
    if (!value || std::fabs(*value) <= svg_number_limit) {
        out += token;
    } else if (std::isinf(*value)) {
        out += '0';
    } else {
        out += svg_number_text(*value < 0 ? -svg_number_limit : svg_number_limit);
    }
    token.clear();
}

std::string clamp_attribute_numbers(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::string token;
    for (const char c : value) {
        if (svg_numbers::is_digit(c) || c == '.') {
            token += c;
        } else if (c == '+' || c == '-') {
            // A sign opens a token or follows its exponent mark. Otherwise it ends the token and
            // is copied alone, so "10-5" gives the tokens "10" and "5".
            if (token.empty() || token.back() == 'e' || token.back() == 'E') {
                token += c;
            } else {
                flush_number_token(token, out);
                out += c;
            }
        } else if ((c == 'e' || c == 'E') && !token.empty()) {
            token += c;
        } else {
            flush_number_token(token, out);
            out += c;
        }
    }
    flush_number_token(token, out);
    return out;
}

}  // namespace desktop
