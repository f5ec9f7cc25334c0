/*
 * Draws one plotted output across every choice of a boolean or choice input, re-solving for each
 * alternative while the other inputs stay as entered. draw_choice_bars_figure walks the named
 * inputs in order and uses the first one whose results actually differ. The user's own choice
 * reuses the answer already held in the context and is the highlighted bar. Each other choice
 * costs one evaluation, so an input is skipped when the evaluator has fewer than count - 1
 * evaluations left. The chart, a title and a caption listing each choice's value form the returned
 * parts.
 */
#include <zv/base/text_lists.hpp>
#include "zv/figures/choice_bars.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/request/coerce_input.hpp"
#include "zv/solve/solve.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::choice_bars {

// Fewer than two numbers, or all equal within rounding, say nothing.
bool numbers_differ(std::span<const std::optional<double>> numbers) {
    std::size_t present = 0;
    double lo = 0.0;
    double hi = 0.0;
    for (const std::optional<double>& x : numbers) {
        if (!x) continue;
        lo = present == 0 ? *x : std::min(lo, *x);
        hi = present == 0 ? *x : std::max(hi, *x);
        ++present;
    }
    if (present < 2) return false;
    // The test is relative: the spread must exceed 1e-12 of the larger magnitude. So 1.0 and 1.0 +
    // 1e-14 count as equal, while 1.0 and 1.001 differ.
    return std::max(std::fabs(lo), std::fabs(hi)) * 1e-12 < hi - lo;
}

// Whether a declared choice is the one the user's trimmed, lower-cased text
// names: a boolean by what it means, so that "yes", "TRUE" and "1" all name
// the choice "true"; any other choice by its lower-cased text.
bool names_choice(std::string_view type, std::string_view choice, std::string_view user) {
    const std::string lowered = unicode::to_lower(choice);
    if (type == "boolean") {
        const std::optional<bool> chosen = boolean_word(user);
        // chosen must be set, so user text that is no boolean word matches nothing. Without that
        // check it would match a choice that is also no boolean word, since both empty optionals
        // compare equal.
        return chosen && chosen == boolean_word(lowered);
    }
    return lowered == user;
}

}  // namespace zv::choice_bars

namespace zv {

std::string draw_single_choice_bars(std::span<const std::string> labels, std::span<const std::optional<double>> values,
                                    std::optional<std::size_t> highlighted, AxisTitle x_title, AxisTitle y_title,
                                    std::string_view headline) {
    // With exactly one series, the bar chart colours the highlighted bar apart from the rest.
    const BarSeries series{std::string(), std::vector<std::optional<double>>(values.begin(), values.end())};
    std::vector<std::size_t> highlight;
    if (highlighted) highlight.push_back(*highlighted);
    return draw_bar_chart(labels, std::span<const BarSeries>(&series, 1), highlight, x_title, y_title, headline);
}

std::optional<FigureParts> draw_choice_bars_figure(FigureEvaluator& evaluator, const FigureContext& context) {
    // Only the first plotted output is charted.
    if (context.plotted_outputs.empty()) return std::nullopt;
    const OutputSelector& plotted = context.plotted_outputs.front();
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || (input->type != "boolean" && input->type != "choice")) continue;
        const std::size_t count = input->choices.size();
        // The input must have 2 to 12 choices. The short-circuit keeps count - 1 from wrapping
        // when count is 0 or 1.
        if (count < 2 || count > 12 || evaluations_left(evaluator) < count - 1) continue;

        const std::string user = unicode::to_lower(unicode::trim_white_space(plain_input_text(value).value_or("")));
        std::vector<std::optional<double>> numbers;
        std::optional<std::size_t> highlighted;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& choice = input->choices[i];
            // Only the first choice matching the user's text is highlighted and reused; a later
            // duplicate is evaluated like the others.
            if (!highlighted && choice_bars::names_choice(input->type, choice, user)) {
                // The user's own choice is the answer already in hand.
                highlighted = i;
                numbers.push_back(output_number(context.outputs, plotted));
                continue;
            }
            std::optional<double> number;
            if (std::optional<SolveResult> answer =
                    evaluate_with_inputs(evaluator, inputs_with_text(context.named_inputs, name, choice))) {
                number = output_number(answer_outputs(*evaluator.model, evaluator.key, *answer), plotted);
            }
            numbers.push_back(number);
        }
        // When all the bars would be equal, the loop moves on to the next input.
        if (!choice_bars::numbers_differ(numbers)) continue;

        const std::string y_title = output_axis_title(context.outputs, plotted);
        const std::string whole_y_title = output_axis_title(context.outputs, plotted, std::string::npos);
        const std::string meaning = truncate_text(title_name(input->meaning, input->symbol), 50);
        const std::string whole_x_title = capitalised_title_name(input->meaning, input->symbol);
        const std::string x_title = truncate_text(whole_x_title, 50);
        const std::string y_bare = strip_trailing_parenthesis(y_title);
        FigureParts parts;
        parts.body = draw_single_choice_bars(input->choices, numbers, highlighted, AxisTitle{x_title, whole_x_title},
                                             AxisTitle{y_title, whole_y_title}, context.headline);
        // The title uses the cut texts, while the caption uses the whole output label and the
        // input's raw name.
        parts.title = truncate_text(y_bare, 60) + " for each choice of " + lower_first_word(meaning);
        parts.caption = y_bare + " for every choice of " + name +
                        ", every other input as you entered it (highlighted: your choice). " +
                        join_texts(sample_value_texts(input->choices, numbers, 0, count), "; ") + ".";
        return parts;
    }
    return std::nullopt;
}

}  // namespace zv
