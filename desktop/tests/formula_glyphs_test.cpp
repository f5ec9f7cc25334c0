// Every character of the built-in descriptor's formula trees, the
// capabilities' formulas and their conditions', has a glyph in the family
// that the typesetter draws it in; a missing one shows as an empty box on
// the page, which the layout's sizes alone never reveal.
#include "core/model_descriptors.hpp"
#include "ui/fonts.hpp"

#include <zv/json/json.hpp>
#include <zv/unicode/unicode.hpp>

#include <gtest/gtest.h>

#include <imgui.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formula_glyphs_test {
namespace {

struct MissingGlyph {
    std::string text;
    char32_t code_point;
};

class FormulaGlyphs {
public:
    explicit FormulaGlyphs(const desktop::UiFonts& fonts) : fonts_(fonts) {}

    // A node, or a row's list of nodes: the texts it draws, each in its family.
    void walk(const zv::JsonValue& value) {
        if (!value.is_array()) return;
        const zv::JsonValue::Array& items = value.items();
        if (items.empty() || !items[0].is_string()) {
            for (const zv::JsonValue& item : items) walk(item);
            return;
        }
        const std::string& tag = items[0].as_string();
        if (tag.size() == 1 && std::string_view("inoprkt").find(tag[0]) != std::string_view::npos) {
            if (items.size() > 1) check(items[1], family_of_leaf(tag[0]));
            return;
        }
        // A large operator's symbol and a low group's delimiters are text runs in "math".
        if (tag == "L" && items.size() > 1) check(items[1], fonts_.math);
        if (tag == "d" && items.size() > 2) {
            check(items[1], fonts_.math);
            check(items[2], fonts_.math);
        }
        for (std::size_t i = 1; i < items.size(); ++i) walk(items[i]);
    }

    const std::vector<MissingGlyph>& missing() const { return missing_; }

private:
    const desktop::FontFamily& family_of_leaf(char tag) const {
        switch (tag) {
            case 'i': return fonts_.math_italic;
            case 'k': return fonts_.math_bold;
            case 't': return fonts_.proportional;
            default: return fonts_.math;
        }
    }

    // Every size the family is rasterised at holds the glyph: a formula is
    // drawn at whichever size its place in the tree gives it.
    void check(const zv::JsonValue& text, const desktop::FontFamily& family) {
        if (!text.is_string()) return;
        for (const char32_t cp : zv::unicode::code_points(text.as_string())) {
            // The toolkit's glyph table holds 16-bit characters only.
            bool drawable = cp <= std::numeric_limits<ImWchar>::max() && !family.empty();
            for (const ImFont* font : family.fonts())
                drawable = drawable && font->FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr;
            if (!drawable) missing_.push_back({text.as_string(), cp});
        }
    }

    const desktop::UiFonts& fonts_;
    std::vector<MissingGlyph> missing_;
};

TEST(FormulaGlyphs, EveryFormulaCharacterOfTheDescriptorHasAGlyph) {
    ImFontAtlas atlas;
    const desktop::UiFonts fonts = desktop::install_fonts(atlas);
    const zv::ModelDescriptor& descriptor = desktop::model_descriptor(0);
    ASSERT_FALSE(descriptor.caps.empty());
    for (const auto& [key, cap] : descriptor.caps) {
        FormulaGlyphs glyphs(fonts);
        if (cap.math) glyphs.walk(*cap.math);
        for (const std::optional<zv::MathNode>& condition : cap.cond_math) {
            if (condition) glyphs.walk(*condition);
        }
        for (const MissingGlyph& m : glyphs.missing()) {
            ADD_FAILURE() << key << ": \"" << m.text << "\" has U+" << std::hex << std::uppercase
                          << static_cast<unsigned long>(m.code_point) << " without a glyph";
        }
    }
}

}  // namespace
}  // namespace formula_glyphs_test
