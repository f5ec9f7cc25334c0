/*
 * Draws a truth-table figure by solving the capability again for each assignment of 0 and 1 to the
 * boolean values typed in one text input. draw_truth_table_figure picks the output to plot, then
 * takes the first text input that reads as boolean assignments. draw_assignment_table then
 * rewrites that text once per row through text_for_row and rewritten_value, evaluates it, and
 * draws a table or Karnaugh map. The user's own row reuses the answer already in the context
 * instead of a new evaluation. When no text input holds assignments, the formula way is used
 * instead.
 */
#include "zv/figures/truth_table_figure.hpp"

#include <zv/base/text_lists.hpp>

#include <string>
#include <vector>

#include "truth_table_figure_ways.hpp"
#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/logic_inputs.hpp"
#include "zv/figures/truth_grids.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/num/number_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::truth_table_figure {

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

// The value written for a row's bit in the style of the value it replaces:
// a digit stays a digit, one letter stays one letter, and the capitals of
// TRUE, True and true are kept.
std::string rewritten_value(std::string_view old, bool bit) {
    std::string word;
    // The style comes from the old value: a leading digit gives "1"/"0", a single character gives
    // "t"/"f", and anything else, including an empty value, gives "true"/"false".
    if (!old.empty() && unicode::is_ascii_digit(static_cast<unsigned char>(old.front()))) word = bit ? "1" : "0";
    else if (old.size() == 1) word = bit ? "t" : "f";
    else word = bit ? "true" : "false";
    // This starts false for an empty value, so an empty value is never upper-cased. For bit 0:
    // "TRUE" gives "FALSE", "True" gives "False", "tRUE" gives "false", and "T" gives "F".
    bool all_capitals = !old.empty();
    bool rest_capital = false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        all_capitals = all_capitals && is_capital(old[i]);
        rest_capital = rest_capital || (i > 0 && is_capital(old[i]));
    }
    if (all_capitals) return unicode::to_upper(word);
    if (!old.empty() && is_capital(old.front()) && !rest_capital) return capitalise_first(word);
    return word;
}

// Only a case-insensitive "true" or "t", or exactly "1", counts as 1. Any other text, such as
// "yes" or "2", puts a 0 in the user's row.
bool reads_true(std::string_view value) {
    return unicode::equals_ascii_lower(value, "true") || unicode::equals_ascii_lower(value, "t") || value == "1";
}

// The text with every value replaced for row r.
std::string text_for_row(const std::string& text, const std::vector<BooleanAssignment>& assignments, std::size_t r) {
    // The first assignment is the most significant bit of r. For k=3 and r=5 (binary 101), the
    // values become 1, 0, 1. Assignments must be in text order and must not overlap, because each
    // copy runs from the previous value's end to this value's start.
    const std::size_t k = assignments.size();
    std::string out;
    std::size_t previous = 0;
    for (std::size_t j = 0; j < k; ++j) {
        const BooleanAssignment& a = assignments[j];
        out.append(text, previous, a.value_start - previous);
        const bool bit = ((r >> (k - 1 - j)) & 1U) != 0;
        out += rewritten_value(std::string_view(text).substr(a.value_start, a.value_end - a.value_start), bit);
        previous = a.value_end;
    }
    // This copies the text after the last value unchanged.
    out.append(text, previous);
    return out;
}

// The output the assignment way plots: the primary one when it holds a
// truth value or a finite number, else the first that does.
const AnswerOutput* plotted_output(const FigureContext& context) {
    const auto fits = [](const AnswerOutput& output) {
        return output.value.is_bool() || finite_json_number(output.value).has_value();
    };
    if (const AnswerOutput* primary = find_answer_output(context.outputs, context.primary_symbol))
        if (fits(*primary)) return primary;
    for (const AnswerOutput& output : context.outputs)
        if (fits(output)) return &output;
    return nullptr;
}

