/*
 * Builds the JSON document an explanation is filled from, and types input texts for it.
 * typed_input_value tries, in order, a boolean reading for boolean rows, a whole number and a
 * decimal, falling back to the raw string. ExplanationDocument keeps an object with "inputs" and
 * "outputs" objects, and each adder appends a {value, unit} entry under the given name.
 */
#include "core/explanation_document.hpp"

#include <zv/num/parse_float.hpp>
#include <zv/request/coerce_input.hpp>

#include <cmath>
#include <optional>
#include <utility>

namespace desktop::explanation_document {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The whole number is kept as literal text rather than a double, so long digit strings keep every
// digit: "+00120" gives 120 and "-0" gives -0.
std::optional<zv::JsonValue> whole_number(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (!is_digit(c)) return std::nullopt;
    // A text of all zeros gives npos, which becomes "0", so the literal is never empty.
    const std::size_t first = text.find_first_not_of('0');
    const std::string digits = first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
    return zv::JsonValue::number_literal((negative ? "-" : "") + digits);
}

std::optional<zv::JsonValue> decimal(std::string_view text) {
    std::string_view rest = text;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    // The first character after the sign must be a digit or a point, so texts such as "e5" are
    // rejected before parsing.
    if (rest.empty() || !(is_digit(rest.front()) || rest.front() == '.')) return std::nullopt;
    for (const char c : rest)
        if (!(is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    // The whole text, sign included, is parsed: "1.5e3" gives 1500, while a text that does not
    // read as a finite double ends as a string.
    const std::optional<double> value = zv::parse_float_text(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return zv::JsonValue::number(*value);
}

zv::JsonValue entry(zv::JsonValue value, std::string unit) {
    zv::JsonValue object = zv::JsonValue::object();
    object.append_member("value", std::move(value));
    object.append_member("unit", zv::JsonValue::string(std::move(unit)));
    return object;
}

}  // namespace desktop::explanation_document

namespace desktop {

zv::JsonValue typed_input_value(std::string_view value_text, std::string_view input_type) {
    // A boolean row means what the engine reads it as, so that the sentence
    // says yes or no exactly when the request was read as true or false.
    if (input_type == "boolean") {
        if (const std::optional<bool> truth = zv::read_boolean_text(value_text)) return zv::JsonValue::boolean(*truth);
    }
    // Whole numbers are tried before decimals, so "42" stays an exact literal rather than a
    // double.
    if (auto number = explanation_document::whole_number(value_text)) return std::move(*number);
    if (auto number = explanation_document::decimal(value_text)) return std::move(*number);
    return zv::JsonValue::string(std::string(value_text));
}

ExplanationDocument::ExplanationDocument() : document_(zv::JsonValue::object()) {
    document_.append_member("inputs", zv::JsonValue::object());
    document_.append_member("outputs", zv::JsonValue::object());
}

void ExplanationDocument::add_input(std::string name, zv::JsonValue value, std::string unit) {
    document_.find("inputs")->append_member(std::move(name),
                                            explanation_document::entry(std::move(value), std::move(unit)));
}

void ExplanationDocument::add_output(std::string name, zv::JsonValue value, std::string unit) {
    document_.find("outputs")->append_member(std::move(name),
                                             explanation_document::entry(std::move(value), std::move(unit)));
}

}  // namespace desktop
