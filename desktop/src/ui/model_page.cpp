/*
 * Draws a model's overview page from the catalogue index: a header card, then rows of topic cards
 * set side by side. The cursor is moved by hand to place each card in a row, and every row ends
 * below its tallest card. Links inside the cards only record the clicked capability id. That
 * capability is opened once, after every row has been drawn.
 */
#include "ui/model_page.hpp"

#include "core/catalogue.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/widgets.hpp"

#include <zv/unicode/unicode.hpp>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace desktop::model_page {

// The width one topic column needs, used by topic_columns. card_gap is the space below the header
// card, and row_gap is the space below each row of topic cards.
constexpr float column_width = 360.0f;
constexpr float card_gap = 10.0f;
constexpr float row_gap = 6.0f;

void draw_header(const zv::IndexModel& model, const Palette& palette, const UiFonts& fonts) {
    styled_text(fonts.bold, 11.5f, palette.muted(), zv::unicode::to_upper(model.field));
    styled_text(fonts.bold, 26.0f, palette.foreground(), model.display);
    styled_text(fonts.proportional, text_styles.body, palette.muted(), model.summary);
    // For example, a model with 12 capabilities in 4 topics reads "12 capabilities in 4 topics ·
    // version " followed by its version.
    const std::string counts = std::to_string(zv::capability_count(model)) + " capabilities in " +
                               std::to_string(model.topics.size()) + " topics \u00b7 version " + model.version;
    styled_text(fonts.proportional, text_styles.small, palette.accent(), counts);
}

void draw_topic(const zv::IndexTopic& topic, const Palette& palette, const UiFonts& fonts,
                std::optional<std::string>& clicked) {
    styled_text(fonts.bold, 15.0f, palette.foreground(), topic.name);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    for (const zv::CapRef& cap : topic.caps) {
        // The id joins the topic name and the capability id, so the same capability listed under
        // two topics gets two distinct links. If more than one link reports a click, the last one
        // wins.
        if (link(cap.title, palette.accent(), topic.name + "/" + cap.id)) clicked = cap.id;
    }
}

}  // namespace desktop::model_page

namespace desktop {

int topic_columns(float width) {
    // For example, a width of 800 gives 800 / 360, which floors to 2 columns. Below 360 the result
    // is still 1, and from 1440 up it is capped at 3.
    return std::clamp(static_cast<int>(std::floor(width / model_page::column_width)), 1, 3);
}

void draw_model_page(std::string_view model_id, AppState& state, AppContext& context, const Palette& palette,
                     const UiFonts& fonts, float width) {
    const zv::IndexModel* model = zv::find_index_model(catalogue_index(), model_id);
    // A model id that is not in the index draws nothing.
    if (model == nullptr) return;
    card(palette, width, [&](float) { model_page::draw_header(*model, palette, fonts); });
    vertical_space(model_page::card_gap);

    const int columns = topic_columns(width);
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // With a width of 800, 2 columns and an item spacing of 8, each card is (800 − 8) / 2 = 396
    // wide.
    const float card_width = (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    std::optional<std::string> clicked;
    for (std::size_t first = 0; first < model->topics.size(); first += static_cast<std::size_t>(columns)) {
        // Each row's height is unknown until its cards are drawn, so the bottom is tracked as the
        // lowest item bottom seen in the row.
        const ImVec2 row_start = ImGui::GetCursorScreenPos();
        float row_bottom = row_start.y;
        for (int i = 0; i < columns && first + static_cast<std::size_t>(i) < model->topics.size(); ++i) {
            ImGui::SetCursorScreenPos(ImVec2(row_start.x + static_cast<float>(i) * (card_width + gap), row_start.y));
            // The topic index goes onto the id stack, so widgets inside cards that look alike get
            // distinct ids.
            ImGui::PushID(static_cast<int>(first) + i);
            card(palette, card_width, [&](float) {
                model_page::draw_topic(model->topics[first + static_cast<std::size_t>(i)], palette, fonts, clicked);
            });
            ImGui::PopID();
            // The bottom of the item last submitted for this card raises row_bottom when this card
            // is taller.
            row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
        }
        // The cursor returns to the row's left edge, below its tallest card, so the next row does
        // not overlap it.
        ImGui::SetCursorScreenPos(ImVec2(row_start.x, row_bottom));
        vertical_space(model_page::row_gap);
    }
    if (clicked) open_capability(state, context, model->id, *clicked, true);
}

}  // namespace desktop
