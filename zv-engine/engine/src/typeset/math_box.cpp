/*
 * Holds boxes of laid-out math: drawn items placed relative to an origin on the baseline, with y
 * growing downward, plus a width, ascent and descent. append_box moves each item of a source box
 * by an offset into a target and widens the target's ascent and descent to cover it. The caller
 * sets the combined width itself. Script sizes shrink by 0.71 per level, but never below half the
 * base size.
 */
#include <zv/typeset/math_box.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv {

namespace math_box {

struct Shift {
    float dx;
    float dy;

    MathPoint operator()(MathPoint p) const { return {p.x + dx, p.y + dy}; }
    void operator()(MathTextItem& item) const { item.top_left = (*this)(item.top_left); }
    void operator()(MathRectItem& item) const {
        item.min = (*this)(item.min);
        item.max = (*this)(item.max);
    }
    void operator()(MathPathItem& item) const {
        for (MathPoint& p : item.points) p = (*this)(p);
    }
    void operator()(MathDotItem& item) const { item.centre = (*this)(item.centre); }
    void operator()(MathRingItem& item) const { item.centre = (*this)(item.centre); }
};

// The larger of the two; a NaN candidate keeps the current value.
float widen(float current, float candidate) {
    if (std::isnan(candidate)) return current;
    return std::max(current, candidate);
}

}  // namespace math_box

MathBox space_box(float width) {
    MathBox box;
    box.width = width;
    return box;
}

// Width is left unchanged. For example, a source with ascent 10 placed at dy = 4 reaches 6 above
// the target's baseline.
void append_box(MathBox& target, MathBox&& source, float dx, float dy) {
    const math_box::Shift shift{dx, dy};
    target.items.reserve(target.items.size() + source.items.size());
    for (MathItem& item : source.items) {
        std::visit(shift, item);
        target.items.push_back(std::move(item));
    }
    target.ascent = math_box::widen(target.ascent, source.ascent - dy);
    target.descent = math_box::widen(target.descent, source.descent + dy);
}

// With size and base_size both 20, the first script is 14.2 and the second is max(0.71 × 14.2, 10)
// ≈ 10.08. Deeper levels stop at 10.
float script_size(const MathStyle& style) { return std::max(0.71f * style.size, 0.5f * style.base_size); }

float second_script_size(const MathStyle& style) {
    return std::max(0.71f * script_size(style), 0.5f * style.base_size);
}

}  // namespace zv
