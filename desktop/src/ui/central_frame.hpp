// The central page: one vertical scroll area (back at its top after a new
// page opens) holding a centred column of limited width, in which the shown
// page is drawn.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

namespace desktop {

void draw_central_frame(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts);

struct PageColumn {
    float left = 0.0f;   // margin before the column
    float width = 0.0f;  // the column's width
};

// min(available - 14, 1180) wide, centred: for 1300 points a column of 1180
// with a margin of 60; below 1194 the margin is 7.
PageColumn page_column(float available_width);

// One frame of the shown page within the column width.
void draw_page_body(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts, float width);

}  // namespace desktop
