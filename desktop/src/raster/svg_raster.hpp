// Rasterising a figure document into straight-alpha RGBA pixels that the
// window can upload as a texture: the text made safe for the renderer
// (svg_preparation.hpp), recoloured for the dark theme, parsed, rendered at
// a scale and un-premultiplied.
#pragma once

#include <array>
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

// The document rendered at `scale`, with the dark theme's greys when `dark`
// (a 520 x 340 figure at 2.0 gives 1040 x 680 pixels; each side at least 1
// and at most 4096). nullopt for an empty text or one the renderer cannot
// read as an SVG document. No base URI is given, so nothing outside the text
// is ever loaded. The renderer's options are built before the first render
// in the process (svg_render_options.hpp).
std::optional<RasterImage> rasterise_svg(std::string_view svg, bool dark, float scale);

// A side of the image for a side of the document: the product rounded up in
// single precision; undefined or negative gives 0, beyond 32 bits the 32-bit
// maximum; then 0 becomes 1 and anything above 4096 becomes 4096.
std::uint32_t pixel_extent(double document_extent, float scale);

// One premultiplied pixel as straight RGBA: an opaque pixel keeps its
// colour; any other alpha a turns each colour c into c / (a / 255) + 0.5,
// at most 255, cut to an integer (so alpha 0 gives all 0).
std::array<std::uint8_t, 4> straight_alpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace desktop
