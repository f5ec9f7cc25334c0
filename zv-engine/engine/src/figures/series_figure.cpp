/*
 * Chooses and draws a figure for the array outputs of an answer. draw_series_figure collects every
 * output that is a list of 2 to 400 numbers. It looks for a rising x series with at least 4
 * entries and pairs it with up to 3 same-length series that are not all whole numbers; draw_paired
 * plots those as lines with markers. Without such a pair, draw_by_entry draws the first series and
 * its companions against the entry number. The companions come from repeated calls to
 * next_companion_series, which keeps its scan position and remaining count in a CompanionSeries
 * state.
 */
#include "zv/figures/series_figure.hpp"

#include <zv/base/text_lists.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/computed_values.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/line_plot.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/num/number_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::series_figure {

// Arrays with fewer than 2 or more than most_entries entries are never series. Charts with at most
// most_bars entries become bars, and only points up to most_stemmed_points get stems.
constexpr std::size_t most_entries = 400;
constexpr std::size_t least_x_entries = 4;
constexpr std::size_t most_y_series = 3;
constexpr std::size_t most_stemmed_points = 40;
constexpr std::size_t most_markers = 200;
constexpr std::size_t most_bars = 40;
constexpr std::size_t most_listed_values = 8;

// NaN and the infinities fail the isfinite test, so they are not whole; 3.0 is whole and 3.5 is
// not.
bool is_whole(double x) { return std::isfinite(x) && x - std::trunc(x) == 0.0; }

bool all_whole(const std::vector<double>& numbers) {
    return std::all_of(numbers.begin(), numbers.end(), is_whole);
}

// Names of related series: identical, a common beginning or ending of at
// least 3 characters, or both shorter than 3 bytes.
bool related_names(std::string_view a, std::string_view b) {
    // The short-name test counts bytes before any decoding. The prefix and suffix tests below
    // count code points, so a multi-byte character counts once. Example: "mean" and "median" share
    // 2 leading and 2 trailing characters, so they are not related, while "x_train" and "x_test"
    // share "x_t" and are.
    if (a == b || (a.size() < 3 && b.size() < 3)) return true;
    const std::u32string x = unicode::to_u32(a);
    const std::u32string y = unicode::to_u32(b);
    const std::size_t shorter = std::min(x.size(), y.size());
    std::size_t front = 0;
    while (front < shorter && x[front] == y[front]) ++front;
    std::size_t back = 0;
    while (back < shorter && x[x.size() - 1 - back] == y[y.size() - 1 - back]) ++back;
    return front >= 3 || back >= 3;
}

// Each candidate keeps a pointer into outputs, so that span must outlive the returned list.
std::vector<SeriesCandidate> series_list(std::span<const AnswerOutput> outputs) {
    std::vector<SeriesCandidate> list;
    for (const AnswerOutput& output : outputs) {
        if (!output.value.is_array()) continue;
        const JsonValue::Array& entries = output.value.items();
        if (entries.size() < 2 || entries.size() > most_entries) continue;
        if (std::optional<std::vector<double>> numbers = json_number_list(entries))
            list.push_back(SeriesCandidate{&output, std::move(*numbers)});
    }
    return list;
}

// An axis for a curve given point by point: it never decreases and does not
// stay at one value. Tied entries (a ROC curve's false-positive rates, a
// precision-recall curve's recalls) are drawn as vertical steps.
bool rising_axis(const std::vector<double>& numbers) {
    // Written as !(a >= b) so that a NaN entry also fails. [0, 0.5, 0.5, 1] passes; [1, 1, 1]
    // passes this loop but fails the check that the last entry is above the first.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (!(numbers[i] >= numbers[i - 1])) return false;
    return !numbers.empty() && numbers.back() > numbers.front();
}

// A range widened when empty or not finite, then by 6 % at both ends.
std::pair<double, double> widened(double lo, double hi) {
    // Example: lo = hi = 5 gives d = 0.5 and 4.5..5.5, then a margin of 0.06 gives 4.44..5.56. lo
    // = hi = 0 gives -1..1, then -1.12..1.12.
    if (!(hi > lo) || !std::isfinite(hi - lo)) {
        const double d = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= d;
        hi += d;
    }
    const double margin = 0.06 * (hi - lo);
    return {lo - margin, hi + margin};
}

std::string_view line_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-c", "zvp-c2", "zvp-c3"};
    // Classes cycle with period 3, so a fourth series would share the first one's colour.
    return classes[i % 3];
}
std::string_view dot_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-d", "zvp-d2", "zvp-d3"};
    return classes[i % 3];
}

// The axis title of a series, its title cut to 48 characters or, with
// std::string::npos, whole.
std::string axis_title_of(const FigureContext& context, const SeriesCandidate& series, std::size_t base_limit = 48) {
    return output_axis_title(context.outputs, OutputSelector{series.output->symbol, std::nullopt}, base_limit);
}

std::vector<std::string> symbols_of(const std::vector<const SeriesCandidate*>& series) {
    std::vector<std::string> symbols;
    for (const SeriesCandidate* s : series) symbols.push_back(s->output->symbol);
    return symbols;
}

