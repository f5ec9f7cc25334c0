// The formula way of the truth-table figure: every formula input is written
// out for each assignment of its variables, and the capability is solved
// with it. A formula column shows whether that formula alone keeps the
// answer it gives with the formula set to true; the answer column shows the
// answer with every formula written out for the row.
#include <zv/base/text_lists.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "truth_table_figure_ways.hpp"
#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/logic_inputs.hpp"
#include "zv/figures/truth_grids.hpp"
#include "zv/figures/value_texts.hpp"

namespace zv::truth_table_figure_formulas {

// This cap goes to formula_inputs and limits how many text inputs are read as formulas.
constexpr std::size_t most_formulas = 3;

// The primary output when it is a JSON boolean, else the first boolean.
const AnswerOutput* boolean_output(const FigureContext& context) {
    // Unlike the assignment way, a number does not qualify here; the value must be a JSON boolean.
    if (const AnswerOutput* primary = find_answer_output(context.outputs, context.primary_symbol))
        if (primary->value.is_bool()) return primary;
    for (const AnswerOutput& output : context.outputs)
        if (output.value.is_bool()) return &output;
    return nullptr;
}

// The result is empty when the evaluation fails or the answer has no truth or number value for the
// symbol.
std::optional<double> solved_value(FigureEvaluator& evaluator, const RequestInputs& inputs, std::string_view symbol) {
    const std::optional<SolveResult> answer = evaluate_with_inputs(evaluator, inputs);
    if (!answer) return std::nullopt;
    return truth_or_number(answer_outputs(*evaluator.model, evaluator.key, *answer), symbol);
}

// The assignment one output claims. bits holds one entry per variable in sorted variable order,
// and row reads those bits with the first variable as the most significant bit.
struct RingedRow {
    std::string symbol;
    std::vector<std::uint8_t> bits;
    std::size_t row = 0;
};

// The first output that assigns values to some of the variables (an object
// of 1 to k members, each named after a variable and a truth value or a
// finite number): the row where exactly its true or nonzero ones are 1.
std::optional<RingedRow> ringed_row(const FigureContext& context, const std::vector<std::string>& variables) {
    // An object naming any unknown variable, or holding a value that is neither boolean nor
    // finite, is skipped whole. Variables it leaves out stay 0. For example, with variables a,b,c
    // and output {"a":true,"c":0}, the bits are 1,0,0 and the row is 4.
    const std::size_t k = variables.size();
    for (const AnswerOutput& output : context.outputs) {
        if (!output.value.is_object()) continue;
        const JsonValue::Object& members = output.value.members();
        // An object with more members than there are variables cannot name only distinct
        // variables, so it is skipped without a lookup.
        if (members.empty() || members.size() > k) continue;
        RingedRow ring{output.symbol, std::vector<std::uint8_t>(k, 0), 0};
        bool fits = true;
        for (const JsonValue::Member& member : members) {
            const auto at = std::find(variables.begin(), variables.end(), member.name);
            std::optional<double> v;
            if (member.value.is_bool()) v = member.value.as_bool() ? 1.0 : 0.0;
            else v = finite_json_number(member.value);
            if (at == variables.end() || !v) {
                fits = false;
                break;
            }
            if (*v != 0.0) ring.bits[static_cast<std::size_t>(at - variables.begin())] = 1;
        }
        if (!fits) continue;
        for (const std::uint8_t bit : ring.bits) ring.row = (ring.row << 1) | bit;
        return ring;
    }
    return std::nullopt;
}

}  // namespace zv::truth_table_figure_formulas

