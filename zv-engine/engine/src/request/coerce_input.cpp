// Typed input reading: dispatch on the declared type, and the readers of
// single values (text, boolean, choice, integer).
#include "zv/request/coerce_input.hpp"

#include <cmath>
#include <string>

#include "coerce_internal.hpp"
#include "zv/base/result.hpp"
#include "zv/request/input_from_json.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/num/number_text.hpp"
#include "zv/py/text_forms.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {

namespace coerce_detail {

// Turns one request value into the typed argument its declared type asks for. The type string
// picks a reader: text, choice, integer and boolean are read here, while edges, vector and matrix
// go to the list readers. Each reader returns either a ProcedureArg or an InputFailure whose
// message starts with the spec's symbol. Integers are read in two stages: first a whole number is
// found, then its bounds are tested. The entry-count check here is also used by the list readers,
// with min_length and max_length as inclusive bounds.
std::optional<std::string> count_failure(const InputSpec& spec, std::size_t count) {
    if (spec.min_length && count < *spec.min_length) {
        return spec.symbol + ": needs at least " + std::to_string(*spec.min_length) + " entries, got " +
               std::to_string(count);
    }
    if (spec.max_length && count > *spec.max_length) {
        return spec.symbol + ": allows at most " + std::to_string(*spec.max_length) + " entries, got " +
               std::to_string(count);
    }
    return std::nullopt;
}

}  // namespace coerce_detail