FigureParts draw_paired(const FigureContext& context, const SeriesCandidate& x_series,
                        const std::vector<const SeriesCandidate*>& y_series) {
    const std::vector<double>& xs = x_series.numbers;
    const std::size_t n = xs.size();
    // The x range spans the x data exactly before widening. The y range below starts from 0, so
    // zero always lies on the axis, which the stems drawn from zero_y need. Example: y data in [2,
    // 8] gives 0..8, then -0.48..8.48.
    auto [xlo, xhi] = widened(*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end()));
    double ylo = 0.0;
    double yhi = 0.0;
    for (const SeriesCandidate* s : y_series) {
        ylo = std::min(ylo, *std::min_element(s->numbers.begin(), s->numbers.end()));
        yhi = std::max(yhi, *std::max_element(s->numbers.begin(), s->numbers.end()));
    }
    std::tie(ylo, yhi) = widened(ylo, yhi);
    const AxisScale x{xlo, xhi, plot_left, plot_right, false};
    const AxisScale y{ylo, yhi, plot_bottom, plot_top, false};
    // Several y series share the generic title "Value". The whole, uncut title is kept for
    // draw_axes next to the 48-character one.
    const std::string y_title = y_series.size() == 1 ? axis_title_of(context, *y_series.front()) : std::string("Value");
    const std::string whole_y_title =
        y_series.size() == 1 ? axis_title_of(context, *y_series.front(), std::string::npos) : y_title;
    const std::string x_title = axis_title_of(context, x_series);
    const std::string whole_x_title = axis_title_of(context, x_series, std::string::npos);

    std::string body;
    draw_axes(body, x, y, AxisTitle{x_title, whole_x_title}, AxisTitle{y_title, whole_y_title}, context.headline);
    // Stems run from this y position of the value 0 up or down to each point.
    const std::string zero_y = svg_fixed(axis_position(y, 0.0), 1);
    for (std::size_t k = 0; k < y_series.size(); ++k) {
        std::vector<std::optional<std::pair<double, double>>> points;
        // Every point is present, so the path has no gaps. This indexes each y series up to n,
        // which relies on the caller matching their lengths to x.
        for (std::size_t i = 0; i < n; ++i) points.emplace_back(std::pair<double, double>{xs[i], y_series[k]->numbers[i]});
        body += "<path class=\"";
        body += line_class(k);
        body += "\" d=\"" + path_data(points, x, y) + "\"/>";
        // The path above uses all points. Markers stop after most_markers points, and stems are
        // added only when the whole series has at most most_stemmed_points.
        for (std::size_t i = 0; i < n && i < most_markers; ++i) {
            const std::string px = svg_fixed(axis_position(x, xs[i]), 1);
            const std::string py = svg_fixed(axis_position(y, y_series[k]->numbers[i]), 1);
            if (n <= most_stemmed_points)
                body += "<line class=\"zvp-g\" x1=\"" + px + "\" y1=\"" + zero_y + "\" x2=\"" + px + "\" y2=\"" + py + "\"/>";
            body += "<circle class=\"";
            body += dot_class(k);
            body += "\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"3.5\"/>";
        }
    }
    // A single y series needs no legend, because the axis title names it.
    if (y_series.size() >= 2) {
        std::vector<LegendEntry> legend;
        for (std::size_t k = 0; k < y_series.size(); ++k) legend.push_back(LegendEntry{y_series[k]->output->symbol, bar_class(k)});
        draw_legend(body, legend);
    }

    FigureParts parts;
    parts.body = std::move(body);
    // Example: the y title "Flow rate (m/s)" against the x title "Time step" gives "Flow rate
    // against time step". Each part is cut to 50 characters after its trailing parenthesis is
    // removed.
    parts.title = truncate_text(strip_trailing_parenthesis(y_title), 50) + " against " +
                  lower_first_word(truncate_text(strip_trailing_parenthesis(x_title), 50));
    parts.caption = "The computed " + join_texts(symbols_of(y_series), " and ") + " plotted against " +
                    x_series.output->symbol + " (" + std::to_string(n) + " points, from your inputs).";
    return parts;
}

