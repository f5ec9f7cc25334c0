/*
 * Writes the frame of a two-dimensional plot as SVG markup: grid lines, tick labels, axis titles,
 * a note line, a legend row and path data for curves. An AxisScale maps values to pixels linearly
 * or by log10, axis_ticks picks tick values, and draw_axes writes the x grid and labels, then the
 * y grid and labels, then the frame, titles and note. The plot box spans x 96 to 504 and y 44 to
 * 278, and these functions share those fixed positions. Labels are thinned, shrunk or cut by text
 * metrics so they stay inside the figure.
 */
#include "zv/figures/plot_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/text_metrics.hpp"
#include "zv/num/number_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::plot_frame {

// Caps the number of linear ticks.
constexpr std::size_t most_ticks = 12;

// NaN becomes 0 and the rest is clamped to the int32 range, so log10 of 0 (minus infinity) gives
// INT32_MIN instead of undefined behaviour.
std::int32_t saturating_i32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

// Ticks at powers of ten within the axis, taking every step-th exponent with step = ceil(n / 6);
// e.g. min 1e-3 and max 1e9 give n 13, step 3, and ticks 1e-3, 1, 1e3, 1e6, 1e9.
std::vector<double> log_ticks(const AxisScale& axis) {
    const std::int64_t lo = saturating_i32(std::ceil(std::log10(axis.min)));
    const std::int64_t hi = saturating_i32(std::floor(std::log10(axis.max)));
    std::int64_t n = hi - lo + 1;
    if (n < 2) n = 1;
    std::int64_t step = (n + 5) / 6;
    if (step < 1) step = 1;
    // With no power of ten inside, one tick at the geometric mean: min 2 and max 8 give 4.
    if (hi < lo) return {axis.min * std::sqrt(axis.max / axis.min)};
    std::vector<double> ticks;
    for (std::int64_t k = lo; k <= hi; k += step) ticks.push_back(std::pow(10.0, static_cast<double>(k)));
    return ticks;
}

std::vector<double> linear_ticks(const AxisScale& axis) {
    const double span = axis.max - axis.min;
    // A zero, negative or non-finite span gives one tick at min.
    if (!(std::isfinite(span) && span > 0.0)) return {axis.min};
    const double raw = span / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    // Steps of 1, 2, 5 or 10 times a power of ten: min 0 and max 7 give raw 1.4, factor 1, step 1
    // and ticks 0 to 7.
    const double factor = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
    const double step = magnitude * factor;
    // The tolerance lets the last tick reach max despite rounding, and snaps near-zero sums to 0
    // so none is labelled like 1e-17.
    const double eps = 1e-9 * step;
    std::vector<double> ticks;
    // Accumulated, not recomputed from the index, as the labels were chosen.
    for (double v = std::ceil(axis.min / step) * step; v <= axis.max + eps && ticks.size() < most_ticks; v += step)
        ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
    return ticks;
}

// The attributes are inserted as given; only the text is escaped.
void append_text_element(std::string& body, std::string_view attributes, std::string_view text) {
    body += "<text ";
    body += attributes;
    body += '>';
    body += xml_escape(text);
    body += "</text>";
}

// The x titles are centred at 300, the y titles at 161: each may reach as
// far to both sides as to its nearer edge of the figure.
constexpr double x_title_centre = 300.0;
constexpr double y_title_centre = 161.0;
// Twice the distance from the title's centre to the right edge less the margin.
constexpr double x_title_room = 2.0 * (figure_width - text_edge_gap - x_title_centre);
constexpr double y_title_room = 2.0 * (y_title_centre - text_edge_gap);
constexpr double note_x = 96.0;
// The character cap handed to cut_note_to_fit.
constexpr std::size_t note_characters = 64;

// A tick label centred under its tick, moved in just enough to stay inside
// the figure.
double tick_label_x(double tick, std::string_view label) {
    const double half = text_width(label, figure_text_style("zvp-t")) / 2.0;
    // Clamped so half the label width plus the edge gap stays inside both figure edges.
    return std::clamp(tick, text_edge_gap + half, figure_width - text_edge_gap - half);
}

// Every label of the x ticks when they stand apart, else every second,
// third, ... one, so that no two drawn labels touch.
std::size_t x_tick_label_stride(const std::vector<std::string>& labels, const std::vector<double>& xs) {
    constexpr double gap = 6.0;
    const TextStyle style = figure_text_style("zvp-t");
    // Tries strides 1, 2, 3 and so on, comparing each drawn label with the previous drawn one; 6
    // px must separate them.
    for (std::size_t stride = 1; stride < labels.size(); ++stride) {
        bool apart = true;
        for (std::size_t i = stride; i < labels.size() && apart; i += stride) {
            const double left_end = xs[i - stride] + text_width(labels[i - stride], style) / 2.0;
            const double right_start = xs[i] - text_width(labels[i], style) / 2.0;
            apart = left_end + gap <= right_start;
        }
        if (apart) return stride;
    }
    // When no stride keeps labels apart, the stride is the label count, so only the first label is
    // drawn.
    return std::max<std::size_t>(labels.size(), 1);
}

