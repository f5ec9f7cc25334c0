// The window's fonts: the six embedded faces, the families built from them
// with their fallbacks, the glyphs the texts need, and the window icon.
#include "core/catalogue.hpp"
#include "core/embedded_files.hpp"
#include "core/model_descriptors.hpp"
#include "ui/fonts.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/unicode/unicode.hpp>

#include <gtest/gtest.h>

#include <imgui.h>
#include <stb_image.h>
#include <stb_truetype.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    static float advance(const ImFont* font, ImWchar c) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
        return glyph == nullptr ? -1.0f : glyph->AdvanceX;
    }

    ImFontAtlas atlas;
    desktop::UiFonts fonts;
};

TEST_F(Fonts, EveryFamilyIsThereAtItsSize) {
    const std::set<ImFont*> distinct = {fonts.proportional.at(14.5f), fonts.monospace.at(14.0f), fonts.bold.at(22.0f),
                                        fonts.math.at(21.0f), fonts.math_italic.at(21.0f), fonts.math_bold.at(21.0f)};
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_FALSE(distinct.count(nullptr));
    EXPECT_EQ(atlas.Fonts[0], fonts.proportional.at(14.5f)) << "the toolkit's default font is the body text";
    EXPECT_EQ(fonts.proportional.at(14.5f)->FontSize, 14.5f);
    EXPECT_EQ(fonts.monospace.at(14.0f)->FontSize, 14.0f);
    EXPECT_EQ(fonts.bold.at(22.0f)->FontSize, 22.0f);
    EXPECT_EQ(&fonts.family("bold"), &fonts.bold);
    EXPECT_EQ(&fonts.family("math-it"), &fonts.math_italic);
    EXPECT_EQ(&fonts.family("prose"), &fonts.proportional);
    const desktop::MathFonts math = fonts.math_fonts();
    EXPECT_EQ(math.math_bold.fonts(), fonts.math_bold.fonts());
    EXPECT_EQ(math.prose.fonts(), fonts.proportional.fonts());
    EXPECT_TRUE(atlas.IsBuilt());
}

TEST_F(Fonts, TheTextsCharactersHaveGlyphs) {
    for (const ImWchar c : {ImWchar(u'é'), ImWchar(u'σ'), ImWchar(u'Σ'), ImWchar(u'·'), ImWchar(u'→'), ImWchar(u'↑'),
                            ImWchar(u'≤'), ImWchar(u'∑'), ImWchar(u'√'), ImWchar(u'☾'), ImWchar(u'☀'), ImWchar(u'…'),
                            ImWchar(0xFFFD)})
        EXPECT_NE(fonts.proportional.at(14.5f)->FindGlyphNoFallback(c), nullptr) << static_cast<int>(c);
}

// Whether one of the faces has a glyph for the character.
bool faces_have(std::initializer_list<EmbeddedFont> faces, char32_t c) {
    for (const EmbeddedFont face : faces) {
        const auto bytes = desktop::embedded_font(face);
        stbtt_fontinfo info;
        stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0));
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) return true;
    }
    return false;
}

TEST_F(Fonts, WhatAUserTypesOrReadsHasEveryGlyphTheFacesHold) {
    // The sizes that show text from the user or from an answer: the body
    // (text fields, messages, explanations, tooltips), the small style
    // (captions, headlines, read values), the values, the asked question.
    struct Reading {
        const ImFont* font;
        std::initializer_list<EmbeddedFont> faces;
    };
    const Reading reading[] = {
        {fonts.proportional.at(14.5f), {EmbeddedFont::Sans}},
        {fonts.proportional.at(12.0f), {EmbeddedFont::Sans}},
        {fonts.bold.at(19.0f), {EmbeddedFont::Bold, EmbeddedFont::Sans}},
        {fonts.math_italic.at(14.5f), {EmbeddedFont::SerifItalic, EmbeddedFont::Serif, EmbeddedFont::Sans}},
    };
    // Latin and its extensions, Greek, Cyrillic, punctuation, super- and
    // subscripts, letterlike symbols, arrows, mathematical operators.
    const std::pair<char32_t, char32_t> blocks[] = {
        {0x0020, 0x007E}, {0x00A0, 0x024F}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x1E00, 0x1EFF},
        {0x2000, 0x206F}, {0x2070, 0x209F}, {0x2100, 0x214F}, {0x2190, 0x21FF}, {0x2200, 0x22FF},
        {0x2C60, 0x2C7F}, {0xA720, 0xA7FF},
    };
    for (const Reading& r : reading) {
        int held = 0;
        for (const auto& [first, last] : blocks)
            for (char32_t c = first; c <= last; ++c) {
                if (!faces_have(r.faces, c)) continue;
                ++held;
                EXPECT_NE(r.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                    << r.font->FontSize << ": U+" << std::hex << static_cast<unsigned>(c);
            }
        EXPECT_GT(held, 1900);
        // What the faces lack shows as the replacement character, not "?".
        EXPECT_EQ(r.font->FallbackChar, 0xFFFD);
    }
    // Cyrillic, Latin Extended-B and Additional, a superscript, a letterlike
    // symbol in the question's italic.
    for (const ImWchar c : {ImWchar(u'Ж'), ImWchar(u'ǅ'), ImWchar(u'ạ'), ImWchar(u'⁴'), ImWchar(u'ℝ')})
        EXPECT_NE(fonts.math_italic.at(14.5f)->FindGlyphNoFallback(c), nullptr) << static_cast<int>(c);
}

