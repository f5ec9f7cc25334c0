// The window's fonts: the six embedded faces, the families built from them
// with their fallbacks, the glyphs the texts need, and the window icon.
#include "core/embedded_files.hpp"
#include "ui/fonts.hpp"

#include <gtest/gtest.h>

#include <imgui.h>
#include <stb_image.h>

#include <set>

namespace fonts_test {
namespace {

using desktop::EmbeddedFont;

TEST(EmbeddedFiles, FontsAndIconAreCarried) {
    for (const EmbeddedFont font : {EmbeddedFont::Sans, EmbeddedFont::Bold, EmbeddedFont::Mono, EmbeddedFont::Serif,
                                    EmbeddedFont::SerifItalic, EmbeddedFont::SerifBold}) {
        const auto bytes = desktop::embedded_font(font);
        ASSERT_GT(bytes.size(), 100000u);
        // A TrueType file starts with the version 1.0 tag.
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[1], 1);
        EXPECT_EQ(bytes[2], 0);
        EXPECT_EQ(bytes[3], 0);
    }
    EXPECT_EQ(desktop::embedded_font(EmbeddedFont::Sans).size(), 759720u);
    EXPECT_EQ(desktop::embedded_font(EmbeddedFont::Bold).size(), 708920u);
    EXPECT_EQ(desktop::embedded_font(EmbeddedFont::Mono).size(), 343140u);

    const auto icon = desktop::embedded_window_icon();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(icon.data(), static_cast<int>(icon.size()), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(pixels[3], 0) << "the corner outside the rounded tile is transparent";
    EXPECT_EQ(pixels[(128 * 256 + 128) * 4 + 3], 255);
    stbi_image_free(pixels);
}

class Fonts : public ::testing::Test {
protected:
    Fonts() : fonts(desktop::install_fonts(atlas)) {}

    // The face a character is drawn from, told apart by its advance.
    static float advance(ImFont* font, ImWchar c) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
        return glyph == nullptr ? -1.0f : glyph->AdvanceX;
    }

    ImFontAtlas atlas;
    desktop::UiFonts fonts;
};

TEST_F(Fonts, EveryFamilyIsThereAtItsSize) {
    const std::set<ImFont*> distinct = {fonts.proportional, fonts.monospace, fonts.bold,
                                        fonts.math, fonts.math_italic, fonts.math_bold};
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_FALSE(distinct.count(nullptr));
    EXPECT_EQ(atlas.Fonts[0], fonts.proportional) << "the toolkit's default font is the proportional family";
    EXPECT_EQ(fonts.proportional->FontSize, 14.5f);
    EXPECT_EQ(fonts.monospace->FontSize, 14.0f);
    EXPECT_EQ(fonts.bold->FontSize, 22.0f);
    EXPECT_EQ(fonts.family("bold"), fonts.bold);
    EXPECT_EQ(fonts.family("math-it"), fonts.math_italic);
    EXPECT_EQ(fonts.family("prose"), fonts.proportional);
    const desktop::MathFonts math = fonts.math_fonts();
    EXPECT_EQ(math.math_bold, fonts.math_bold);
    EXPECT_EQ(math.prose, fonts.proportional);
    EXPECT_TRUE(atlas.IsBuilt());
}

TEST_F(Fonts, TheTextsCharactersHaveGlyphs) {
    for (const ImWchar c : {ImWchar(u'é'), ImWchar(u'σ'), ImWchar(u'Σ'), ImWchar(u'·'), ImWchar(u'→'), ImWchar(u'↑'),
                            ImWchar(u'≤'), ImWchar(u'∑'), ImWchar(u'√'), ImWchar(u'☾'), ImWchar(u'☀'), ImWchar(u'…'),
                            ImWchar(0xFFFD)})
        EXPECT_NE(fonts.proportional->FindGlyphNoFallback(c), nullptr) << static_cast<int>(c);
}

TEST_F(Fonts, FallbacksComeFromTheNextFaceInOrder) {
    // The monospace face has the ASCII letters of its own (all one width);
    // a character DejaVu Sans Mono lacks comes from DejaVu Sans.
    EXPECT_EQ(advance(fonts.monospace, 'i'), advance(fonts.monospace, 'W'));
    const ImWchar moon = u'☾';
    ASSERT_NE(fonts.math->FindGlyphNoFallback(moon), nullptr) << "DejaVu Serif lacks it; DejaVu Sans has it";
    // Italic letters are the italic face's: its f reaches below the line.
    const ImFontGlyph* italic = fonts.math_italic->FindGlyphNoFallback('f');
    const ImFontGlyph* upright = fonts.math->FindGlyphNoFallback('f');
    ASSERT_TRUE(italic && upright);
    EXPECT_GT(italic->Y1, upright->Y1);
}

TEST_F(Fonts, InstallingTwiceGivesTheSameFamilies) {
    const int glyphs = fonts.proportional->Glyphs.Size;
    const desktop::UiFonts again = desktop::install_fonts(atlas);
    EXPECT_EQ(atlas.Fonts.Size, 6);
    EXPECT_EQ(again.proportional->Glyphs.Size, glyphs);
    EXPECT_EQ(again.bold->FontSize, 22.0f);
    // The atlas reads the embedded bytes in place: nothing of it is copied.
    for (const ImFontConfig& config : atlas.ConfigData) EXPECT_FALSE(config.FontDataOwnedByAtlas);
}

}  // namespace
}  // namespace fonts_test
