#include "ui/font_atlas_build.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>

namespace desktop::font_atlas_build {

// The gathered atlas's width. Each part lands in it as one block a little
// narrower: the atlas keeps its glyph padding free at the right edge.
constexpr int atlas_width = 1024;
constexpr int part_width = atlas_width - 8;
constexpr int most_parts = 4;

// A font's place in the gathered atlas only needs its metrics: it is
// registered with the space character alone and takes its other glyphs
// from the part that rasterised it.
constexpr ImWchar space_only[] = {0x0020, 0x0020, 0};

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

ImFont* add_font(ImFontAtlas& atlas, const FontRequest& request, const ImWchar* ranges, bool first_face_only) {
    ImFont* font = nullptr;
    for (std::size_t i = 0; i < request.faces.size() && (i == 0 || !first_face_only); ++i) {
        const std::span<const unsigned char> data = request.faces[i];
        ImFontConfig config = config_for(i > 0);
        ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                   static_cast<int>(data.size()), request.size, &config, ranges);
        atlas.ConfigData.back().FontDataOwnedByAtlas = false;
        if (i == 0) font = added;
    }
    return font;
}

// The work of rasterising a font: its characters times its area.
double cost(const FontRequest& request) {
    double characters = 0;
    for (const ImWchar* r = request.ranges; r != nullptr && r[0] != 0; r += 2) characters += r[1] - r[0] + 1;
    return characters * request.size * request.size;
}

// The requests' indexes per part: the costliest first, each to the part with
// the least work so far. The same requests always give the same parts.
std::vector<std::vector<std::size_t>> share_out(std::span<const FontRequest> requests) {
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t parts = std::min<std::size_t>({most_parts, hardware, std::max<std::size_t>(requests.size(), 1)});
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cost(requests[a]) > cost(requests[b]); });
    std::vector<std::vector<std::size_t>> shares(parts);
    std::vector<double> load(parts, 0.0);
    for (const std::size_t i : order) {
        const std::size_t least = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        shares[least].push_back(i);
        load[least] += cost(requests[i]);
    }
    return shares;
}

struct Part {
    ImFontAtlas atlas;
    std::vector<std::size_t> requests;  // indexes of the requests it rasterises
    std::vector<ImFont*> fonts;      // their fonts, in the same order
    int block = -1;                  // its custom rectangle in the gathered atlas
};

void rasterise(Part& part, std::span<const FontRequest> requests) {
    part.atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight | ImFontAtlasFlags_NoMouseCursors |
                        ImFontAtlasFlags_NoBakedLines;
    part.atlas.TexDesiredWidth = part_width;
    // Two transparent texels between glyphs: one for a glyph's widened quad
    // (below), one to keep its bilinear samples off the next glyph.
    part.atlas.TexGlyphPadding = 2;
    for (const std::size_t i : part.requests)
        part.fonts.push_back(add_font(part.atlas, requests[i], requests[i].ranges, false));
    part.atlas.Build();
}

// Copies the part's pixels into its block and its glyphs into the gathered
// fonts (all but the space the gathered font already has).
void gather(ImFontAtlas& atlas, const Part& part, const std::vector<ImFont*>& gathered) {
    const ImFontAtlasCustomRect& block = *atlas.GetCustomRectByIndex(part.block);
    if (!block.IsPacked()) return;
    for (int y = 0; y < part.atlas.TexHeight; ++y)
        std::memcpy(atlas.TexPixelsAlpha8 + (block.Y + y) * atlas.TexWidth + block.X,
                    part.atlas.TexPixelsAlpha8 + y * part.atlas.TexWidth,
                    static_cast<std::size_t>(part.atlas.TexWidth));
    const float su = static_cast<float>(part.atlas.TexWidth) / static_cast<float>(atlas.TexWidth);
    const float sv = static_cast<float>(part.atlas.TexHeight) / static_cast<float>(atlas.TexHeight);
    const float du = static_cast<float>(block.X) / static_cast<float>(atlas.TexWidth);
    const float dv = static_cast<float>(block.Y) / static_cast<float>(atlas.TexHeight);
    for (std::size_t k = 0; k < part.requests.size(); ++k) {
        ImFont* target = gathered[part.requests[k]];
        for (const ImFontGlyph& glyph : part.fonts[k]->Glyphs) {
            const ImWchar c = static_cast<ImWchar>(glyph.Codepoint);
            if (target->FindGlyphNoFallback(c) != nullptr) continue;
            target->AddGlyph(nullptr, c, glyph.X0, glyph.Y0, glyph.X1, glyph.Y1, du + glyph.U0 * su,
                             dv + glyph.V0 * sv, du + glyph.U1 * su, dv + glyph.V1 * sv, glyph.AdvanceX);
        }
        // Chosen when the gathered atlas was built, before it had the glyphs.
        target->FallbackChar = part.fonts[k]->FallbackChar;
        target->EllipsisChar = part.fonts[k]->EllipsisChar;
        target->BuildLookupTable();
    }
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
    const std::vector<std::vector<std::size_t>> shares = fab::share_out(requests);
    std::vector<std::unique_ptr<fab::Part>> parts;
    for (const std::vector<std::size_t>& share : shares) {
        parts.push_back(std::make_unique<fab::Part>());
        parts.back()->requests = share;
    }
    {
        // The first part on this thread, the others each on one of their
        // own; a part whose thread cannot start is done here too. ImGui
        // counts every allocation in the current context, unguarded: while
        // one is current, all parts are done here.
        const bool helped = ImGui::GetCurrentContext() == nullptr;
        std::vector<std::jthread> helpers;
        std::vector<std::size_t> here = {0};
        for (std::size_t p = 1; p < parts.size(); ++p) {
            if (!helped) {
                here.push_back(p);
                continue;
            }
            try {
                helpers.emplace_back([&, p] { fab::rasterise(*parts[p], requests); });
            } catch (const std::system_error&) {
                here.push_back(p);
            }
        }
        for (const std::size_t p : here)
            if (p < parts.size()) fab::rasterise(*parts[p], requests);
    }

    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.TexDesiredWidth = fab::atlas_width;
    std::vector<ImFont*> fonts;
    for (const FontRequest& request : requests) fonts.push_back(fab::add_font(atlas, request, fab::space_only, true));
    for (const std::unique_ptr<fab::Part>& part : parts)
        part->block = atlas.AddCustomRectRegular(part->atlas.TexWidth, part->atlas.TexHeight);
    atlas.Build();
    for (const std::unique_ptr<fab::Part>& part : parts) fab::gather(atlas, *part, fonts);
    fab::widen_glyph_quads(atlas);
    return fonts;
}

}  // namespace desktop
