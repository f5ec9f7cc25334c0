// The text routines of the figures: cutting, case of first letters and
// words, trailing parentheses, escaping, SVG number forms and unit texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/svg_text.hpp"

namespace zv::figure_text_test {
namespace {

TEST(TruncateText, KeepsShortTextsAndCutsLongOnesToTheLimit) {
    const std::string t48(48, 'a');
    EXPECT_EQ(truncate_text(t48, 48), t48);
    // 49 characters: the first 45, less trailing spaces, and "...".
    const std::string t49 = std::string(43, 'b') + "  " + std::string(4, 'c');
    EXPECT_EQ(truncate_text(t49, 48), std::string(43, 'b') + "...");
    EXPECT_EQ(truncate_text("abcdef", 3), "...");
    // Characters, not bytes: "é" is two bytes.
    EXPECT_EQ(truncate_text("ééééé", 5), "ééééé");
    EXPECT_EQ(truncate_text("éééééé", 5), "éé...");
    // The cut removes Unicode white space (U+3000) too.
    EXPECT_EQ(truncate_text("ab\u3000cdefgh", 6), "ab...");
}

TEST(ShortenTextStart, KeepsTheEnd) {
    EXPECT_EQ(shorten_text_start("abcdefghij", 8), "..efghij");
    EXPECT_EQ(shorten_text_start("abc", 2), "..");
    EXPECT_EQ(shorten_text_start("ab", 2), "ab");
    EXPECT_EQ(shorten_text_start("abcdefgh", 6), "..efgh");
}

TEST(CaseOfFirstLetters, FollowsTheUnicodeCaseTables) {
    EXPECT_EQ(capitalise_first("learning rate"), "Learning rate");
    EXPECT_EQ(capitalise_first("ßig"), "SSig");
    EXPECT_EQ(capitalise_first(""), "");
    EXPECT_EQ(lowercase_first(U'A', "ccuracy"), "accuracy");
    EXPECT_EQ(lowercase_first(U'\u00C9', "tat"), "\u00E9tat");
    EXPECT_EQ(lowercase_first(U'7', "th"), "7th");
    EXPECT_EQ(lowercase_first(U'\u00AA', "x"), "\u00AAx");  // below U+00C0 only A-Z change
}

TEST(LowerFirstWord, LowersOnlyAnOrdinaryCapitalisedWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Learning rate", "learning rate"},
        {"ROC curve", "ROC curve"},
        {"X position", "X position"},
        {"pH value", "pH value"},
        {"A value", "A value"},
        {" Learning rate", " Learning rate"},
        {"Étape suivante", "étape suivante"},
        {"Learning", "learning"},
        {"Log2 ratio", "Log2 ratio"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(lower_first_word(text), expected) << text;
}

TEST(StripTrailingParenthesis, RemovesFromTheLastOpeningOnly) {
    EXPECT_EQ(strip_trailing_parenthesis("Learning rate (step size)"), "Learning rate");
    EXPECT_EQ(strip_trailing_parenthesis("a (b) (c)"), "a (b)");
    EXPECT_EQ(strip_trailing_parenthesis("Value(s)"), "Value(s)");
    EXPECT_EQ(strip_trailing_parenthesis("a (b) c"), "a (b) c");
}

TEST(XmlEscape, EscapesAmpersandFirstAndLeavesApostrophes) {
    EXPECT_EQ(xml_escape("a < b & \"c\""), "a &lt; b &amp; &quot;c&quot;");
    EXPECT_EQ(xml_escape("it's > &amp;"), "it's &gt; &amp;amp;");
}

TEST(XmlEscape, CharactersXmlForbidsBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {std::string("a\0b", 3), "a" + fffd + "b"},
        {"\x01\x08\x0B\x0C\x0E\x1F", fffd + fffd + fffd + fffd + fffd + fffd},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},  // allowed as they are
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x" + fffd + "y" + fffd + "z"},  // U+FFFE, U+FFFF
        {"\xEF\xBF\xBD \xEF\xBF\xBC \xE2\x82\xAC", "\xEF\xBF\xBD \xEF\xBF\xBC \xE2\x82\xAC"},  // kept
        {"<\x02>", "&lt;" + fffd + "&gt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(xml_escape(c.text), c.escaped);
}

TEST(SvgNumbers, ShortestFixedAndRoundedForms) {
    EXPECT_EQ(svg_number(44.0), "44");
    EXPECT_EQ(svg_number(35 * 0.32), "11.200000000000001");
    EXPECT_EQ(svg_number(1e21), "1000000000000000000000");
    EXPECT_EQ(svg_number(0.0001), "0.0001");
    EXPECT_EQ(svg_fixed(300.0, 1), "300.0");
    EXPECT_EQ(svg_fixed(96.44, 1), "96.4");
    EXPECT_EQ(svg_fixed(0.276, 2), "0.28");
}

TEST(FigureUnits, EmptyAndOneAreTheSameNoUnit) {
    EXPECT_TRUE(same_figure_unit("", "1"));
    EXPECT_TRUE(same_figure_unit("1", ""));
    EXPECT_TRUE(same_figure_unit("kg", "kg"));
    EXPECT_FALSE(same_figure_unit("kg", ""));
    EXPECT_FALSE(same_figure_unit("1", "kg"));
    EXPECT_EQ(unit_suffix("kg"), " kg");
    EXPECT_EQ(unit_suffix("1"), "");
    EXPECT_EQ(unit_part("1/s"), " (1/s)");
    EXPECT_EQ(unit_part(""), "");
}

}  // namespace
}  // namespace zv::figure_text_test
