// The answer card (badge, value chips with "Copy", headline, assumptions and
// timing, or the message of an answer that is not solved) and the
// explanation card of a capability page.
#pragma once

#include "core/computed_answer.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

#include <string_view>

namespace desktop {

// `dark`: the theme shown.
void draw_answer_card(const ComputedAnswer& answer, bool dark, const Palette& palette, const UiFonts& fonts);

void draw_explanation_card(std::string_view explanation, const UiFonts& fonts);

}  // namespace desktop
