#include "ui/widget_states.hpp"

#include "core/theme_values.hpp"
#include "ui/theme.hpp"

#include <cmath>
#include <initializer_list>

namespace desktop::widget_states {

// The widget's state as its frame shows it: pressed only while the pointer
// is still over it, as ImGui fills it.
WidgetState interaction_state(FramedWidget kind, bool list_open) {
    if (list_open) return WidgetState::Open;
    const bool hovered = ImGui::IsItemHovered();
    if (!hovered) return WidgetState::Inactive;
    // A text field is active for as long as it has the keyboard focus:
    // pressed is the mouse button held on it.
    const bool pressed = kind == FramedWidget::TextField ? ImGui::IsMouseDown(ImGuiMouseButton_Left)
                                                         : ImGui::IsItemActive();
    return pressed ? WidgetState::Active : WidgetState::Hovered;
}

bool same_colour(const ImVec4& a, const ImVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The fill ImGui gave the widget's frame in this state.
ImU32 frame_fill(FramedWidget kind, WidgetState state) {
    const bool pressed = state == WidgetState::Active;
    if (kind == FramedWidget::Button)
        return ImGui::GetColorU32(pressed ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered);
    return ImGui::GetColorU32(pressed ? ImGuiCol_FrameBgActive : ImGuiCol_FrameBgHovered);
}

// Gives every vertex drawn since `first` whose colour is one of `from` the
// colour `to` (their alpha as it was).
void recolour(ImDrawList* list, int first, std::initializer_list<ImU32> from, ImU32 to) {
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImU32& col = list->VtxBuffer[i].col;
        for (const ImU32 old : from)
            if (col == old) {
                col = (to & ~IM_COL32_A_MASK) | (col & IM_COL32_A_MASK);
                break;
            }
    }
}

// ImGui's own text cursor is a one-pixel line in the text colour from
// (x, top) to (x, bottom), the last thing a one-line field draws; its
// vertices lose their alpha when the field's last vertices are exactly that
// line (a line's points sit half a pixel in, and its vertices beside them).
void hide_toolkit_cursor(ImDrawList* list, int first, float x, float top, float bottom, ImU32 text) {
    const bool textured = (list->Flags & ImDrawListFlags_AntiAliasedLinesUseTex) != 0 && list->_FringeScale == 1.0f;
    const int count = (list->Flags & ImDrawListFlags_AntiAliasedLines) != 0 && !textured ? 6 : 4;
    const int end = list->VtxBuffer.Size;
    if (end - first < count) return;
    for (int i = end - count; i < end; ++i) {
        const ImDrawVert& v = list->VtxBuffer[i];
        const bool on_line = std::fabs(v.pos.x - (x + 0.5f)) <= 2.0f &&
                             (std::fabs(v.pos.y - (top + 0.5f)) < 0.01f || std::fabs(v.pos.y - (bottom + 0.5f)) < 0.01f);
        if ((v.col | IM_COL32_A_MASK) != (text | IM_COL32_A_MASK) || !on_line) return;
    }
    for (int i = end - count; i < end; ++i) list->VtxBuffer[i].col &= ~IM_COL32_A_MASK;
}

// The theme's text cursor in the focused one-line field `frame`: its colour
// and width, blinking 0.5 s on and 0.5 s off from the last edit, where ImGui
// keeps its own one-pixel cursor.
void draw_text_cursor(const ThemeVisuals& visuals, ImDrawList* list, int first, const ImRect& frame) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiInputTextState* state = ImGui::GetInputTextState(g.LastItemData.ID);
    if (state == nullptr || (state->Flags & ImGuiInputTextFlags_Multiline) != 0) return;
    // The cursor's place as ImGui finds it: the advance of the characters
    // before it, less the field's scroll.
    const float scale = g.FontSize / g.Font->FontSize;
    float advance = 0.0f;
    for (int i = 0; i < state->Stb.cursor && i < state->CurLenW; ++i) advance += g.Font->GetCharAdvance(state->TextW[i]) * scale;
    const ImVec2 text_origin(frame.Min.x + g.Style.FramePadding.x, frame.Min.y + g.Style.FramePadding.y);
    const float x = std::floor(text_origin.x + advance - state->ScrollX);
    const float baseline = std::floor(text_origin.y + g.FontSize);
    const float top = baseline - g.FontSize + 0.5f;
    const float bottom = baseline - 1.5f;
    hide_toolkit_cursor(list, first, x, top, bottom, ImGui::GetColorU32(ImGuiCol_Text));
    const float since_edit = state->CursorAnim;
    const bool shown = !g.IO.ConfigInputTextCursorBlink || since_edit <= 0.0f || std::fmod(since_edit, 1.0f) < 0.5f;
    if (!shown || x < frame.Min.x || x > frame.Max.x) return;
    list->AddLine(ImVec2(x, top), ImVec2(x, bottom), ImGui::GetColorU32(imgui_vec4(visuals.cursor)),
                  visuals.cursor_width);
}

}  // namespace desktop::widget_states

