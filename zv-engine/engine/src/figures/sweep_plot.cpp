/*
 * Samples a figure's answers while one input is varied, and turns them into a line plot, optional
 * shading, a title and a caption. draw_sweep builds a Sweep that either walks outward in unit
 * steps from the user's value or takes the input's samples in bisection order, sometimes adding a
 * refinement pass inside a narrow answered stretch. Each resolve re-solves with only the varied
 * input changed and records an answered point, a gap, or a refused value. The answered share of
 * what was tried is kept as a tally, which sweeps_with_too_few_answers later reads to find figures
 * where fewer than half answered.
 */
#include <zv/base/text_lists.hpp>
#include "zv/figures/sweep_plot.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/line_plot.hpp"
#include "zv/figures/sampling_order.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/figures/varied_input.hpp"
#include "zv/num/number_text.hpp"
#include "zv/solve/solve.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::sweep_plot {

// The walk stops once this many answered points exist, the user's own point included.
constexpr std::size_t walk_answered_points = 16;
// At most this many unit steps on each side of the user's value.
constexpr int walk_steps = 400;
// Caps the refinement pass: with k = 25 it adds 24 interior points.
constexpr std::size_t most_refinement_samples = 25;

// The tolerance is relative, 1e-12 of |value|, floored at 1e-300 so a value of 0 still has one.
// For value 1000, any x within 1e-9 counts as the user's value.
bool near_value(double x, double value) {
    const double scale = std::fabs(value) > 1e-300 ? std::fabs(value) : 1e-300;
    return std::fabs(x - value) <= scale * 1e-12;
}

// The samples collected for one sweep.
struct Sweep {
    // Read after each solve: its evaluations counter and limit_hit flag tell a real gap from a
    // value the limit cut off.
    FigureEvaluator& evaluator;
    const FigureContext& context;
    const VariedInput& varied;
    // Answered points and gaps, both counted as tried in the tally; refused holds x values whose
    // solve stopped on the limit, also counted as tried but never drawn.
    std::vector<SweepPoint> points;
    std::vector<double> refused;

    // Fills one value per plotted selector, in selector order, so values[s] always lines up with
    // plotted_outputs[s]; the category is the short text of the shade output when that output
    // exists.
    SweepPoint point_of(std::span<const AnswerOutput> outputs, double x) const {
        SweepPoint point;
        point.x = x;
        for (const OutputSelector& selector : varied.plotted_outputs) point.values.push_back(output_number(outputs, selector));
        if (varied.shade_output)
            if (const AnswerOutput* output = find_answer_output(outputs, *varied.shade_output))
                point.category = short_value_text(output->value);
        return point;
    }

    // The user's own answer stands for the current value: never re-solved.
    void add_user_point() { points.push_back(point_of(context.outputs, varied.value)); }

    // Exact comparison, used to skip x already solved; the user's value is matched with near_value
    // instead.
    bool has_point_at(double x) const {
        return std::any_of(points.begin(), points.end(), [x](const SweepPoint& p) { return p.x == x; });
    }

    std::size_t answered_count() const {
        return static_cast<std::size_t>(std::count_if(points.begin(), points.end(), [](const SweepPoint& p) { return p.answered(); }));
    }

    // Three outcomes: an answer becomes a point; a failure after evaluations ran with the limit
    // hit becomes a refused x; any other failure becomes a gap whose values are all empty, which
    // counts as unanswered and breaks the plotted lines.
    void resolve(double x) {
        const std::uint64_t before = evaluator.evaluations;
        const std::optional<SolveResult> answer =
            evaluate_with_inputs(evaluator, inputs_with_value(context.named_inputs, varied, x));
        if (answer) {
            points.push_back(point_of(answer_outputs(*evaluator.model, evaluator.key, *answer), x));
            return;
        }
        // A limit reached before the solve started says nothing about x.
        if (evaluator.evaluations == before) return;
        // The solve ran but stopped on the limit, so x is left unknown rather than shown as a gap.
        if (evaluator.limit_hit) {
            refused.push_back(x);
            return;
        }
        SweepPoint gap;
        gap.x = x;
        gap.values.assign(varied.plotted_outputs.size(), std::nullopt);
        points.push_back(std::move(gap));
    }

    // Orders points by x so that series and gap counts run left to right, since both passes add
    // points out of order.
    void sort_points() {
        sort_samples(std::span<SweepPoint>(points), [](const SweepPoint& p) { return p.x; });
    }

