#include "zv/figures/line_plot.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/label_placement.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/theme_colours.hpp"

namespace zv::line_plot {

std::string_view line_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-c", "zvp-c2", "zvp-c3", "zvp-c4"};
    return classes[i % 4];
}
std::string_view dot_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-d", "zvp-d2", "zvp-d3", "zvp-d4"};
    return classes[i % 4];
}
std::string_view swatch_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-b", "zvp-b2", "zvp-b3", "zvp-b4"};
    return classes[i % 4];
}
std::string_view shade_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-s", "zvp-s2", "zvp-s3", "zvp-s4"};
    return classes[i % 4];
}

// A range that is not increasing and finite moves apart.
void open_degenerate(double& lo, double& hi) {
    if (hi > lo && std::isfinite(hi - lo)) return;
    const double u = lo == 0.0 ? 1.0 : 0.1 * std::fabs(lo);
    lo -= u;
    hi += u;
}

AxisScale x_axis(double lo, double hi, const PlotOptions& options) {
    AxisScale axis{lo, hi, plot_left, plot_right, false};
    const bool widen = lo == hi || options.discrete;
    if (options.x_log && lo > 0.0 && hi > lo) {
        axis.log = true;
        if (widen) {
            axis.min = lo / 1.3;
            axis.max = hi * 1.3;
        }
        return axis;
    }
    open_degenerate(axis.min, axis.max);
    if (widen) {
        const double span = axis.max - axis.min;
        axis.min -= 0.06 * span;
        axis.max += 0.06 * span;
    }
    return axis;
}

std::optional<AxisScale> y_axis(std::vector<double> values, const std::optional<std::pair<double, double>>& marker) {
    if (values.empty()) return std::nullopt;
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
    AxisScale axis{lo, hi, plot_bottom, plot_top, false};
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    if (lo > 0.0 && !is_rounding_noise(lo, largest) && hi / lo > 1000.0) {
        axis.min = lo / 1.3;
        axis.max = hi * 1.3;
        axis.log = true;
        return axis;
    }
    const std::size_t n = values.size();
    if (n >= 10) {
        // The values are finite: a plain sort is safe here.
        std::sort(values.begin(), values.end());
        const double p10 = values[n / 10];
        const double p90 = values[9 * n / 10];
        if (p10 < p90 && hi - lo > 8.0 * (p90 - p10)) {
            const double s = p90 - p10;
            lo = std::max(lo, p10 - s);
            hi = std::min(hi, p90 + s);
            if (marker && std::isfinite(marker->second)) {
                lo = std::min(lo, marker->second);
                hi = std::max(hi, marker->second);
            }
        }
    }
    open_degenerate(lo, hi);
    const double span = hi - lo;
    axis.min = lo - 0.06 * span;
    axis.max = hi + 0.06 * span;
    return axis;
}

