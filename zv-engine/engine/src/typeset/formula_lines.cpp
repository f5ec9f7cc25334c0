/*
 * Lays out a formula for display, breaking it into several lines when it is too wide.
 * formula_segments cuts a top-level "g" row at its wide spaces. layout_formula_lines first lays
 * out the whole formula and keeps it if it fits. Otherwise it packs the segments greedily into
 * lines, joined by 1 em spaces, and shrinks any line that is still too wide, to no less than 70%
 * of the size. layout_condition_formula never breaks a line and only shrinks, to no less than 75%.
 */
#include <zv/typeset/formula_lines.hpp>

#include "math_node_args.hpp"

#include <algorithm>
#include <utility>

namespace zv {

namespace formula_lines {

constexpr MathStyle display_style{capability_formula_size, capability_formula_size, true};

// Only an "s" node of at least 0.99 em is a break point; thinner spaces stay inside their segment.
bool is_wide_space(const MathNode& item) {
    if (math_node_args::tag(item) != "s") return false;
    const MathNode* em = math_node_args::arg(item, 0);
    return em != nullptr && em->is_number() && em->number_as_double() >= 0.99;
}

MathNode space_node(double em) {
    MathNode node = MathNode::array();
    node.push_back(MathNode::string("s"));
    node.push_back(MathNode::number(em));
    return node;
}

}  // namespace formula_lines

std::vector<MathNode> formula_segments(const MathNode& root) {
    const MathNode* items = math_node_args::arg(root, 0);
    // A root that is not a "g" row holding an array is returned whole as a single segment.
    if (math_node_args::tag(root) != "g" || items == nullptr || !items->is_array()) return {root};
    std::vector<MathNode> segments;
    std::vector<MathNode> current;
    for (const MathNode& item : items->items()) {
        // A wide space that ends a non-empty segment is dropped. One at the very start, or right
        // after another wide space, is kept as the first item of the next segment.
        if (formula_lines::is_wide_space(item) && !current.empty()) {
            segments.push_back(make_row_node(std::move(current)));
            current.clear();
            continue;
        }
        current.push_back(item);
    }
    if (!current.empty()) segments.push_back(make_row_node(std::move(current)));
    return segments;
}

std::vector<MathBox> layout_formula_lines(const MathContext& ctx, const MathNode& tree, float available_width) {
    // min_formula_width is the floor on the width, so a very narrow area still gets lines of at
    // least that width.
    const float a = std::max(available_width, min_formula_width);
    const float size = capability_formula_size;
    MathBox whole = layout_math_node(ctx, tree, formula_lines::display_style);
    std::vector<MathBox> lines;
    if (whole.width <= a) {
        lines.push_back(std::move(whole));
        return lines;
    }

    // Pack the segments greedily; each neighbour costs a space of 1 em.
    std::vector<std::vector<MathNode>> packed;
    float line_width = 0.0f;
    for (MathNode& segment : formula_segments(tree)) {
        // Each segment is measured alone; the joined line is laid out again below to get its real
        // width.
        const float width = layout_math_node(ctx, segment, formula_lines::display_style).width;
        // With size 20 and a = 300, segments of width 120, 150 and 100 pack as follows. The first
        // starts a line; the second fits, since 20+120+150 = 290. The third starts a new line,
        // since 20+290+100 > 300.
        if (!packed.empty() && size + line_width + width <= a) {
            packed.back().push_back(formula_lines::space_node(1.0));
            packed.back().push_back(std::move(segment));
            line_width += size + width;
        } else {
            packed.emplace_back().push_back(std::move(segment));
            line_width = width;
        }
    }

    for (std::vector<MathNode>& items : packed) {
        const MathNode line = make_row_node(std::move(items));
        MathBox box = layout_math_node(ctx, line, formula_lines::display_style);
        if (box.width > a) {
            // The scale is a / width, but never below 0.7. For example, a 500-wide line with a =
            // 300 gives 0.6, which is raised to 0.7, so that line can still overflow.
            const float shrunk = std::max(a / box.width, 0.7f) * size;
            box = layout_math_node(ctx, line, MathStyle{shrunk, shrunk, true});
        }
        lines.push_back(std::move(box));
    }
    return lines;
}

MathBox layout_condition_formula(const MathContext& ctx, const MathNode& tree, float available_width) {
    const float a = std::max(available_width, min_formula_width);
    const float size = condition_formula_size;
    MathBox box = layout_math_node(ctx, tree, MathStyle{size, size, false});
    if (box.width > a) {
        // The size scales by a / width with a floor of 75%; a condition is never split, so a long
        // one can stay wider than a.
        const float shrunk = std::max(size * a / box.width, 0.75f * size);
        box = layout_math_node(ctx, tree, MathStyle{shrunk, shrunk, false});
    }
    return box;
}

}  // namespace zv
