// The ten colours of the window's own drawing, picked anew every frame from
// the theme. Positions are fixed: the pages and panels ask by position.
#pragma once

#include <array>
#include <cstdint>

namespace desktop {

// 8-bit channels, red, green, blue, alpha.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

constexpr Rgba8 rgb_hex(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex),
            255};
}

struct Palette {
    std::array<Rgba8, 10> colours;

    Rgba8 background() const { return colours[0]; }  // the central panel
    Rgba8 panel() const { return colours[1]; }       // top bar and side panel
    Rgba8 surface() const { return colours[2]; }     // cards
    Rgba8 border() const { return colours[3]; }
    Rgba8 foreground() const { return colours[4]; }  // text
    Rgba8 muted() const { return colours[5]; }       // weak text
    Rgba8 accent() const { return colours[6]; }
    Rgba8 green() const { return colours[7]; }
    Rgba8 red() const { return colours[8]; }
    Rgba8 inset() const { return colours[9]; }
};

constexpr Palette dark_palette{{rgb_hex(0x121117), rgb_hex(0x17161d), rgb_hex(0x1d1c25), rgb_hex(0x302e3b),
                                rgb_hex(0xe8e6ef), rgb_hex(0xa09dac), rgb_hex(0xff5c93), rgb_hex(0x3dd69b),
                                rgb_hex(0xff8a7a), rgb_hex(0x14131a)}};
constexpr Palette light_palette{{rgb_hex(0xf5f4f8), rgb_hex(0xeeecf3), rgb_hex(0xffffff), rgb_hex(0xe0dee8),
                                 rgb_hex(0x1d1b26), rgb_hex(0x6b6878), rgb_hex(0xe0306f), rgb_hex(0x128a5e),
                                 rgb_hex(0xb43a2a), rgb_hex(0xfaf9fc)}};

constexpr const Palette& palette_for(bool dark) { return dark ? dark_palette : light_palette; }

// Each of the four channels times `factor`, plus 0.5, cut to an integer
// within 0 to 255 (alpha included: the result is a premultiplied colour).
Rgba8 scale_channels(Rgba8 colour, float factor);

}  // namespace desktop
