#include "ui/widgets.hpp"

#include "ui/theme.hpp"

#include <imgui_internal.h>

#include <cfloat>
#include <string>

namespace desktop::widgets {

constexpr float card_margin = 16.0f;
constexpr float card_radius = 10.0f;

}  // namespace desktop::widgets

namespace desktop {

void styled_text(ImFont* font, float size, Rgba8 colour, std::string_view text, bool wrap) {
    ImFont* used = font != nullptr ? font : ImGui::GetFont();
    ImGui::PushFont(used);
    ImGui::SetWindowFontScale(size / used->FontSize);
    ImGui::PushStyleColor(ImGuiCol_Text, imgui_vec4(colour));
    const bool push_wrap = wrap && ImGui::GetCurrentWindow()->DC.TextWrapPos < 0.0f;
    if (push_wrap) ImGui::PushTextWrapPos(0.0f);
    if (!wrap) ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (push_wrap || !wrap) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

bool link(std::string_view text, Rgba8 colour, std::string_view id) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const std::string button_id = "##link" + std::string(id);
    const bool clicked = ImGui::InvisibleButton(button_id.c_str(), ImVec2(std::max(size.x, 1.0f), size.y));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddText(start, imgui_u32(colour), text.data(), text.data() + text.size());
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        list->AddLine(ImVec2(start.x, start.y + size.y), ImVec2(start.x + size.x, start.y + size.y), imgui_u32(colour));
    }
    return clicked;
}

void card(const Palette& palette, float width, const std::function<void(float inner_width)>& body) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(list, 2);
    splitter.SetCurrentChannel(list, 1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float inner = std::max(width - 2 * widgets::card_margin, 1.0f);
    ImGui::SetCursorScreenPos(ImVec2(start.x + widgets::card_margin, start.y + widgets::card_margin));
    // What does not wrap (a long link) is cut at the card's inner edge.
    ImGui::PushClipRect(ImVec2(start.x, -FLT_MAX), ImVec2(start.x + widgets::card_margin + inner, FLT_MAX), true);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
    body(inner);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopClipRect();
    const float height = ImGui::GetItemRectMax().y - start.y + widgets::card_margin;
    splitter.SetCurrentChannel(list, 0);
    const ImVec2 end(start.x + width, start.y + height);
    list->AddRectFilled(start, end, imgui_u32(palette.surface()), widgets::card_radius);
    list->AddRect(start, end, imgui_u32(palette.border()), widgets::card_radius, 0, 1.0f);
    splitter.Merge(list);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, height));
}

void vertical_space(float points) { ImGui::Dummy(ImVec2(0.0f, std::max(points - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

}  // namespace desktop
