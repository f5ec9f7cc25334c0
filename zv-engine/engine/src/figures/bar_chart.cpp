#include "zv/figures/bar_chart.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/text_metrics.hpp"
#include "zv/num/number_text.hpp"

namespace zv::bar_chart {

AxisScale value_axis(double lo, double hi) {
    AxisScale axis{0.0, 1.0, plot_bottom, plot_top, false};
    if (lo > 0.0 && !is_rounding_noise(lo, hi) && hi / lo > 1e4) {
        axis.min = lo / 1.3;
        axis.max = hi * 1.3;
        axis.log = true;
        return axis;
    }
    double top = std::max(hi, 0.0);
    double bottom = std::min(lo, 0.0);
    if (!(std::isfinite(top - bottom) && top - bottom > 0.0)) {
        const double u = bottom == 0.0 ? 1.0 : 0.1 * std::fabs(lo);
        bottom -= u;
        top += u;
    }
    const double span = top - bottom;
    axis.min = bottom - 0.06 * span;
    axis.max = top + 0.06 * span;
    return axis;
}

// A value label's baseline stands this far above the end of a bar that
// rises and this far below the end of one that hangs, so that the digits
// keep about the same gap to either.
constexpr double label_lift = 4.0;
constexpr double label_drop = 13.0;

// The value range widened where a bar ends so near a side of the frame that
// its label would cross it: that side moves out until the label fits
// between the bar's end and the frame, less the inset, and when that leaves
// the label at the other side short too, both move out together. On a log
// axis the room is measured in decades.
AxisScale with_label_room(AxisScale axis, double lo, double hi) {
    const TextStyle style = figure_text_style("zvp-bt");
    const double height = plot_bottom - plot_top;
    const double above = (label_lift + text_ascent(style) + label_inset) / height;
    const double below = (label_drop + text_descent(style) + label_inset) / height;
    const auto at = [&](double v) { return axis.log ? std::log10(v) : v; };
    // The ends whose labels face the frame: the highest bar when it rises,
    // the lowest when it hangs.
    const bool rises = axis.log || hi >= 0.0;
    const bool hangs = !axis.log && lo < 0.0;
    const double top_end = at(hi);
    const double first_min = at(axis.min);
    const double first_max = at(axis.max);
    double min = first_min;
    double max = first_max;
    bool raise = false;
    bool lower = false;
    // Each pass pins one more side at the least room its label needs.
    for (;;) {
        const bool raise_now = raise || (rises && max - top_end < above * (max - min));
        const bool lower_now = lower || (hangs && lo - min < below * (max - min));
        if (raise_now == raise && lower_now == lower) break;
        raise = raise_now;
        lower = lower_now;
        const double high = raise ? top_end : first_max;
        const double low = lower ? lo : first_min;
        const double width = (high - low) / (1.0 - (raise ? above : 0.0) - (lower ? below : 0.0));
        max = raise ? high + above * width : first_max;
        min = lower ? low - below * width : first_min;
    }
    // A range too wide for a double keeps the rule's own.
    if (!std::isfinite(max - min)) return axis;
    if (raise) axis.max = axis.log ? std::pow(10.0, max) : max;
    if (lower) axis.min = min;
    return axis;
}

// A value label wider than its room is drawn smaller, down to 7 px, at a
// font size of its own; "" when the sheet's size fits.
std::string value_label_size(std::string_view label, double room) {
    constexpr double smallest = 7.0;
    const TextStyle style = figure_text_style("zvp-bt");
    const double size = size_to_fit(label, style, room, smallest);
    return size == style.size ? std::string() : own_font_size(size);
}

}  // namespace zv::bar_chart

namespace zv {

std::string_view bar_class(std::size_t index) {
    static constexpr std::string_view classes[] = {"zvp-b", "zvp-b2", "zvp-b3", "zvp-b4"};
    return classes[index % 4];
}

std::string draw_bar_chart(std::span<const std::string> categories, std::span<const BarSeries> series,
                           std::span<const std::size_t> highlight, AxisTitle x_title, AxisTitle y_title,
                           std::string_view note, std::size_t label_characters) {
    std::string body;
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const BarSeries& s : series) {
        for (const std::optional<double>& v : s.values) {
            if (!v || !std::isfinite(*v)) continue;
            lo = any ? std::min(lo, *v) : *v;
            hi = any ? std::max(hi, *v) : *v;
            any = true;
        }
    }
    if (categories.empty() || !any) return body;

