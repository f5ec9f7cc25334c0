/*
 * Draws the two cards about a question asked in words. The reading card names the capability the
 * question was read as, shows the question and, on the hit's own page, any error and read values,
 * then lists other readings as links. The not-read card shows the question, its message and the
 * closest capabilities as links. Neither card opens anything itself: a click only fills a field of
 * PageActions for the caller to act on.
 */
#include "ui/reading_cards.hpp"

#include "core/page_texts.hpp"
#include "core/theme_values.hpp"
#include "ui/widgets.hpp"

#include <zv/unicode/unicode.hpp>

#include <imgui.h>

#include <string>

namespace desktop::reading_cards {

// The question is trimmed of leading and trailing white space before it is shown.
void your_question(std::string_view ask_text, const Palette& palette, const UiFonts& fonts) {
    // No italic interface face is embedded: the question is set in the
    // serif italic of the formulas.
    styled_text(fonts.math_italic, text_styles.body, palette.muted(),
                "Your question: " + std::string(zv::unicode::trim_white_space(ask_text)));
}

// "{label}" then one link per hit, in one wrapped row; the index of the
// clicked hit, or -1.
int link_row(std::string_view label, const std::vector<std::string>& texts, const Palette& palette,
             const UiFonts& fonts, std::string_view id) {
    // The label and the links that follow are passed false, as every piece of a card's header line
    // is here, and each link goes through flow_item before it is drawn.
    styled_text(fonts.proportional, text_styles.small, palette.muted(), label, false);
    int clicked = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each link is measured with the same font and size it is then drawn with.
        flow_item(text_width(fonts.proportional, text_styles.small, texts[i]), false);
        // Each link's id is the prefix followed by its index, for example other-reading-0, so
        // links with the same text stay distinct.
        if (styled_link(fonts.proportional, text_styles.small, palette.accent(), texts[i],
                        std::string(id) + std::to_string(i)))
            clicked = static_cast<int>(i);
    }
    // The result is an index into `texts`, so callers must build `texts` in the same order as the
    // list they map it back to.
    return clicked;
}

}  // namespace desktop::reading_cards

namespace desktop {

void draw_reading_card(std::string_view page_model_id, std::string_view page_key, std::string_view page_title,
                       bool own, std::string_view ask_text, const AskRead& record, const Palette& palette,
                       const UiFonts& fonts, PageActions& actions) {
    // The title line is built from pieces: "Read as:", the page title in the accent colour and,
    // when the hit is not the page's own, a muted "(your choice)".
    styled_text(fonts.bold, text_styles.body, default_text_colour(), "Read as:", false);
    flow_item(text_width(fonts.bold, text_styles.body, page_title), false);
    styled_text(fonts.bold, text_styles.body, palette.accent(), page_title, false);
    if (!own) {
        flow_item(text_width(fonts.proportional, text_styles.small, "(your choice)"), false);
        styled_text(fonts.proportional, text_styles.small, palette.muted(), "(your choice)", false);
    }
    reading_cards::your_question(ask_text, palette, fonts);
    // The error message is shown only on the page of the record's own hit, and only when the
    // question was not answered.
    if (own && !record.answered && !record.message.empty())
        styled_text(fonts.proportional, text_styles.body, palette.red(), record.message);
    if (own) {
        // The read values appear only on the own page, and an empty values line draws nothing.
        const std::string values = read_values_line(record.inputs);
        if (!values.empty()) styled_text(fonts.proportional, text_styles.small, palette.muted(), values);
    }
    // other_readings picks the record's alternatives from this page's model and key. When there
    // are none, the card ends after the question.
    const std::vector<const SearchHit*> others = other_readings(record, page_model_id, page_key);
    if (others.empty()) return;
    std::vector<std::string> texts;
    // The link text is made by reading_link_text, which is also given the page's model id.
    for (const SearchHit* hit : others) texts.push_back(reading_link_text(*hit, page_model_id));
    const int clicked = reading_cards::link_row("Or read as:", texts, palette, fonts, "other-reading-");
    // `others` and `texts` are built in the same order, so the clicked index maps straight back to
    // its hit.
    if (clicked >= 0) {
        const SearchHit& hit = *others[static_cast<std::size_t>(clicked)];
        actions.other_reading = ModelCapability{hit.model_id, hit.key};
    }
}

void draw_not_read_card(std::string_view ask_text, const AskNotRead& record, const Palette& palette,
                        const UiFonts& fonts, PageActions& actions) {
    styled_text(fonts.bold, text_styles.body, default_text_colour(), "Not read");
    reading_cards::your_question(ask_text, palette, fonts);
    // Unlike on the reading card, the message here is always shown, even when it is empty.
    styled_text(fonts.proportional, text_styles.body, palette.red(), record.message);
    if (record.hits.empty()) return;
    std::vector<std::string> texts;
    // Each link shows the hit's title followed by its model in parentheses, for example a title
    // "Speed" in model "Motion" reads "Speed (Motion)".
    for (const SearchHit& hit : record.hits) texts.push_back(hit.title + " (" + hit.model_display + ")");
    const int clicked = reading_cards::link_row("Closest capabilities:", texts, palette, fonts, "not-read-");
    if (clicked >= 0) {
        const SearchHit& hit = record.hits[static_cast<std::size_t>(clicked)];
        // A closest capability fills open_request, where a chosen other reading fills
        // other_reading instead.
        actions.open_request = ModelCapability{hit.model_id, hit.key};
    }
}

}  // namespace desktop
