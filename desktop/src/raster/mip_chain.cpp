/*
 * Builds the smaller levels of a figure's texture. taps works out, for one axis, which source
 * pixels each destination pixel covers and by what share. half_size applies those weights first
 * along rows into a float buffer, then down columns, averaging colour weighted by alpha.
 * mip_levels repeats the halving down to 1 x 1, and texture_levels puts the full image first, then
 * fills transparent texels starting from the smallest level.
 */
#include "raster/mip_chain.hpp"

#include "raster/transparent_texels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace desktop::mip_chain {

// The source pixels one destination pixel covers along an axis, with the
// share of each (the covered length in source pixels).
struct Tap {
    std::uint32_t first = 0;
    std::array<float, 4> weights{};  // a destination pixel covers at most 3 source pixels, and parts of 2 more
    std::uint32_t count = 0;
};

// Destination pixel i covers the source span [i*step, (i+1)*step). Each overlapped source pixel
// weighs its covered length over step, so a tap's weights sum to 1. Example: source 5 and target 2
// give step 2.5; pixel 1 covers [2.5, 5), so first is 2 with weights 0.2, 0.4, 0.4.
std::vector<Tap> taps(std::uint32_t source, std::uint32_t target) {
    std::vector<Tap> out(target);
    const double step = static_cast<double>(source) / static_cast<double>(target);
    for (std::uint32_t i = 0; i < target; ++i) {
        const double begin = step * i;
        const double end = std::min(step * (i + 1), static_cast<double>(source));
        Tap& tap = out[i];
        tap.first = static_cast<std::uint32_t>(std::floor(begin));
        for (std::uint32_t s = tap.first; static_cast<double>(s) < end && tap.count < tap.weights.size(); ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            tap.weights[tap.count++] = static_cast<float>(covered / step);
        }
    }
    return out;
}

}  // namespace desktop::mip_chain

namespace desktop {

RasterImage half_size(const RasterImage& image) {
    RasterImage half;
    half.width = std::max<std::uint32_t>(image.width / 2, 1);
    half.height = std::max<std::uint32_t>(image.height / 2, 1);
    const std::vector<mip_chain::Tap> across = mip_chain::taps(image.width, half.width);
    const std::vector<mip_chain::Tap> down = mip_chain::taps(image.height, half.height);
    // Premultiplied sums, across first (one row of the source per row).
    std::vector<float> rows(static_cast<std::size_t>(half.width) * image.height * 4);
    // Colour is summed premultiplied by alpha times weight, so transparent pixels add nothing. The
    // horizontal pass keeps every source row, so rows holds half.width x image.height pixels.
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* source = image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
        float* row = rows.data() + static_cast<std::size_t>(y) * half.width * 4;
        for (std::uint32_t x = 0; x < half.width; ++x) {
            const mip_chain::Tap& tap = across[x];
            float sum[4] = {0, 0, 0, 0};
            for (std::uint32_t k = 0; k < tap.count; ++k) {
                const std::uint8_t* p = source + static_cast<std::size_t>(tap.first + k) * 4;
                const float weight = tap.weights[k];
                const float alpha = p[3] * weight;
                sum[0] += p[0] * alpha;
                sum[1] += p[1] * alpha;
                sum[2] += p[2] * alpha;
                sum[3] += alpha;
            }
            std::copy(sum, sum + 4, row + static_cast<std::size_t>(x) * 4);
        }
    }
    half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    for (std::uint32_t y = 0; y < half.height; ++y) {
        const mip_chain::Tap& tap = down[y];
        for (std::uint32_t x = 0; x < half.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::uint32_t k = 0; k < tap.count; ++k) {
                const float* p = rows.data() + (static_cast<std::size_t>(tap.first + k) * half.width + x) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += p[c] * tap.weights[k];
            }
            std::uint8_t* out = half.rgba.data() + (static_cast<std::size_t>(y) * half.width + x) * 4;
            // Dividing the premultiplied sums by the summed alpha gives straight colour. Where
            // alpha sums to 0 the colour is left black, and texture_levels colours those texels
            // afterwards.
            const float alpha = sum[3];
            for (int c = 0; c < 3; ++c)
                out[c] = alpha > 0.0f ? static_cast<std::uint8_t>(std::clamp(sum[c] / alpha + 0.5f, 0.0f, 255.0f)) : 0;
            // The alpha sum is already the weighted average of alpha, so it is only rounded to
            // nearest and clamped to 0..255.
            out[3] = static_cast<std::uint8_t>(std::clamp(alpha + 0.5f, 0.0f, 255.0f));
        }
    }
    return half;
}

std::vector<RasterImage> mip_levels(const RasterImage& image) {
    std::vector<RasterImage> levels;
    for (;;) {
        const RasterImage& last = levels.empty() ? image : levels.back();
        // A 1 x 1 image yields no levels; each halving keeps every side at least 1, so the loop
        // ends. Example: 1040 x 680 gives 520 x 340, 260 x 170, and so on, through 2 x 1 to 1 x 1.
        if (last.width <= 1 && last.height <= 1) return levels;
        RasterImage next = half_size(last);
        levels.push_back(std::move(next));
    }
}

std::vector<RasterImage> texture_levels(const RasterImage& image) {
    std::vector<RasterImage> levels{image};
    for (RasterImage& level : mip_levels(image)) levels.push_back(std::move(level));
    // From the smallest up, so that each level can take colour from the one
    // above it where no visible pixel is near.
    for (std::size_t k = levels.size(); k-- > 0;)
        fill_transparent_texels(levels[k], k + 1 < levels.size() ? &levels[k + 1] : nullptr);
    return levels;
}

}  // namespace desktop
