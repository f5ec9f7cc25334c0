// What the page shows about the last question asked in words: the reading
// card on the page of the capability it was read as, and the not-read card
// above any page when no capability read it.
#pragma once

#include "core/ask_in_words.hpp"
#include "core/palette.hpp"
#include "ui/capability_page.hpp"
#include "ui/fonts.hpp"

#include <string_view>

namespace desktop {

// `own`: the record's hit is the page's capability (not an alternative the
// user chose). A clicked other reading sets `actions.other_reading`.
void draw_reading_card(std::string_view page_model_id, std::string_view page_key, std::string_view page_title,
                       bool own, std::string_view ask_text, const AskRead& record, const Palette& palette,
                       const UiFonts& fonts, PageActions& actions);

// A clicked closest capability sets `actions.open_request`.
void draw_not_read_card(std::string_view ask_text, const AskNotRead& record, const Palette& palette,
                        const UiFonts& fonts, PageActions& actions);

}  // namespace desktop
