// The left panel: the search box, and below it the matching capabilities
// (walked with the arrow keys, opened with Enter or a click), or the model's
// topic list while the box is blank.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

namespace desktop {

void draw_search_panel(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts);

// The fill of the highlighted result: the accent times 0.22 in the dark
// theme, 0.10 in the light one (premultiplied).
Rgba8 selected_hit_fill(const Palette& palette, bool dark);

}  // namespace desktop
