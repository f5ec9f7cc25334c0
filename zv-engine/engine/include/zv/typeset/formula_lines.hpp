// Fitting typeset formulas into the width a page has for them: a capability's
// formula broken at its wide spaces into lines, a condition's formula shrunk.
#pragma once

#include <zv/typeset/math_layout.hpp>

#include <vector>

namespace zv {

// Sizes of the two kinds of formula drawn in the window, in pixels.
inline constexpr float capability_formula_size = 21.0f;
inline constexpr float condition_formula_size = 15.5f;
// Neither kind is laid out for less width than this.
inline constexpr float min_formula_width = 80.0f;

// The pieces a capability's formula may be broken into: a row ["g", items]
// is cut at every space ["s", v] with v >= 0.99 that follows at least one
// item (the space is dropped), each piece a row of its own; any other root is
// one piece.
std::vector<MathNode> formula_segments(const MathNode& root);

// The capability's formula at size 21 in display style, as one line when it
// fits `available_width` (at least 80), else its segments packed greedily
// into lines with a space of 1 em between neighbours; a line still too wide
// is shrunk, but to no less than 0.7 of the size.
std::vector<MathBox> layout_formula_lines(const MathContext& ctx, const MathNode& tree, float available_width);

// A condition's formula at size 15.5, not in display style; when too wide for
// `available_width` (at least 80) it is laid out again at a size that fits,
// but no smaller than 11.625.
MathBox layout_condition_formula(const MathContext& ctx, const MathNode& tree, float available_width);

}  // namespace zv
