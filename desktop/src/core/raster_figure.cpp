/*
 * Copies each shown figure's texts and shared image pointer, leaving the textures behind.
 */
#include "core/raster_figure.hpp"

namespace desktop {

std::vector<RasterFigure> copy_figures(const std::vector<ShownFigure>& shown) {
    std::vector<RasterFigure> figures;
    figures.reserve(shown.size());
    for (const ShownFigure& entry : shown) figures.push_back(entry.figure);
    return figures;
}

}  // namespace desktop