TEST_F(Fonts, EverySizeHasTheCharactersOfTheEmbeddedTexts) {
    // Titles, topics, formulas, units and captions come from these texts;
    // captions show them in capitals.
    std::set<char32_t> wanted;
    for (const std::string_view text : {desktop::embedded_catalogue_index(), desktop::builtin_models()[0].descriptor(),
                                        orbista::embedded_model_data()})
        for (const std::string& form : {std::string(text), zv::unicode::to_upper(text)})
            for (const char32_t c : zv::unicode::to_u32(form))
                if (c >= 0x20 && c <= 0xFFFF) wanted.insert(c);
    EXPECT_TRUE(wanted.count(U'\u03a3') && wanted.count(U'\u2264')) << "Σ and ≤ are in the descriptor";
    for (const desktop::FontFamily* family : {&fonts.proportional, &fonts.monospace, &fonts.bold, &fonts.math,
                                              &fonts.math_italic, &fonts.math_bold})
        for (const ImFont* font : family->fonts())
            for (const char32_t c : wanted)
                if (faces_have({EmbeddedFont::Sans, EmbeddedFont::Serif}, c)) {
                    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
                        << font->FontSize << ": U+" << std::hex << static_cast<unsigned>(c);
                }
}

TEST_F(Fonts, FallbacksComeFromTheNextFaceInOrder) {
    // The monospace face has the ASCII letters of its own (all one width);
    // a character DejaVu Sans Mono lacks comes from DejaVu Sans.
    const ImFont* monospace = fonts.monospace.at(14.0f);
    EXPECT_EQ(advance(monospace, 'i'), advance(monospace, 'W'));
    const ImWchar moon = u'☾';
    ASSERT_NE(fonts.math.at(21.0f)->FindGlyphNoFallback(moon), nullptr) << "DejaVu Serif lacks it; DejaVu Sans has it";
    // Italic letters are the italic face's: its f reaches below the line.
    const ImFontGlyph* italic = fonts.math_italic.at(21.0f)->FindGlyphNoFallback('f');
    const ImFontGlyph* upright = fonts.math.at(21.0f)->FindGlyphNoFallback('f');
    ASSERT_TRUE(italic && upright);
    EXPECT_GT(italic->Y1, upright->Y1);
}

TEST_F(Fonts, InstallingTwiceGivesTheSameFamilies) {
    const int fonts_count = atlas.Fonts.Size;
    const int glyphs = fonts.proportional.at(14.5f)->Glyphs.Size;
    const desktop::UiFonts again = desktop::install_fonts(atlas);
    EXPECT_EQ(atlas.Fonts.Size, fonts_count);
    EXPECT_EQ(again.proportional.at(14.5f)->Glyphs.Size, glyphs);
    EXPECT_EQ(again.bold.at(22.0f)->FontSize, 22.0f);
    // The atlas reads the embedded bytes in place: nothing of it is copied.
    for (const ImFontConfig& config : atlas.ConfigData) EXPECT_FALSE(config.FontDataOwnedByAtlas);
}

}  // namespace
}  // namespace fonts_test
