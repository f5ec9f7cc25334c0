// One font family of the window rasterised at several sizes: text of a size
// the family was rasterised at is drawn from that size's glyphs, pixel for
// pixel; any other size is drawn from the nearest one, scaled.
#pragma once

#include <imgui.h>

#include <vector>

namespace desktop {

class FontFamily {
public:
    // Adds one rasterised size of the family.
    void add(ImFont* font);

    // The font to draw text of `size` points with: the one rasterised at that
    // size, else the one whose size is nearest in proportion (the larger on a
    // tie). Null for a family without fonts.
    ImFont* at(float size) const;

    // at(size), or the font ImGui is drawing with for a family without
    // fonts: what text of `size` points is drawn from.
    ImFont* drawn_at(float size) const;

    bool empty() const { return fonts_.empty(); }
    // The rasterised sizes, ascending.
    const std::vector<ImFont*>& fonts() const { return fonts_; }

private:
    std::vector<ImFont*> fonts_;
};

}  // namespace desktop
