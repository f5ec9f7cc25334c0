#include "ui/central_frame.hpp"

#include "core/model_descriptors.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/model_page.hpp"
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

// The card of a question that no capability read: its message and the
// capabilities to try. A clicked one is opened and computed.
void draw_not_read_card(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts,
                        float width) {
    std::optional<ModelCapability> clicked;
    card(palette, width, [&](float) {
        styled_text(fonts.proportional, text_styles.body, palette.red(), state.ask_not_read->message);
        for (std::size_t i = 0; i < state.ask_not_read->hits.size(); ++i) {
            const SearchHit& hit = state.ask_not_read->hits[i];
            if (link(hit.title, palette.accent(), "not-read-" + std::to_string(i)))
                clicked = ModelCapability{hit.model_id, hit.key};
        }
    });
    vertical_space(card_gap);
    if (clicked) {
        state.ask_not_read.reset();
        open_capability(state, context, clicked->model_id, clicked->key, true);
    }
}

// The capability page as far as this build draws it: its header, whether it
// is computing, and the outcome and values of its answer.
void draw_capability_summary(const CapabilityPage& page, const Palette& palette, const UiFonts& fonts, float width) {
    card(palette, width, [&](float) {
        if (!page.topic.empty()) styled_text(fonts.bold, 11.5f, palette.muted(), page.topic);
        styled_text(fonts.bold, text_styles.heading, palette.foreground(), page.title);
        styled_text(fonts.monospace, text_styles.small, palette.muted(), page.key);
    });
    vertical_space(card_gap);
    if (!page.busy && !page.answer) return;
    card(palette, width, [&](float) {
        if (page.busy) styled_text(fonts.proportional, text_styles.small, palette.muted(), "Computing\u2026");
        if (!page.answer) return;
        const ComputedAnswer& answer = *page.answer;
        styled_text(fonts.bold, 15.0f, answer.solved ? palette.green() : palette.red(), answer.outcome);
        if (!answer.message.empty())
            styled_text(fonts.proportional, text_styles.body, palette.foreground(), answer.message);
        for (const ValueLine& line : answer.lines) {
            const std::string text = line.name + " = " + line.value_text + (line.unit.empty() ? "" : " " + line.unit);
            styled_text(fonts.monospace, text_styles.monospace, palette.foreground(), text);
        }
    });
    vertical_space(card_gap);
}

}  // namespace desktop::central_frame

namespace desktop {

PageColumn page_column(float available_width) {
    const float width = std::min(available_width - 14.0f, central_frame::max_column);
    return {std::max((available_width - width) * 0.5f, 0.0f), width};
}

void draw_page_body(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts, float width) {
    if (state.ask_not_read) central_frame::draw_not_read_card(state, context, palette, fonts, width);
    if (std::holds_alternative<HomePage>(state.page)) {
        draw_model_page(builtin_models()[0].id, state, context, palette, fonts, width);
    } else if (const auto* home = std::get_if<ModelHomePage>(&state.page)) {
        draw_model_page(home->model_id, state, context, palette, fonts, width);
    } else if (const CapabilityPage* page = state.capability_page()) {
        central_frame::draw_capability_summary(*page, palette, fonts, width);
    }
    vertical_space(central_frame::page_end);
}

void draw_central_frame(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts) {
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
    draw_page_body(state, context, palette, fonts, std::max(column.width, 1.0f));
    ImGui::EndGroup();
}

}  // namespace desktop
