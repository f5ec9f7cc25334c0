// Lines and dots of one or more series over a given x range, with shaded x
// intervals labelled by category, the user's own point marked with a short
// text, a legend and the note line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/figures/plot_frame.hpp"

namespace zv {

// An absent point is a gap in the line.
struct PlotSeries {
    std::string name;
    std::vector<std::optional<std::pair<double, double>>> points;
};

// Which category holds at one sampled x (samples in increasing x).
struct ShadeSample {
    double x = 0.0;
    std::optional<std::string> category;
};

struct PlotOptions {
    AxisTitle x_title;
    AxisTitle y_title;
    std::optional<std::pair<double, double>> marker;
    std::string_view marker_text;
    std::string_view note;
    bool discrete = false;  // the x values are separate cases
    bool x_log = false;     // a logarithmic x axis is asked for
    // What the marker's label shrinks to when the whole text finds no free
    // place near the marker ("" for none).
    std::string_view marker_short_text;
    // Where the part of the marker's label that is never cut begins ("[1] =
    // 0.5 at x[2] = 3": which input it marks); npos when any of it may be.
    std::size_t marker_text_kept_from = std::string_view::npos;
};

// The body text. The curves are clipped to the plot area through the marker
// CLIPID, which the figure document replaces by the figure's clip id.
std::string draw_plot(std::span<const PlotSeries> series, std::span<const ShadeSample> shading, double x_min,
                      double x_max, const PlotOptions& options);

}  // namespace zv
