// The contents of the About window: program, version, catalogue, that
// everything is computed locally, the keys the window understands.
#pragma once

#include "core/palette.hpp"
#include "ui/fonts.hpp"

namespace desktop {

void draw_about_contents(Rgba8 muted, Rgba8 accent, const UiFonts& fonts);

}  // namespace desktop
