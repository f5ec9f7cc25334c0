#include "zv/figures/plot_frame.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/num/number_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::plot_frame {

constexpr std::size_t most_ticks = 12;

std::int32_t saturating_i32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::vector<double> log_ticks(const AxisScale& axis) {
    const std::int64_t lo = saturating_i32(std::ceil(std::log10(axis.min)));
    const std::int64_t hi = saturating_i32(std::floor(std::log10(axis.max)));
    std::int64_t n = hi - lo + 1;
    if (n < 2) n = 1;
    std::int64_t step = (n + 5) / 6;
    if (step < 1) step = 1;
    if (hi < lo) return {axis.min * std::sqrt(axis.max / axis.min)};
    std::vector<double> ticks;
    for (std::int64_t k = lo; k <= hi; k += step) ticks.push_back(std::pow(10.0, static_cast<double>(k)));
    return ticks;
}

std::vector<double> linear_ticks(const AxisScale& axis) {
    const double span = axis.max - axis.min;
    if (!(std::isfinite(span) && span > 0.0)) return {axis.min};
    const double raw = span / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    const double factor = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
    const double step = magnitude * factor;
    const double eps = 1e-9 * step;
    std::vector<double> ticks;
    // Accumulated, not recomputed from the index, as the labels were chosen.
    for (double v = std::ceil(axis.min / step) * step; v <= axis.max + eps && ticks.size() < most_ticks; v += step)
        ticks.push_back(std::fabs(v) < eps ? 0.0 : v);
    return ticks;
}

void append_text_element(std::string& body, std::string_view attributes, std::string_view text) {
    body += "<text ";
    body += attributes;
    body += '>';
    body += xml_escape(text);
    body += "</text>";
}

}  // namespace zv::plot_frame

namespace zv {

double axis_position(const AxisScale& axis, double v) {
    double t = 0.0;
    if (axis.log) {
        t = (std::log10(v) - std::log10(axis.min)) / (std::log10(axis.max) - std::log10(axis.min));
    } else {
        t = (v - axis.min) / (axis.max - axis.min);
    }
    return axis.pixel_min + t * (axis.pixel_max - axis.pixel_min);
}

std::vector<double> axis_ticks(const AxisScale& axis) {
    return axis.log ? plot_frame::log_ticks(axis) : plot_frame::linear_ticks(axis);
}

void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               std::string_view x_title, std::string_view y_title, std::string_view note) {
    if (x) {
        for (const double v : axis_ticks(*x)) {
            const std::string p = svg_fixed(axis_position(*x, v), 1);
            body += "<line class=\"zvp-g\" x1=\"" + p + "\" y1=\"44\" x2=\"" + p + "\" y2=\"278\"/>";
            body += "<text class=\"zvp-t\" x=\"" + p + "\" y=\"298\" text-anchor=\"middle\">";
            body += xml_escape(format_number(v, 4));
            body += "</text>";
        }
    }
    if (y) {
        for (const double v : axis_ticks(*y)) {
            const double p = axis_position(*y, v);
            const std::string ps = svg_fixed(p, 1);
            body += "<line class=\"zvp-g\" x1=\"96\" y1=\"" + ps + "\" x2=\"504\" y2=\"" + ps + "\"/>";
            body += "<text class=\"zvp-t\" x=\"90\" y=\"" + svg_fixed(p + 5.0, 1) + "\" text-anchor=\"end\">";
            body += xml_escape(format_number(v, 4));
            body += "</text>";
        }
    }
    body += "<rect class=\"zvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    if (!x_title.empty())
        plot_frame::append_text_element(body, "class=\"zvp-l\" x=\"" + svg_fixed(300.0, 1) + "\" y=\"326\" text-anchor=\"middle\"",
                                        truncate_text(x_title, 62));
    if (!y_title.empty())
        plot_frame::append_text_element(
            body, "class=\"zvp-l\" transform=\"translate(16," + svg_fixed(161.0, 1) + ") rotate(-90)\" text-anchor=\"middle\"",
            truncate_text(y_title, 34));
    draw_marker_note(body, note);
}

void draw_marker_note(std::string& body, std::string_view note) {
    if (note.empty()) return;
    plot_frame::append_text_element(body, "class=\"zvp-mt\" x=\"96\" y=\"20\"", note);
}

void draw_legend(std::string& body, std::span<const LegendEntry> entries) {
    double cursor = plot_right;
    std::size_t drawn = 0;
    for (std::size_t i = entries.size(); i-- > 0 && drawn < 4;) {
        const LegendEntry& entry = entries[i];
        if (entry.label.empty()) continue;
        const std::string label = truncate_text(entry.label, 22);
        cursor -= 7.0 * static_cast<double>(unicode::count_code_points(label)) + 22.0;
        body += "<rect class=\"";
        body += entry.style_class;
        body += "\" x=\"" + svg_fixed(cursor, 1) + "\" y=\"28\" width=\"12\" height=\"10\"/>";
        body += "<text class=\"zvp-lt\" x=\"" + svg_fixed(cursor + 16.0, 1) + "\" y=\"37\">";
        body += xml_escape(label);
        body += "</text>";
        ++drawn;
    }
}

std::string path_data(std::span<const std::optional<std::pair<double, double>>> points, const AxisScale& x,
                      const AxisScale& y) {
    std::string d;
    bool pen_down = false;
    bool any_drawn = false;
    double previous_y = 0.0;
    double previous_py = 0.0;
    for (const std::optional<std::pair<double, double>>& point : points) {
        if (!point || (x.log && !(point->first > 0.0)) || (y.log && !(point->second > 0.0))) {
            pen_down = false;
            continue;
        }
        const double px = axis_position(x, point->first);
        const double py = axis_position(y, point->second);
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
    if (!d.empty()) d.pop_back();
    return d;
}

}  // namespace zv
