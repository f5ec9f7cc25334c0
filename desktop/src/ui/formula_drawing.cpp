/*
 * Draws a capability page's formulas with ImGui as the typesetter's text backend: it builds an
 * ImGuiTextLayout from the MathFonts, has the zv typesetter lay out boxes, reserves each box's
 * space with Dummy and paints it only if visible. The capability formula falls back to its styled
 * equation text when it has no math tree or the tree fails check_math_node. A condition without a
 * formula is drawn as wrapped plain text after its bullet.
 */
#include "ui/formula_drawing.hpp"

#include "ui/math_painting.hpp"
#include "ui/text_runs.hpp"
#include "ui/widgets.hpp"

#include <zv/typeset/formula_lines.hpp>
#include <zv/typeset/styled_equation.hpp>

#include <algorithm>
#include <string>

namespace desktop {

namespace formula_drawing {

// Allocates a rectangle of the box's width (at most `limit`) and of its
// height plus `padding`, and paints the box in it, clipped to the rectangle
// grown by 2, with its baseline `top_gap` plus its ascent below the top.
void place_box(const zv::MathBox& box, float limit, float padding, float top_gap, ImU32 colour,
               const ImGuiTextLayout& fonts) {
    const ImVec2 size(std::min(box.width, limit), box.ascent + box.descent + padding);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // Visibility is tested before Dummy because IsRectVisible measures from the cursor that Dummy
    // moves on.
    const bool visible = ImGui::IsRectVisible(size);
    ImGui::Dummy(size);
    // Hidden boxes still take their space, so scrolling and the layout below stay the same.
    if (!visible) return;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The clip rectangle is grown by 2 on each side so that strokes touching the edges are not cut
    // off.
    painter.PushClipRect(ImVec2(top_left.x - 2, top_left.y - 2),
                         ImVec2(top_left.x + size.x + 2, top_left.y + size.y + 2), true);
    // For example, with top_gap 2 and an ascent of 20 the baseline sits 22 below the top; with
    // padding 4, 2 is left below the descent.
    paint_math_box(painter, ImVec2(top_left.x, top_left.y + top_gap + box.ascent), box, colour, fonts);
    painter.PopClipRect();
}

void draw_equation_text(const zv::CapData& cap, const zv::MathContext& ctx, ImU32 colour,
                        const ImGuiTextLayout& fonts) {
    const float width = ImGui::GetContentRegionAvail().x;
    for (const zv::EquationTextLine& line : zv::layout_styled_equation(ctx, cap.eq, width)) {
        const ImVec2 top_left = ImGui::GetCursorScreenPos();
        const ImVec2 size(line.box.width, line.height);
        const bool visible = ImGui::IsRectVisible(size);
        ImGui::Dummy(size);
        if (visible) paint_math_box(*ImGui::GetWindowDrawList(), top_left, line.box, colour, fonts);
    }
}

}  // namespace formula_drawing

void draw_capability_formula(const zv::CapData& cap, ImU32 formula_colour, const MathFonts& fonts) {
    const ImGuiTextLayout layout(fonts);
    const zv::Rgba colour = rgba_colour(formula_colour);
    const zv::MathContext ctx{layout, colour, colour};
    if (!cap.math || !zv::check_math_node(*cap.math)) {
        formula_drawing::draw_equation_text(cap, ctx, formula_colour, layout);
        return;
    }
    // The paint limit is never less than min_formula_width, so in a narrow panel a line may be
    // painted wider than the space left, up to that minimum.
    const float limit = std::max(ImGui::GetContentRegionAvail().x, zv::min_formula_width);
    for (const zv::MathBox& line : zv::layout_formula_lines(ctx, *cap.math, ImGui::GetContentRegionAvail().x))
        formula_drawing::place_box(line, limit, 4, 2, formula_colour, layout);
}

void draw_condition_formula(const zv::JsonValue& text, const zv::MathNode* formula, ImU32 formula_colour,
                            ImU32 bullet_colour, const MathFonts& fonts) {
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(bullet_colour), "%s", "\u2022");
    ImGui::SameLine();
    if (formula == nullptr) {
        // A text that is not a JSON string is shown as its written JSON.
        const std::string label = text.is_string() ? text.as_string() : zv::write_json(text);
        const TextRun run{nullptr, ImGui::GetFontSize(), default_text_colour(), label};
        draw_text_runs(std::span(&run, 1), wrap_width());
        return;
    }
    const ImGuiTextLayout layout(fonts);
    const zv::Rgba colour = rgba_colour(formula_colour);
    const zv::MathContext ctx{layout, colour, colour};
    const float available = ImGui::GetContentRegionAvail().x;
    const zv::MathBox box = zv::layout_condition_formula(ctx, *formula, available);
    // A condition reserves padding 2 with a top gap of 1, tighter than the capability formula's 4
    // and 2.
    formula_drawing::place_box(box, std::max(available, zv::min_formula_width), 2, 1, formula_colour, layout);
}

}  // namespace desktop
