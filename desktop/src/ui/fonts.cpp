#include "ui/fonts.hpp"

#include "core/catalogue.hpp"
#include "core/embedded_files.hpp"
#include "core/model_descriptors.hpp"
#include "core/theme_values.hpp"

#include <initializer_list>
#include <span>
#include <string>

namespace desktop::fonts {

// Sizes the faces are rasterised at: the body text, the monospace style,
// the heading and the capability formula. Other sizes scale from these.
constexpr float formula_size = 21.0f;

ImFont* add_family(ImFontAtlas& atlas, float size, std::initializer_list<EmbeddedFont> faces) {
    ImFont* font = nullptr;
    bool merge = false;
    for (const EmbeddedFont face : faces) {
        const std::span<const unsigned char> data = embedded_font(face);
        ImFontConfig config;
        // The bytes live in the executable: the atlas must neither free nor own them.
        config.FontDataOwnedByAtlas = false;
        config.MergeMode = merge;
        config.OversampleH = 2;
        config.OversampleV = 1;
        ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                   static_cast<int>(data.size()), size, &config, glyph_ranges());
        // ImGui copies bytes it does not own; the embedded ones outlive the
        // atlas, so the copy goes and the atlas reads them in place.
        ImFontConfig& kept = atlas.ConfigData.back();
        if (kept.FontData != data.data()) {
            if (kept.FontDataOwnedByAtlas) IM_FREE(kept.FontData);
            kept.FontData = const_cast<unsigned char*>(data.data());
            kept.FontDataOwnedByAtlas = false;
        }
        if (!merge) font = added;
        merge = true;
    }
    return font;
}

}  // namespace desktop::fonts

namespace desktop {

const ImWchar* glyph_ranges() {
    static const ImVector<ImWchar>* const ranges = [] {
        ImFontGlyphRangesBuilder builder;
        static const ImWchar fixed[] = {
            0x0020, 0x017F,  // Basic Latin, Latin-1, Latin Extended-A
            0x0370, 0x03FF,  // Greek
            0x2000, 0x206F,  // General Punctuation
            0x2070, 0x209F,  // superscripts and subscripts
            0x2100, 0x214F,  // letterlike symbols
            0x2190, 0x21FF,  // arrows
            0x2200, 0x22FF,  // mathematical operators
            0x2300, 0x23FF,  // miscellaneous technical
            0x2600, 0x2600,  // the light theme's sun
            0x263E, 0x263E,  // the dark theme's moon
            0xFFFD, 0xFFFD,  // the replacement character
            0,
        };
        builder.AddRanges(fixed);
        const std::string_view catalogue = embedded_catalogue_index();
        builder.AddText(catalogue.data(), catalogue.data() + catalogue.size());
        const std::string_view descriptor = builtin_models()[0].descriptor();
        builder.AddText(descriptor.data(), descriptor.data() + descriptor.size());
        auto* built = new ImVector<ImWchar>();
        builder.BuildRanges(built);
        return built;
    }();
    return ranges->Data;
}

UiFonts install_fonts(ImFontAtlas& atlas) {
    atlas.Clear();
    UiFonts fonts;
    fonts.proportional = fonts::add_family(atlas, text_styles.body, {EmbeddedFont::Sans});
    fonts.monospace = fonts::add_family(atlas, text_styles.monospace, {EmbeddedFont::Mono, EmbeddedFont::Sans});
    fonts.bold = fonts::add_family(atlas, text_styles.heading, {EmbeddedFont::Bold, EmbeddedFont::Sans});
    fonts.math = fonts::add_family(atlas, fonts::formula_size, {EmbeddedFont::Serif, EmbeddedFont::Sans});
    fonts.math_italic = fonts::add_family(atlas, fonts::formula_size,
                                          {EmbeddedFont::SerifItalic, EmbeddedFont::Serif, EmbeddedFont::Sans});
    fonts.math_bold = fonts::add_family(atlas, fonts::formula_size,
                                        {EmbeddedFont::SerifBold, EmbeddedFont::Serif, EmbeddedFont::Sans});
    atlas.Build();
    return fonts;
}

PreparedFonts prepare_fonts() {
    auto* atlas = new ImFontAtlas();
    const UiFonts fonts = install_fonts(*atlas);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    return {atlas, fonts};
}

ImFont* UiFonts::family(std::string_view name) const {
    if (name == "bold") return bold;
    if (name == "math") return math;
    if (name == "math-it") return math_italic;
    if (name == "math-bf") return math_bold;
    if (name == "monospace") return monospace;
    return proportional;
}

MathFonts UiFonts::math_fonts() const { return {math, math_italic, math_bold, proportional}; }

}  // namespace desktop
