// The header card of a capability page: the model and topic line, the
// title, the formula panel, the purpose and the conditions under which the
// capability holds.
#pragma once

#include "core/palette.hpp"
#include "ui/fonts.hpp"

#include <zv/descriptor/capability_record.hpp>

#include <string_view>

namespace desktop {

void draw_capability_header(std::string_view model_id, std::string_view title, std::string_view topic,
                            const zv::CapData* cap, const Palette& palette, const UiFonts& fonts);

}  // namespace desktop