namespace coerce_input_detail {

using namespace coerce_detail;

// Doubles up to this magnitude hold every whole number exactly, so a whole
// double in range names one integer unambiguously.
constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53

// Wraps any payload type in a ProcedureArg, so each reader can return its result as a success.
ProcedureArg arg(auto payload) { return ProcedureArg{std::move(payload)}; }

CoerceResult read_text(const InputSpec& spec, const InputValue& value) {
    if (const std::string* text = value.as_text()) {
        // Length is counted in code points, not bytes, so "é" counts as one entry.
        if (auto failure = count_failure(spec, unicode::count_code_points(*text))) return fail_with(*failure);
        return arg(ProcedureArg::Text{*text});
    }
    if (const JsonValue* json = value.as_json(); json != nullptr && json->is_string()) {
        return arg(ProcedureArg::Text{json->as_string()});
    }
    return fail_with(spec.symbol + ": expected text, got " + plain_value_text(value));
}

CoerceResult read_boolean(const InputSpec& spec, const InputValue& value) {
    // A JSON boolean is taken as it is. Anything else is turned into plain text and matched
    // against the words in boolean_word, so the text " yes " gives true.
    if (const JsonValue* json = value.as_json(); json != nullptr && json->is_bool()) {
        return arg(ProcedureArg::Boolean{json->as_bool()});
    }
    if (const std::optional<bool> truth = read_boolean_text(plain_value_text(value)))
        return arg(ProcedureArg::Boolean{*truth});
    return fail_with(spec.symbol + ": expected true or false, got " + input_value_text(value));
}

CoerceResult read_choice(const InputSpec& spec, const InputValue& value) {
    // The value is trimmed and then compared exactly, case included, with each choice. The spec's
    // own string is returned, so "b" with surrounding spaces gives "b".
    const std::string plain = plain_value_text(value);
    const std::string_view word = unicode::trim_white_space(plain);
    for (const std::string& choice : spec.choices) {
        if (choice == word) return arg(ProcedureArg::Text{choice});
    }
    // The allowed choices are listed in spec order, joined by ", ", for the failure message.
    std::string listed;
    for (const std::string& choice : spec.choices) {
        if (!listed.empty()) listed += ", ";
        listed += choice;
    }
    return fail_with(spec.symbol + ": one of " + listed + "; got " + input_value_text(value));
}

std::unexpected<InputFailure> not_written_exactly(const InputSpec& spec, const InputValue& value) {
    return fail_with(spec.symbol + ": expected a whole number written exactly, got " + input_value_text(value));
}

// The whole number a value gives, before its bounds are tested.
CoerceResult read_whole_number(const InputSpec& spec, const InputValue& value) {
    const JsonValue* json = value.as_json();
    // Booleans are stopped here so the message asks for a whole number. If they got through, they
    // would reach read_number_item and get its "expected a number" wording.
    if (json != nullptr && json->is_bool()) {
        return fail_with(spec.symbol + ": expected a whole number, got " + json_value_text(*json));
    }
    // The order of tries is a native int, then a JSON integer literal, then a text that looks like
    // an integer, and last any number read as a double.
    if (const auto n = value.as_int()) return arg(ProcedureArg::Integer{*n});
    if (json != nullptr) {
        if (const auto n = json_number_integer(*json)) return arg(ProcedureArg::Integer{*n});
    }
    // Integer-looking text is read exactly, with its separators, so "1,000" gives 1000. A text
    // past the int64 range, such as "9223372036854775808", fails here and does not lose precision
    // through a double.
    if (const std::string* text = value.as_text(); text != nullptr && looks_like_integer(*text)) {
        const auto n = read_integer_text(*text);
        if (!n) return not_written_exactly(spec, value);
        return arg(ProcedureArg::Integer{*n});
    }
    const auto x = read_number_item(value, spec.symbol);
    if (!x) return fail_with(x.error());
    // The double must be whole and within 2^53, which also keeps the cast in range. "1e3" gives
    // 1000, "2.5" fails the trunc test, and 1e16 fails the magnitude test.
    if (std::trunc(*x) != *x || std::fabs(*x) > kLargestExactWhole) return not_written_exactly(spec, value);
    return arg(ProcedureArg::Integer{static_cast<std::int64_t>(*x)});
}

CoerceResult read_integer(const InputSpec& spec, const InputValue& value) {
    // TRY passes on any failure. read_whole_number only ever yields an Integer, so std::get cannot
    // throw.
    ProcedureArg whole = TRY(read_whole_number(spec, value));
    const auto n = std::get<ProcedureArg::Integer>(whole.data).value;
    const double x = static_cast<double>(n);
    // Bounds are compared as doubles. The message shows each bound as its spec text was written.
    if (spec.min && x < spec.min->value) {
        return fail_with(spec.symbol + ": must be at least " + spec.min->text + ", got " + format_number(x, 6));
    }
    if (spec.max && x > spec.max->value) {
        return fail_with(spec.symbol + ": must be at most " + spec.max->text + ", got " + format_number(x, 6));
    }
    return whole;
}

}  // namespace coerce_input_detail

std::optional<bool> boolean_word(std::string_view word) {
    // The match is exact and case-sensitive, so "Yes" or "TRUE" gives nullopt.
    if (word == "1" || word == "yes" || word == "true") return true;
    if (word == "0" || word == "no" || word == "false") return false;
    return std::nullopt;
}

std::optional<bool> read_boolean_text(std::string_view text) {
    return boolean_word(unicode::trim_white_space(text));
}

CoerceResult coerce_input(const InputSpec& spec, const InputValue& value) {
    const std::string_view type = spec.type;
    if (type == "text") return coerce_input_detail::read_text(spec, value);
    if (type == "edges") return coerce_detail::read_edges(spec, value);
    if (type == "vector") return coerce_detail::read_vector(spec, value);
    if (type == "matrix") return coerce_detail::read_matrix(spec, value);
    if (type == "choice") return coerce_input_detail::read_choice(spec, value);
    if (type == "integer") return coerce_input_detail::read_integer(spec, value);
    if (type == "boolean") return coerce_input_detail::read_boolean(spec, value);
    // Type names must match exactly. Any other type fails with the type shown through str_repr.
    return coerce_detail::fail_with(spec.symbol + ": unknown input type " + str_repr(type));
}

}  // namespace zv
