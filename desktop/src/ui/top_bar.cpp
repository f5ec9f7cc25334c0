/*
 * Draws the top row in a fixed order: the brand, the ask box, the Ask button, and then the theme
 * and About buttons pushed to the right end. The row's right end is recorded before anything is
 * drawn. The ask box gets its width from the space left after the brand. The right-hand group is
 * placed from its measured button widths, but never to the left of where Ask ended, so in a narrow
 * window it is pushed right instead of overlapping. Clicks write straight into AppState or go to
 * ask_from_box and switch_theme.
 */
#include "ui/top_bar.hpp"

#include "core/jobs.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/theme.hpp"
#include "ui/widget_states.hpp"
#include "ui/widgets.hpp"

#include <zv/unicode/unicode.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace desktop::top_bar {

constexpr float brand_size = 19.0f;
// The example is one of the model's documented questions, answered as it
// stands and short enough for the box of the narrowest window.
constexpr char ask_hint[] = "Ask in words, e.g. Softmax: z = [1, 2, 3]";

// Both the main Enter key and the keypad Enter key submit the question.
bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

// The width ImGui gives a button: the label in the current font plus frame padding on both sides.
// It must therefore be measured under the same font the button is drawn with.
float button_width(const char* text) {
    return ImGui::CalcTextSize(text).x + 2 * ImGui::GetStyle().FramePadding.x;
}

// The brand: a frameless button in the accent colour; a click shows Home and
// drops the last question's reading.
void draw_brand(Rgba8 accent, AppState& state, const UiFonts& fonts) {
    // Transparent fills for all three button states leave only the accent-coloured text visible.
    // The four colours and one variable pushed here are popped just below.
    const ImVec4 none(0, 0, 0, 0);
    ImGui::PushStyleColor(ImGuiCol_Button, none);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, none);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, none);
    ImGui::PushStyleColor(ImGuiCol_Text, imgui_vec4(accent));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    bool clicked = false;
    {
        // The font scope closes before the pops, so only the brand's label uses the bold brand
        // size.
        const FontScope font(fonts.bold, brand_size);
        clicked = ImGui::Button("ZEVRIK");
    }
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    // IsItemHovered still refers to the brand button, because nothing has been submitted after it.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Home");
    if (clicked) {
        state.page = HomePage{};
        state.ask_record.reset();
    }
}

}  // namespace desktop::top_bar

namespace desktop {

// For example, 500 points free gives max(310, 160) - 70 = 240. 300 points free gives max(110, 160)
// - 70 = 90, the floor.
float ask_box_width(float free_width) { return std::max(free_width - 190.0f, 160.0f) - 70.0f; }

const char* ask_box_hint() { return top_bar::ask_hint; }

const char* theme_button_text(bool dark) { return dark ? "\u2600 Light" : "\u263e Dark"; }

void draw_top_bar(Rgba8 accent, AppState& state, AppContext& context, const UiFonts& fonts) {
    // Recorded before the brand moves the cursor, in the same window-local coordinates that
    // SameLine takes.
    const float row_right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    top_bar::draw_brand(accent, state, fonts);

    ImGui::SameLine(0.0f, 10.0f);
    ImGui::SetNextItemWidth(ask_box_width(ImGui::GetContentRegionAvail().x));
    // The wider padding applies to the ask box alone; it is popped before the next item.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
    with_state_look(state.dark, FramedWidget::TextField,
                    [&] { return ImGui::InputTextWithHint("##ask", top_bar::ask_hint, &state.ask_text); });
    ImGui::PopStyleVar();
    // Enter deactivates a one-line field: the box lost its focus with it.
    const bool asked_by_enter = ImGui::IsItemDeactivated() && top_bar::enter_pressed();

    ImGui::SameLine();
    // Whitespace-only text counts as blank and disables the Ask button.
    const bool blank = zv::unicode::trim_white_space(state.ask_text).empty();
    ImGui::BeginDisabled(blank);
    bool asked_by_button = false;
    {
        const FontScope font(fonts.proportional, text_styles.button);
        asked_by_button = with_state_look(state.dark, FramedWidget::Button, [] { return ImGui::Button("Ask"); });
    }
    ImGui::EndDisabled();
    // Window-local, like the SameLine offset below. It is where the next item could start after
    // Ask plus one item spacing.
    const float after_ask = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + ImGui::GetStyle().ItemSpacing.x;
    if (asked_by_button || asked_by_enter) ask_from_box(state, context);

    // The right-hand group, laid out from the right end.
    const FontScope font(fonts.proportional, text_styles.button);
    const char* theme_text = theme_button_text(state.dark);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float group = top_bar::button_width(theme_text) + spacing + top_bar::button_width("About");
    // max keeps the group to the right of Ask when the row is too narrow to fit it at the right
    // end.
    ImGui::SameLine(std::max(row_right - group, after_ask));
    if (with_state_look(state.dark, FramedWidget::Button, [&] { return ImGui::Button(theme_text); }))
        switch_theme(state, context);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Switch theme");
    ImGui::SameLine();
    if (with_state_look(state.dark, FramedWidget::Button, [] { return ImGui::Button("About"); }))
        state.about_open = true;
}

}  // namespace desktop
