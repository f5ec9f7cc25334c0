// The answer builders of the procedure road.
#include "zv/solve/answers.hpp"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "zv/pack/pack_lookups.hpp"
#include "zv/request/value_texts.hpp"

namespace zv {
namespace answers {

// Linear search that returns the first output with this symbol, or nullptr when none matches. A
// duplicated symbol therefore always resolves to its first declaration.
const OutputSpec* find_output(const Procedure& procedure, std::string_view symbol) {
    for (const OutputSpec& output : procedure.outputs)
        if (output.symbol == symbol) return &output;
    return nullptr;
}

const InputSpec* find_input(const Procedure& procedure, std::string_view symbol) {
    for (const InputSpec& input : procedure.inputs)
        if (input.symbol == symbol) return &input;
    return nullptr;
}

// The primary row's number, when its digits read as a finite double.
std::optional<double> primary_number(const std::vector<AnswerValue>& rows, std::string_view primary) {
    // Only the first row named primary decides the result: if that row is not a number, or not
    // finite, the answer is nullopt even when a later row with the same name holds a finite
    // number.
    for (const AnswerValue& row : rows) {
        if (row.name != primary) continue;
        if (!row.value.is_number()) return std::nullopt;
        const double x = row.value.number_as_double();
        if (!std::isfinite(x)) return std::nullopt;
        return x;
    }
    return std::nullopt;
}

// Builds one numeric row for each name in order. Its unit comes from the input spec's kind, or
// from an empty kind when the procedure declares no such input, and its value is NaN when values
// lacks the name. Text rows follow, each with an empty unit and a NaN value.
std::vector<InputRow> input_rows(const Procedure& procedure, std::span<const std::string> order,
                                 const ValueMap& values, const InputTextMap& texts,
                                 std::span<const std::string> text_order, const KindMap& kinds) {
    constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
    std::vector<InputRow> rows;
    rows.reserve(order.size() + texts.size());
    for (const std::string& name : order) {
        const InputSpec* spec = find_input(procedure, name);
        const auto found = values.find(name);
        rows.push_back(InputRow{name, kind_unit_text(kinds, spec ? std::string_view(spec->kind) : std::string_view()),
                                found == values.end() ? not_a_number : found->second, std::string()});
    }
    // Text rows in the order the caller read them; names it does not list
    // follow in the map's order.
    std::unordered_set<std::string_view> written;
    for (const std::string& name : text_order) {
        const auto found = texts.find(name);
        // Skips names that texts lacks and names already listed earlier in text_order. The set
        // holds views of the map's own keys, which outlive this function's set.
        if (found == texts.end() || !written.insert(found->first).second) continue;
        rows.push_back(InputRow{found->first, std::string(), not_a_number, found->second});
    }
    for (const auto& [name, text] : texts) {
        if (written.contains(name)) continue;
        rows.push_back(InputRow{name, std::string(), not_a_number, text});
    }
    return rows;
}

}  // namespace answers

// Consumes outputs by moving each name and value into a row. The unit comes from the kind of the
// first declared output with the same symbol; a name that no output declares gets kind_unit_text
// of an empty kind.
std::vector<AnswerValue> answer_rows_from_outputs(std::vector<std::pair<std::string, JsonValue>> outputs,
                                                  const Procedure& procedure, const KindMap& kinds) {
    std::vector<AnswerValue> rows;
    rows.reserve(outputs.size());
    for (auto& [name, value] : outputs) {
        std::string_view kind;
        for (const OutputSpec& output : procedure.outputs) {
            if (output.symbol == name) {
                kind = output.kind;
                break;
            }
        }
        std::string unit = kind_unit_text(kinds, kind);
        rows.push_back(AnswerValue{std::move(name), std::move(value), std::move(unit)});
    }
    return rows;
}

SolveResult procedure_answer(const Procedure& procedure, std::vector<AnswerValue> rows, double residual, SiList si,
                             std::span<const std::string> order, const ValueMap& values,
                             const InputTextMap& texts, std::span<const std::string> text_order,
                             const KindMap& kinds) {
    const OutputSpec* primary_output = answers::find_output(procedure, procedure.primary);
    // NaN fails this test as well.
    const bool passed = residual <= residual_limit;

    SolveResult result;
    // On a failed check the computed rows are dropped and value stays unset. The fields after this
    // branch are filled in either case.
    if (passed) {
        result.outcome = Outcome::Solved;
        // The outcome is still Solved when primary_number gives nullopt, for example when the
        // primary row is missing or is NaN.
        result.value = answers::primary_number(rows, procedure.primary);
        result.values = std::move(rows);
    } else {
        result.outcome = Outcome::InternalError;
        result.message = failed_checks_message;
    }
    result.unit = kind_unit_text(kinds, primary_output ? std::string_view(primary_output->kind) : std::string_view());
    result.solved_for = procedure.primary;
    result.target = procedure.primary;
    result.si = std::move(si);
    // The phrase describes the first declared output, also when the primary
    // symbol names another one.
    if (!procedure.outputs.empty()) result.phrase = procedure.outputs.front().meaning;
    result.assumptions = procedure.assumptions;
    result.name = procedure.name;
    result.equation = procedure.method;
    result.inputs = answers::input_rows(procedure, order, values, texts, text_order, kinds);
    return result;
}

// Without a text order, the text rows appear only in the iteration order of texts.
SolveResult procedure_answer(const Procedure& procedure, std::vector<AnswerValue> rows, double residual, SiList si,
                             std::span<const std::string> order, const ValueMap& values,
                             const InputTextMap& texts, const KindMap& kinds) {
    return procedure_answer(procedure, std::move(rows), residual, std::move(si), order, values, texts, {}, kinds);
}

// Prefixes the message with the procedure name and ends it with a full stop. For example, name
// "Ohm" and message "R is negative" give "Ohm: R is negative.", and the extra 3 reserved bytes
// cover ": " and ".".
SolveResult rejection_answer(const Procedure& procedure, const SiList& si, std::string_view message) {
    std::string text;
    text.reserve(procedure.name.size() + message.size() + 3);
    text += procedure.name;
    text += ": ";
    text += message;
    text += '.';
    SolveResult result = failure_answer(Outcome::InvalidInput, std::move(text));
    result.solved_for = procedure.primary;
    result.si = si;
    return result;
}

SolveResult defect_answer() {
    return failure_answer(Outcome::InternalError, std::string(defect_message));
}

// For kind "mass_flow" with unit "kg/s", name "m" and Int value 5, the message is "cannot read
// m=5: give a number and a unit of mass flow (e.g. '3 kg/s').".
SolveResult unit_read_failure_answer(const InputValue& value, const Kind& kind, std::string_view name) {
    std::string kind_words = kind.name;
    for (char& c : kind_words)
        if (c == '_') c = ' ';
    std::string message = "cannot read ";
    message += name;
    message += '=';
    message += input_value_text(value);
    message += ": give a number and a unit of ";
    message += kind_words;
    message += " (e.g. '3 ";
    message += kind.unit;
    message += "').";
    return failure_answer(Outcome::InvalidInput, std::move(message));
}

}  // namespace zv
