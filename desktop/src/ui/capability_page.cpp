/*
 * Draws one capability page as a column of cards separated by 10-point gaps. The reading card
 * comes first, when shown, then the header, form, answer, explanation and figures. The cards write
 * the user's requests into one PageActions. Once all cards are drawn, draw_capability_page carries
 * out reset, compute and switching to another reading. Nothing changes the page while its cards
 * are still being drawn.
 */
#include "ui/capability_page.hpp"

#include "core/jobs.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/answer_card.hpp"
#include "ui/capability_header.hpp"
#include "ui/figures_panel.hpp"
#include "ui/form_card.hpp"
#include "ui/reading_cards.hpp"
#include "ui/widgets.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace desktop::capability_page {

constexpr float card_gap = 10.0f;

// Two hits name the same capability only when both the model id and the key match.
bool same_capability(const SearchHit& hit, std::string_view model_id, std::string_view key) {
    return hit.model_id == model_id && hit.key == key;
}

}  // namespace desktop::capability_page

namespace desktop {

void caption_label(const UiFonts& fonts, Rgba8 colour, std::string_view text) {
    styled_text(fonts.bold, 11.5f, colour, zv::unicode::to_upper(text));
}

// Copies each row's example value and unit over what the user typed, then restores the example
// target.
void reset_to_worked_example(CapabilityForm& form) {
    for (FormRow& row : form.rows) {
        row.value_text = row.example_value;
        row.unit_text = row.example_unit;
    }
    form.target = form.example_target;
}

void draw_capability_page(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts,
                          float width) {
    using capability_page::card_gap;
    CapabilityPage* page = state.capability_page();
    if (page == nullptr) return;
    // The focus request holds for this one frame, drawn or not.
    const std::optional<std::string> focus = std::exchange(state.focus_input, std::nullopt);
    // A page with no model gets an empty id; comparisons against it then match only empty ids.
    const std::string_view model_id = page->model != nullptr ? std::string_view(page->model->id) : std::string_view();
    PageActions actions;

    // The reading card, while the reading and the page agree.
    const AskRead* reading = nullptr;
    bool own = false;
    // The reading card is shown only when the current reading belongs to this page and the record
    // lists this capability, either as its main hit or among its alternatives. own tells the card
    // which of the two it is.
    if (state.ask_record && state.reading_capability &&
        *state.reading_capability == ModelCapability{model_id, page->key}) {
        const AskRead& record = *state.ask_record;
        own = capability_page::same_capability(record.hit, model_id, page->key);
        const bool alternative = std::ranges::any_of(record.alternatives, [&](const SearchHit& hit) {
            return capability_page::same_capability(hit, model_id, page->key);
        });
        if (own || alternative) reading = &record;
    }
    if (reading != nullptr) {
        card(palette, width, [&](float) {
            draw_reading_card(model_id, page->key, page->title, own, state.ask_text, *reading, palette, fonts, actions);
        });
        vertical_space(card_gap);
    }

    card(palette, width, [&](float) {
        draw_capability_header(model_id, page->title, page->topic, page->cap_data, palette, fonts);
    });
    vertical_space(card_gap);
    card(palette, width, [&](float) { draw_form_card(*page, state.dark, palette, fonts, focus, actions); });
    vertical_space(card_gap);
    if (page->answer) {
        card(palette, width, [&](float) { draw_answer_card(*page->answer, state.dark, palette, fonts); });
        vertical_space(card_gap);
        if (page->answer->solved && page->answer->explanation) {
            card(palette, width, [&](float) { draw_explanation_card(*page->answer->explanation, fonts); });
            vertical_space(card_gap);
        }
    }
    if (!page->figures.empty()) {
        draw_figures_section(page->figures, palette, fonts, width);
    } else if (page->answer && page->answer->solved && !page->busy) {
        styled_text(fonts.proportional, text_styles.small, palette.muted(), "No figure is drawn for these inputs.");
    }

    // The requests, in their fixed order.
    if (actions.reset_requested) reset_to_worked_example(page->form);
    if (actions.compute_requested || actions.reset_requested) start_compute_job(state, context);
    if (actions.other_reading) apply_reading(state, context, actions.other_reading->model_id, actions.other_reading->key);
}

}  // namespace desktop
