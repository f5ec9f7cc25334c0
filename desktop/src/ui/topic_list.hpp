// The side panel's list while the search box is blank: a link to the
// built-in model's overview, then its topics as collapsible sections listing
// their capabilities; a newly opened capability's topic opens once and its
// row scrolls into view.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

#include <zv/descriptor/catalogue_index.hpp>

#include <optional>
#include <string_view>

namespace desktop {

void draw_topic_list(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts);

// The rows of one topic: each capability's title, the current capability
// selected (and scrolled to the middle in the frame of a reveal); a clicked
// row's (model, key) is stored in `open_request`.
void draw_topic_list_rows(const zv::IndexTopic& topic, std::string_view model_id,
                          const std::optional<ModelCapability>& current, const std::optional<ModelCapability>& reveal,
                          std::optional<ModelCapability>& open_request, const UiFonts& fonts);

}  // namespace desktop
