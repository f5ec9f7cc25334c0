/*
 * Turns input and answer values into short texts for figure titles, captions and labels, and reads
 * a number with a trailing unit from typed text. Each function tries the value's kinds in a fixed
 * order and returns nothing when no kind fits, so callers can leave the value out. Helpers in
 * value_texts normalise minus signs and shorten number lists.
 */
#include "zv/figures/value_texts.hpp"

#include <cmath>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/complex_numbers.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/num/number_text.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::value_texts {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text with every U+2212 MINUS SIGN written as "-".
std::string ascii_minus(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // At the end of the text, compare is clamped to the remaining length, so a shorter tail
        // never matches. Every other byte is copied on its own.
        if (text.compare(i, 3, "\xE2\x88\x92") == 0) {
            out.push_back('-');
            i += 3;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string number_list_text(std::span<const double> numbers) {
    std::string out = "[";
    // At most four numbers are shown. An ellipsis is added only when five or more exist, so
    // exactly four prints without one.
    const std::size_t shown = numbers.size() < 4 ? numbers.size() : 4;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) out += ", ";
        out += format_number(numbers[i], 4);
    }
    if (numbers.size() >= 5) out += ", ...";
    out += ']';
    return out;
}

}  // namespace zv::value_texts

namespace zv {

std::optional<NumberWithUnit> read_number_with_unit(std::string_view raw) {
    const std::string text = value_texts::ascii_minus(unicode::trim_white_space(raw));
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any_digit = false;
    // Digits and dots are scanned together. Whether a text like "1.2.3" is rejected is left to
    // parse_float_text.
    while (i < text.size() && (value_texts::is_digit(text[i]) || text[i] == '.')) {
        any_digit = any_digit || value_texts::is_digit(text[i]);
        ++i;
    }
    if (!any_digit) return std::nullopt;
    // An exponent is taken only when digits follow it. In "3eV", for example, the "e" has none, so
    // the number is 3 and the unit is "eV".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t digits_start = j;
        while (j < text.size() && value_texts::is_digit(text[j])) ++j;
        if (j > digits_start) i = j;
    }
    const std::optional<double> number = parse_float_text(std::string_view(text).substr(0, i));
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const std::string_view unit = unicode::trim_white_space(std::string_view(text).substr(i));
    // A unit starting with an operator marks an expression, not a unit. For example, "2*x" would
    // read as 2 with the unit "*x", so it is rejected.
    if (!unit.empty() && std::string_view("(*+-/^").find(unit.front()) != std::string_view::npos) return std::nullopt;
    return NumberWithUnit{*number, std::string(unit)};
}

// Text wins over int and int over float. JSON gives text only for a boolean or a string; any other
// JSON gives nothing.
std::optional<std::string> plain_input_text(const InputValue& value) {
    if (const std::string* text = value.as_text()) return *text;
    if (const std::optional<std::int64_t> n = value.as_int()) return std::to_string(*n);
    if (const std::optional<double> x = value.as_float()) return float_repr(*x);
    if (const JsonValue* json = value.as_json()) {
        if (json->is_bool()) return std::string(json->as_bool() ? "true" : "false");
        if (json->is_string()) return json->as_string();
    }
    return std::nullopt;
}

std::optional<std::string> short_value_text(const JsonValue& value) {
    if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
    if (value.is_string()) {
        const std::size_t length = unicode::count_code_points(value.as_string());
        // A string is shown only when it is 1 to 48 code points long. An empty or longer string
        // gives nothing.
        if (length >= 1 && length <= 48) return value.as_string();
    }
    return std::nullopt;
}

// Kinds are tried in order: finite number, complex object, numeric array of 1 to 400 items, then
// boolean or short string. Only the number and array forms get the unit suffix.
std::optional<std::string> output_value_text(const AnswerOutput& output) {
    const std::string suffix = unit_suffix(output.unit);
    if (const std::optional<double> x = finite_json_number(output.value))
        return output.symbol + " = " + format_number(*x, 4) + suffix;
    if (output.value.is_object()) {
        if (const std::optional<ComplexNumber> z = complex_from_json(output.value))
            return output.symbol + " = " + complex_text(*z);
    }
    if (output.value.is_array()) {
        const JsonValue::Array& items = output.value.items();
        if (!items.empty() && items.size() <= 400) {
            if (const std::optional<std::vector<double>> numbers = json_number_list(items))
                return output.symbol + " = " + value_texts::number_list_text(*numbers) + suffix;
        }
    }
    if (const std::optional<std::string> text = short_value_text(output.value)) return output.symbol + " = " + *text;
    return std::nullopt;
}

std::string output_axis_title(std::span<const AnswerOutput> outputs, const OutputSelector& selector,
                              std::size_t base_limit) {
    const AnswerOutput* output = find_answer_output(outputs, selector.symbol);
    std::string title = truncate_text(output_title(outputs, selector.symbol), base_limit);
    // The entry is shown 1-based, so index 0 reads "entry 1".
    if (selector.index) title += ", entry " + std::to_string(*selector.index + 1);
    if (output != nullptr) title += unit_part(output->unit);
    return title;
}

std::string output_label(std::span<const AnswerOutput> outputs, std::string_view symbol) {
    const AnswerOutput* output = find_answer_output(outputs, symbol);
    // An unknown symbol is returned as it stands.
    if (output == nullptr) return std::string(symbol);
    return title_name(output->meaning, output->symbol);
}

std::string output_title(std::span<const AnswerOutput> outputs, std::string_view symbol) {
    const AnswerOutput* output = find_answer_output(outputs, symbol);
    if (output == nullptr) return std::string(symbol);
    return capitalised_title_name(output->meaning, output->symbol);
}

std::string indexed_name(const OutputSelector& selector) {
    if (!selector.index) return selector.symbol;
    // The index is shown 1-based, so index 2 of x reads "x[3]".
    return selector.symbol + "[" + std::to_string(*selector.index + 1) + "]";
}

std::vector<std::string> number_texts(std::span<const double> numbers) {
    std::vector<std::string> texts;
    texts.reserve(numbers.size());
    for (const double x : numbers) texts.push_back(format_number(x, 4));
    return texts;
}

std::vector<std::string> sample_value_texts(std::span<const std::string> labels,
                                            std::span<const std::optional<double>> values, std::size_t from,
                                            std::size_t to) {
    std::vector<std::string> texts;
    // The range is half-open and clipped to the labels. A value that is missing, or beyond the end
    // of values, reads "no answer".
    for (std::size_t i = from; i < to && i < labels.size(); ++i) {
        std::string text = labels[i] + ": ";
        const bool present = i < values.size() && values[i].has_value();
        text += present ? format_number(*values[i], 4) : std::string("no answer");
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace zv
