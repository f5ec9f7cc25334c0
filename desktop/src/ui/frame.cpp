#include "ui/frame.hpp"

#include "core/version.hpp"
#include "core/jobs.hpp"
#include "core/palette.hpp"
#include "core/theme_values.hpp"
#include "ui/about_window.hpp"
#include "ui/central_frame.hpp"
#include "ui/search_panel.hpp"
#include "ui/theme.hpp"
#include "ui/top_bar.hpp"
#include "ui/window_shadows.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace desktop::frame {

constexpr float side_default_width = 330.0f;
constexpr float side_min_width = 250.0f;
constexpr float side_max_width = 560.0f;
constexpr float about_width = 420.0f;
constexpr ImGuiWindowFlags fixed_panel = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus;

// Takes the presses of a key made with Ctrl out of the frame's input, so
// that no widget sees them; true when there was one.
bool consume_ctrl_press(int key_index) {
    ImGuiIO& io = ImGui::GetIO();
    if (key_index < 0 || !io.KeyCtrl || !ImGui::IsKeyPressed(key_index)) return false;
    io.KeysDown[key_index] = false;
    io.KeysDownDuration[key_index] = -1.0f;
    return true;
}

bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

// A panel window with the frame's fill, border and inner margin.
bool begin_panel(const char* name, Rgba8 fill, Rgba8 border, float border_width, ImVec2 margin,
                 ImGuiWindowFlags flags) {
    ImGui::PushStyleColor(ImGuiCol_WindowBg, imgui_vec4(fill));
    ImGui::PushStyleColor(ImGuiCol_Border, imgui_vec4(border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, border_width);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    const bool shown = ImGui::Begin(name, nullptr, flags);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    return shown;
}

}  // namespace desktop::frame

namespace desktop {

void update_frame(AppState& state, AppContext& context, const UiFonts& fonts) {
    // 1. Replies of the jobs, before anything is drawn.
    apply_replies(state, context);
    // 2. The palette stays the same for the whole frame.
    const Palette palette = palette_for(state.dark);
    // 3. Ctrl+K puts the search box's focus request up.
    if (frame::consume_ctrl_press(key_index_k)) state.focus_search = true;
    // 4. Focus as it was before any panel of this frame.
    const bool widget_focused = ImGui::GetActiveID() != 0;
    // 5. Ctrl+Enter computes even from a form field; plain Enter only when no
    // widget has the focus (a focused field keeps its Enter).
    const bool ctrl_enter = frame::consume_ctrl_press(ImGui::GetKeyIndex(ImGuiKey_Enter)) |
                            frame::consume_ctrl_press(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    if (ctrl_enter)
        start_compute_job(state, context);
    else if (state.capability_page() != nullptr && !widget_focused && frame::enter_pressed())
        start_compute_job(state, context);

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // 6. The top bar across the whole width; its height follows its row.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(display.x, 0.0f));
    float top_height = 0.0f;
    if (frame::begin_panel("##top bar", palette.panel(), palette.border(), 1.0f, ImVec2(14, 9),
                           frame::fixed_panel | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar)) {
        draw_top_bar(palette.accent(), state, context, fonts);
    }
    top_height = std::max(ImGui::GetWindowHeight(), 20.0f);
    ImGui::End();

    // 7. The side panel below it; the user drags its width within 250 to 560.
    const float body_height = std::max(display.y - top_height, 1.0f);
    ImGui::SetNextWindowPos(ImVec2(0, top_height));
    ImGui::SetNextWindowSize(ImVec2(frame::side_default_width, body_height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(frame::side_min_width, body_height),
                                        ImVec2(frame::side_max_width, body_height));
    float side_width = frame::side_default_width;
    if (frame::begin_panel("##side panel", palette.panel(), palette.border(), 1.0f, ImVec2(12, 12),
                           frame::fixed_panel | ImGuiWindowFlags_NoScrollbar)) {
        draw_search_panel(state, context, palette, fonts);
    }
    side_width = ImGui::GetWindowWidth();
    ImGui::End();

    // 8. The central panel takes the rest.
    ImGui::SetNextWindowPos(ImVec2(side_width, top_height));
    ImGui::SetNextWindowSize(ImVec2(std::max(display.x - side_width, 1.0f), body_height));
    if (frame::begin_panel("##central panel", palette.background(), palette.background(), 0.0f, ImVec2(20, 14),
                           frame::fixed_panel | ImGuiWindowFlags_NoResize)) {
        draw_central_frame(state, context, palette, fonts);
    }
    ImGui::End();

    // Beneath every floating window from here on.
    begin_shadow_layer();

    // 9. The About window, bound to a copy of the flag.
    bool about_open = state.about_open;
    if (about_open) {
        const std::string title = "About " + window_title() + "###about";
        ImGui::SetNextWindowSize(ImVec2(frame::about_width, 0.0f), ImGuiCond_Appearing);
        ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.4f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        if (ImGui::Begin(title.c_str(), &about_open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings))
            draw_about_contents(palette.muted(), palette.accent(), fonts);
        ImGui::End();
    }
    state.about_open = about_open;
    draw_window_shadows(state.dark);
}

}  // namespace desktop
