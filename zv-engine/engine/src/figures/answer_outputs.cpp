/*
 * Turns a solver result into labelled outputs and reads finite numbers out of them for figures.
 * When the key names a procedure, each answer value becomes one entry, and its meaning comes from
 * the output spec with the same symbol. Otherwise a single entry is built from the relation
 * answer, with its meaning taken from the relation's symbol list. finite_json_number and
 * json_number_list reject anything that is not a finite JSON number. output_number picks either a
 * whole output or one item of an array output through a selector.
 */
#include <zv/pack/pack_lookups.hpp>
#include "zv/figures/answer_outputs.hpp"

#include <cmath>

namespace zv {

std::vector<AnswerOutput> answer_outputs(const ModelPack& model, std::string_view key, const SolveResult& answer) {
    std::vector<AnswerOutput> outputs;
    // A procedure with this key takes precedence over a relation with the same key.
    if (const Procedure* procedure = find_procedure(model, key)) {
        outputs.reserve(answer.values.size());
        for (const AnswerValue& value : answer.values) {
            std::string meaning;
            for (const OutputSpec& spec : procedure->outputs) {
                if (spec.symbol == value.name) {
                    meaning = spec.meaning;
                    break;
                }
            }
            // A value that no output spec names keeps an empty meaning.
            outputs.push_back(AnswerOutput{value.name, value.unit, std::move(meaning), value.value});
        }
        return outputs;
    }
    // A relation answer without a value yields an empty list.
    if (!answer.value) return outputs;
    std::string symbol = answer.solved_for.value_or(std::string());
    std::string meaning;
    if (const Relation* relation = find_relation(model, key)) {
        for (const RelationSymbol& s : relation->symbols) {
            if (s.name == symbol) {
                meaning = s.desc;
                break;
            }
        }
    }
    const double x = *answer.value;
    outputs.push_back(AnswerOutput{std::move(symbol), answer.unit.value_or(std::string()), std::move(meaning),
                                   std::isfinite(x) ? JsonValue::number(x) : JsonValue::null()});
    return outputs;
}

std::optional<double> finite_json_number(const JsonValue& value) {
    if (!value.is_number()) return std::nullopt;
    const double x = value.number_as_double();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

// A single non-number or non-finite entry discards the whole list; an empty span gives an empty
// vector.
std::optional<std::vector<double>> json_number_list(std::span<const JsonValue> entries) {
    std::vector<double> numbers;
    numbers.reserve(entries.size());
    for (const JsonValue& entry : entries) {
        const std::optional<double> x = finite_json_number(entry);
        if (!x) return std::nullopt;
        numbers.push_back(*x);
    }
    return numbers;
}

std::optional<double> output_number(std::span<const AnswerOutput> outputs, const OutputSelector& selector) {
    const AnswerOutput* output = find_answer_output(outputs, selector.symbol);
    if (output == nullptr) return std::nullopt;
    // Without an index the output must itself be a number, so an array output gives nothing here.
    if (!selector.index) return finite_json_number(output->value);
    if (!output->value.is_array()) return std::nullopt;
    const JsonValue::Array& items = output->value.items();
    if (*selector.index >= items.size()) return std::nullopt;
    return finite_json_number(items[*selector.index]);
}

}  // namespace zv
