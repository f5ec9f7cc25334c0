#include "ui/indent_guide.hpp"

#include "core/theme_values.hpp"
#include "ui/theme.hpp"

#include <imgui.h>

#include <cmath>

namespace desktop {

IndentGuide indent_guide_below_header(float header_left) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 rows = ImGui::GetCursorScreenPos();
    // A selectable row's highlight reaches half the item spacing left of the
    // row: the guide stands midway in the gutter the indentation leaves
    // before it, clear of the highlight in every theme.
    const float highlight_left = rows.x - std::floor(style.ItemSpacing.x * 0.5f);
    // Whole points: the draw list strokes a line on the middle of its pixels.
    const float x = std::floor((header_left + highlight_left) * 0.5f);
    // Midway between the header and the first row.
    return {x, ImGui::GetItemRectMax().y + style.ItemSpacing.y * 0.5f};
}

void draw_indent_guide(const IndentGuide& guide, bool dark) {
    const float bottom = ImGui::GetItemRectMax().y;
    if (bottom <= guide.top) return;
    const ThemeVisuals visuals = theme_visuals(dark);
    const WidgetVisuals& still = visuals.widget(WidgetState::NonInteractive);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(guide.x, guide.top), ImVec2(guide.x, bottom), imgui_u32(still.border),
                                        still.border_width);
}

}  // namespace desktop