// The shaded runs and their legend; gives the legend's swatches.
std::vector<TextBox> draw_shading(std::string& body, std::span<const ShadeSample> shading, const AxisScale& x) {
    std::vector<std::string> labels;
    const std::size_t n = shading.size();
    std::size_t a = 0;
    while (a < n) {
        if (!shading[a].category) {
            ++a;
            continue;
        }
        std::size_t b = a;
        while (b + 1 < n && shading[b + 1].category && *shading[b + 1].category == *shading[a].category) ++b;
        const std::string& label = *shading[a].category;
        std::size_t index = std::find(labels.begin(), labels.end(), label) - labels.begin();
        if (index == labels.size()) labels.push_back(label);
        const double from = a == 0 ? shading[a].x : (shading[a - 1].x + shading[a].x) / 2.0;
        const double to = b + 1 == n ? shading[b].x : (shading[b].x + shading[b + 1].x) / 2.0;
        const double left = std::max(axis_position(x, from), plot_left);
        const double right = std::min(axis_position(x, to), plot_right);
        if (left < right) {
            body += "<rect class=\"";
            body += shade_class(index);
            body += "\" x=\"" + svg_fixed(left, 1) + "\" y=\"44\" width=\"" + svg_fixed(right - left, 1) +
                    "\" height=\"234\"/>";
        }
        a = b + 1;
    }
    const std::size_t k = std::min<std::size_t>(labels.size(), 4);
    double y = 270.0 - 16.0 * (static_cast<double>(k) - 1.0);
    std::vector<TextBox> swatches;
    for (std::size_t i = 0; i < k; ++i, y += 16.0) {
        swatches.push_back(TextBox{104.0, y - 9.0, 116.0, y + 1.0});
        body += "<rect class=\"";
        body += shade_class(i);
        body += "\" x=\"104\" y=\"" + svg_fixed(y - 9.0, 1) + "\" width=\"12\" height=\"10\"/>";
        body += "<text class=\"zvp-lt\" x=\"120\" y=\"" + svg_fixed(y, 1) + "\">";
        body += xml_escape(cut_to_fit(labels[i], 40, figure_text_style("zvp-lt"), plot_right - label_inset - 120.0));
        body += "</text>";
    }
    return swatches;
}

// The room of the marker's label: the plot area, less the texts drawn so
// far, the legends' swatches and the dots; the curve the marker
// lies on must not cross it, the other curves should not.
LabelRoom marker_label_room(std::string_view body, std::span<const TextBox> marks, std::span<const PlotSeries> series,
                            const std::vector<std::vector<LineSegment>>& curves, std::pair<double, double> marker) {
    std::size_t own = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto& points = series[i].points;
        if (std::find(points.begin(), points.end(), std::optional(marker)) != points.end()) {
            own = i;
            break;
        }
    }
    LabelRoom room{TextBox{plot_left + label_inset, plot_top + label_inset, plot_right - label_inset, plot_bottom - label_inset},
                   text_boxes_in(body), {}, {}, std::nullopt, {}};
    room.taken.insert(room.taken.end(), marks.begin(), marks.end());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        std::vector<LineSegment>& into = i == own ? room.own : room.others;
        into.insert(into.end(), curves[i].begin(), curves[i].end());
    }
    return room;
}

// The places tried for a marker's label at one height: beside the marker
// on the right, then on the left, then centred at 300 and centred over the
// marker, each moved just enough to lie over the plot; then starting
// beside the marker on either side, moved in the same way.
void add_marker_spots_at(std::vector<LabelSpot>& spots, double px, double y, double width) {
    const double left = plot_left + label_inset;
    const double right = plot_right - label_inset;
    // Moved in from the right first, so that a label as wide as the plot
    // starts at its left.
    const auto centred = [&](double x) { return std::max(std::min(x, right - width / 2.0), left + width / 2.0); };
    const auto starting = [&](double x) { return std::max(std::min(x, right - width), left); };
    spots.push_back({px + 10.0, y, TextAnchor::Start});
    spots.push_back({px - 10.0, y, TextAnchor::End});
    spots.push_back({centred(300.0), y, TextAnchor::Middle});
    spots.push_back({centred(px), y, TextAnchor::Middle});
    spots.push_back({starting(px + 10.0), y, TextAnchor::Start});
    spots.push_back({starting(px - 10.0 - width), y, TextAnchor::Start});
}

// Near the marker: above it (below it near the top of the plot), then on
// the other side vertically, then a line or two farther up and down.
std::vector<LabelSpot> near_marker_spots(double px, double py, double width) {
    const double first_y = py < 74.0 ? py + 22.0 : py - 10.0;
    const double other_y = py < 74.0 ? py - 10.0 : py + 22.0;
    std::vector<LabelSpot> spots;
    for (const double y : {first_y, other_y, py - 28.0, py + 40.0, py - 46.0, py + 58.0})
        add_marker_spots_at(spots, px, y, width);
    return spots;
}

