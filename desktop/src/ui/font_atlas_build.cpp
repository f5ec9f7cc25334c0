#include "ui/font_atlas_build.hpp"

#include <algorithm>
#include <cmath>

namespace desktop::font_atlas_build {

// Wide enough for a short texture, narrow enough for every renderer.
constexpr int atlas_width = 1024;

ImFontConfig config_for(bool merge) {
    ImFontConfig config;
    config.MergeMode = merge;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    // The bytes live as long as the process. Marked as the atlas's own they
    // are not copied; unmarked at once, they are never freed.
    config.FontDataOwnedByAtlas = true;
    return config;
}

ImFont* add_font(ImFontAtlas& atlas, const FontRequest& request) {
    ImFont* font = nullptr;
    for (std::size_t i = 0; i < request.faces.size(); ++i) {
        const std::span<const unsigned char> data = request.faces[i];
        ImFontConfig config = config_for(i > 0);
        ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                   static_cast<int>(data.size()), request.size, &config, request.ranges);
        atlas.ConfigData.back().FontDataOwnedByAtlas = false;
        if (i == 0) font = added;
    }
    return font;
}

// Whether the texels [x0, x1) x [y0, y1) lie inside the atlas and are all
// transparent.
bool clear_texels(const ImFontAtlas& atlas, int x0, int y0, int x1, int y1) {
    if (x0 < 0 || y0 < 0 || x1 > atlas.TexWidth || y1 > atlas.TexHeight) return false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (atlas.TexPixelsAlpha8[y * atlas.TexWidth + x] != 0) return false;
    return true;
}

// Text drawn at a size between the rasterised ones (formula scripts, a
// formula shrunk to fit) scales its glyph quads; a quad under a pixel high,
// as the underscore's is, can then fall between pixel centres and vanish.
// Each quad therefore takes in one transparent texel on every side where
// the atlas has two (a sample on the widened edge blends in the texel
// beyond it): drawn unscaled it shows the same pixels, drawn scaled its ink
// is always sampled.
void widen_glyph_quads(ImFontAtlas& atlas) {
    const float width = static_cast<float>(atlas.TexWidth);
    const float height = static_cast<float>(atlas.TexHeight);
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& glyph : font->Glyphs) {
            if (glyph.Visible == 0) continue;
            const int x0 = static_cast<int>(std::lround(glyph.U0 * width));
            const int x1 = static_cast<int>(std::lround(glyph.U1 * width));
            const int y0 = static_cast<int>(std::lround(glyph.V0 * height));
            const int y1 = static_cast<int>(std::lround(glyph.V1 * height));
            if (x1 <= x0 || y1 <= y0) continue;
            // Points per texel: one, as nothing is oversampled.
            const float px = (glyph.X1 - glyph.X0) / static_cast<float>(x1 - x0);
            const float py = (glyph.Y1 - glyph.Y0) / static_cast<float>(y1 - y0);
            if (clear_texels(atlas, x0 - 2, y0, x0, y1)) {
                glyph.X0 -= px;
                glyph.U0 -= 1.0f / width;
            }
            if (clear_texels(atlas, x1, y0, x1 + 2, y1)) {
                glyph.X1 += px;
                glyph.U1 += 1.0f / width;
            }
            if (clear_texels(atlas, x0 - 2, y0 - 2, x1 + 2, y0)) {
                glyph.Y0 -= py;
                glyph.V0 -= 1.0f / height;
            }
            if (clear_texels(atlas, x0 - 2, y1, x1 + 2, y1 + 2)) {
                glyph.Y1 += py;
                glyph.V1 += 1.0f / height;
            }
        }
    }
}

}  // namespace desktop::font_atlas_build

namespace desktop {

std::vector<ImFont*> build_font_atlas(ImFontAtlas& atlas, std::span<const FontRequest> requests) {
    namespace fab = font_atlas_build;
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.TexDesiredWidth = fab::atlas_width;
    // Two transparent texels between glyphs: one for a glyph's widened quad
    // (below), one to keep its bilinear samples off the next glyph.
    atlas.TexGlyphPadding = 2;
    std::vector<ImFont*> fonts;
    for (const FontRequest& request : requests) fonts.push_back(fab::add_font(atlas, request));
    atlas.Build();
    fab::widen_glyph_quads(atlas);
    return fonts;
}

}  // namespace desktop
