/*
 * Lays out the central page. draw_central_frame resets the scroll when asked and centres a column
 * of at most 1180 points. draw_page_body draws into that column: first the card for a question no
 * capability read, if any, then the home page, a model home page or the open capability page.
 * draw_not_read acts on the card's click right away, before the page below it is drawn.
 */
#include "ui/central_frame.hpp"

#include "core/model_descriptors.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/capability_page.hpp"
#include "ui/model_page.hpp"
#include "ui/reading_cards.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace desktop::central_frame {

constexpr float max_column = 1180.0f;
constexpr float card_gap = 10.0f;
constexpr float page_end = 24.0f;

// The card of a question that no capability read; a clicked capability is
// opened and computed before the rest of the page is drawn.
void draw_not_read(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts, float width) {
    // Clicking a capability clears the unread question first, so its card is not drawn again on
    // the next frame.
    PageActions actions;
    card(palette, width, [&](float) { draw_not_read_card(state.ask_text, *state.ask_not_read, palette, fonts, actions); });
    vertical_space(card_gap);
    if (actions.open_request) {
        state.ask_not_read.reset();
        open_capability(state, context, actions.open_request->model_id, actions.open_request->key, true);
    }
}

}  // namespace desktop::central_frame

namespace desktop {

PageColumn page_column(float available_width) {
    // With 1250 points available the column is 1180 wide and the margin (1250 - 1180) / 2 = 35.
    // The margin is floored at 0 when the column takes up everything.
    const float width = std::min(available_width - 14.0f, central_frame::max_column);
    return {std::max((available_width - width) * 0.5f, 0.0f), width};
}

void draw_page_body(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts, float width) {
    // The unread-question card is drawn above whichever page is shown, not in place of it.
    if (state.ask_not_read) central_frame::draw_not_read(state, context, palette, fonts, width);
    // The plain home page shows the first built-in model's page.
    if (std::holds_alternative<HomePage>(state.page)) {
        draw_model_page(builtin_models()[0].id, state, context, palette, fonts, width);
    } else if (const auto* home = std::get_if<ModelHomePage>(&state.page)) {
        draw_model_page(home->model_id, state, context, palette, fonts, width);
    } else if (state.capability_page() != nullptr) {
        draw_capability_page(state, context, palette, fonts, width);
    }
    vertical_space(central_frame::page_end);
}

void draw_central_frame(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts) {
    // The request is consumed here, so the scroll jumps to the top once and the user can scroll
    // freely afterwards.
    if (state.scroll_to_top) {
        ImGui::SetScrollY(0.0f);
        state.scroll_to_top = false;
    }
    const PageColumn column = page_column(ImGui::GetContentRegionAvail().x);
    // The margin is rounded to 1/32 point so that text stays on the same
    // sub-pixel grid from frame to frame.
    const float left = std::round(column.left * 32.0f) / 32.0f;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + left);
    ImGui::BeginGroup();
    // The width is floored at 1 point so that a tiny window never passes a zero or negative width
    // to the cards.
    draw_page_body(state, context, palette, fonts, std::max(column.width, 1.0f));
    ImGui::EndGroup();
}

}  // namespace desktop