// The y title's right edge: its descent right of x 16, turned.
double y_title_right() { return 16.0 + text_descent(figure_text_style("zvp-l")); }
// y tick labels are end-anchored at this x.
constexpr double y_tick_label_right = 90.0;
constexpr double least_tick_size = 8.0;

// A y tick label too wide for its room is drawn smaller: its own font
// size, down to 8 px; "" when the sheet's size fits.
std::string tick_label_size_attribute(std::string_view label, double room) {
    const TextStyle style = figure_text_style("zvp-t");
    const double size = size_to_fit(label, style, room, least_tick_size);
    // An empty result leaves the sheet's font size in force.
    return size == style.size ? std::string() : own_font_size(size);
}

// The widths the legend labels may take: the widest give way first, down to
// a common cap, until the row fits.
std::vector<double> legend_label_caps(const std::vector<double>& widths, double room) {
    double total = 0.0;
    for (const double w : widths) total += w;
    if (total <= room) return widths;
    std::vector<double> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    double left = room;
    double cap = 0.0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const double share = left / static_cast<double>(sorted.size() - k);
        if (sorted[k] >= share) {
            cap = share;
            break;
        }
        left -= sorted[k];
    }
    std::vector<double> caps;
    for (const double w : widths) caps.push_back(std::min(w, cap));
    return caps;
}

}  // namespace zv::plot_frame

namespace zv {

double axis_position(const AxisScale& axis, double v) {
    double t = 0.0;
    if (axis.log) {
        t = (std::log10(v) - std::log10(axis.min)) / (std::log10(axis.max) - std::log10(axis.min));
    } else {
        // t runs 0 at min to 1 at max and beyond for values outside; log axes need positive
        // values.
        t = (v - axis.min) / (axis.max - axis.min);
    }
    return axis.pixel_min + t * (axis.pixel_max - axis.pixel_min);
}

bool is_rounding_noise(double value, double largest_magnitude) {
    // Relative to the largest magnitude, so 1e-13 beside values near 1 counts as noise.
    return std::fabs(value) < 1e-12 * largest_magnitude;
}

std::vector<double> axis_ticks(const AxisScale& axis) {
    return axis.log ? plot_frame::log_ticks(axis) : plot_frame::linear_ticks(axis);
}

void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               AxisTitle x_title, AxisTitle y_title, std::string_view note) {
    if (x) {
        const std::vector<double> ticks = axis_ticks(*x);
        std::vector<std::string> labels;
        std::vector<double> label_xs;
        for (const double v : ticks) {
            labels.push_back(format_number(v, 4));
            // Each label's x is clamped to the figure before the stride is chosen, so the spacing
            // test uses where labels are really drawn.
            label_xs.push_back(plot_frame::tick_label_x(axis_position(*x, v), labels.back()));
        }
        const std::size_t stride = plot_frame::x_tick_label_stride(labels, label_xs);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::string p = svg_fixed(axis_position(*x, ticks[i]), 1);
            body += "<line class=\"zvp-g\" x1=\"" + p + "\" y1=\"44\" x2=\"" + p + "\" y2=\"278\"/>";
            // Every grid line is drawn; only every stride-th tick gets a label.
            if (i % stride != 0) continue;
            body += "<text class=\"zvp-t\" x=\"" + svg_fixed(label_xs[i], 1) + "\" y=\"298\" text-anchor=\"middle\">";
            body += xml_escape(labels[i]);
            body += "</text>";
        }
    }
    const TextStyle title_style = figure_text_style("zvp-l");
    const std::string fitted_y_title =
        cut_title_to_fit(y_title.cut, y_title.whole, 34, title_style, plot_frame::y_title_room);
    if (y) {
        const double title_half = text_width(fitted_y_title, title_style) / 2.0;
        for (const double v : axis_ticks(*y)) {
            const double p = axis_position(*y, v);
            const std::string ps = svg_fixed(p, 1);
            const std::string label = format_number(v, 4);
            // Beside the y title the label keeps clear of it; elsewhere of the edge.
            const double baseline = p + 5.0;
            // Treats a label as spanning 14 px above its baseline to 4 below and tests whether
            // that overlaps the rotated title's span around y 161.
            const bool beside_title = !fitted_y_title.empty() && baseline + 4.0 > plot_frame::y_title_centre - title_half &&
                                      baseline - 14.0 < plot_frame::y_title_centre + title_half;
            const double room = plot_frame::y_tick_label_right -
                                (beside_title ? plot_frame::y_title_right() + text_edge_gap : text_edge_gap);
            body += "<line class=\"zvp-g\" x1=\"96\" y1=\"" + ps + "\" x2=\"504\" y2=\"" + ps + "\"/>";
            body += "<text class=\"zvp-t\" x=\"90\" y=\"" + svg_fixed(baseline, 1) + "\" text-anchor=\"end\"";
            // Too-wide labels get their own smaller font size, down to 8 px.
            body += plot_frame::tick_label_size_attribute(label, room);
            body += ">";
            body += xml_escape(label);
            body += "</text>";
        }
    }
    // Drawn after the grid lines so the frame lies on top of them.
    body += "<rect class=\"zvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    if (!x_title.cut.empty())
        plot_frame::append_text_element(
            body, "class=\"zvp-l\" x=\"" + svg_fixed(plot_frame::x_title_centre, 1) + "\" y=\"326\" text-anchor=\"middle\"",
            cut_title_to_fit(x_title.cut, x_title.whole, 62, title_style, plot_frame::x_title_room));
    if (!fitted_y_title.empty())
        plot_frame::append_text_element(body,
                                        "class=\"zvp-l\" transform=\"translate(16," + svg_fixed(plot_frame::y_title_centre, 1) +
                                            ") rotate(-90)\" text-anchor=\"middle\"",
                                        fitted_y_title);
    draw_marker_note(body, note);
}

