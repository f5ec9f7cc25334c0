// The fallback of a formula that cannot be typeset: its styled equation runs
// as one wrapped label in the user-interface font, superscripts small and at
// the top of the line, subscripts small and at its bottom.
#pragma once

#include <zv/descriptor/capability_record.hpp>
#include <zv/typeset/math_layout.hpp>

#include <span>
#include <vector>

namespace zv {

// Sizes of the label's sections, in pixels: 0.66 of 20 in single precision.
inline constexpr float equation_text_size = 20.0f;
inline constexpr float equation_script_size = 20.0f * 0.66f;

// One line of the label. Its items are placed from the line's top-left corner
// (y grows downward from the top, not from a baseline); `height` is the
// line's height, the size of its largest section.
struct EquationTextLine {
    MathBox box;
    float height = 0;
};

// The runs laid out in "prose" in the prose colour, wrapped at word ends so
// that no line is wider than `available_width` unless one word is.
std::vector<EquationTextLine> layout_styled_equation(const MathContext& ctx, std::span<const StyledRun> runs,
                                                     float available_width);

}  // namespace zv
