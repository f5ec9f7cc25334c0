// The outline of a round bracket taller than the font's glyph: half a period
// of a sine wave laid vertically between its top and its bottom.
#pragma once

#include <zv/typeset/math_box.hpp>

#include <vector>

namespace zv {

// One point per index from `first` to `last` (none when last < first), with
// t = i/16: y = top + t (bottom - top) and x = 0.7 w - 0.45 w sin(pi t) for
// an opening bracket, 0.3 w + 0.45 w sin(pi t) for a closing one. The
// indices 0 to 16 give the whole bracket, from top to bottom.
std::vector<MathPoint> trace_paren_curve(float top, float bottom, float width, bool closing, int first, int last);

}  // namespace zv