namespace zv::truth_table_figure_ways {

std::optional<FigureParts> draw_formula_table(FigureEvaluator& evaluator, const FigureContext& context) {
    namespace impl = truth_table_figure_formulas;
    const AnswerOutput* output = impl::boolean_output(context);
    if (output == nullptr) return std::nullopt;
    const std::string& symbol = output->symbol;
    const std::vector<FormulaInput> formulas = formula_inputs(text_inputs(context), impl::most_formulas);

    std::vector<std::string> variables;
    for (const FormulaInput& formula : formulas)
        for (const VariableOccurrence& occurrence : formula.occurrences) variables.push_back(occurrence.name);
    // Sorting fixes the column order and bit order whatever order the formulas list them in.
    // Removing duplicates makes a variable shared by two formulas a single bit.
    std::sort(variables.begin(), variables.end());  // bytewise, as std::string compares
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    if (variables.empty() || variables.size() > most_logic_variables) return std::nullopt;
    const std::size_t k = variables.size();
    const std::size_t n = std::size_t{1} << k;
    // This is the minimum budget: one reference solve plus n rows for the answer column. The
    // formula columns are budgeted separately in the loop below.
    if (evaluations_left(evaluator) < n + 1) return std::nullopt;

    // Which spelling of true the capability accepts, and its answer then.
    TruthSpellings spellings{"1", "0"};
    // The reference answer sets every formula to the truth spelling. "1" is tried first. Only if
    // that fails to solve is "true"/"false" tried, and that extra attempt costs one more
    // evaluation.
    std::optional<double> reference =
        solve_with_formulas_replaced(evaluator, context.named_inputs, formulas, symbol, spellings.truth);
    if (!reference) {
        spellings = TruthSpellings{"true", "false"};
        reference = solve_with_formulas_replaced(evaluator, context.named_inputs, formulas, symbol, spellings.truth);
    }
    if (!reference) return std::nullopt;
    // In the base inputs, every formula holds the true spelling. Each formula column changes only
    // its own formula and leaves the others true.
    const RequestInputs base = replace_formula_inputs(context.named_inputs, formulas, spellings.truth);

    // A formula matters when setting it alone to false changes the answer;
    // one whose column the budget can no longer cover is not tried.
    std::vector<const FormulaInput*> mattering;
    for (const FormulaInput& formula : formulas) {
        const std::uint64_t left = evaluations_left(evaluator);
        // The trial costs one evaluation. Columns for the formulas already kept, this one and the
        // answer column then need n each. For example, with n=4 and one formula already kept, 13
        // evaluations must be left.
        const std::uint64_t spare = left == 0 ? 0 : left - 1;
        if (spare < (mattering.size() + 2) * n) continue;
        const std::optional<double> v =
            impl::solved_value(evaluator, inputs_with_text(base, formula.name, spellings.falsehood), symbol);
        // A trial that fails to solve counts as not mattering.
        if (v && *v != *reference) mattering.push_back(&formula);
    }

    std::vector<TruthColumn> columns;
    for (const FormulaInput* formula : mattering) {
        TruthColumn column{formula->name, {}};
        for (std::size_t r = 0; r < n; ++r) {
            const std::vector<std::uint8_t> bits = assignment_bits(k, r);
            const std::string text = substitute_variables(formula->text, formula->occurrences, variables, bits, spellings);
            const std::optional<double> v = impl::solved_value(evaluator, inputs_with_text(base, formula->name, text), symbol);
            // A cell is 1 when the row gives the same answer as the reference with everything
            // true, 0 when it differs, and empty when the solve fails.
            column.values.push_back(v ? std::optional<double>(*v == *reference ? 1.0 : 0.0) : std::nullopt);
        }
        columns.push_back(std::move(column));
    }
    // With a single formula that matters, its column already is the answer, so the answer column
    // is not evaluated.
    const bool formula_alone = formulas.size() == 1 && mattering.size() == 1;
    if (!formula_alone) {
        TruthColumn column{symbol, {}};
        for (std::size_t r = 0; r < n; ++r) {
            const std::vector<std::uint8_t> bits = assignment_bits(k, r);
            // In the answer column, every formula, including those that did not matter, gets the
            // row's values.
            RequestInputs inputs = context.named_inputs;
            for (const FormulaInput& formula : formulas)
                inputs = inputs_with_text(inputs, formula.name,
                                          substitute_variables(formula.text, formula.occurrences, variables, bits, spellings));
            column.values.push_back(impl::solved_value(evaluator, inputs, symbol));
        }
        columns.push_back(std::move(column));
    }
    if (all_columns_sparse(columns)) return std::nullopt;

    const std::optional<impl::RingedRow> ring = impl::ringed_row(context, variables);
    std::size_t true_count = 0;
    // The count is taken from the last column: the answer column, or the lone formula column when
    // formula_alone holds.
    for (const std::optional<double>& v : columns.back().values) true_count += v && *v != 0.0 ? 1 : 0;

    // A Karnaugh map shows only the last column, so formula columns built for it are not drawn.
    const bool table = k <= most_table_variables;
    const std::optional<std::size_t> ringed = ring ? std::optional<std::size_t>(ring->row) : std::nullopt;
    FigureParts parts;
    if (table) parts.body = draw_truth_table(variables, columns, ringed, context.headline);
    else parts.body = draw_karnaugh_map(variables, columns.back().values, ringed, context.headline);

    const std::vector<std::string> names = formula_names(formulas);
    const std::string label = output_label(context.outputs, symbol);
    const std::string count = std::to_string(n);
    const std::string trues = std::to_string(true_count);
    parts.title = "Truth table of " + truncate_text(join_texts(names, " and "), 30) + " over " +
                  truncate_text(join_texts(variables, ", "), 30);
    std::string caption = "Every assignment of true (1) and false (0) to " + join_texts(variables, ", ") + " (" + count +
                          " " + (table ? "rows" : "cells, ordered as a Karnaugh map") +
                          "), each computed with the variables of " + join_texts(names, " and ") +
                          " replaced by those values. ";
    if (formula_alone) {
        caption += "Column " + columns.front().name + ": the formula's value in that row; " + trues + " of " + count +
                   " rows make it true.";
    } else {
        // Formula columns are named only when they are drawn, which means in a table with at least
        // one formula that matters.
        const bool listed = table && !mattering.empty();
        if (listed) caption += "Columns " + join_texts(names_except(columns, symbol), ", ") + ": each formula's value in that row; ";
        caption += (listed ? "column " : "Column ") + symbol + " (" + lower_first_word(label) +
                   "): the answer for that row's values alone; " + trues + " of " + count + " rows give true.";
    }
    if (ring) caption += " Ringed: " + ring->symbol + " (" + join_texts(assignment_texts(variables, ring->bits), ", ") + ").";
    parts.caption = std::move(caption);
    return parts;
}

}  // namespace zv::truth_table_figure_ways
