// Reading quantity kinds and procedure records from model data.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "record_readers.hpp"
#include "zv/base/result.hpp"
#include "zv/num/number_text.hpp"

namespace zv::pack_detail {
namespace procedure_reader {

// A member_or_null lookup of an absent key returns a reference to this shared value. Its static
// lifetime keeps that reference valid after the call.
const JsonValue kNull;

// Only a JSON number gives a bound. A whole literal keeps its digits as the
// text; any other finite value is shown by its repr.
std::optional<InputBound> read_bound(const JsonValue& object, std::string_view key) {
    const JsonValue* value = find_member(object, key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    if (const auto whole = value->number_as_int64())
        return InputBound{static_cast<double>(*whole), std::to_string(*whole)};
    const double x = value->number_as_double();
    // A number whose value is not finite, such as one too large for a double, gives no bound.
    if (!std::isfinite(x)) return std::nullopt;
    return InputBound{x, float_repr(x)};
}

// Only a literal of plain decimal digits below 2^64 gives a length.
std::optional<std::uint64_t> read_length(const JsonValue& object, std::string_view key) {
    const JsonValue* value = find_member(object, key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const std::string& text = value->number_text();
    if (text.empty()) return std::nullopt;
    // The digit check refuses a sign, a point or an exponent, such as "-3", "1.0" or "1e2".
    // from_chars then refuses values above 2^64 - 1, such as 18446744073709551616, as out of
    // range.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t length = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

InputSpec read_input(const JsonValue& object) {
    InputSpec input;
    input.symbol = read_text_field(object, "symbol");
    input.kind = read_text_field(object, "kind");
    input.meaning = read_text_field(object, "meaning");
    // An input counts as required unless "required" is a JSON false. The bounds and lengths stay
    // empty when absent or malformed.
    input.required = read_flag(object, "required", true);
    input.type = read_text_field(object, "type");
    input.choices = read_text_list(object, "choices");
    input.min = read_bound(object, "min");
    input.max = read_bound(object, "max");
    input.min_length = read_length(object, "min_length");
    input.max_length = read_length(object, "max_length");
    return input;
}

TextResult<OutputSpec> read_output(const JsonValue& object) {
    OutputSpec output;
    // The "expr" member is optional: an absent or null one leaves output.expr as
    // default-constructed. Any other value must read as a formula, or the whole output fails.
    if (const JsonValue* expr = find_member(object, "expr"); expr != nullptr && !expr->is_null()) {
        output.expr = TRY(formula_from_json(*expr));
    }
    output.symbol = read_text_field(object, "symbol");
    output.kind = read_text_field(object, "kind");
    output.meaning = read_text_field(object, "meaning");
    return output;
}

TextResult<Condition> read_condition(const JsonValue& object) {
    Condition condition;
    condition.text = read_text_field(object, "text");
    // The difference formula is required, because an absent "diff" reaches the formula reader as
    // null and is refused.
    auto diff = TRY(formula_from_json(member_or_null(object, "diff")));
    condition.diff = std::move(diff);
    condition.op = read_text_field(object, "op");
    return condition;
}

TextResult<Equation> read_equation(const JsonValue& object) {
    auto lhs = TRY(formula_from_json(member_or_null(object, "lhs")));
    // Both sides are read before the record: a TRY that returns from inside a
    // braced list would leave the side already moved in undestroyed.
    auto rhs = TRY(formula_from_json(member_or_null(object, "rhs")));
    return Equation{std::move(lhs), std::move(rhs)};
}

}  // namespace procedure_reader

std::span<const JsonValue> record_list(const JsonValue& object, std::string_view key) {
    const JsonValue* value = find_member(object, key);
    // The span points into the document's own array, so it is valid only while the parsed document
    // lives.
    if (value == nullptr || !value->is_array()) return {};
    return value->items();
}

const JsonValue& member_or_null(const JsonValue& object, std::string_view key) {
    const JsonValue* value = find_member(object, key);
    return value != nullptr ? *value : procedure_reader::kNull;
}

TextResult<Kind> read_kind(std::string name, const JsonValue& object) {
    Kind kind;
    // Non-string elements are dropped first, so later texts move up; texts
    // after the eighth are not read.
    const std::vector<std::string> dims = read_text_list(object, "dim");
    // Dimension slots past the given texts keep the values Kind starts with.
    for (std::size_t i = 0; i < dims.size() && i < dimension_count; ++i) {
        const auto exponent = parse_rational_text(dims[i]);
        // The name is still needed for this message, which is why it is moved into the kind only
        // after the loop.
        if (!exponent) return std::unexpected("bad dimension of " + name);
        kind.dims[i] = *exponent;
    }
    kind.name = std::move(name);
    kind.unit = read_text_field(object, "unit");
    kind.difference = read_flag(object, "difference", false);
    return kind;
}

TextResult<Procedure> read_procedure(const JsonValue& object) {
    Procedure procedure;
    const auto inputs = record_list(object, "inputs");
    procedure.inputs.reserve(inputs.size());
    // Input records cannot fail. Outputs, conditions and equations can, and the first error ends
    // the read.
    for (const JsonValue& element : inputs) procedure.inputs.push_back(procedure_reader::read_input(element));

    const auto outputs = record_list(object, "outputs");
    procedure.outputs.reserve(outputs.size());
    for (const JsonValue& element : outputs) {
        procedure.outputs.push_back(TRY(procedure_reader::read_output(element)));
    }
    for (const JsonValue& element : record_list(object, "conditions")) {
        procedure.conditions.push_back(TRY(procedure_reader::read_condition(element)));
    }
    for (const JsonValue& element : record_list(object, "equations")) {
        procedure.equations.push_back(TRY(procedure_reader::read_equation(element)));
    }
    procedure.key = read_text_field(object, "key");
    procedure.name = read_text_field(object, "name");
    procedure.method = read_text_field(object, "method");
    procedure.primary = read_text_field(object, "primary");
    procedure.assumptions = read_text_list(object, "assumptions");
    procedure.structured_example = read_text_field(object, "structured_example");
    // A procedure is native only when "native" is a JSON true.
    procedure.native = read_flag(object, "native", false);
    procedure.topic = read_text_field(object, "topic");
    procedure.keywords = read_text_list(object, "keywords");
    procedure.templates = read_text_list(object, "templates");
    procedure.questions = read_text_list(object, "questions");
    return procedure;
}

}  // namespace zv::pack_detail