// Farther up and down, a line at a time, to the edges of the plot.
std::vector<LabelSpot> far_marker_spots(double px, double py, double width) {
    std::vector<LabelSpot> spots;
    for (double step = 64.0; step < plot_bottom - plot_top; step += 14.0)
        for (const double y : {py - step, py + 12.0 + step}) add_marker_spots_at(spots, px, y, width);
    return spots;
}

// A label drawn where lines may cross it stands on a halo: a stroke of the
// card's colour under its letters, reaching half its width beyond them. The
// label keeps the gap that sets two texts apart, so the halo covers no
// other text.
constexpr double halo_width = 5.0;
constexpr double halo_clearance = 4.0;

// With no free place, the label goes over the curves on its halo, nearest
// the marker where it prints over no text or mark: inside the plot if it
// can, else where no side of the frame runs through it, else anywhere in the
// figure; in each, the first of the labels that fits there.
std::optional<std::pair<std::string_view, LabelSpot>> haloed_label_spot(std::span<const std::string_view> labels,
                                                                        const TextStyle& style, const LabelRoom& room,
                                                                        LabelPoint marker) {
    const std::span<const LineSegment> frame = plot_frame_sides();
    const LabelRoom rooms[] = {
        {room.bounds, room.taken, {}, {}, std::nullopt, {}},
        {figure_label_area(), room.taken, {frame.begin(), frame.end()}, {}, std::nullopt, {}},
        {figure_label_area(), room.taken, {}, {}, std::nullopt, {}},
    };
    for (const LabelRoom& in : rooms)
        for (const std::string_view label : labels)
            if (!label.empty())
                if (const std::optional<LabelSpot> spot = nearest_clear_spot(label, style, in, marker, halo_clearance))
                    return std::pair{label, *spot};
    return std::nullopt;
}

// The marker and its label, placed inside the plot where it prints over no
// other text and its own curve does not cross it: the label as wide as the
// plot holds it near the marker, else cut to 40 characters near it, else its
// short form near it, else the label farther up or down; with no such place,
// on a halo nearest the marker.
void draw_marker(std::string& body, double px, double py, const PlotOptions& options, LabelRoom room) {
    const TextStyle style = figure_text_style("zvp-mt");
    const double room_width = plot_right - plot_left - 2.0 * label_inset;
    const std::string text =
        cut_to_fit_before(options.marker_text, options.marker_text_kept_from, std::string::npos, style, room_width);
    const std::string compact = cut_to_fit_before(options.marker_text, options.marker_text_kept_from, 40, style, room_width);
    const std::string short_text = fit_text(options.marker_short_text, style, room_width);
    room.taken.push_back(TextBox{px - 6.0, py - 6.0, px + 6.0, py + 6.0});
    std::optional<std::pair<std::string_view, LabelSpot>> chosen;
    const auto try_spots = [&](std::string_view label, const std::vector<LabelSpot>& spots) {
        if (chosen || label.empty()) return;
        if (const std::optional<std::size_t> k = choose_label_spot(label, style, spots, room)) chosen = std::pair{label, spots[*k]};
    };
    try_spots(text, near_marker_spots(px, py, text_width(text, style)));
    if (compact != text) try_spots(compact, near_marker_spots(px, py, text_width(compact, style)));
    try_spots(short_text, near_marker_spots(px, py, text_width(short_text, style)));
    try_spots(text, far_marker_spots(px, py, text_width(text, style)));
    if (compact != text) try_spots(compact, far_marker_spots(px, py, text_width(compact, style)));
    const bool haloed = !chosen;
    if (haloed) {
        const std::string_view labels[] = {text, compact, short_text};
        chosen = haloed_label_spot(labels, style, room, LabelPoint{px, py});
    }
    body += "<circle class=\"zvp-m\" cx=\"" + svg_fixed(px, 1) + "\" cy=\"" + svg_fixed(py, 1) + "\" r=\"6\"/>";
    if (!chosen) return;
    const auto& [label, spot] = *chosen;
    body += "<text class=\"zvp-mt\" x=\"" + svg_fixed(spot.x, 1) + "\" y=\"" + svg_fixed(spot.y, 1) + "\" text-anchor=\"";
    body += anchor_name(spot.anchor);
    body += "\"";
    if (haloed) {
        body += " stroke=\"";
        body += card_halo;
        body += "\" stroke-width=\"" + svg_number(halo_width) + "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
    }
    body += ">";
    body += xml_escape(label);
    body += "</text>";
}

}  // namespace zv::line_plot

