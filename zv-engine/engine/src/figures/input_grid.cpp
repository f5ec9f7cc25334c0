/*
 * Maps which category an output takes as two inputs vary over a grid around the entered values.
 * draw_input_grid spends part of the evaluator's budget on up to 11 x 11 solves and reads the
 * shade output's short text for each. Each distinct text, in order of first appearance, gets a bar
 * class. Each solved cell becomes a rectangle reaching halfway to its neighbouring samples, then
 * axes, a ring at the entered inputs and a legend follow. The figure is dropped with fewer than 25
 * evaluations left, with one category or more than four, or with under eight solved cells.
 */
#include "zv/figures/input_grid.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/figures/varied_input.hpp"

namespace zv::input_grid {

// Indexes into xs, ys and the category list.
struct GridCell {
    std::size_t x = 0;
    std::size_t y = 0;
    std::size_t category = 0;
};

// Pads the sample range 6% each side: samples 0 to 10 give -0.6 to 10.6. An empty, reversed or
// overflowing range is first widened by 10% of |a|, or by 1 when a is zero.
AxisScale sample_axis(std::span<const double> samples, double pixel_min, double pixel_max) {
    double a = samples.front();
    double b = samples.back();
    if (a >= b || !std::isfinite(b - a)) {
        const double u = a == 0.0 ? 1.0 : 0.1 * std::fabs(a);
        a -= u;
        b += u;
    }
    const double span = b - a;
    return AxisScale{a - 0.06 * span, b + 0.06 * span, pixel_min, pixel_max, false};
}

// The data extent of sample i: halfway to its neighbours, the ends reaching
// out as far as on their inner side; a single sample has none.
std::optional<std::pair<double, double>> sample_extent(std::span<const double> s, std::size_t i) {
    const std::size_t n = s.size();
    if (n < 2) return std::nullopt;
    // For samples 1, 2, 4: sample 0 spans 0.5 to 1.5, sample 1 spans 1.5 to 3, sample 2 spans 3 to
    // 5.
    const double from = i > 0 ? (s[i - 1] + s[i]) / 2.0 : s[0] - (s[1] - s[0]) / 2.0;
    const double to = i + 1 < n ? (s[i] + s[i + 1]) / 2.0 : s[n - 1] + (s[n - 1] - s[n - 2]) / 2.0;
    return std::pair{from, to};
}

}  // namespace zv::input_grid

