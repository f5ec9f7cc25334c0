#include "ui/fonts.hpp"

#include "core/embedded_files.hpp"
#include "core/theme_values.hpp"
#include "ui/font_atlas_build.hpp"
#include "ui/glyph_ranges.hpp"

#include <zv/typeset/formula_lines.hpp>
#include <zv/typeset/math_box.hpp>

#include <vector>

namespace desktop::fonts {

// Which characters a rasterised size holds.
enum class Coverage {
    Reading,  // everything a user may type or read (text fields, messages, values, captions)
    Labels,   // the program's own labels, headings and formulas
};

struct Size {
    float points;
    Coverage coverage;
};

// The sizes formulas are drawn at: the capability's formula and the
// conditions, with their scripts and the scripts of those when `scripts`.
// Bold scripts, rare, are drawn from the nearest of these, scaled.
std::vector<float> formula_sizes(bool scripts) {
    std::vector<float> sizes;
    for (const float size : {zv::capability_formula_size, zv::condition_formula_size}) {
        const zv::MathStyle style{size, size, false};
        sizes.push_back(size);
        if (!scripts) continue;
        sizes.push_back(zv::script_size(style));
        sizes.push_back(zv::second_script_size(style));
    }
    return sizes;
}

// Every size each family is drawn at: the text styles' and those the pages
// set their own texts in.
std::vector<Size> proportional_sizes() {
    std::vector<Size> sizes = {
        {text_styles.body, Coverage::Reading},  // first: the toolkit's default font
        {text_styles.small, Coverage::Reading},
        {text_styles.button, Coverage::Labels},
        {13.5f, Coverage::Labels},  // topic list rows
        {16.0f, Coverage::Labels},  // a value's unit
    };
    // Prose inside the capability's formula, slightly smaller than it (in a
    // condition's formula it is all but the body size).
    sizes.push_back({0.94f * zv::capability_formula_size, Coverage::Labels});
    return sizes;
}

std::vector<Size> monospace_sizes() {
    return {{text_styles.monospace, Coverage::Labels}, {17.0f, Coverage::Labels}};  // form rows; value names
}

std::vector<Size> bold_sizes() {
    return {
        {text_styles.heading, Coverage::Labels},
        {11.5f, Coverage::Labels},  // captions in capitals, the capability's model line
        {text_styles.button, Coverage::Labels},
        {text_styles.body, Coverage::Labels},
        {15.0f, Coverage::Labels},   // figure and topic titles
        {17.0f, Coverage::Labels},   // badges and card headings
        {19.0f, Coverage::Reading},  // values; the brand
        {24.0f, Coverage::Labels},   // capability and About titles
        {26.0f, Coverage::Labels},   // the model's name
    };
}

std::vector<Size> math_sizes(bool scripts, bool with_question) {
    std::vector<Size> sizes;
    for (const float size : formula_sizes(scripts)) sizes.push_back({size, Coverage::Labels});
    // The asked question is set in the italic face at the body size.
    if (with_question) sizes.push_back({text_styles.body, Coverage::Reading});
    return sizes;
}

struct Family {
    FontFamily UiFonts::*member;
    std::vector<Size> sizes;
    std::vector<EmbeddedFont> faces;
};

std::vector<Family> families() {
    return {
        {&UiFonts::proportional, proportional_sizes(), {EmbeddedFont::Sans}},
        {&UiFonts::monospace, monospace_sizes(), {EmbeddedFont::Mono, EmbeddedFont::Sans}},
        {&UiFonts::bold, bold_sizes(), {EmbeddedFont::Bold, EmbeddedFont::Sans}},
        {&UiFonts::math, math_sizes(true, false), {EmbeddedFont::Serif, EmbeddedFont::Sans}},
        {&UiFonts::math_italic, math_sizes(true, true),
         {EmbeddedFont::SerifItalic, EmbeddedFont::Serif, EmbeddedFont::Sans}},
        {&UiFonts::math_bold, math_sizes(false, false),
         {EmbeddedFont::SerifBold, EmbeddedFont::Serif, EmbeddedFont::Sans}},
    };
}

}  // namespace desktop::fonts

namespace desktop {

UiFonts install_fonts(ImFontAtlas& atlas) {
    const std::vector<fonts::Family> families = fonts::families();
    std::vector<FontRequest> requests;
    for (const fonts::Family& family : families) {
        std::vector<std::span<const unsigned char>> faces;
        for (const EmbeddedFont face : family.faces) faces.push_back(embedded_font(face));
        for (const fonts::Size size : family.sizes) {
            const bool reading = size.coverage == fonts::Coverage::Reading;
            requests.push_back({faces, size.points, reading ? reading_glyph_ranges() : label_glyph_ranges()});
        }
    }
    const std::vector<ImFont*> built = build_font_atlas(atlas, requests);
    UiFonts fonts;
    std::size_t next = 0;
    for (const fonts::Family& family : families)
        for (std::size_t i = 0; i < family.sizes.size(); ++i) (fonts.*family.member).add(built[next++]);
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

const FontFamily& UiFonts::family(std::string_view name) const {
    if (name == "bold") return bold;
    if (name == "math") return math;
    if (name == "math-it") return math_italic;
    if (name == "math-bf") return math_bold;
    if (name == "monospace") return monospace;
    return proportional;
}

MathFonts UiFonts::math_fonts() const { return {math, math_italic, math_bold, proportional}; }

}  // namespace desktop
