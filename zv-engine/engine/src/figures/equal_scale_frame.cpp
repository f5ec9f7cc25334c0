/*
 * Builds an x/y frame in which one data unit covers the same length on both axes. Both ranges are
 * centred on the data's extremes and derive from one shared span, with the x half-width scaled by
 * 408/234 relative to the y half-width. widened_frame grows both ranges by the same factor, which
 * keeps the equal scale while leaving a pixel margin.
 */
#include "zv/figures/equal_scale_frame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::equal_scale_frame_impl {

struct Extremes {
    double lo = std::numeric_limits<double>::quiet_NaN();
    double hi = std::numeric_limits<double>::quiet_NaN();
};

Extremes extremes(std::span<const double> values) {
    Extremes e;
    bool any = false;
    for (const double v : values) {
        // NaN values are skipped; when nothing is left, lo and hi stay NaN.
        if (std::isnan(v)) continue;
        e.lo = any ? std::min(e.lo, v) : v;
        e.hi = any ? std::max(e.hi, v) : v;
        any = true;
    }
    return e;
}

void widen(AxisScale& axis, double factor) {
    const double centre = (axis.min + axis.max) / 2.0;
    const double half = (axis.max - axis.min) / 2.0 * factor;
    axis.min = centre - half;
    axis.max = centre + half;
}

void open_degenerate(double& lo, double& hi) {
    if (hi > lo && std::isfinite(hi - lo)) return;
    // A zero-width range at 0 opens to [-1, 1], and one at 5 opens to [4.5, 5.5].
    const double d = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
}

}  // namespace zv::equal_scale_frame_impl

namespace zv {

EqualScaleFrame equal_scale_frame(std::span<const double> xs, std::span<const double> ys) {
    namespace impl = equal_scale_frame_impl;
    const impl::Extremes ex = impl::extremes(xs);
    const impl::Extremes ey = impl::extremes(ys);
    // fmax passes over a NaN extent.
    double span = std::fmax(ex.hi - ex.lo, ey.hi - ey.lo);
    // The floor keeps identical points from giving a zero-height frame. A NaN span, with both axes
    // empty, fails the comparison and stays NaN.
    if (span < 1e-300) span = 1e-300;
    const double cx = (ex.lo + ex.hi) / 2.0;
    const double cy = (ey.lo + ey.hi) / 2.0;
    const double h = 0.58 * span;
    // For a span of 10, h = 5.8 and w ≈ 10.11, so the y extremes sit 0.8 units (8% of the span)
    // inside each edge.
    const double w = h * 408.0 / 234.0;
    EqualScaleFrame frame{AxisScale{cx - w, cx + w, plot_left, plot_right, false},
                          AxisScale{cy - h, cy + h, plot_bottom, plot_top, false}};
    impl::open_degenerate(frame.x.min, frame.x.max);
    impl::open_degenerate(frame.y.min, frame.y.max);
    return frame;
}

EqualScaleFrame widened_frame(const EqualScaleFrame& frame, double margin) {
    const double height = plot_bottom - plot_top;
    // Scaling by height / (height - 2 margin) fits the old range into the height less both
    // margins; for example, a height of 200 with a margin of 10 gives a factor of about 1.11.
    const double factor = height / (height - 2.0 * margin);
    EqualScaleFrame widened = frame;
    equal_scale_frame_impl::widen(widened.x, factor);
    equal_scale_frame_impl::widen(widened.y, factor);
    return widened;
}

}  // namespace zv
