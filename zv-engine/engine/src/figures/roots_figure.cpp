/*
 * Draws the complex roots an answer reports as markers in the complex plane and, when an input is
 * varied, traces how each root moves. draw_roots_figure takes up to four outputs shaped as objects
 * with re and im. When a varied input is given, it calls trace to solve the model again at sampled
 * values. It then fits one frame around the paths, the current roots, the origin and, when an
 * output concerns a radius, the unit circle. Paths are drawn inside a clipped group; markers and
 * labels are drawn after it.
 */
#include "zv/figures/roots_figure.hpp"

#include <zv/base/text_lists.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/equal_scale_frame.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/label_placement.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/sampling_order.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_metrics.hpp"
#include "zv/figures/varied_input.hpp"
#include "zv/num/number_text.hpp"

namespace zv::roots_figure {

// At most four roots are drawn, one for each line class.
constexpr std::size_t most_roots = 4;
// Upper limit on the samples trace takes of the varied input.
constexpr std::uint64_t most_samples = 31;

std::string_view line_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-c", "zvp-c2", "zvp-c3", "zvp-c4"};
    return classes[i % 4];
}

// min(max(max(min(L, 9), floor(0.3 L)), 2), 31).
std::size_t sample_count(std::uint64_t left) {
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(left, 9), left * 3 / 10), 2),
                                most_samples));
}

// Gives one entry per symbol, in symbol order, empty where the output is missing or not a complex
// number, so entry j always refers to symbols[j].
std::vector<std::optional<ComplexNumber>> roots_in(std::span<const AnswerOutput> outputs,
                                                  const std::vector<std::string>& symbols) {
    std::vector<std::optional<ComplexNumber>> roots;
    for (const std::string& symbol : symbols) {
        const AnswerOutput* output = find_answer_output(outputs, symbol);
        roots.push_back(output != nullptr ? complex_from_json(output->value) : std::nullopt);
    }
    return roots;
}

// The path of every root over the samples, in ascending order of the value.
std::vector<std::vector<std::optional<std::pair<double, double>>>> trace(FigureEvaluator& evaluator,
                                                                         const FigureContext& context,
                                                                         const VariedInput& varied,
                                                                         const std::vector<std::string>& symbols) {
    // Samples are visited in bisection order, and the loop stops once the evaluator allows no
    // more, so a short budget takes only the values that order reaches first.
    const std::vector<double> values = input_samples(varied, sample_count(evaluations_left(evaluator)));
    std::vector<RootSample> samples;
    for (const std::size_t i : bisection_order(values.size())) {
        if (!evaluation_allowed(evaluator)) break;
        const std::optional<SolveResult> answer =
            evaluate_with_inputs(evaluator, inputs_with_value(context.named_inputs, varied, values[i]));
        // A failed solve drops the whole sample.
        if (!answer) continue;
        samples.push_back(RootSample{values[i], roots_in(answer_outputs(*evaluator.model, evaluator.key, *answer), symbols)});
    }
    // Sorting restores ascending order after the bisection order, so each path runs from the
    // lowest value to the highest.
    sort_samples_by_value(samples);
    std::vector<std::vector<std::optional<std::pair<double, double>>>> paths(symbols.size());
    // A sample lacking a root adds no point to that root's path, so the path joins its neighbours
    // across the gap; every stored point is engaged.
    for (const RootSample& sample : samples)
        for (std::size_t j = 0; j < symbols.size(); ++j)
            if (sample.roots[j]) paths[j].emplace_back(std::pair<double, double>{sample.roots[j]->re, sample.roots[j]->im});
    return paths;
}

}  // namespace zv::roots_figure

