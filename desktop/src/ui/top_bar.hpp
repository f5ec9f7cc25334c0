// The row above every page: the brand (home), the ask box with its "Ask"
// button, and at the right end the theme switch and the "About" button.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

namespace desktop {

void draw_top_bar(Rgba8 accent, AppState& state, AppContext& context, const UiFonts& fonts);

// The ask box's desired width for the width still free in the row after the
// brand: max(free - 190, 160) - 70, so never less than 90 points.
float ask_box_width(float free_width);

// The ask box's hint: "Ask in words, e.g. " and a question to try.
const char* ask_box_hint();

// The theme button's text: the theme a click switches to.
const char* theme_button_text(bool dark);

}  // namespace desktop
