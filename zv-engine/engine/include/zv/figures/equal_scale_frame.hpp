// The plot frame of figures in the plane (networks at coordinates, points
// and vectors, roots in the complex plane): one data unit has the same
// length across and up, and the larger extent leaves 8 % of itself free on
// each side (0.58 = 0.5 + 0.08).
#pragma once

#include <span>

#include "zv/figures/plot_frame.hpp"

namespace zv {

struct EqualScaleFrame {
    AxisScale x;  // pixels 96 to 504
    AxisScale y;  // pixels 278 (bottom) to 44 (top)
};

// Over the given values (NaN ignored): the span is the larger extent, at
// least 1e-300; y is the centre +- 0.58 span, x the centre +- 0.58 span x
// 408 / 234. A range that is not increasing and finite (all values alike)
// moves out by 1 at 0 and by a tenth of its low end otherwise, which gives
// up the equal scale.
EqualScaleFrame equal_scale_frame(std::span<const double> xs, std::span<const double> ys);

// The frame widened about its centre, both ranges alike so that the scale
// stays equal, until its old range ends `margin` units inside the plot's
// top and bottom (and farther inside its sides, at the same scale): room for
// texts beside the marks at its edges.
EqualScaleFrame widened_frame(const EqualScaleFrame& frame, double margin);

}  // namespace zv
