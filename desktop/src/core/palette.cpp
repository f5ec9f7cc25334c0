/*
 * Scales colours channel by channel, rounding to the nearest value and saturating.
 */
#include "core/palette.hpp"

#include <algorithm>

namespace desktop::palette {

// E.g. 200 times 0.5 plus 0.5 is 100.5, cut to 100; 200 times 1.5 gives 300.5, clamped to 255
// before the cast.
std::uint8_t scale_channel(std::uint8_t channel, float factor) {
    const float scaled = static_cast<float>(channel) * factor + 0.5f;
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

}  // namespace desktop::palette

namespace desktop {

Rgba8 scale_channels(Rgba8 colour, float factor) {
    return {palette::scale_channel(colour.r, factor), palette::scale_channel(colour.g, factor),
            palette::scale_channel(colour.b, factor), palette::scale_channel(colour.a, factor)};
}

}  // namespace desktop