void draw_marker_note(std::string& body, std::string_view note) {
    if (note.empty()) return;
    // Fits between the plot's left edge at 96 and the right edge less the gap.
    const std::string fitted = cut_note_to_fit(note, plot_frame::note_characters, figure_text_style("zvp-mt"),
                                               figure_width - text_edge_gap - plot_frame::note_x);
    if (fitted.empty()) return;
    plot_frame::append_text_element(body, "class=\"zvp-mt\" x=\"96\" y=\"20\"", fitted);
}

std::vector<TextBox> draw_legend(std::string& body, std::span<const LegendEntry> entries) {
    // A swatch, the gap before its label, and the gap after the label.
    constexpr double swatch_advance = 16.0;
    constexpr double entry_gap = 8.0;
    const TextStyle style = figure_text_style("zvp-lt");
    std::vector<const LegendEntry*> shown;  // the rightmost first
    std::vector<std::string> labels;
    std::vector<double> widths;
    // Walks from the last entry, taking up to four labelled ones; unlabelled entries are skipped.
    for (std::size_t i = entries.size(); i-- > 0 && shown.size() < 4;) {
        if (entries[i].label.empty()) continue;
        shown.push_back(&entries[i]);
        labels.push_back(entries[i].label);
        // Widths are of labels already truncated to 22 characters, matching the cut below.
        widths.push_back(text_width(truncate_text(labels.back(), 22), style));
    }
    // Each entry's swatch and gaps are subtracted first; only the labels share what remains.
    const double room = plot_right - text_edge_gap - static_cast<double>(shown.size()) * (swatch_advance + entry_gap);
    const std::vector<double> caps = plot_frame::legend_label_caps(widths, room);
    double cursor = plot_right;
    std::vector<TextBox> swatches;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::string label = cut_to_fit(labels[k], 22, style, caps[k]);
        // The cursor moves left past the swatch, the label and the gap, so entries run right to
        // left from plot_right.
        cursor -= swatch_advance + text_width(label, style) + entry_gap;
        // Returned so callers know where the 12 by 10 swatches stand.
        swatches.push_back(TextBox{cursor, 28.0, cursor + 12.0, 38.0});
        body += "<rect class=\"";
        body += shown[k]->style_class;
        body += "\" x=\"" + svg_fixed(cursor, 1) + "\" y=\"28\" width=\"12\" height=\"10\"/>";
        body += "<text class=\"zvp-lt\" x=\"" + svg_fixed(cursor + swatch_advance, 1) + "\" y=\"37\">";
        body += xml_escape(label);
        body += "</text>";
    }
    return swatches;
}

std::string path_data(std::span<const std::optional<std::pair<double, double>>> points, const AxisScale& x,
                      const AxisScale& y) {
    std::string d;
    bool pen_down = false;
    bool any_drawn = false;
    double previous_y = 0.0;
    double previous_py = 0.0;
    for (const std::optional<std::pair<double, double>>& point : points) {
        // A missing point, or a non-positive value on a log axis, lifts the pen so the next point
        // starts a new subpath with 'M'.
        if (!point || (x.log && !(point->first > 0.0)) || (y.log && !(point->second > 0.0))) {
            pen_down = false;
            continue;
        }
        const double px = axis_position(x, point->first);
        const double py = axis_position(y, point->second);
        // Points mapping to non-finite pixels lift the pen too.
        if (!std::isfinite(px) || !std::isfinite(py)) {
            pen_down = false;
            continue;
        }
        // A curve that jumps across zero through a pole is broken, not joined
        // by a near-vertical stroke.
        const bool jump = any_drawn && previous_y * point->second < 0.0 && std::fabs(py - previous_py) > 140.4;
        d += pen_down && !jump ? 'L' : 'M';
        append_svg_fixed(d, px, 1);
        d += ',';
        append_svg_fixed(d, py, 1);
        d += ' ';
        pen_down = true;
        any_drawn = true;
        previous_y = point->second;
        previous_py = py;
    }
    // Removes the space written after the last point.
    if (!d.empty()) d.pop_back();
    return d;
}

}  // namespace zv
