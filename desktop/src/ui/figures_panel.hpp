// The figures of the last answer: one card per figure with its title,
// picture and caption, two cards per row from 900 points of width.
#pragma once

#include "core/palette.hpp"
#include "core/raster_figure.hpp"
#include "ui/fonts.hpp"

#include <vector>

namespace desktop {

void draw_figures_section(const std::vector<ShownFigure>& figures, const Palette& palette, const UiFonts& fonts,
                          float width);

}  // namespace desktop