std::optional<FigureParts> draw_assignment_table(FigureEvaluator& evaluator, const FigureContext& context,
                                                 const AnswerOutput& output, const NamedText& input,
                                                 const std::vector<BooleanAssignment>& assignments) {
    const std::size_t k = assignments.size();
    const std::size_t n = std::size_t{1} << k;
    // The user's row needs no evaluation, so n-1 evaluations must be left. For example, k=3 gives
    // 8 rows and needs 7.
    if (evaluations_left(evaluator) + 1 < n) return std::nullopt;

    std::vector<std::string> variables;
    std::size_t user_row = 0;
    for (const BooleanAssignment& a : assignments) {
        variables.push_back(a.name);
        const std::string_view value =
            std::string_view(input.text).substr(a.value_start, a.value_end - a.value_start);
        // This uses the same bit order as text_for_row, so the ringed row matches. For example,
        // "a=true, b=0" gives binary 10, which is row 2.
        user_row = (user_row << 1) | (reads_true(value) ? 1U : 0U);
    }

    const std::optional<double> own = truth_or_number(context.outputs, output.symbol);
    std::vector<std::optional<double>> cells;
    cells.reserve(n);
    for (std::size_t r = 0; r < n; ++r) {
        if (r == user_row) {
            cells.push_back(own);
            continue;
        }
        std::optional<double> cell;
        // A failed evaluation, or an answer without a truth or number value for the symbol, leaves
        // the cell empty.
        if (const std::optional<SolveResult> answer = evaluate_with_inputs(
                evaluator, inputs_with_text(context.named_inputs, input.name, text_for_row(input.text, assignments, r))))
            cell = truth_or_number(answer_outputs(*evaluator.model, evaluator.key, *answer), output.symbol);
        cells.push_back(cell);
    }
    std::size_t present = 0;
    std::size_t nonzero = 0;
    for (const std::optional<double>& cell : cells) {
        present += cell ? 1 : 0;
        nonzero += cell && *cell != 0.0 ? 1 : 0;
    }
    // With at most one answered cell, which may be just the user's own, there is nothing to
    // compare, so no figure is drawn.
    if (present <= 1) return std::nullopt;

    // At most most_table_variables variables get a table. More variables get a Karnaugh map fed
    // with the same cells.
    const bool table = k <= truth_table_figure_ways::most_table_variables;
    const std::string names = join_texts(variables, ", ");
    const std::string count = std::to_string(n);
    FigureParts parts;
    if (table) {
        const TruthColumn column{output.symbol, std::move(cells)};
        parts.body = draw_truth_table(variables, std::span<const TruthColumn>(&column, 1), user_row, context.headline);
    } else {
        parts.body = draw_karnaugh_map(variables, cells, user_row, context.headline);
    }
    parts.title = "Truth table: " + output.symbol + " for every value of " + truncate_text(names, 40);
    // When the user's own value is missing, the caption ends with an empty number after "=".
    parts.caption = strip_trailing_parenthesis(output_title(context.outputs, output.symbol)) +
                    " for each of the " + count + " assignments of 0 and 1 to " + names +
                    (table ? "" : " (cells ordered as a Karnaugh map)") + ", each computed with that assignment as " +
                    input.name + " and your other inputs as entered; " + std::to_string(nonzero) + " of " + count +
                    " give a nonzero value. " + (table ? "Ringed row" : "Ringed cell") + ": your " + input.name + " (" +
                    truncate_text(input.text, 40) + ") gives " + output.symbol + " = " +
                    (own ? format_number(*own, 4) : std::string()) + ".";
    return parts;
}

}  // namespace zv::truth_table_figure

namespace zv {

std::optional<FigureParts> draw_truth_table_figure(FigureEvaluator& evaluator, const FigureContext& context) {
    const AnswerOutput* output = truth_table_figure::plotted_output(context);
    if (output == nullptr) return std::nullopt;
    // Only the first input that reads as assignments is used. If its table comes out empty,
    // neither later inputs nor the formula way are tried.
    for (const NamedText& input : text_inputs(context)) {
        if (std::optional<std::vector<BooleanAssignment>> assignments = read_boolean_assignments(input.text))
            return truth_table_figure::draw_assignment_table(evaluator, context, *output, input, *assignments);
    }
    // This is reached only when some output holds a truth value or finite number and no text input
    // reads as assignments.
    return truth_table_figure_ways::draw_formula_table(evaluator, context);
}

}  // namespace zv