namespace zv {

std::optional<std::string> output_category_text(std::span<const AnswerOutput> outputs,
                                                const std::optional<std::string>& symbol) {
    if (!symbol) return std::nullopt;
    const AnswerOutput* output = find_answer_output(outputs, *symbol);
    if (output == nullptr) return std::nullopt;
    return short_value_text(output->value);
}

std::optional<FigureParts> draw_input_grid(FigureEvaluator& evaluator, const FigureContext& context,
                                           const VariedInput& x, const VariedInput& y) {
    const std::uint64_t e = evaluations_left(evaluator);
    // About 60% of the evaluations left, but at least 25 when that many remain. At e = 100 that is
    // 60, so side is 7.
    const std::uint64_t wanted = std::max<std::uint64_t>(e * 6 / 10, std::min<std::uint64_t>(e, 25));
    // The cap of 121 holds side to at most 11.
    const auto side = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(std::min<std::uint64_t>(wanted, 121)))));
    if (side < 5) return std::nullopt;

    const std::vector<double> xs = pick_evenly(input_samples(x, side - 1), side);
    const std::vector<double> ys = pick_evenly(input_samples(y, side - 1), side);
    if (xs.empty() || ys.empty()) return std::nullopt;

    std::vector<std::string> categories;
    std::vector<input_grid::GridCell> cells;
    // y outside and x inside walks the grid row by row.
    for (std::size_t j = 0; j < ys.size(); ++j) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const RequestInputs inputs = inputs_with_value(inputs_with_value(context.named_inputs, x, xs[i]), y, ys[j]);
            const std::optional<SolveResult> answer = evaluate_with_inputs(evaluator, inputs);
            // A failed solve or a missing category leaves that cell blank.
            if (!answer) continue;
            const std::optional<std::string> category =
                output_category_text(answer_outputs(*evaluator.model, evaluator.key, *answer), x.shade_output);
            if (!category) continue;
            // k is the category's place by first appearance, which fixes its bar class and legend
            // entry.
            std::size_t k = std::find(categories.begin(), categories.end(), *category) - categories.begin();
            if (k == categories.size()) {
                // A fifth distinct category drops the whole figure, even partway through the grid.
                if (categories.size() == 4) return std::nullopt;  // a fifth category
                categories.push_back(*category);
            }
            cells.push_back(input_grid::GridCell{i, j, k});
        }
    }
    if (categories.size() < 2 || cells.size() < 8) return std::nullopt;

    const AxisScale x_axis = input_grid::sample_axis(xs, plot_left, plot_right);
    // Bottom to top, so larger y values sit higher.
    const AxisScale y_axis = input_grid::sample_axis(ys, plot_bottom, plot_top);
    std::string body;
    for (const input_grid::GridCell& cell : cells) {
        const auto x_extent = input_grid::sample_extent(xs, cell.x);
        const auto y_extent = input_grid::sample_extent(ys, cell.y);
        if (!x_extent || !y_extent) continue;
        // Extents are clipped to the plot; the y extent's upper end gives the top because the axis
        // runs upward.
        const double left = std::max(axis_position(x_axis, x_extent->first), plot_left);
        const double right = std::min(axis_position(x_axis, x_extent->second), plot_right);
        const double top = std::max(axis_position(y_axis, y_extent->second), plot_top);
        const double bottom = std::min(axis_position(y_axis, y_extent->first), plot_bottom);
        // Written as negations so a NaN width or height is skipped too.
        if (!(right - left > 0.0) || !(bottom - top > 0.0)) continue;
        body += "<rect class=\"";
        body += bar_class(cell.category);
        body += "\" x=\"" + svg_fixed(left, 1) + "\" y=\"" + svg_fixed(top, 1) + "\" width=\"" +
                svg_fixed(right - left, 1) + "\" height=\"" + svg_fixed(bottom - top, 1) + "\"/>";
    }
    const std::string x_title = input_axis_title(x);
    const std::string whole_x_title = input_axis_title(x, std::string::npos);
    const std::string y_title = input_axis_title(y);
    const std::string whole_y_title = input_axis_title(y, std::string::npos);
    draw_axes(body, x_axis, y_axis, AxisTitle{x_title, whole_x_title}, AxisTitle{y_title, whole_y_title},
              context.headline);
    // The two circles mark the entered x and y values.
    const std::string cx = svg_fixed(axis_position(x_axis, x.value), 1);
    const std::string cy = svg_fixed(axis_position(y_axis, y.value), 1);
    body += "<circle class=\"zvp-k\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"8\"/>";
    body += "<circle class=\"zvp-m\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"4\"/>";
    std::vector<LegendEntry> legend;
    for (std::size_t k = 0; k < categories.size(); ++k) legend.push_back(LegendEntry{categories[k], bar_class(k)});
    draw_legend(body, legend);

    const std::string label = output_title(context.outputs, x.shade_output.value_or(std::string()));
    FigureParts parts;
    parts.body = std::move(body);
    parts.title = truncate_text(label, 50) + " over " + varied_input_name(x) + " and " + varied_input_name(y);
    // The count is of solved cells, which can be fewer than the grid's product.
    parts.caption = label + " for " + std::to_string(cells.size()) + " " + std::to_string(xs.size()) + " x " +
                    std::to_string(ys.size()) + " combinations of " + varied_input_name(x) + " and " +
                    varied_input_name(y) +
                    " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
                    output_category_text(context.outputs, x.shade_output).value_or(std::string()) +
                    ". Blank cells admit no answer.";
    return parts;
}

}  // namespace zv
