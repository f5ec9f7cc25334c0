#include "raster/transparent_texels.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

void fill_transparent_texels(RasterImage& image, const RasterImage* coarser) {
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    if (image.rgba.size() < width * height * 4) return;
    // Read from the image as given, so that a filled pixel lends nothing to
    // the next one.
    const std::vector<std::uint8_t> source = image.rgba;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.rgba.data() + (y * width + x) * 4;
            if (pixel[3] != 0) continue;
            std::uint32_t sum[3] = {0, 0, 0};
            std::uint32_t weight = 0;
            for (std::size_t ny = y == 0 ? 0 : y - 1; ny <= std::min(y + 1, height - 1); ++ny) {
                for (std::size_t nx = x == 0 ? 0 : x - 1; nx <= std::min(x + 1, width - 1); ++nx) {
                    const std::uint8_t* neighbour = source.data() + (ny * width + nx) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint32_t{neighbour[c]} * neighbour[3];
                    weight += neighbour[3];
                }
            }
            if (weight != 0) {
                for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>((sum[c] + weight / 2) / weight);
            } else if (coarser != nullptr && coarser->width > 0 && coarser->height > 0) {
                const std::size_t cx = std::min<std::size_t>(x * coarser->width / width, coarser->width - 1);
                const std::size_t cy = std::min<std::size_t>(y * coarser->height / height, coarser->height - 1);
                std::copy_n(coarser->rgba.data() + (cy * coarser->width + cx) * 4, 3, pixel);
            }
        }
    }
}

}  // namespace desktop
