#include "ui/glyph_ranges.hpp"

#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>
#include <string_view>

namespace desktop::glyph_ranges {

// Characters of the program's own texts beyond Basic Latin: the middle dot,
// the copyright sign, dashes, the bullet, the ellipsis, the minus sign,
// arrows, the theme button's sun and moon.
constexpr char program_characters[] =
    "\u00b7\u00a9\u2013\u2014\u2022\u2026\u2212\u2190\u2191\u2192\u2193\u2600\u263e";

constexpr ImWchar label_blocks[] = {
    0x0020, 0x007E,  // Basic Latin
    0,
};

constexpr ImWchar reading_blocks[] = {
    0x0020, 0x007E,  // Basic Latin
    0x00A0, 0x024F,  // Latin-1, Latin Extended-A and -B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x1E00, 0x1EFF,  // Latin Extended Additional
    0x2000, 0x206F,  // General Punctuation
    0x2070, 0x209F,  // superscripts and subscripts
    0x20A0, 0x20CF,  // currency symbols
    0x2100, 0x214F,  // letterlike symbols
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators
    0x2300, 0x23FF,  // miscellaneous technical
    0x2C60, 0x2C7F,  // Latin Extended-C
    0xA720, 0xA7FF,  // Latin Extended-D
    0xFFFD, 0xFFFD,  // the replacement character, shown for anything the faces lack
    0,
};

void add_text(ImFontGlyphRangesBuilder& builder, std::string_view text) {
    builder.AddText(text.data(), text.data() + text.size());
}

// The characters of the program's texts and the embedded documents, as
// written and in capitals: gathered once for both lists (the documents run
// to a megabyte).
const ImFontGlyphRangesBuilder& document_characters() {
    static const ImFontGlyphRangesBuilder* const characters = [] {
        ImFontGlyphRangesBuilder written;
        for (const std::string_view text :
             {embedded_catalogue_index(), builtin_models()[0].descriptor(), orbista::embedded_model_data()})
            add_text(written, text);
        add_text(written, program_characters);
        auto* gathered = new ImFontGlyphRangesBuilder();
        for (char32_t c = 0x20; c <= IM_UNICODE_CODEPOINT_MAX; ++c) {
            if (!written.GetBit(c) || c == IM_UNICODE_CODEPOINT_INVALID) continue;
            gathered->AddChar(static_cast<ImWchar>(c));
            add_text(*gathered, zv::unicode::upper_of(c));
        }
        return gathered;
    }();
    return *characters;
}

// Built once per list and never freed: the atlas keeps a pointer to it.
const ImVector<ImWchar>* build(const ImWchar* blocks) {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(blocks);
    const ImFontGlyphRangesBuilder& documents = document_characters();
    for (char32_t c = 0; c <= IM_UNICODE_CODEPOINT_MAX; ++c)
        if (documents.GetBit(c)) builder.AddChar(static_cast<ImWchar>(c));
    auto* built = new ImVector<ImWchar>();
    builder.BuildRanges(built);
    return built;
}

}  // namespace desktop::glyph_ranges

namespace desktop {

const ImWchar* reading_glyph_ranges() {
    static const ImVector<ImWchar>* const ranges = glyph_ranges::build(glyph_ranges::reading_blocks);
    return ranges->Data;
}

const ImWchar* label_glyph_ranges() {
    static const ImVector<ImWchar>* const ranges = glyph_ranges::build(glyph_ranges::label_blocks);
    return ranges->Data;
}

}  // namespace desktop