namespace desktop {

WidgetStateLook::WidgetStateLook(bool dark, FramedWidget kind)
    : dark_(dark), kind_(kind), window_(ImGui::GetCurrentWindow()), list_(ImGui::GetWindowDrawList()),
      first_vertex_(list_->VtxBuffer.Size) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    predicted_ = ImRect(at, ImVec2(at.x + ImGui::CalcItemWidth(), at.y + ImGui::GetFrameHeight()));
    layers_.Split(list_, 2);
    layers_.SetCurrentChannel(list_, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    if (kind_ == FramedWidget::DropDown) {
        // A drop-down is filled like a button, not like a text field.
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImGui::GetStyleColorVec4(ImGuiCol_Button));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    }
}

WidgetStateLook::~WidgetStateLook() { finish(); }

void WidgetStateLook::finish() {
    using namespace widget_states;
    if (finished_) return;
    finished_ = true;
    const ThemeVisuals visuals = theme_visuals(dark_);
    // A drop-down that opened its list has made the list the current window.
    const bool list_open = kind_ == FramedWidget::DropDown && ImGui::GetCurrentWindow() != window_;
    const ImRect frame = kind_ == FramedWidget::DropDown ? predicted_ : ImGui::GetCurrentContext()->LastItemData.Rect;
    const WidgetState state = interaction_state(kind_, list_open);
    const WidgetVisuals& look = visuals.widget(state);
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);

    // Text and icons in the state's foreground, unless the widget was given
    // a text colour of its own; a text field's text keeps the text colour.
    const bool theme_text = same_colour(ImGui::GetStyleColorVec4(ImGuiCol_Text),
                                        imgui_vec4(visuals.widget(WidgetState::Inactive).foreground));
    if (kind_ != FramedWidget::TextField && theme_text && state != WidgetState::Inactive)
        recolour(list_, first_vertex_, {text}, ImGui::GetColorU32(imgui_vec4(look.foreground)));
    if (list_open)
        recolour(list_, first_vertex_, {ImGui::GetColorU32(ImGuiCol_FrameBg), ImGui::GetColorU32(ImGuiCol_ButtonHovered)},
                 ImGui::GetColorU32(imgui_vec4(look.weak_background)));
    const bool focused = kind_ == FramedWidget::TextField && ImGui::IsItemActive();
    if (focused) draw_text_cursor(visuals, list_, first_vertex_, frame);

    // A hovered or pressed frame grows: its fill goes beneath the widget,
    // its border over it.
    const float rounding = ImGui::GetStyle().FrameRounding;
    const float grow = look.expansion;
    const ImRect grown(frame.Min.x - grow, frame.Min.y - grow, frame.Max.x + grow, frame.Max.y + grow);
    if (grow > 0.0f) {
        layers_.SetCurrentChannel(list_, 0);
        list_->AddRectFilled(grown.Min, grown.Max, frame_fill(kind_, state), rounding);
    }
    layers_.Merge(list_);
    const Rgba8 border = focused ? visuals.selection_stroke : look.border;
    const float border_width = focused ? visuals.selection_stroke_width : look.border_width;
    list_->AddRect(grown.Min, grown.Max, ImGui::GetColorU32(imgui_vec4(border)), rounding, 0, border_width);

    if (kind_ == FramedWidget::DropDown) ImGui::PopStyleColor(3);
    ImGui::PopStyleVar();
}

}  // namespace desktop
