// Rasterising a figure document into straight-alpha RGBA pixels that the
// window can upload as a texture.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace desktop {

struct RasterImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4 bytes, rows top to bottom
};

// The document rendered at `scale` (a 520 x 340 figure at 2.0 gives 1040 x
// 680 pixels; each side at least 1 and at most 4096). nullopt for an empty
// text or one the renderer cannot read as an SVG document. No base URI is
// given, so nothing outside the text is ever loaded.
std::optional<RasterImage> rasterise_svg(std::string_view svg, float scale);

}  // namespace desktop
