/*
 * Draws the header card of a capability page: model and topic line, title, formula panel, purpose
 * and conditions. The formula panel draws its formula first on a foreground draw-list channel,
 * then measures how tall it came out. Only then does it paint the filled, outlined background on
 * the lower channel. It finally reserves the panel's full size in the layout. Conditions are drawn
 * as formula trees when a checked tree exists, and as plain text otherwise.
 */
#include "ui/capability_header.hpp"

#include "core/page_texts.hpp"
#include "core/theme_values.hpp"
#include "ui/capability_page.hpp"
#include "ui/formula_drawing.hpp"
#include "ui/theme.hpp"
#include "ui/widgets.hpp"

#include <zv/descriptor/math_node.hpp>

#include <imgui.h>
#include <imgui_internal.h>

namespace desktop::capability_header {

// Vertical space, in points, between the header's sections.
constexpr float gap = 4.0f;

// The formula panel: fill Palette 9, 1-point outline in Palette 3, margins
// of 14 by 10 points, corner radius 8; as wide as the header.
void draw_formula_panel(const zv::CapData& cap, const Palette& palette, const UiFonts& fonts) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The background has to sit under the formula but is sized from it. Drawing the formula on
    // channel 1 and the rectangle on channel 0 afterwards puts the rectangle underneath once the
    // channels are merged.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(start.x + 14.0f, start.y + 10.0f));
    ImGui::BeginGroup();
    {
        // The formula's right edge is set at the panel's inner edge, 14 points in from its right
        // side.
        const ContentEdge edge(start.x + width - 14.0f);
        draw_capability_formula(cap, imgui_u32(palette.foreground()), fonts.math_fonts());
    }
    ImGui::EndGroup();
    // The panel runs from its top to the formula group's bottom plus a 10-point bottom margin: a
    // group ending 60 points below start gives a height of 70.
    const float height = ImGui::GetItemRectMax().y - start.y + 10.0f;
    list->ChannelsSetCurrent(0);
    const ImVec2 end(start.x + width, start.y + height);
    list->AddRectFilled(start, end, imgui_u32(palette.inset()), 8.0f);
    list->AddRect(start, end, imgui_u32(palette.border()), 8.0f, 0, 1.0f);
    list->ChannelsMerge();
    // The cursor goes back to the panel's corner, and a Dummy of the panel's size makes the layout
    // advance past the whole panel, margins included.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, height));
}

}  // namespace desktop::capability_header

namespace desktop {

void draw_capability_header(std::string_view model_id, std::string_view title, std::string_view topic,
                            const zv::CapData* cap, const Palette& palette, const UiFonts& fonts) {
    using capability_header::gap;
    styled_text(fonts.bold, 11.5f, palette.muted(), capability_model_line(model_id, topic));
    styled_text(fonts.bold, 24.0f, default_text_colour(), title);
    // Without capability data only the model line and title are shown.
    if (cap == nullptr) return;
    // The panel is drawn when there is either equation text or a math tree.
    if (!cap->eq.empty() || cap->math) {
        vertical_space(gap);
        capability_header::draw_formula_panel(*cap, palette, fonts);
    }
    if (!cap->purpose.empty()) {
        vertical_space(gap);
        styled_text(fonts.proportional, text_styles.body, default_text_colour(), cap->purpose);
    }
    if (cap->conditions.empty()) return;
    vertical_space(gap);
    caption_label(fonts, palette.muted(), "Holds when");
    for (std::size_t i = 0; i < cap->conditions.size(); ++i) {
        // A tree the checker rejects is shown as the condition's text.
        const zv::MathNode* formula = nullptr;
        // cond_math may be shorter than conditions, or hold empty entries. Either case, like a
        // rejected tree, leaves formula null.
        if (i < cap->cond_math.size() && cap->cond_math[i] && zv::check_math_node(*cap->cond_math[i]))
            formula = &*cap->cond_math[i];
        // Conditions may share text, so the index scopes each one's ImGui IDs.
        ImGui::PushID(static_cast<int>(i));
        draw_condition_formula(cap->conditions[i], formula, imgui_u32(palette.foreground()), imgui_u32(palette.accent()),
                               fonts.math_fonts());
        ImGui::PopID();
    }
}

}  // namespace desktop
