/*
 * Draws the side panel's search box over a scrolling child. The child shows the topic list when
 * the query is blank, and otherwise up to 60 hits from search_hits. state.selected_hit marks the
 * highlighted hit: every edit resets it to the first hit, the arrow keys move it while the box has
 * focus, and Enter opens it. A click on any row opens that row instead. The hits are computed once
 * per frame, and both the key handling and the rows use that same list.
 */
#include "ui/search_panel.hpp"

#include "core/desktop_search.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/theme.hpp"
#include "ui/topic_list.hpp"
#include "ui/widget_states.hpp"
#include "ui/widgets.hpp"

#include <zv/unicode/unicode.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace desktop::search_panel {

constexpr std::size_t hit_limit = 60;
constexpr char hint[] = "Search this model  (Ctrl+K)";
constexpr float row_margin_x = 8.0f;
constexpr float row_margin_y = 5.0f;
constexpr float row_radius = 6.0f;

// GetKeyIndex maps the named key to the backend's key index, which is what IsKeyPressed takes in
// this ImGui version.
bool key_pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); }

// The rows of the results; the index of the row clicked, if any.
std::optional<std::size_t> draw_results(const std::vector<SearchHit>& hits, const AppState& state,
                                        const Palette& palette, const UiFonts& fonts) {
    if (hits.empty()) {
        styled_text(fonts.proportional, text_styles.body, palette.muted(), "Nothing matches. Try fewer or shorter words.");
        return std::nullopt;
    }
    std::optional<std::size_t> clicked;
    // One fill, from selected_hit_fill for the current theme, serves the highlighted row.
    const ImU32 fill = imgui_u32(unpremultiply(selected_hit_fill(palette, state.dark)));
    ImFont* title_font = fonts.proportional.at(text_styles.body);
    ImFont* second_font = fonts.proportional.at(text_styles.small);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const SearchHit& hit = hits[i];
        const std::string second = hit.model_display + " \u00b7 " + hit.topic;
        const ImVec2 start = ImGui::GetCursorScreenPos();
        const float width = ImGui::GetContentRegionAvail().x;
        const float title_height = text_styles.body;
        const float second_height = text_styles.small;
        // A row's height is the two margins, the title, a 2-point gap and the second line: with
        // sizes of 15 and 12 that is 10 + 15 + 2 + 12 = 39. The width is kept at 1 or more because
        // InvisibleButton rejects a zero size.
        const ImVec2 size(std::max(width, 1.0f), 2 * row_margin_y + title_height + 2.0f + second_height);
        ImGui::PushID(static_cast<int>(i));
        // The invisible button takes the row's space and its click, and the texts are then drawn
        // over it through the draw list.
        if (ImGui::InvisibleButton("##hit", size)) clicked = i;
        ImGui::PopID();
        const ImVec2 end(start.x + size.x, start.y + size.y);
        ImDrawList* list = ImGui::GetWindowDrawList();
        // The highlight is drawn before the texts so that it sits beneath them.
        if (i == state.selected_hit) list->AddRectFilled(start, end, fill, row_radius);
        // Clipping to the row keeps a long title or topic line from spilling past the row's edges.
        list->PushClipRect(start, end, true);
        list->AddText(title_font, text_styles.body,
                      ImVec2(start.x + row_margin_x, start.y + row_margin_y), imgui_u32(palette.foreground()),
                      hit.title.c_str());
        list->AddText(second_font, text_styles.small,
                      ImVec2(start.x + row_margin_x, start.y + row_margin_y + title_height + 2.0f),
                      imgui_u32(palette.muted()), second.c_str());
        list->PopClipRect();
        // Keep the highlighted row in view, scrolling no further than needed.
        if (i == state.selected_hit && hits.size() > 1) {
            // This converts the row's screen top into the window's scroll coordinates. For
            // example, a window at y 100 scrolled by 50 puts a row drawn at screen y 120 at 70.
            const float top = start.y - ImGui::GetWindowPos().y + ImGui::GetScrollY();
            const float bottom = top + size.y;
            const float visible = ImGui::GetWindowHeight();
            // When the row sits above the view, the view scrolls up to its top; when it sits
            // below, the view scrolls down just far enough to show its bottom. This is skipped
            // when there is only one hit.
            if (top < ImGui::GetScrollY()) ImGui::SetScrollY(top);
            else if (bottom > ImGui::GetScrollY() + visible) ImGui::SetScrollY(bottom - visible);
        }
    }
    return clicked;
}

}  // namespace desktop::search_panel

namespace desktop {

Rgba8 selected_hit_fill(const Palette& palette, bool dark) {
    // The accent's channels are scaled to 22% in the dark theme and to 10% in the light one.
    return scale_channels(palette.accent(), dark ? 0.22f : 0.10f);
}

void draw_search_panel(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts) {
    if (state.focus_search) {
        // SetKeyboardFocusHere targets the next item submitted, which is the search box. The
        // request is cleared so that it fires only once.
        ImGui::SetKeyboardFocusHere();
        state.focus_search = false;
    }
    // A width of −1 makes the box fill the panel's width.
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8.0f, 5.0f));
    const bool changed = with_state_look(state.dark, FramedWidget::TextField, [&] {
        return ImGui::InputTextWithHint("##search", search_panel::hint, &state.search_text);
    });
    ImGui::PopStyleVar();
    // Focus held at the start of this frame: a key that ends the edit (Enter,
    // Escape) makes the box lose it in this same frame.
    const bool had_focus = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    // Enter opens a hit only in the frame the box loses focus, so pressing Enter in any other
    // widget does not open one.
    const bool lost_focus = ImGui::IsItemDeactivated();
    // Any edit returns the highlight to the first hit.
    if (changed) state.selected_hit = 0;

    // The hits are computed before the keys are read, so the arrow limits and Enter work on the
    // same list the rows show.
    const std::vector<SearchHit> hits = search_hits(state.search_text, search_panel::hit_limit);
    if (had_focus) {
        // The down arrow stops at the last hit and the up arrow at the first. With no hits, the
        // down arrow does nothing because 0 + 1 < 0 is false.
        if (search_panel::key_pressed(ImGuiKey_DownArrow) && state.selected_hit + 1 < hits.size()) ++state.selected_hit;
        if (search_panel::key_pressed(ImGuiKey_UpArrow) && state.selected_hit > 0) --state.selected_hit;
        // Escape clears the query after the hits were computed. The blank check below then sees
        // the cleared text and shows the topic list in this same frame.
        if (search_panel::key_pressed(ImGuiKey_Escape)) state.search_text.clear();
    }
    const bool enter = search_panel::key_pressed(ImGuiKey_Enter) || search_panel::key_pressed(ImGuiKey_KeyPadEnter);
    // The bound check also leaves Enter with no effect when there are no hits.
    if (lost_focus && enter && state.selected_hit < hits.size()) {
        const SearchHit& hit = hits[state.selected_hit];
        open_capability(state, context, hit.model_id, hit.key, true);
    }

    vertical_space(6.0f);
    ImGui::BeginChild("##panel list", ImVec2(0, 0), false);
    // The query counts as blank when it is empty after trimming, so a query of only spaces shows
    // the topics.
    if (zv::unicode::trim_white_space(state.search_text).empty()) {
        draw_topic_list(state, context, palette, fonts);
    } else if (const auto clicked = search_panel::draw_results(hits, state, palette, fonts)) {
        const SearchHit& hit = hits[*clicked];
        open_capability(state, context, hit.model_id, hit.key, true);
    }
    ImGui::EndChild();
}

}  // namespace desktop
