/*
 * Samples a bracket outline from top to bottom, one point per step i with t = i / 16, so steps 0
 * to 16 span the whole height and a caller can trace any sub-range. The x bulges by sin(π t) ·
 * 0.45 width: at mid-height it reaches 0.75 width for a closing bracket (from 0.3) and 0.25 width
 * for an opening one (from 0.7).
 */
#include <zv/typeset/paren_outline.hpp>

#include <cmath>

namespace zv {

std::vector<MathPoint> trace_paren_curve(float top, float bottom, float width, bool closing, int first, int last) {
    std::vector<MathPoint> points;
    if (last < first) return points;
    points.reserve(static_cast<std::size_t>(last - first) + 1);
    for (int i = first; i <= last; ++i) {
        const float t = static_cast<float>(i) * 0.0625f;
        const float bulge = std::sin(3.1415927f * t) * 0.45f * width;
        const float x = closing ? 0.3f * width + bulge : 0.7f * width - bulge;
        points.push_back({x, top + t * (bottom - top)});
    }
    return points;
}

}  // namespace zv
