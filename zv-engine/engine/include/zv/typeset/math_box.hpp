// Laid-out formula pieces: a list of placed drawing items with a width, an
// ascent above the baseline and a descent below it. Coordinates are
// single-precision pixels, x to the right and y downward; a box's origin is
// the left end of its baseline.
#pragma once

#include <zv/typeset/text_layout.hpp>

#include <memory>
#include <variant>
#include <vector>

namespace zv {

struct MathPoint {
    float x = 0;
    float y = 0;
};

// Laid-out text whose top-left corner is at `top_left`.
struct MathTextItem {
    std::shared_ptr<const LaidOutText> text;
    MathPoint top_left;
};

// A filled rectangle.
struct MathRectItem {
    MathPoint min;
    MathPoint max;
};

// An open polyline stroked with the width.
struct MathPathItem {
    std::vector<MathPoint> points;
    float stroke_width = 0;
};

// A filled circle.
struct MathDotItem {
    MathPoint centre;
    float radius = 0;
};

// A stroked circle.
struct MathRingItem {
    MathPoint centre;
    float radius = 0;
    float stroke_width = 0;
};

using MathItem = std::variant<MathTextItem, MathRectItem, MathPathItem, MathDotItem, MathRingItem>;

struct MathBox {
    std::vector<MathItem> items;  // in painting order; carry no colour
    float width = 0;
    float ascent = 0;
    float descent = 0;
    // Only for an identifier of exactly one character: scripts, primes and
    // accents sit further right over a slanted letter.
    bool single_letter = false;
};

// An empty box of that width: horizontal space.
MathBox space_box(float width);

// Moves every item of `source` into `target`, shifted by (dx, dy), and widens
// target's ascent and descent to cover it (a NaN candidate keeps the old
// value). Target's width and flag are the caller's to set.
void append_box(MathBox& target, MathBox&& source, float dx, float dy);

// The style every layout step passes down.
struct MathStyle {
    float size = 0;       // font size of this node, pixels
    float base_size = 0;  // size of the whole formula; scripts never shrink below half of it
    bool display = false;  // a formula drawn on its own, at its top level
};

// max(0.71 size, 0.5 base size)
float script_size(const MathStyle& style);
// The script size of the script size.
float second_script_size(const MathStyle& style);

}  // namespace zv