namespace zv {

void sort_samples_by_value(std::span<RootSample> samples) {
    // Orders samples by the varied input's value through sort_samples.
    sort_samples(samples, [](const RootSample& s) { return s.value; });
}

std::optional<FigureParts> draw_roots_figure(FigureEvaluator& evaluator, const FigureContext& context,
                                             const VariedInput* varied) {
    namespace impl = roots_figure;
    std::vector<std::string> symbols;
    for (const AnswerOutput& output : context.outputs) {
        // Collection stops at four roots; only objects holding both re and im count.
        if (symbols.size() == impl::most_roots) break;
        if (output.value.is_object() && output.value.find("re") != nullptr && output.value.find("im") != nullptr)
            symbols.push_back(output.symbol);
    }
    if (symbols.empty()) return std::nullopt;

    std::vector<std::pair<std::string, ComplexNumber>> current;
    // A root whose object fails to parse gets no marker or label, though trace may still give it a
    // path.
    for (const std::string& symbol : symbols)
        if (const std::optional<ComplexNumber> z = complex_from_json(find_answer_output(context.outputs, symbol)->value))
            current.emplace_back(symbol, *z);
    std::vector<std::vector<std::optional<std::pair<double, double>>>> paths(symbols.size());
    // Without a varied input every path stays empty, and only the current roots show.
    if (varied != nullptr) paths = impl::trace(evaluator, context, *varied, symbols);

    bool unit_circle = false;
    // Any output whose meaning mentions radius, or whose symbol is radius, turns on the unit
    // circle.
    for (const AnswerOutput& output : context.outputs)
        unit_circle = unit_circle || output.meaning.find("radius") != std::string::npos || output.symbol == "radius";

    std::vector<double> xs;
    std::vector<double> ys;
    for (const auto& path : paths) {
        for (const auto& point : path) {
            // trace stores only engaged points, so each is read directly.
            xs.push_back(point->first);
            ys.push_back(point->second);
        }
    }
    for (const auto& [symbol, z] : current) {
        xs.push_back(z.re);
        ys.push_back(z.im);
    }
    xs.push_back(0.0);
    ys.push_back(0.0);
    // The corners ±1 make the frame hold the whole unit circle.
    if (unit_circle) {
        for (const double v : {-1.0, 1.0}) {
            xs.push_back(v);
            ys.push_back(v);
        }
    }
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);

    std::string body;
    draw_axes(body, frame.x, frame.y, "Real part", "Imaginary part", context.headline);
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    if (unit_circle) {
        const double x0 = axis_position(frame.x, 0.0);
        // The radius is the figure distance from 0 to 1 on the x-axis, used for both directions.
        body += "<circle class=\"zvp-c4\" stroke-dasharray=\"5 4\" cx=\"" + svg_fixed(x0, 1) + "\" cy=\"" +
                svg_fixed(axis_position(frame.y, 0.0), 1) + "\" r=\"" +
                svg_fixed(std::fabs(axis_position(frame.x, 1.0) - x0), 1) + "\"/>";
    }
    std::vector<std::vector<LineSegment>> traced(paths.size());  // each root's path on the figure
    for (std::size_t j = 0; j < paths.size(); ++j) {
        // An empty path gives empty data and is skipped, which leaves its traced segments empty.
        const std::string d = path_data(paths[j], frame.x, frame.y);
        if (d.empty()) continue;
        traced[j] = path_segments(d);
        body += "<path class=\"";
        body += impl::line_class(j);
        body += "\" d=\"" + d + "\"/>";
    }
    body += "</g>";
    std::vector<std::string> listed;
    std::vector<PointLabel> marks;
    for (const auto& [symbol, z] : current) {
        // Each current root came from symbols, so find locates it, and j indexes its path and
        // segments.
        const std::size_t j = static_cast<std::size_t>(std::find(symbols.begin(), symbols.end(), symbol) - symbols.begin());
        marks.push_back({axis_position(frame.x, z.re), axis_position(frame.y, z.im), symbol + " = " + complex_text(z), traced[j]});
        listed.push_back(marks.back().text);
    }
    // Each label 9 units off its root, clear of every root's marker; a
    // root's own path does not cross its label.
    const std::vector<std::optional<LabelSpot>> spots = place_point_labels(body, marks, figure_text_style("zvp-mt"), 9.0, 6.0);
    std::vector<std::string> unlabelled;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Markers and labels come after the clip group closes, so they are never clipped.
        body += "<circle class=\"zvp-m\" cx=\"" + svg_fixed(marks[i].px, 1) + "\" cy=\"" + svg_fixed(marks[i].py, 1) + "\" r=\"6\"/>";
        if (!spots[i]) {
            // marks follows current in order, so current[i] names the root whose label found no
            // place.
            unlabelled.push_back(current[i].first);
            continue;
        }
        append_point_label(body, "zvp-mt", *spots[i], marks[i].text);
    }

    FigureParts parts;
    parts.body = std::move(body);
    parts.title = "The roots in the complex plane";
    parts.caption = "Your inputs give " + join_texts(listed, ", ") + ".";
    if (!unlabelled.empty()) parts.caption += " Unlabelled for lack of room: " + join_texts(unlabelled, ", ") + ".";
    if (varied != nullptr) {
        // The caption reports the varied input's sampled range with format_number.
        const auto [lo, hi] = input_range(*varied);
        parts.title += " as " + varied_input_name(*varied) + " varies";
        parts.caption += " The lines trace each root as " + varied_input_name(*varied) + " runs from " +
                         format_number(lo, 4) + " to " + format_number(hi, 4) + " (the other inputs as entered).";
    }
    if (unit_circle) parts.caption += " Dashed: the unit circle.";
    return parts;
}

}  // namespace zv
