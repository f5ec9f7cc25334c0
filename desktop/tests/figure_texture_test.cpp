// A figure's texture as the window samples it: rasterised at scale 2 and
// shown smaller, it is read from the levels of its mip chain (trilinear, as
// OpenGL does with GL_LINEAR_MIPMAP_LINEAR). Thin strokes such as an
// underscore must survive at every width a figure card shows.
#include "core/embedded_files.hpp"
#include "draw_raster.hpp"
#include "raster/mip_chain.hpp"
#include "raster/svg_raster.hpp"
#include "raster/transparent_texels.hpp"

#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace figure_texture_test {
namespace {

using desktop::RasterImage;

RasterImage image_of(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba) {
    return RasterImage{width, height, std::move(rgba)};
}

TEST(MipChain, HalvesByAreaWithTransparentPixelsLendingNoColour) {
    struct Case {
        const char* what;
        RasterImage image;
        std::uint32_t width, height;
        std::vector<std::uint8_t> rgba;
    };
    const Case cases[] = {
        {"four opaque pixels average", image_of(2, 2, {0, 0, 0, 255, 100, 100, 100, 255, 200, 0, 0, 255, 100, 60, 20, 255}),
         1, 1, {100, 40, 30, 255}},
        {"a transparent pixel halves the alpha, not the colour",
         image_of(2, 1, {200, 100, 50, 255, 0, 0, 0, 0}), 1, 1, {200, 100, 50, 128}},
        {"colours weigh by their alpha", image_of(2, 1, {255, 0, 0, 255, 0, 0, 255, 85}), 1, 1, {191, 0, 64, 170}},
        {"an odd side: each pixel covers one and a half", image_of(3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}),
         1, 1, {90, 90, 90, 255}},
        {"a side of 1 stays 1", image_of(1, 2, {10, 20, 30, 255, 30, 40, 50, 255}), 1, 1, {20, 30, 40, 255}},
    };
    for (const Case& c : cases) {
        const RasterImage half = desktop::half_size(c.image);
        EXPECT_EQ(half.width, c.width) << c.what;
        EXPECT_EQ(half.height, c.height) << c.what;
        EXPECT_EQ(half.rgba, c.rgba) << c.what;
    }
    // 5 pixels into 2: the middle one is shared half and half.
    const RasterImage five = image_of(5, 1, {0, 0, 0, 255, 0, 0, 0, 255, 250, 250, 250, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    EXPECT_EQ(desktop::half_size(five).rgba, (std::vector<std::uint8_t>{50, 50, 50, 255, 50, 50, 50, 255}));
}

TEST(MipChain, LevelsHalveDownToOnePixelAsOpenGLSizesThem) {
    const RasterImage figure = image_of(1040, 680, std::vector<std::uint8_t>(1040 * 680 * 4, 255));
    const std::vector<RasterImage> levels = desktop::mip_levels(figure);
    ASSERT_EQ(levels.size(), 10u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width, std::max(1040u >> (i + 1), 1u));
        EXPECT_EQ(levels[i].height, std::max(680u >> (i + 1), 1u));
        EXPECT_EQ(levels[i].rgba.size(), std::size_t{levels[i].width} * levels[i].height * 4);
    }
    EXPECT_TRUE(desktop::mip_levels(image_of(1, 1, {1, 2, 3, 4})).empty());
}

// A transparent pixel takes the alpha-weighted colour of the eight around
// it; visible pixels, alpha, and transparent pixels with nothing visible
// about them stay as they are.
TEST(TransparentTexels, TakeTheColourOfTheirVisibleNeighbours) {
    struct Case {
        const char* what;
        RasterImage image;
        std::vector<std::uint8_t> rgba;
    };
    const Case cases[] = {
        {"between two visible pixels, weighted by alpha",
         image_of(3, 1, {200, 100, 0, 255, 0, 0, 0, 0, 0, 100, 200, 85}),
         {200, 100, 0, 255, 150, 100, 50, 0, 0, 100, 200, 85}},
        {"a visible pixel's ring, corners and edges clamped",
         image_of(2, 2, {10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {10, 20, 30, 255, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0}},
        {"one ring only: farther pixels keep their colour",
         image_of(3, 1, {255, 255, 255, 255, 0, 0, 0, 0, 7, 8, 9, 0}),
         {255, 255, 255, 255, 255, 255, 255, 0, 7, 8, 9, 0}},
        {"nothing visible", image_of(2, 1, {1, 2, 3, 0, 4, 5, 6, 0}), {1, 2, 3, 0, 4, 5, 6, 0}},
        {"a faint pixel is visible, and not filled", image_of(2, 1, {90, 90, 90, 1, 0, 0, 0, 0}),
         {90, 90, 90, 1, 90, 90, 90, 0}},
    };
    for (const Case& c : cases) {
        RasterImage image = c.image;
        desktop::fill_transparent_texels(image);
        EXPECT_EQ(image.rgba, c.rgba) << c.what;
    }
    // With the next level given, a pixel far from anything visible takes the
    // colour of the pixel covering it there; a visible neighbour still wins.
    RasterImage image = image_of(4, 1, {200, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const RasterImage coarser = image_of(2, 1, {200, 0, 0, 128, 40, 50, 60, 0});
    desktop::fill_transparent_texels(image, &coarser);
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{200, 0, 0, 255, 200, 0, 0, 0, 40, 50, 60, 0, 40, 50, 60, 0}));
}

// The alpha OpenGL reads at (u, v) from one level (bilinear, edges clamped).
float bilinear_alpha(const RasterImage& image, float u, float v) {
    return draw_raster::bilinear(image.rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height), 4, 3,
                                 u, v);
}

// The picture shown `shown_width` pixels wide, as the GPU samples it: the
// level of detail from the texels per pixel, two levels blended.
class ShownFigure {
public:
    ShownFigure(const RasterImage& image, const std::vector<RasterImage>& levels, float shown_width)
        : shown_width_(shown_width), shown_height_(shown_width * image.height / image.width) {
        chain_.push_back(&image);
        for (const RasterImage& level : levels) chain_.push_back(&level);
        lod_ = std::log2(static_cast<float>(image.width) / shown_width);
    }

    float alpha(int x, int y) const {
        const float u = (static_cast<float>(x) + 0.5f) / shown_width_;
        const float v = (static_cast<float>(y) + 0.5f) / shown_height_;
        if (lod_ <= 0.0f) return bilinear_alpha(*chain_[0], u, v);
        const auto last = static_cast<float>(chain_.size() - 1);
        const float lod = std::min(lod_, last);
        const auto below = static_cast<std::size_t>(std::floor(lod));
        const std::size_t above = std::min(below + 1, chain_.size() - 1);
        const float t = lod - std::floor(lod);
        return bilinear_alpha(*chain_[below], u, v) * (1 - t) + bilinear_alpha(*chain_[above], u, v) * t;
    }

    // The colour shown at a pixel over the card: OpenGL samples the four
    // channels of the straight-alpha texels alike, and the toolkit blends
    // the sample's colour over the card by its alpha.
    std::array<float, 3> over(int x, int y, std::array<float, 3> card) const {
        const float u = (static_cast<float>(x) + 0.5f) / shown_width_;
        const float v = (static_cast<float>(y) + 0.5f) / shown_height_;
        const auto sample = [&](const RasterImage& image, int channel) {
            return draw_raster::bilinear(image.rgba.data(), static_cast<int>(image.width),
                                         static_cast<int>(image.height), 4, channel, u, v);
        };
        const float lod = std::clamp(lod_, 0.0f, static_cast<float>(chain_.size() - 1));
        const auto below = static_cast<std::size_t>(std::floor(lod));
        const std::size_t above = std::min(below + 1, chain_.size() - 1);
        const float t = lod - std::floor(lod);
        std::array<float, 4> texel{};
        for (int c = 0; c < 4; ++c) texel[c] = sample(*chain_[below], c) * (1 - t) + sample(*chain_[above], c) * t;
        std::array<float, 3> shown{};
        for (int c = 0; c < 3; ++c) shown[c] = 255.0f * texel[c] * texel[3] + card[c] * (1 - texel[3]);
        return shown;
    }

    int width() const { return static_cast<int>(shown_width_); }
    int height() const { return static_cast<int>(shown_height_); }

    // The strongest alpha over the pixels covering the document box.
    float max_alpha(float left, float top, float right, float bottom) const {
        const float k = shown_width_ / 520.0f;
        float most = 0.0f;
        for (int y = static_cast<int>(std::floor(top * k)); y < static_cast<int>(std::ceil(bottom * k)); ++y)
            for (int x = static_cast<int>(std::floor(left * k)); x < static_cast<int>(std::ceil(right * k)); ++x)
                most = std::max(most, alpha(x, y));
        return most;
    }

private:
    std::vector<const RasterImage*> chain_;
    float shown_width_;
    float shown_height_;
    float lod_ = 0.0f;
};

// Advances in ems of the figures' faces, from the embedded fonts.
float advance_em(desktop::EmbeddedFont face, char c) {
    const auto bytes = desktop::embedded_font(face);
    stbtt_fontinfo info;
    stbtt_InitFont(&info, bytes.data(), 0);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
}

TEST(FigureTexture, UnderscoresSurviveAtEveryShownWidth) {
    // The figures' text: the document's 12, labels of 13 and 15 (bold),
    // tick and value text in monospace at 13 to 15.
    struct Row {
        const char* family;
        int weight;
        float size;
        desktop::EmbeddedFont face;
    };
    const Row rows[] = {
        {"system-ui, sans-serif", 400, 12, desktop::EmbeddedFont::Sans},
        {"system-ui, sans-serif", 400, 13, desktop::EmbeddedFont::Sans},
        {"system-ui, sans-serif", 600, 13, desktop::EmbeddedFont::Bold},
        {"system-ui, sans-serif", 600, 15, desktop::EmbeddedFont::Bold},
        {"ui-monospace,Menlo,Consolas,monospace", 400, 13, desktop::EmbeddedFont::Mono},
        {"ui-monospace,Menlo,Consolas,monospace", 400, 14, desktop::EmbeddedFont::Mono},
        {"ui-monospace,Menlo,Consolas,monospace", 600, 15, desktop::EmbeddedFont::Mono},
    };
    // Each row at four vertical phases of a pixel, in two columns, each
    // "a_b" with an "a b" beside it.
    struct Placed {
        const Row* row;
        float x;
        float baseline;
    };
    std::vector<Placed> placed;
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">)";
    for (std::size_t i = 0; i < std::size(rows) * 4; ++i) {
        const Row& row = rows[i % std::size(rows)];
        const float x = i < std::size(rows) * 2 ? 20.0f : 270.0f;
        const float baseline = 24.0f + 22.0f * static_cast<float>(i % (std::size(rows) * 2)) + 0.25f * static_cast<float>(i / std::size(rows));
        placed.push_back({&row, x, baseline});
        for (const auto& [dx, text] : {std::pair{0.0f, "a_b"}, std::pair{110.0f, "a b"}})
            svg += "<text x=\"" + std::to_string(x + dx) + "\" y=\"" + std::to_string(baseline) + "\" font-family=\"" +
                   row.family + "\" font-weight=\"" + std::to_string(row.weight) + "\" font-size=\"" +
                   std::to_string(row.size) + "\" fill=\"#85828f\">" + text + "</text>";
    }
    svg += "</svg>";
    const std::optional<RasterImage> image = desktop::rasterise_svg(svg, false, 2.0f);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1040u);
    const std::vector<RasterImage> levels = desktop::mip_levels(*image);

    // From a narrow single column to the largest a figure is shown (832).
    for (const float width : {300.0f, 360.0f, 410.0f, 470.0f, 520.0f, 640.0f, 832.0f}) {
        const ShownFigure shown(*image, levels, width);
        for (const Placed& p : placed) {
            const Row& row = *p.row;
            const float a = advance_em(row.face, 'a') * row.size;
            const float underscore = advance_em(row.face, '_') * row.size;
            const float top = p.baseline + 0.1f * row.size;
            const float bottom = p.baseline + 0.3f * row.size;
            const float left = p.x + a + 0.25f * underscore;
            const float right = p.x + a + 0.75f * underscore;
            SCOPED_TRACE(std::string(row.family) + " " + std::to_string(row.weight) + " at " +
                         std::to_string(row.size) + ", baseline " + std::to_string(p.baseline) + ", shown " +
                         std::to_string(width));
            EXPECT_GT(shown.max_alpha(left, top, right, bottom), 0.12f);
            // Between "a" and "b" of "a b" no such ink: it is the underscore's.
            const float space = advance_em(row.face, ' ') * row.size;
            EXPECT_LT(shown.max_alpha(p.x + 110.0f + a + 0.25f * space, top, p.x + 110.0f + a + 0.75f * space, bottom),
                      0.05f);
        }
    }
}

// Every mark's edge, as the window shows it, blends its own colour with the
// card's: a white halo on the light card (and the dark card's halo on the
// dark card) stays invisible, and no edge of a coloured mark is darker than
// both the mark and the card. Transparent texels left black, as the renderer
// leaves them, would draw a grey rim round the halo.
TEST(FigureTexture, EdgesBlendOnlyTheirOwnColourWithTheCard) {
    struct Theme {
        const char* name;
        std::string halo;
        std::array<float, 3> card;
    };
    const Theme themes[] = {{"light", "#ffffff", {255, 255, 255}}, {"dark", "#1d1c25", {0x1d, 0x1c, 0x25}}};
    for (const Theme& theme : themes) {
        // A halo (a wide stroke under a text), a round mark of it, and a red bar.
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">)"
            R"(<text x="40" y="80" font-size="30" fill="none" stroke=")" + theme.halo +
            R"(" stroke-width="5" stroke-linejoin="round">prediction = 0</text>)"
            R"(<circle cx="380" cy="80" r="33.3" fill=")" + theme.halo + R"("/>)"
            R"(<rect x="60.3" y="180.6" width="150.4" height="90.7" fill="#e0306f"/></svg>)";
        const std::optional<RasterImage> image = desktop::rasterise_svg(svg, false, 2.0f);
        ASSERT_TRUE(image);
        const std::vector<RasterImage> levels = desktop::texture_levels(*image);
        ASSERT_EQ(levels.front().width, image->width);
        const std::vector<RasterImage> below(levels.begin() + 1, levels.end());
        const std::array<float, 3> red = {0xe0, 0x30, 0x6f};
        for (const float width : {360.0f, 410.0f, 520.0f, 832.0f, 1300.0f}) {
            const ShownFigure shown(levels.front(), below, width);
            float worst_halo = 0.0f;
            float worst_edge = 0.0f;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const std::array<float, 3> colour = shown.over(x, y, theme.card);
                    const bool upper = y < shown.height() / 2;
                    for (int c = 0; c < 3; ++c) {
                        if (upper) worst_halo = std::max(worst_halo, std::abs(colour[c] - theme.card[c]));
                        else worst_edge = std::max(worst_edge, std::min(red[c], theme.card[c]) - colour[c]);
                    }
                }
            }
            // Texels of low alpha carry colours rounded from their
            // premultiplied form (the dark card's colour at alpha 5 reads
            // back as grey 51), which a sample mixes in by a few levels;
            // black transparent texels drew a rim of up to 62 on white.
            EXPECT_LT(worst_halo, 10.0f) << theme.name << " shown " << width;
            EXPECT_LT(worst_edge, 10.0f) << theme.name << " shown " << width;
        }
    }
}

}  // namespace
}  // namespace figure_texture_test