// Labels of the bars, whole (the chart cuts them to 10 characters): the
// first output holding n strings, else 1, 2, ...
std::vector<std::string> entry_labels(const FigureContext& context, std::size_t n) {
    // Only an output that is an array of exactly n entries, all of them strings, can label the
    // bars. The first such output in order wins.
    for (const AnswerOutput& output : context.outputs) {
        if (!output.value.is_array() || output.value.items().size() != n) continue;
        const JsonValue::Array& entries = output.value.items();
        if (!std::all_of(entries.begin(), entries.end(), [](const JsonValue& e) { return e.is_string(); })) continue;
        std::vector<std::string> labels;
        for (const JsonValue& entry : entries) labels.push_back(entry.as_string());
        return labels;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
    return labels;
}

FigureParts draw_by_entry(const FigureContext& context, const std::vector<SeriesCandidate>& list) {
    std::vector<const SeriesCandidate*> y_series;
    // The scan starts at position 0 with list.front() as reference, so the first series returned
    // is list.front() itself, which matches itself in every test. y_series is therefore never
    // empty, its first entry is first, and at most 2 companions follow.
    CompanionSeries state{list, &list.front(), 0, most_y_series};
    while (const SeriesCandidate* next = next_companion_series(state)) y_series.push_back(next);
    const SeriesCandidate& first = list.front();
    const std::size_t n = first.numbers.size();
    // Companions share first's unit, so the generic title can carry that unit.
    const std::string y_title =
        y_series.size() == 1 ? axis_title_of(context, first) : "Value" + unit_part(first.output->unit);
    const std::string whole_y_title = y_series.size() == 1 ? axis_title_of(context, first, std::string::npos) : y_title;
    const std::vector<std::string> symbols = symbols_of(y_series);

    FigureParts parts;
    // Up to most_bars entries draw as a bar chart labelled by entry_labels. Longer series draw as
    // a discrete line plot over x = 1..n.
    if (n <= most_bars) {
        std::vector<BarSeries> bars;
        for (const SeriesCandidate* s : y_series)
            bars.push_back(BarSeries{s->output->symbol, std::vector<std::optional<double>>(s->numbers.begin(), s->numbers.end())});
        parts.body = draw_bar_chart(entry_labels(context, n), bars, {}, "Entry", AxisTitle{y_title, whole_y_title},
                                    context.headline, 10);
    } else {
        std::vector<PlotSeries> lines;
        for (const SeriesCandidate* s : y_series) {
            PlotSeries line{s->output->symbol, {}};
            for (std::size_t i = 0; i < n; ++i)
                line.points.emplace_back(std::pair<double, double>{static_cast<double>(i + 1), s->numbers[i]});
            lines.push_back(std::move(line));
        }
        PlotOptions options;
        options.x_title = "Entry";
        options.y_title = AxisTitle{y_title, whole_y_title};
        options.note = context.headline;
        options.discrete = true;
        parts.body = draw_plot(lines, {}, 1.0, static_cast<double>(n), options);
    }
    parts.title = y_series.size() == 1 ? computed_title(strip_trailing_parenthesis(y_title))
                                       : "The computed " + join_texts(symbols, ", ");
    std::vector<std::string> shown;
    // The caption lists at most most_listed_values values, all from the first series, and adds ",
    // ..." when more exist.
    for (std::size_t i = 0; i < n && i < most_listed_values; ++i) shown.push_back(format_number(first.numbers[i], 4));
    parts.caption = "Every entry of " + join_texts(symbols, ", ") + " as computed for your inputs (" + std::to_string(n) +
                    " entries" + (y_series.size() >= 2 ? ", " + first.output->symbol + " first" : std::string()) + ": " +
                    join_texts(shown, ", ") + (n > most_listed_values ? ", ..." : "") + ").";
    return parts;
}

}  // namespace zv::series_figure

namespace zv {

const SeriesCandidate* next_companion_series(CompanionSeries& state) {
    // Each call uses up one of remaining, even when it finds nothing. position is kept across
    // calls, so a later call resumes after the last series returned.
    if (state.remaining == 0 || state.reference == nullptr) return nullptr;
    --state.remaining;
    const SeriesCandidate& reference = *state.reference;
    while (state.position < state.candidates.size()) {
        const SeriesCandidate& candidate = state.candidates[state.position++];
        // A companion has the same length and unit as the reference, agrees on whether all its
        // values are whole, and has a related name.
        if (candidate.numbers.size() == reference.numbers.size() && candidate.output->unit == reference.output->unit &&
            series_figure::all_whole(candidate.numbers) == series_figure::all_whole(reference.numbers) &&
            series_figure::related_names(candidate.output->symbol, reference.output->symbol))
            return &candidate;
    }
    return nullptr;
}

std::optional<FigureParts> draw_series_figure(const FigureContext& context) {
    namespace impl = series_figure;
    // series_list points into context.outputs, which stays alive for this call.
    const std::vector<SeriesCandidate> list = impl::series_list(context.outputs);
    if (list.empty()) return std::nullopt;
    for (const SeriesCandidate& x : list) {
        // The first series in output order that qualifies as an x axis and finds at least one y
        // series decides the figure.
        if (x.numbers.size() < impl::least_x_entries || !impl::rising_axis(x.numbers)) continue;
        std::vector<const SeriesCandidate*> y_series;
        for (const SeriesCandidate& y : list) {
            if (y_series.size() == impl::most_y_series) break;
            // Series made only of whole numbers are never y series here. A series with the same
            // symbol as x is skipped.
            if (y.output->symbol != x.output->symbol && y.numbers.size() == x.numbers.size() && !impl::all_whole(y.numbers))
                y_series.push_back(&y);
        }
        if (!y_series.empty()) return impl::draw_paired(context, x, y_series);
    }
    // list is non-empty here, which draw_by_entry needs for list.front().
    return impl::draw_by_entry(context, list);
}

}  // namespace zv
