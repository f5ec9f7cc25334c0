/*
 * Plots how the first plotted answer output changes when one or two text inputs are cut to their
 * first letters, solving the model again for each prefix. draw_prefix_figure picks the first
 * plotted output and up to two word inputs. It then draws a heat map over pairs of prefixes for
 * two words, or a line over prefix lengths for one. Both paths size their samples from
 * evaluations_left and reuse the answer's own value for the full input instead of solving it
 * again. Both give up when too few values come back.
 */
#include "zv/figures/prefix_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_data_readers.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/line_plot.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/num/number_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::prefix_figures {

// Caps on samples: the line takes at most 40 prefix lengths, and the grid at most 10 per side.
constexpr std::size_t most_line_points = 40;
constexpr std::size_t most_grid_side = 10;

// k counts code points, so a prefix never splits a multi-byte character.
std::string prefix_of(std::string_view text, std::size_t k) {
    return std::string(text.substr(0, unicode::byte_offset_of(text, k)));
}

// Gives nothing when the model fails to solve the rewritten inputs; otherwise gives the plotted
// output read from the new answer.
std::optional<double> number_of(FigureEvaluator& evaluator, const RequestInputs& inputs, const OutputSelector& plotted) {
    const std::optional<SolveResult> answer = evaluate_with_inputs(evaluator, inputs);
    if (!answer) return std::nullopt;
    return output_number(answer_outputs(*evaluator.model, evaluator.key, *answer), plotted);
}

// floor(sqrt(x)), exactly.
std::uint64_t integer_sqrt(std::uint64_t x) {
    // The double estimate can be off by one for large x, so the two loops correct it down and then
    // up. For x = 15 the estimate is 3, which holds because 9 ≤ 15 < 16.
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    while (r > 0 && r * r > x) --r;
    while ((r + 1) * (r + 1) <= x) ++r;
    return r;
}

std::optional<FigureParts> draw_grid(FigureEvaluator& evaluator, const FigureContext& context, const OutputSelector& plotted,
                                     const std::string& short_title, const WordInput& a, const WordInput& b) {
    // A k-by-k grid costs up to k² solves, so its side is the square root of the budget. With 50
    // evaluations left s is 7, and a budget under 9 gives no grid.
    const std::uint64_t s = integer_sqrt(evaluations_left(evaluator));
    if (s <= 2) return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(s, most_grid_side));
    const std::size_t n = unicode::count_code_points(a.text);
    const std::size_t m = unicode::count_code_points(b.text);
    const std::vector<std::size_t> rows = prefix_lengths(n, k);
    const std::vector<std::size_t> columns = prefix_lengths(m, k);

    std::vector<std::vector<double>> cells;
    std::size_t finite = 0;
    for (const std::size_t i : rows) {
        std::vector<double> row;
        for (const std::size_t j : columns) {
            std::optional<double> v;
            // The cell for both full words takes the answer already given and costs no evaluation.
            if (i == n && j == m) {
                v = output_number(context.outputs, plotted);
            } else {
                const RequestInputs once = inputs_with_text(context.named_inputs, a.name, prefix_of(a.text, i));
                v = number_of(evaluator, inputs_with_text(once, b.name, prefix_of(b.text, j)), plotted);
            }
            // A failed solve leaves a NaN cell, which stays in the grid but is not counted as
            // finite.
            row.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
            finite += v && std::isfinite(*v) ? 1 : 0;
        }
        cells.push_back(std::move(row));
    }
    // With three or fewer finite cells, no figure is made.
    if (finite <= 3) return std::nullopt;

    FigureParts parts;
    parts.body = draw_heat_map(cells, prefix_labels(a.text, rows), prefix_labels(b.text, columns), context.headline);
    parts.title = truncate_text(short_title, 50) + " for the prefixes of " + a.name + " and " + b.name;
    parts.caption = "Each cell: " + lower_first_word(short_title) + " for the first letters of " + a.name +
                    " (row, its last letters shown) and of " + b.name +
                    " (column); the bottom-right cell is your full input.";
    return parts;
}

std::optional<FigureParts> draw_line(FigureEvaluator& evaluator, const FigureContext& context, const OutputSelector& plotted,
                                     AxisTitle y_title, const std::string& short_title, const WordInput& a) {
    const std::size_t n = unicode::count_code_points(a.text);
    const std::uint64_t left = evaluations_left(evaluator);
    const std::optional<double> own = output_number(context.outputs, plotted);
    PlotSeries line;
    std::size_t present = 0;
    double lo = 0.0;
    double hi = 0.0;
    // The number of lengths is capped by the evaluations left, so there is a solve available for
    // each one short of the full length.
    for (const std::size_t k : prefix_lengths(n, static_cast<std::size_t>(std::min<std::uint64_t>(left, most_line_points)))) {
        const std::optional<double> v =
            k == n ? own : number_of(evaluator, inputs_with_text(context.named_inputs, a.name, prefix_of(a.text, k)), plotted);
        if (v) {
            // lo and hi start from the first present value rather than from zero.
            lo = present == 0 ? *v : std::min(lo, *v);
            hi = present == 0 ? *v : std::max(hi, *v);
            ++present;
            line.points.emplace_back(std::pair<double, double>{static_cast<double>(k), *v});
        } else {
            line.points.emplace_back(std::nullopt);
        }
    }
    // The line needs three values, the answer's own value, and a spread above 1e-12 of the largest
    // magnitude. Values 5, 5, 5 have spread 0 and give no figure, and the negated test also
    // rejects NaN bounds.
    if (present < 3 || !(std::max(std::fabs(lo), std::fabs(hi)) * 1e-12 < hi - lo) || !own) return std::nullopt;

    const std::string x_title = "Length of the prefix of " + a.name;
    PlotOptions options;
    options.x_title = x_title;
    options.y_title = y_title;
    options.marker = std::pair<double, double>{static_cast<double>(n), *own};
    options.marker_text = "your full input";
    options.note = context.headline;
    FigureParts parts;
    // The x-axis runs from 1 to the word's length n, and the marker sits at (n, own).
    parts.body = draw_plot(std::span<const PlotSeries>(&line, 1), {}, 1.0, static_cast<double>(n), options);
    parts.title = truncate_text(short_title, 50) + " for growing prefixes of " + a.name;
    parts.caption = short_title + " for the first 1, 2, ... letters of " + a.name +
                    "; the last point is your full input (" + indexed_name(plotted) + " = " + format_number(*own, 4) + ").";
    return parts;
}

}  // namespace zv::prefix_figures

namespace zv {

std::optional<FigureParts> draw_prefix_figure(FigureEvaluator& evaluator, const FigureContext& context) {
    // Only the first plotted output is drawn, and it must exist.
    if (context.plotted_outputs.empty()) return std::nullopt;
    const std::vector<WordInput> words = word_text_inputs(context, 2);
    if (words.empty()) return std::nullopt;
    const OutputSelector& plotted = context.plotted_outputs.front();
    const std::string y_title = output_axis_title(context.outputs, plotted);
    // The grid uses only the shortened title; the line also receives the untruncated title (npos
    // length) beside it.
    const std::string short_title = strip_trailing_parenthesis(y_title);
    if (words.size() == 2)
        return prefix_figures::draw_grid(evaluator, context, plotted, short_title, words[0], words[1]);
    const std::string whole_y_title = output_axis_title(context.outputs, plotted, std::string::npos);
    return prefix_figures::draw_line(evaluator, context, plotted, AxisTitle{y_title, whole_y_title}, short_title,
                                     words[0]);
}

}  // namespace zv
