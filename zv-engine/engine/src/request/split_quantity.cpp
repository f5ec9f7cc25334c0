// A quantity written as text ("3.5 km/h", "-2e3m", ".5") split into its
// number and its unit text.
#include <string>

#include "zv/request/split_quantity.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace split_quantity_detail {


std::size_t skip_digits(std::string_view text, std::size_t i) {
    while (i < text.size() && unicode::is_ascii_digit(text[i])) ++i;
    return i;
}

// The byte length of the number at the start of `text` (sign, mantissa,
// exponent), or nullopt when the text does not start with one. Every byte the
// scan accepts is ASCII, so byte positions are character positions here.
std::optional<std::size_t> number_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
        if (i == text.size()) return std::nullopt;
    }
    const std::size_t digits_start = i;
    i = skip_digits(text, i);
    if (i == text.size()) return i;
    if (i == digits_start) {
        // No integer digits: only ".5" and the like start a number.
        if (text[i] != '.' || i + 1 == text.size() || !unicode::is_ascii_digit(text[i + 1])) return std::nullopt;
        i = skip_digits(text, i + 1);
    } else if (text[i] == '.') {
        i = skip_digits(text, i + 1);  // a trailing "." belongs to the number
    }
    // An exponent needs at least one digit; "5 e" and "5e" leave the "e" to the unit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        const std::size_t exponent_end = skip_digits(text, j);
        if (exponent_end > j) i = exponent_end;
    }
    return i;
}

}  // namespace split_quantity_detail

std::optional<Quantity> split_quantity(const InputValue& value, std::string_view default_unit) {
    if (const auto n = value.as_int()) return Quantity{static_cast<double>(*n), std::string(default_unit)};
    if (const auto x = value.as_float()) return Quantity{*x, std::string(default_unit)};
    const std::string* text = value.as_text();
    if (text == nullptr) return std::nullopt;

    const std::string_view rest = unicode::trim_white_space_start(*text);
    if (rest.empty()) return std::nullopt;
    const std::optional<std::size_t> length = split_quantity_detail::number_length(rest);
    if (!length) return std::nullopt;
    const std::optional<double> number = parse_float_text(rest.substr(0, *length));
    if (!number) return std::nullopt;
    const std::string_view unit = unicode::trim_white_space(rest.substr(*length));
    return Quantity{*number, std::string(unit.empty() ? default_unit : unit)};
}

}  // namespace zv
