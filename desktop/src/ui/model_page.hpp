// The overview page of a model: a header card naming it and counting its
// capabilities, then one card per topic with a link to each capability.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

#include <string_view>

namespace desktop {

void draw_model_page(std::string_view model_id, AppState& state, AppContext& context, const Palette& palette,
                     const UiFonts& fonts, float width);

// Topic cards side by side: width / 360, at least 1 and at most 3.
int topic_columns(float width);

}  // namespace desktop
