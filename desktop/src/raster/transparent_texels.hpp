// The colour a figure texture's fully transparent texels carry. The GPU
// samples a texture between texels, and between two of its levels, and
// mixes what it reads channel by channel, alpha and colour alike; a
// transparent texel's colour is therefore mixed into the edge of every mark
// it borders. Left black, as the renderer leaves it, it draws a dark rim
// round every edge: on the light card a grey outline round anything white,
// such as the halo under a label.
#pragma once

#include "raster/svg_raster.hpp"

namespace desktop {

// Each fully transparent pixel takes the colour of its visible neighbours
// (the eight around it, weighted by their alpha); one with no visible
// neighbour takes the colour of the pixel covering it in `coarser` (the
// next level of the image's mip chain, already filled), when given, so that
// the colours a sample mixes agree at every level. Alpha and every visible
// pixel stay as they are, so nothing changes where the image is opaque or
// shows the card.
void fill_transparent_texels(RasterImage& image, const RasterImage* coarser = nullptr);

}  // namespace desktop