    // Alternates value − k and value + k for k = 1 to 400. Values outside the bounds are skipped
    // without using the budget of 4·max(n, 24) resolves, so n = 10 allows 96. The walk ends at 16
    // answered points, at that budget, or when the evaluator allows no more.
    void walk_outward(std::size_t n) {
        add_user_point();
        const std::size_t most_resolves = 4 * std::max<std::size_t>(n, 24);
        std::size_t resolves = 0;
        for (int k = 1; k <= walk_steps; ++k) {
            for (const double x : {varied.value - k, varied.value + k}) {
                if (answered_count() >= walk_answered_points || resolves >= most_resolves ||
                    !evaluation_allowed(evaluator))
                    return;
                if ((varied.minimum && x < *varied.minimum) || (varied.maximum && x > *varied.maximum)) continue;
                resolve(x);
                ++resolves;
            }
        }
    }

    // Samples are visited in bisection order, so a budget that runs out still leaves them spread
    // over the range. Samples already solved or refused are skipped, and a sample at the user's
    // value reuses the user's answer; once evaluation is refused the remaining samples are passed
    // over.
    void sample_pass(std::span<const double> samples) {
        for (const std::size_t i : bisection_order(samples.size())) {
            const double x = samples[i];
            if (has_point_at(x) || std::find(refused.begin(), refused.end(), x) != refused.end()) continue;
            if (near_value(x, varied.value)) {
                if (!has_point_at(varied.value)) add_user_point();
                continue;
            }
            if (!evaluation_allowed(evaluator)) continue;
            resolve(x);
        }
        sort_points();
    }

    // When the answerable part of the range is narrow, the rest of the
    // budget goes inside it.
    std::vector<double> refinement_samples() const {
        // Only continuous sweeps over generated samples are refined.
        if (varied.integer || varied.stepped || varied.samples) return {};
        const std::size_t n = points.size();
        std::size_t first = n;
        std::size_t last = 0;
        std::size_t answered = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!points[i].answered()) continue;
            if (first == n) first = i;
            last = i;
            ++answered;
        }
        // Refines only when some, but fewer than half, of the points answered and at least 8
        // evaluations remain.
        if (answered == 0 || 2 * answered >= n || evaluations_left(evaluator) < 8) return {};
        // The span runs from the point just before the first answer to the point just after the
        // last, clamped to the ends, so the refinement reaches one sample's width beyond the
        // answered stretch.
        const std::size_t a = first == 0 ? 0 : first - 1;
        const std::size_t b = std::min(last + 1, n - 1);
        const double xa = points[a].x;
        const double xb = points[b].x;
        const std::uint64_t r = evaluations_left(evaluator);
        // m = max(min(r, 8), r / 2), then k = min(m, 25), giving k − 1 evenly spaced interior
        // points. With r = 30: m = 15, so 14 points at steps of (xb − xa) / 15; with r = 8: m = 8,
        // so 7 points.
        const std::uint64_t m = std::max<std::uint64_t>(std::min<std::uint64_t>(r, 8), r / 2);
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(m, most_refinement_samples));
        std::vector<double> samples;
        for (std::size_t i = 1; i < k; ++i)
            samples.push_back(xa + (xb - xa) * static_cast<double>(i) / static_cast<double>(k));
        return samples;
    }
};

}  // namespace zv::sweep_plot

namespace zv {

// A point counts as answered with a category or any plotted value; a gap has neither.
bool SweepPoint::answered() const {
    return category.has_value() || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
}

// At least half answered: 3 of 6 passes, 3 of 7 does not; an empty tally passes.
bool answers_enough(const SampleTally& tally) { return 2 * tally.answered >= tally.tried; }

// Figures without a recorded tally are never listed.
std::vector<std::size_t> sweeps_with_too_few_answers(std::span<const Figure> figures) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i].sweep_samples && !answers_enough(*figures[i].sweep_samples)) positions.push_back(i);
    return positions;
}

// Keeps only the parts and drops the second field of the SweepDrawing.
std::optional<FigureParts> draw_sweep_plot(FigureEvaluator& evaluator, const FigureContext& context,
                                           const VariedInput& varied, std::size_t n) {
    return draw_sweep(evaluator, context, varied, n).parts;
}

