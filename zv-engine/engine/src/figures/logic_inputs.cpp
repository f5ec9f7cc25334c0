/*
 * Supports figures that test boolean formulas typed into text inputs. The steps run in order:
 * text_inputs collects the plain text inputs, formula_inputs keeps those that read as boolean
 * formulas, and assignment_bits with assignment_texts spells out one row of variable values.
 * substitute_variables writes that row into the formula text, and solve_with_formulas_replaced
 * puts a given text into every formula input, re-evaluates the model and reads one output as a
 * number.
 */
#include "zv/figures/logic_inputs.hpp"

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/value_texts.hpp"

namespace zv {

std::vector<NamedText> text_inputs(const FigureContext& context) {
    std::vector<NamedText> texts;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "text") continue;
        if (std::optional<std::string> text = plain_input_text(value)) texts.push_back(NamedText{name, std::move(*text)});
    }
    return texts;
}

std::vector<FormulaInput> formula_inputs(std::span<const NamedText> texts, std::size_t limit) {
    std::vector<FormulaInput> formulas;
    for (const NamedText& text : texts) {
        // Texts that do not read as formulas do not count toward limit.
        if (formulas.size() >= limit) break;
        if (std::optional<FormulaVariables> read = boolean_formula_variables(text.text))
            formulas.push_back(FormulaInput{text.name, text.text, std::move(read->occurrences)});
    }
    return formulas;
}

// The most significant bit comes first. Example: n = 3, r = 5 gives 1, 0, 1.
std::vector<std::uint8_t> assignment_bits(std::size_t n, std::uint64_t r) {
    std::vector<std::uint8_t> bits(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t shift = n - 1 - j;
        // Shifting a 64-bit value by 64 or more is undefined, so variables more than 64 places
        // from the end always get 0.
        bits[j] = shift < 64 ? static_cast<std::uint8_t>((r >> shift) & 1U) : 0;
    }
    return bits;
}

std::vector<std::string> assignment_texts(std::span<const std::string> variables, std::span<const std::uint8_t> bits) {
    std::vector<std::string> texts;
    for (std::size_t j = 0; j < variables.size(); ++j)
        texts.push_back(variables[j] + " = " + (j < bits.size() && bits[j] != 0 ? "1" : "0"));
    return texts;
}

std::uint8_t lookup_variable_bit(std::span<const std::string> variables, std::span<const std::uint8_t> bits,
                                 std::string_view name) {
    for (std::size_t j = 0; j < variables.size(); ++j)
        if (variables[j] == name) return j < bits.size() ? bits[j] : 0;
    return 0;
}

std::string substitute_variables(std::string_view formula, std::span<const VariableOccurrence> occurrences,
                                 std::span<const std::string> variables, std::span<const std::uint8_t> bits,
                                 const TruthSpellings& spellings) {
    std::string out;
    std::size_t previous = 0;
    for (const VariableOccurrence& occurrence : occurrences) {
        // Occurrences must come in increasing, non-overlapping order. One that starts before the
        // previous end or runs past the text is skipped, and its characters stay as they are.
        // Example: "a&b" with a = 1, b = 0 gives truth, then "&", then falsehood.
        if (occurrence.start < previous || occurrence.end > formula.size()) continue;  // not from this text
        out += formula.substr(previous, occurrence.start - previous);
        out += lookup_variable_bit(variables, bits, occurrence.name) != 0 ? spellings.truth : spellings.falsehood;
        previous = occurrence.end;
    }
    out += formula.substr(previous);
    return out;
}

RequestInputs replace_formula_inputs(const RequestInputs& inputs, std::span<const FormulaInput> formulas,
                                     std::string_view text) {
    RequestInputs replaced = inputs;
    // Every formula input gets the same text, and each replacement builds on the previous result.
    for (const FormulaInput& formula : formulas) replaced = inputs_with_text(replaced, formula.name, std::string(text));
    return replaced;
}

std::optional<double> truth_or_number(std::span<const AnswerOutput> outputs, std::string_view symbol) {
    const AnswerOutput* output = find_answer_output(outputs, symbol);
    if (output == nullptr) return std::nullopt;
    // A bool output reads as 1 or 0; any other output gives its finite number or nothing.
    if (output->value.is_bool()) return output->value.as_bool() ? 1.0 : 0.0;
    return finite_json_number(output->value);
}

std::optional<double> solve_with_formulas_replaced(FigureEvaluator& evaluator, const RequestInputs& inputs,
                                                   std::span<const FormulaInput> formulas, std::string_view output,
                                                   std::string_view text) {
    const std::optional<SolveResult> answer =
        evaluate_with_inputs(evaluator, replace_formula_inputs(inputs, formulas, text));
    // A failed evaluation gives nothing rather than a value.
    if (!answer) return std::nullopt;
    return truth_or_number(answer_outputs(*evaluator.model, evaluator.key, *answer), output);
}

std::vector<std::string> formula_names(std::span<const FormulaInput> formulas) {
    std::vector<std::string> names;
    names.reserve(formulas.size());
    for (const FormulaInput& formula : formulas) names.push_back(formula.name);
    return names;
}

}  // namespace zv
