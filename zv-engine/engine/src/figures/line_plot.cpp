#include "zv/figures/line_plot.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/unicode/unicode.hpp"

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
    if (lo > 0.0 && hi / lo > 1000.0) {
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

void draw_shading(std::string& body, std::span<const ShadeSample> shading, const AxisScale& x) {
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
    for (std::size_t i = 0; i < k; ++i, y += 16.0) {
        body += "<rect class=\"";
        body += shade_class(i);
        body += "\" x=\"104\" y=\"" + svg_fixed(y - 9.0, 1) + "\" width=\"12\" height=\"10\"/>";
        body += "<text class=\"zvp-lt\" x=\"120\" y=\"" + svg_fixed(y, 1) + "\">";
        body += xml_escape(truncate_text(labels[i], 40));
        body += "</text>";
    }
}

void draw_marker(std::string& body, double px, double py, std::string_view marker_text) {
    const std::string text = truncate_text(marker_text, 40);
    const double w = 9.0 * static_cast<double>(unicode::count_code_points(text));
    double label_x = 0.0;
    std::string_view anchor;
    if (px + 10.0 + w <= 504.0) {
        label_x = px + 10.0;
        anchor = "start";
    } else if (px - 10.0 - w >= 96.0) {
        label_x = px - 10.0;
        anchor = "end";
    } else {
        // Clamped into [96 + w/2, 504 - w/2]; a label wider than the plot stays centred.
        label_x = 300.0;
        if (96.0 + w / 2.0 <= 504.0 - w / 2.0) label_x = std::clamp(300.0, 96.0 + w / 2.0, 504.0 - w / 2.0);
        anchor = "middle";
    }
    const double label_y = py < 74.0 ? py + 22.0 : py - 10.0;
    body += "<circle class=\"zvp-m\" cx=\"" + svg_fixed(px, 1) + "\" cy=\"" + svg_fixed(py, 1) + "\" r=\"6\"/>";
    body += "<text class=\"zvp-mt\" x=\"" + svg_fixed(label_x, 1) + "\" y=\"" + svg_fixed(label_y, 1) +
            "\" text-anchor=\"";
    body += anchor;
    body += "\">";
    body += xml_escape(text);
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

    line_plot::draw_shading(body, shading, x);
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
    for (std::size_t i = 0; i < series.size(); ++i) {
        const PlotSeries& s = series[i];
        const std::string d = path_data(s.points, x, *y);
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
        }
    }
    body += "</g>";

    if (series.size() >= 2) {
        std::vector<LegendEntry> legend;
        legend.reserve(series.size());
        for (std::size_t i = 0; i < series.size(); ++i) legend.push_back(LegendEntry{series[i].name, line_plot::swatch_class(i)});
        draw_legend(body, legend);
    }

    if (options.marker && (!y->log || options.marker->second > 0.0)) {
        const double px = axis_position(x, options.marker->first);
        const double py = axis_position(*y, options.marker->second);
        if (std::isfinite(px) && std::isfinite(py)) line_plot::draw_marker(body, px, py, options.marker_text);
    }
    return body;
}

}  // namespace zv
