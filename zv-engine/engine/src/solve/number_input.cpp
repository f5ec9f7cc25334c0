// Number inputs: a plain number, or a quantity whose unit is read and checked
// against the dimension of the input's kind before it is converted to SI.
#include <string>

#include "solve_procedure_steps.hpp"
#include "zv/solve/answers.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/request/input_from_json.hpp"
#include "zv/request/split_quantity.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/units/unit_text.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::road {
namespace number_input {

std::string without_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto cps = unicode::code_points(text);
    for (auto it = cps.begin(); it != cps.end(); ++it)
        if (!unicode::is_white_space(*it)) out.append(text.substr(it.offset(), it.next_offset() - it.offset()));
    return out;
}

// Letters other than an exponent's e make a text a quantity, not a number.
bool has_letter_besides_e(std::string_view text) {
    for (const char32_t cp : unicode::code_points(text))
        if (cp != U'e' && cp != U'E' && unicode::is_alphabetic(cp)) return true;
    return false;
}

std::optional<double> read_plain_text(std::string_view text) {
    const std::string rest = without_white_space(text);
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        const auto left = parse_float_text(std::string_view(rest).substr(0, slash));
        const auto right = parse_float_text(std::string_view(rest).substr(slash + 1));
        if (!left || !right || *right == 0.0) return std::nullopt;
        return *left / *right;
    }
    if (rest.empty() || has_letter_besides_e(rest)) return std::nullopt;
    return parse_float_text(rest);
}

std::string kind_words(std::string_view kind_name) {
    std::string words(kind_name);
    for (char& c : words)
        if (c == '_') c = ' ';
    return words;
}

}  // namespace number_input

std::optional<double> read_plain_number(const InputValue& value) {
    if (const std::string* text = value.as_text()) return number_input::read_plain_text(*text);
    if (const auto n = value.as_int()) return static_cast<double>(*n);
    if (const auto x = value.as_float()) return *x;
    const JsonValue& json = *value.as_json();
    if (json.is_bool()) return json.as_bool() ? 1.0 : 0.0;
    // A caller may build a Json number or string directly: read it as the
    // request reader would have.
    if (json.is_number() || json.is_string()) return read_plain_number(input_from_json(json));
    return std::nullopt;
}

std::expected<double, SolveResult> read_number_input(const ModelPack& pack, const InputSpec& spec,
                                                     std::string_view name, const InputValue& value) {
    const Kind* kind = spec.kind == "number" ? nullptr : find_kind(pack, spec.kind);
    if (kind == nullptr) {
        if (const auto x = read_plain_number(value)) return *x;
        std::string message(name);
        message += '=';
        message += input_value_text(value);
        message += " is not a number.";
        return std::unexpected(failure_answer(Outcome::InvalidInput, std::move(message)));
    }

    const auto quantity = split_quantity(value, kind->unit);
    if (!quantity) return std::unexpected(unit_read_failure_answer(value, *kind, name));
    const auto unit = parse_unit_text(quantity->unit);
    if (!unit) return std::unexpected(unit_read_failure_answer(value, *kind, name));
    if (unit->dims != kind->dims) {
        std::string message(name);
        message += " is a ";
        message += number_input::kind_words(kind->name);
        message += ": its unit must be like ";
        message += kind->unit;
        message += ", not '";
        message += quantity->unit;
        message += "'.";
        return std::unexpected(failure_answer(Outcome::InvalidInput, std::move(message)));
    }
    // A difference of two values carries no offset (a step of 1 °C is 1 K).
    const double offset = kind->difference ? 0.0 : unit->offset;
    return quantity->number * unit->scale + offset;
}

}  // namespace zv::road
