// The one service the formula typesetter needs from a GUI toolkit: laying out
// a text on one line in a named font family at a size and colour, with its
// width and the baseline of its first glyph. The window implements it over
// its fonts; tests implement it with fixed metrics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// 8-bit sRGB channels packed as 0xRRGGBBAA.
using Rgba = std::uint32_t;

struct LaidOutText {
    std::string text;
    std::string family;  // "math", "math-it", "math-bf" or "prose"
    float size = 0;      // pixels
    Rgba colour = 0;
    float width = 0;
    // Distance from the top of the laid-out text to the baseline of its first
    // glyph; none when the text has no glyph.
    std::optional<float> first_baseline;
};

class TextLayout {
public:
    virtual ~TextLayout() = default;
    // "prose" selects the toolkit's proportional user-interface font; any
    // other family name the family registered under that name.
    virtual LaidOutText layout_text(std::string_view text, std::string_view family, float size, Rgba colour) const = 0;
};

}  // namespace zv