    const std::size_t n = categories.size();
    const std::size_t k = series.empty() ? 1 : series.size();
    const bool labelled = k * n <= 16;
    const AxisScale axis =
        labelled ? bar_chart::with_label_room(bar_chart::value_axis(lo, hi), lo, hi) : bar_chart::value_axis(lo, hi);
    draw_axes(body, std::nullopt, axis, x_title, y_title, note);

    const double slot = 408.0 / static_cast<double>(n);
    const double pitch = std::min(0.78 * slot / static_cast<double>(k), 60.0);
    const double y0 = axis.log ? plot_bottom : axis_position(axis, 0.0);
    // A value label keeps to its bar's share of the row: the pitch within a
    // group, the slot for a single series, less a gap that keeps the labels
    // of neighbouring bars apart as numbers.
    const double value_room = (k == 1 ? slot : pitch) - 6.0;
    const bool highlighting = series.size() == 1 && !highlight.empty();
    std::size_t stride = (n + 13) / 14;
    if (stride < 1) stride = 1;
    const std::size_t label_length = std::min<std::size_t>(label_characters, n < 9 ? 12 : 6);
    // A category label keeps to the slots up to the next label, less a gap.
    const TextStyle label_style = figure_text_style("zvp-t");
    const double label_room = slot * static_cast<double>(stride) - 6.0;

    for (std::size_t i = 0; i < n; ++i) {
        const double xc = 96.0 + (static_cast<double>(i) + 0.5) * slot;
        for (std::size_t j = 0; j < series.size(); ++j) {
            const BarSeries& s = series[j];
            if (i >= s.values.size() || !s.values[i] || !std::isfinite(*s.values[i])) continue;
            const double v = *s.values[i];
            if (axis.log && !(v > 0.0)) continue;
            const double x = xc - static_cast<double>(k) * pitch / 2.0 + static_cast<double>(j) * pitch;
            const double yv = axis_position(axis, v);
            const double top = std::min(yv, y0);
            const double height = std::max(std::fabs(yv - y0), 0.5);
            std::string_view style = bar_class(j);
            if (highlighting) {
                style = std::find(highlight.begin(), highlight.end(), i) != highlight.end() ? bar_class(0) : bar_class(3);
            }
            body += "<rect class=\"";
            body += style;
            body += "\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(top, 1) + "\" width=\"" +
                    svg_fixed(std::max(pitch - 1.0, 1.0), 1) + "\" height=\"" + svg_fixed(height, 1) + "\"/>";
            if (labelled) {
                const double label_y =
                    (v >= 0.0 || axis.log) ? top - bar_chart::label_lift : top + std::fabs(yv - y0) + bar_chart::label_drop;
                body += "<text class=\"zvp-bt\" x=\"" + svg_fixed(x + pitch / 2.0, 1) + "\" y=\"" + svg_fixed(label_y, 1) +
                        "\" text-anchor=\"middle\"" + bar_chart::value_label_size(format_number(v, 4), value_room) + ">";
                body += xml_escape(format_number(v, 4));
                body += "</text>";
            }
        }
        if (i % stride == 0) {
            body += "<text class=\"zvp-t\" x=\"" + svg_fixed(xc, 1) + "\" y=\"298\" text-anchor=\"middle\">";
            body += xml_escape(cut_to_fit(categories[i], label_length, label_style, label_room));
            body += "</text>";
        }
    }
    if (series.size() >= 2) {
        std::vector<LegendEntry> legend;
        legend.reserve(series.size());
        for (std::size_t j = 0; j < series.size(); ++j) legend.push_back(LegendEntry{series[j].name, bar_class(j)});
        draw_legend(body, legend);
    }
    return body;
}

}  // namespace zv
