/*
 * Fills the colour of a texture's fully transparent pixels so that sampling between texels does
 * not pull black into the edges of marks. visible_about first builds a per-pixel map of whether
 * any pixel in the 3 x 3 square is visible. fill_transparent_texels then walks the image once. A
 * transparent pixel with visible neighbours gets their alpha-weighted mean colour. One with none
 * copies the colour of the matching pixel in the coarser level, if one is given.
 */
#include "raster/transparent_texels.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop::transparent_texels {

// Per pixel, whether any pixel of the 3 x 3 square about it is visible: a
// row pass, then a column pass. Most transparent pixels of a figure have
// nothing visible about them; this keeps them to one look each.
std::vector<std::uint8_t> visible_about(const RasterImage& image) {
    // Both passes OR the alpha test over three cells. A single visible pixel at (5, 5) marks the
    // whole block x 4..6, y 4..6 in the result.
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    std::vector<std::uint8_t> across(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = image.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            const bool here = row[x * 4 + 3] != 0;
            const bool left = x > 0 && row[(x - 1) * 4 + 3] != 0;
            const bool right = x + 1 < width && row[(x + 1) * 4 + 3] != 0;
            across[y * width + x] = here || left || right ? 1 : 0;
        }
    }
    // The column pass ORs each row-pass value with the ones above and below, so together the two
    // passes cover the full 3 x 3 square.
    std::vector<std::uint8_t> about(width * height);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            about[y * width + x] = across[y * width + x] | (y > 0 ? across[(y - 1) * width + x] : 0) |
                                   (y + 1 < height ? across[(y + 1) * width + x] : 0);
    return about;
}

}  // namespace desktop::transparent_texels

namespace desktop {

void fill_transparent_texels(RasterImage& image, const RasterImage* coarser) {
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    // An empty image, or a buffer shorter than width * height * 4 bytes, is left untouched.
    if (width == 0 || height == 0 || image.rgba.size() < width * height * 4) return;
    // A malformed coarser level is dropped rather than read. Pixels far from any visible one then
    // keep their colour.
    if (coarser != nullptr && (coarser->width == 0 || coarser->height == 0 ||
                               coarser->rgba.size() < std::size_t{coarser->width} * coarser->height * 4))
        coarser = nullptr;
    const std::vector<std::uint8_t> about = transparent_texels::visible_about(image);
    // The column of the coarser level covering each column.
    std::vector<std::size_t> coarser_x;
    if (coarser != nullptr)
        for (std::size_t x = 0; x < width; ++x)
            coarser_x.push_back(std::min<std::size_t>(x * coarser->width / width, coarser->width - 1));
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t coarser_y =
            coarser != nullptr ? std::min<std::size_t>(y * coarser->height / height, coarser->height - 1) : 0;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.rgba.data() + (y * width + x) * 4;
            // Visible pixels are never changed; only the colour of alpha-zero pixels is written.
            if (pixel[3] != 0) continue;
            if (about[y * width + x] == 0) {
                if (coarser != nullptr)
                    std::copy_n(coarser->rgba.data() + (coarser_y * coarser->width + coarser_x[x]) * 4, 3, pixel);
                continue;
            }
            // Here the 3 x 3 square holds a visible pixel, and this pixel's own alpha is zero. So
            // some neighbour has nonzero alpha, and weight is at least 1 when it is used as a
            // divisor.
            std::uint32_t sum[3] = {0, 0, 0};
            std::uint32_t weight = 0;
            for (std::size_t ny = y == 0 ? 0 : y - 1; ny <= std::min(y + 1, height - 1); ++ny) {
                for (std::size_t nx = x == 0 ? 0 : x - 1; nx <= std::min(x + 1, width - 1); ++nx) {
                    // A filled pixel stays transparent, so it lends nothing.
                    const std::uint8_t* neighbour = image.rgba.data() + (ny * width + nx) * 4;
                    // Nine terms of at most 255 * 255 each stay far inside 32 bits.
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint32_t{neighbour[c]} * neighbour[3];
                    weight += neighbour[3];
                }
            }
            // Rounds to nearest. Neighbours (200, 0, 0) at alpha 255 and (100, 0, 0) at alpha 85
            // give (51000 + 8500 + 170) / 340 = 175.
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>((sum[c] + weight / 2) / weight);
        }
    }
}

}  // namespace desktop