SweepDrawing draw_sweep(FigureEvaluator& evaluator, const FigureContext& context, const VariedInput& varied,
                        std::size_t n) {
    const std::vector<OutputSelector>& selectors = varied.plotted_outputs;
    // Nothing to plot and nothing to shade.
    if (selectors.empty() && !varied.shade_output) return {};
    const double value = varied.value;
    // Discrete sweeps need two answered points and continuous ones three before anything is drawn.
    const bool discrete = varied.integer || varied.stepped;

    sweep_plot::Sweep sweep{evaluator, context, varied, {}, {}};
    if (varied.walk_outward) {
        sweep.walk_outward(n);
        sweep.sort_points();
    } else {
        // At least three samples, whatever n is.
        sweep.sample_pass(input_samples(varied, std::max<std::size_t>(n, 3)));
        const std::vector<double> refinement = sweep.refinement_samples();
        if (!refinement.empty()) sweep.sample_pass(refinement);
    }
    const std::vector<SweepPoint>& points = sweep.points;

    const std::size_t answered = sweep.answered_count();
    if (answered < (discrete ? 2u : 3u)) return {};
    // Tried counts gaps, answered points, the user's point and refused values alike; a sweep under
    // half answered returns no parts with the second field set.
    const SampleTally tally{answered, points.size() + sweep.refused.size()};
    if (!answers_enough(tally)) return {std::nullopt, true};

    // Shading: 2 to 4 distinct categories among the answered points.
    std::vector<std::string> categories;
    // A fifth distinct category sets too_many, so shading needs two to four categories.
    bool too_many = false;
    for (const SweepPoint& p : points) {
        if (!p.answered() || !p.category) continue;
        if (std::find(categories.begin(), categories.end(), *p.category) == categories.end()) {
            if (categories.size() == 4) too_many = true;
            else categories.push_back(*p.category);
        }
    }
    const bool shading = !too_many && categories.size() >= 2;

    bool any_value = false;
    double lo_y = 0.0;
    double hi_y = 0.0;
    double xmin = 0.0;
    double xmax = 0.0;
    bool any_x = false;
    for (const SweepPoint& p : points) {
        if (!p.answered()) continue;
        xmin = any_x ? std::min(xmin, p.x) : p.x;
        xmax = any_x ? std::max(xmax, p.x) : p.x;
        any_x = true;
        for (const std::optional<double>& v : p.values) {
            if (!v) continue;
            lo_y = any_value ? std::min(lo_y, *v) : *v;
            hi_y = any_value ? std::max(hi_y, *v) : *v;
            any_value = true;
        }
    }
    // Flat when there are no y values or their span is within 1e-12 of the larger magnitude; all
    // values 5.0 give span 0. A flat sweep without shading draws nothing.
    const bool flat = !any_value || hi_y - lo_y <= 1e-12 * std::max(std::fabs(hi_y), std::fabs(lo_y));
    if (flat && !shading) return {};

    // The x range is stretched to include the user's value unless it is NaN, so the marker always
    // falls inside; gaps within the range are kept too.
    const double range_lo = std::isnan(value) ? xmin : std::min(xmin, value);
    const double range_hi = std::isnan(value) ? xmax : std::max(xmax, value);
    std::vector<const SweepPoint*> kept;
    for (const SweepPoint& p : points)
        if (p.x >= range_lo && p.x <= range_hi) kept.push_back(&p);
    const std::size_t m = kept.size();

    std::vector<PlotSeries> series;
    // Each line gets an empty slot at every unanswered kept point, which breaks the line there; a
    // line with fewer than two values is dropped.
    if (!flat) {
        for (std::size_t s = 0; s < selectors.size(); ++s) {
            PlotSeries line{indexed_name(selectors[s]), {}};
            std::size_t present = 0;
            for (const SweepPoint* p : kept) {
                if (s < p->values.size() && p->values[s]) {
                    line.points.emplace_back(std::pair{p->x, *p->values[s]});
                    ++present;
                } else {
                    line.points.emplace_back(std::nullopt);
                }
            }
            if (present >= 2) series.push_back(std::move(line));
        }
    }
    // Every kept point gets a shade sample, with or without a category.
    std::vector<ShadeSample> shade;
    if (shading)
        for (const SweepPoint* p : kept) shade.push_back(ShadeSample{p->x, p->category});

    std::string y_title;
    if (!series.empty()) {
        const AnswerOutput* first_output = find_answer_output(context.outputs, selectors.front().symbol);
        const std::string first_unit = first_output ? first_output->unit : std::string();
        // One line uses the output's axis title, falling back to name plus unit at 35 code points
        // or more. Several lines share "Value", with the first output's unit only when the first
        // selector is no entry and the unit is one to show.
        if (selectors.size() == 1 || series.size() == 1) {
            y_title = output_axis_title(context.outputs, selectors.front());
            if (unicode::count_code_points(y_title) >= 35) y_title = indexed_name(selectors.front()) + unit_part(first_unit);
        } else {
            y_title = !selectors.front().is_entry() && first_output && !shows_no_unit(first_unit)
                          ? "Value (" + first_unit + ")"
                          : std::string("Value");
        }
    }

    const std::string vname = varied_input_name(varied);
    std::optional<double> y0;
    // y0 is read from the user's own outputs, not from the sweep.
    if (!selectors.empty()) y0 = output_number(context.outputs, selectors.front());
    std::optional<std::pair<double, double>> marker;
    std::string marker_label;
    std::string marker_value;
    // The marker pairs the user's value with its answer and is drawn only on a sloped plot.
    if (!flat && y0) {
        marker = std::pair{value, *y0};
        marker_value = indexed_name(selectors.front()) + " = " + format_number(*y0, 4);
        marker_label = marker_value + " at " + vname + " = " + format_number(value, 4);
    } else {
        marker_label = "your " + vname + " = " + format_number(value, 4);
    }

    const std::string x_title = input_axis_title(varied);
    const std::string whole_x_title = input_axis_title(varied, std::string::npos);
    PlotOptions options{AxisTitle{x_title, whole_x_title}, y_title, marker, marker_label, context.headline,
                        discrete, varied.logarithmic, marker_value};
    // A label too long loses letters of the output's symbol, never which
    // entry, value and input it marks.
    if (marker) options.marker_text_kept_from = selectors.front().symbol.size();
    FigureParts parts;
    parts.body = draw_plot(series, shade, range_lo, range_hi, options);

    // The subject is the plotted output when lines are drawn, else the shade output.
    const std::string subject = !selectors.empty() && !flat
                                    ? output_axis_title(context.outputs, selectors.front())
                                    : output_title(context.outputs, varied.shade_output.value_or(std::string()));
    const std::string bare_subject = strip_trailing_parenthesis(subject);
    // The window shows the title: the output's whole title, cut once, at a word.
    const std::string title_subject =
        !selectors.empty() && !flat
            ? strip_trailing_parenthesis(output_axis_title(context.outputs, selectors.front(), std::string::npos))
            : bare_subject;
    // Output title cut at a word to 60 characters and the input's label to 50.
    parts.title = shorten_title_at_word(title_subject, 60) + " as " +
                  lower_first_word(shorten_title_at_word(varied.label, 50)) + " varies";

    const std::string suffix = unit_suffix(varied.unit);
    // The caption's range is that of the answered points alone, not stretched to the user's value.
    std::string caption = bare_subject + " as " + vname + " runs from " + format_number(xmin, 4) +
                          " to " + format_number(xmax, 4) + suffix + ", every other input as you entered it (" +
                          std::to_string(answered) + " solutions).";
    // Gaps are counted among kept points and refused values only inside the drawn range.
    const std::size_t gaps = static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), [](const SweepPoint* p) { return !p->answered(); }));
    if (gaps > 0)
        caption += " Values in this range where the inputs admit no answer (" + std::to_string(gaps) + " of " +
                   std::to_string(m) + ") are left out.";
    const std::size_t refused = static_cast<std::size_t>(std::count_if(
        sweep.refused.begin(), sweep.refused.end(), [&](double x) { return x >= range_lo && x <= range_hi; }));
    if (refused > 0)
        caption += " " + std::to_string(refused) + (refused == 1 ? " value" : " values") +
                   " that would take too long to compute here " + (refused == 1 ? "is" : "are") + " left out.";
    if (marker)
        caption += " Marked: your " + vname + " = " + format_number(value, 4) + suffix + " gives " +
                   indexed_name(selectors.front()) + " = " + format_number(*y0, 4) + ".";
    if (shading)
        caption += " Shaded by " +
                   lower_first_word(output_label(context.outputs, varied.shade_output.value_or(std::string()))) + ": " +
                   join_texts(categories, ", ") + ".";
    parts.caption = std::move(caption);
    // Stored so sweeps_with_too_few_answers can judge this figure later.
    parts.sweep_samples = tally;
    return {std::move(parts), false};
}

}  // namespace zv