namespace zv {

std::string draw_plot(std::span<const PlotSeries> series, std::span<const ShadeSample> shading, double x_min,
                      double x_max, const PlotOptions& options) {
    std::string body;
    const AxisScale x = line_plot::x_axis(x_min, x_max, options);

    std::vector<double> y_values;
    for (const PlotSeries& s : series)
        for (const auto& point : s.points)
            if (point && std::isfinite(point->second)) y_values.push_back(point->second);
    if (options.marker && std::isfinite(options.marker->second)) y_values.push_back(options.marker->second);
    const std::optional<AxisScale> y = line_plot::y_axis(std::move(y_values), options.marker);

    // The marks a marker's label must leave clear: swatches and dots.
    std::vector<TextBox> marks = line_plot::draw_shading(body, shading, x);
    draw_axes(body, x, y, options.x_title, options.y_title, options.note);

    if (!y) {
        if (options.marker) {
            const std::string px = svg_fixed(axis_position(x, options.marker->first), 1);
            body += "<line class=\"zvp-k\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
        }
        return body;
    }

    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    std::vector<std::vector<LineSegment>> curves;  // each series' drawn segments
    for (std::size_t i = 0; i < series.size(); ++i) {
        const PlotSeries& s = series[i];
        const std::string d = path_data(s.points, x, *y);
        curves.push_back(path_segments(d));
        if (!d.empty()) {
            body += "<path class=\"";
            body += line_plot::line_class(i);
            body += "\" d=\"" + d + "\"/>";
        }
        const std::size_t present =
            static_cast<std::size_t>(std::count_if(s.points.begin(), s.points.end(), [](const auto& p) { return p.has_value(); }));
        if (!options.discrete && present >= 13) continue;
        std::size_t taken = 0;
        for (const auto& point : s.points) {
            if (!point) continue;
            if (taken++ >= 64) break;
            if (y->log && !(point->second > 0.0)) continue;
            const double px = axis_position(x, point->first);
            const double py = axis_position(*y, point->second);
            if (!std::isfinite(px) || !std::isfinite(py)) continue;
            body += "<circle class=\"";
            body += line_plot::dot_class(i);
            body += "\" cx=\"" + svg_fixed(px, 1) + "\" cy=\"" + svg_fixed(py, 1) + "\" r=\"3\"/>";
            marks.push_back(TextBox{px - 3.0, py - 3.0, px + 3.0, py + 3.0});
        }
    }
    body += "</g>";

    if (series.size() >= 2) {
        std::vector<LegendEntry> legend;
        legend.reserve(series.size());
        for (std::size_t i = 0; i < series.size(); ++i) legend.push_back(LegendEntry{series[i].name, line_plot::swatch_class(i)});
        const std::vector<TextBox> swatches = draw_legend(body, legend);
        marks.insert(marks.end(), swatches.begin(), swatches.end());
    }

    if (options.marker && (!y->log || options.marker->second > 0.0)) {
        const double px = axis_position(x, options.marker->first);
        const double py = axis_position(*y, options.marker->second);
        if (std::isfinite(px) && std::isfinite(py))
            line_plot::draw_marker(body, px, py, options,
                                   line_plot::marker_label_room(body, marks, series, curves, *options.marker));
    }
    return body;
}

}  // namespace zv
