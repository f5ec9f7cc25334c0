// The smaller images a figure's texture is sampled from when the figure is
// shown below its raster size. A figure rasterised at scale 2 is shown at
// about 40 % of its pixels; sampled from the full image alone, each screen
// pixel reads a few texels and skips the rows between, so a stroke one or
// two texels thin (an underscore, a hairline) can vanish. Each level halves
// the one before by averaging the area it covers, so every texel counts.
#pragma once

#include "raster/svg_raster.hpp"

#include <vector>

namespace desktop {

// The image at half its width and height, rounded down and at least 1 (the
// sizes OpenGL expects of a texture's levels): each pixel the average of
// the area of the image it covers, weighted by alpha (transparent pixels
// lend no colour), as straight RGBA.
RasterImage half_size(const RasterImage& image);

// The levels below the image itself: halved again and again down to 1 x 1.
std::vector<RasterImage> mip_levels(const RasterImage& image);

// What a figure's texture is made of, level 0 first: the image and its mip
// levels, each with its fully transparent texels coloured as their visible
// neighbours or the level above (transparent_texels.hpp).
std::vector<RasterImage> texture_levels(const RasterImage& image);

}  // namespace desktop
