// The formula typesetter: a checked formula tree (see check_math_node) laid
// out into a MathBox. Laying out draws nothing; every spacing is a multiple of
// the node's font size s, and fraction bars, large operators and matrices are
// centred on the math axis 0.3 s above the baseline.
#pragma once

#include <zv/descriptor/math_node.hpp>
#include <zv/typeset/math_box.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace zv {

struct MathContext {
    const TextLayout& fonts;
    Rgba math_colour = 0;   // every text but prose
    Rgba prose_colour = 0;  // "t" nodes
};

// One Text item on the baseline. Ascent and descent come from letter classes,
// not from the font: 0.74 s with a tall character, else 0.54 s; 0.22 s with a
// descender, else 0.02 s.
MathBox layout_text_run(const MathContext& ctx, std::string_view text, std::string_view family, float size,
                        Rgba colour);

// The box of one node, by its kind tag. Relies on the argument counts that
// check_math_node guarantees; anything else gives empty texts or boxes.
MathBox layout_math_node(const MathContext& ctx, const MathNode& node, const MathStyle& style);

// Rows, scripts and fractions.
MathBox layout_row(const MathContext& ctx, std::span<const MathNode> items, const MathStyle& style);
// `sub` and `sup` may be null.
MathBox layout_scripts(const MathContext& ctx, const MathNode& base, const MathNode* sub, const MathNode* sup,
                       const MathStyle& style);
MathNode make_row_node(std::vector<MathNode> items);
MathBox layout_fraction(const MathContext& ctx, const MathNode& numerator, const MathNode& denominator, bool bar,
                        const MathStyle& style);

// Roots, large operators and accents. Null index or limits mean none.
MathBox layout_root(const MathContext& ctx, const MathNode& body, const MathNode* index, const MathStyle& style);
MathBox layout_large_operator(const MathContext& ctx, std::string_view symbol, const MathNode* lower,
                              const MathNode* upper, const MathStyle& style);
MathBox layout_accent(const MathContext& ctx, std::string_view name, const MathNode& body, const MathStyle& style);

// Fences drawn to the height they need: from y = -top to y = bottom.
MathBox layout_fence(const MathContext& ctx, std::string_view delimiter, float top, float bottom, float size);
// A body, already laid out, between two delimiters.
MathBox layout_delimited(const MathContext& ctx, std::string_view left, std::string_view right, MathBox body,
                         float size);
// A grid of cells between fences; `rows` is the node's first argument.
MathBox layout_matrix(const MathContext& ctx, const MathNode& rows, std::string_view left, std::string_view right,
                      std::string_view alignment, const MathStyle& style);

}  // namespace zv
