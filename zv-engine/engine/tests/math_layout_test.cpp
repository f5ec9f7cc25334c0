// Formula boxes, text runs and leaves, rows, scripts and fractions, laid out
// with fake metrics (a character is half the size wide, the first baseline
// 0.8 of the size below the top).
#include "support/typeset_checks.hpp"

#include <zv/typeset/math_box.hpp>
#include <zv/typeset/math_layout.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zv::math_layout_test {
namespace {

using zv_test::display20;
using zv_test::expect_floats;
using zv_test::expect_point;
using zv_test::inline20;
using zv_test::lay_out;
using zv_test::placed_texts;
using zv_test::text_xs;
using zv_test::tolerance;

// ---------------------------------------------------------------------------
// Boxes

TEST(AppendBox, MovesEveryItemAndWidensTheExtent) {
    // Source extents are measured from its own baseline and items carry absolute points. So
    // appending at offset (5, −4) should move every point by that amount.
    MathBox source;
    source.ascent = 10;
    source.descent = 3;
    source.width = 7;
    // A default-constructed text is enough here, since only its top-left corner is checked.
    source.items.emplace_back(MathTextItem{std::make_shared<const LaidOutText>(), {1, 2}});
    source.items.emplace_back(MathRectItem{{0, 0}, {2, 1}});
    source.items.emplace_back(MathPathItem{{{0, 0}, {1, 1}}, 1.5f});
    source.items.emplace_back(MathDotItem{{3, 3}, 0.5f});
    source.items.emplace_back(MathRingItem{{4, 4}, 2.0f, 0.25f});
    MathBox target;
    // The source is moved in, so its items are handed over rather than copied.
    append_box(target, std::move(source), 5, -4);
    // The receiver's descent of 0 is larger than 3 - 4.
    EXPECT_FLOAT_EQ(target.ascent, 14);
    EXPECT_FLOAT_EQ(target.descent, 0);
    // Appending never widens the receiver. Callers advance the width themselves.
    EXPECT_FLOAT_EQ(target.width, 0);
    ASSERT_EQ(target.items.size(), 5u);
    // (1, 2) + (5, −4).
    expect_point(std::get<MathTextItem>(target.items[0]).top_left, 6, -2, "text");
    expect_point(std::get<MathRectItem>(target.items[1]).min, 5, -4, "rect min");
    expect_point(std::get<MathRectItem>(target.items[1]).max, 7, -3, "rect max");
    expect_point(std::get<MathPathItem>(target.items[2]).points[1], 6, -3, "path");
    // Only positions move; stroke widths and radii are left as they were.
    EXPECT_FLOAT_EQ(std::get<MathPathItem>(target.items[2]).stroke_width, 1.5f);
    expect_point(std::get<MathDotItem>(target.items[3]).centre, 8, -1, "dot");
    EXPECT_FLOAT_EQ(std::get<MathDotItem>(target.items[3]).radius, 0.5f);
    const MathRingItem ring = std::get<MathRingItem>(target.items[4]);
    // (4, 4) + (5, −4) lands on the receiver's origin row.
    expect_point(ring.centre, 9, 0, "ring");
    EXPECT_FLOAT_EQ(ring.radius, 2.0f);
    EXPECT_FLOAT_EQ(ring.stroke_width, 0.25f);
}

// A NaN ascent or descent from the source must not replace finite values. The receiver keeps 4 and
// 2.
TEST(AppendBox, ANaNCandidateKeepsTheOldExtent) {
    MathBox target;
    target.ascent = 4;
    target.descent = 2;
    MathBox source;
    source.ascent = std::numeric_limits<float>::quiet_NaN();
    source.descent = std::numeric_limits<float>::quiet_NaN();
    append_box(target, std::move(source), 0, 0);
    EXPECT_FLOAT_EQ(target.ascent, 4);
    EXPECT_FLOAT_EQ(target.descent, 2);
}

// Each script step scales by 0.71: 20 → 14.2 → 10.082 = 20 × 0.71². A result below half the base
// size, 10, is raised to 10. So 12 × 0.71 = 8.52 and 14.2 × 0.5041 = 7.16 both give 10.
TEST(MathStyle, ScriptSizesNeverShrinkBelowHalfTheBase) {
    EXPECT_NEAR(script_size({20, 20, true}), 14.2f, tolerance);
    EXPECT_NEAR(second_script_size({20, 20, true}), 10.082f, tolerance);
    EXPECT_NEAR(script_size({12, 20, false}), 10.0f, tolerance);
    EXPECT_NEAR(second_script_size({14.2f, 20, false}), 10.0f, tolerance);
}

// ---------------------------------------------------------------------------
// Text runs and leaves

TEST(TextRun, PlacesItsBaselineOnTheOrigin) {
    // One italic character at size 20 is 10 wide.
    const MathBox box = lay_out(R"(["i", "x"])", display20);
    EXPECT_FLOAT_EQ(box.width, 10);
    const auto texts = placed_texts(box);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].family, "math-it");
    EXPECT_FLOAT_EQ(texts[0].size, 20);
    // The text item is placed by its top, 0.8 s above the baseline, so 16 above the origin.
    EXPECT_NEAR(texts[0].y, -16, tolerance);
    EXPECT_EQ(std::get<MathTextItem>(box.items[0]).text->colour, zv_test::fake_math_colour);
    // Without a glyph the baseline is taken to be 0.93 of the size down.
    const MathBox empty = lay_out(R"(["r", ""])", display20);
    // An empty run keeps its text item but has no width. Its extents use the lowest classes: 0.54
    // s up and 0.02 s down.
    EXPECT_FLOAT_EQ(empty.width, 0);
    EXPECT_NEAR(placed_texts(empty).at(0).y, -18.6f, tolerance);
    EXPECT_NEAR(empty.ascent, 10.8f, tolerance);
    EXPECT_NEAR(empty.descent, 0.4f, tolerance);
}

// At size 10 each expected extent is ten times the class factor. Any tall glyph raises the ascent
// to 0.74, from capitals, digits, brackets, big operators or accented capitals. Any descender
// lowers the descent to 0.22, as "g", "β", "(" or "y" in "x,y" do. All others keep 0.54 and 0.02.
TEST(TextRun, AscentAndDescentComeFromLetterClasses) {
    struct Case {
        const char* tree;
        float ascent;  // in units of the size
        float descent;
    };
    const std::vector<Case> cases = {
        {R"(["r", "a"])", 0.54f, 0.02f},   {R"(["r", "g"])", 0.54f, 0.22f},   {R"(["r", "A"])", 0.74f, 0.02f},
        {R"(["n", "7"])", 0.74f, 0.02f},   {R"(["r", "("])", 0.74f, 0.22f},   {R"(["i", "Σ"])", 0.74f, 0.02f},
        {R"(["i", "β"])", 0.54f, 0.22f},   {R"(["r", "∑"])", 0.74f, 0.02f},   {R"(["r", "x,y"])", 0.54f, 0.22f},
        {R"(["o", "="])", 0.54f, 0.02f},   {R"(["k", "ℓ∂"])", 0.74f, 0.02f},  {R"(["r", "É"])", 0.74f, 0.02f},
    };
    for (const Case& c : cases) {
        const MathBox box = lay_out(c.tree, {10, 10, true});
        EXPECT_NEAR(box.ascent, 10 * c.ascent, tolerance) << c.tree;
        EXPECT_NEAR(box.descent, 10 * c.descent, tolerance) << c.tree;
    }
}

// Each kind picks a family. Only an italic run of exactly one character, such as "x" or "α", sets
// the single-letter flag. Prose is set at 0.94 s.
TEST(Leaves, FamiliesSizesAndTheSingleLetterFlag) {
    struct Case {
        const char* tree;
        const char* family;
        float size;
        bool single_letter;
    };
    const std::vector<Case> cases = {
        {R"(["i", "x"])", "math-it", 21, true},   {R"(["i", "α"])", "math-it", 21, true},
        {R"(["i", "xy"])", "math-it", 21, false}, {R"(["i", ""])", "math-it", 21, false},
        {R"(["r", "x"])", "math", 21, false},     {R"(["n", "12"])", "math", 21, false},
        {R"(["o", "+"])", "math", 21, false},     {R"(["p", ","])", "math", 21, false},
        {R"(["k", "v"])", "math-bf", 21, false},  {R"(["t", "with a positive total"])", "prose", 0.94f * 21, false},
    };
    for (const Case& c : cases) {
        const MathBox box = lay_out(c.tree, {21, 21, true});
        EXPECT_EQ(box.single_letter, c.single_letter) << c.tree;
        const auto texts = placed_texts(box);
        ASSERT_EQ(texts.size(), 1u) << c.tree;
        EXPECT_EQ(texts[0].family, c.family) << c.tree;
        EXPECT_NEAR(texts[0].size, c.size, tolerance) << c.tree;
    }
    const MathBox prose = lay_out(R"(["t", "with a positive total"])", {21, 21, true});
    EXPECT_EQ(std::get<MathTextItem>(prose.items[0]).text->colour, zv_test::fake_prose_colour);
    // 21 characters at 0.94 × 21 each half-wide: 0.5 × 19.74 × 21.
    EXPECT_NEAR(prose.width, 0.5f * 19.74f * 21, tolerance);
}

TEST(Leaves, SpacesRowsAndUnknownKinds) {
    // A space is its em count times the current size: 0.25 × 21 and 1 × 15.5.
    EXPECT_NEAR(lay_out(R"(["s", 0.25])", {21, 21, true}).width, 5.25f, tolerance);
    EXPECT_NEAR(lay_out(R"(["s", 1])", {15.5f, 15.5f, false}).width, 15.5f, tolerance);
    const MathBox space = lay_out(R"(["s", 1])", display20);
    EXPECT_TRUE(space.items.empty());
    EXPECT_FLOAT_EQ(space.ascent, 0);
    EXPECT_FLOAT_EQ(space.descent, 0);
    // Shapes the check refuses still lay out without harm.
    EXPECT_FLOAT_EQ(lay_out(R"(["s", "1"])", display20).width, 0);
    const MathBox not_a_row = lay_out(R"(["g", "x"])", display20);
    EXPECT_FLOAT_EQ(not_a_row.width, 0);
    EXPECT_TRUE(not_a_row.items.empty());
    EXPECT_FLOAT_EQ(lay_out(R"(["g", []])", display20).width, 0);
    EXPECT_TRUE(lay_out(R"(["zz", "x"])", display20).items.empty());
    EXPECT_TRUE(lay_out(R"(7)", display20).items.empty());
    EXPECT_FLOAT_EQ(lay_out(R"(["i", 3])", display20).width, 0);
}

// ---------------------------------------------------------------------------
// Rows

TEST(Row, SpacingRules) {
    // At size 20 one character is 10 wide. A binary operator gets 0.22 s = 4.4 each side and a
    // relation 0.28 s = 5.6. A minus is unary, with no space, at the row start and after an
    // opening bracket, a space, punctuation or another operator. A comma is followed by 0.17 s =
    // 3.4. A word of several letters gets 0.2 s = 4 from a number, a letter, a closing bracket or
    // a root, but not before an opening bracket.
    struct Case {
        const char* what;
        const char* tree;
        MathStyle style;
        std::vector<float> xs;  // where each text starts
        float width;
    };
    // A script-sized, non-display style. There a binary gap shrinks to 8.9744 − 7.1 = 1.8744
    // (0.132 s). The comma gap stays 0.17 s, 2.414.
    const MathStyle script{14.2f, 20, false};
    const std::vector<Case> cases = {
        {"prefix minus", R"(["g", [["o", "−"], ["i", "x"]]])", display20, {0, 10}, 20},
        {"binary minus", R"(["g", [["i", "a"], ["o", "−"], ["i", "b"]]])", display20, {0, 14.4f, 28.8f}, 38.8f},
        {"relation in prefix position", R"(["g", [["o", "="], ["i", "x"]]])", display20, {5.6f, 21.2f}, 31.2f},
        {"relation between operands", R"(["g", [["i", "a"], ["o", "="], ["i", "b"]]])", display20,
         {0, 15.6f, 31.2f}, 41.2f},
        {"several characters", R"(["g", [["o", "mod"]]])", display20, {5.6f}, 41.2f},
        {"empty operator", R"(["g", [["o", ""]]])", display20, {5.6f}, 11.2f},
        {"binary plus at script size", R"(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])", script,
         {0, 8.9744f, 17.9488f}, 25.0488f},
        {"display rows keep full spacing", R"(["g", [["i", "a"], ["o", "+"], ["i", "b"]]])", {14.2f, 20, true},
         {0, 10.224f, 20.448f}, 27.548f},
        {"after an opening bracket", R"(["g", [["r", "("], ["o", "−"], ["i", "x"]]])", display20, {0, 10, 20}, 30},
        {"after a space", R"(["g", [["s", 1], ["o", "−"], ["i", "x"]]])", display20, {20, 30}, 40},
        {"after punctuation", R"(["g", [["p", ","], ["o", "−"], ["i", "x"]]])", display20, {0, 13.4f, 23.4f}, 33.4f},
        {"after an operator", R"(["g", [["o", "="], ["o", "−"], ["i", "x"]]])", display20, {5.6f, 21.2f, 31.2f}, 41.2f},
        {"after a closing bracket", R"j(["g", [["r", ")"], ["o", "−"], ["i", "x"]]])j", display20,
         {0, 14.4f, 28.8f}, 38.8f},
        {"word between a number and a letter", R"(["g", [["n", "2"], ["r", "log"], ["i", "n"]]])", display20,
         {0, 14, 48}, 58},
        {"word before a bracket", R"(["g", [["r", "log"], ["r", "("]]])", display20, {0, 30}, 40},
        {"word after a closing bracket", R"j(["g", [["r", ")"], ["r", "log"]]])j", display20, {0, 14}, 44},
        {"word before a fraction-like kind", R"(["g", [["r", "AP"], ["q", ["n", "2"]]]])", display20, {0, 37.4f}, 49.6f},
        {"a bracketed text is no word", R"j(["g", [["n", "2"], ["r", "(Ward)"]]])j", display20, {0, 10}, 70},
        {"single letters are no word", R"(["g", [["n", "2"], ["r", "d"], ["i", "x"]]])", display20, {0, 10, 20}, 30},
        {"comma", R"(["g", [["i", "a"], ["p", ","], ["i", "b"]]])", display20, {0, 10, 23.4f}, 33.4f},
        {"comma at script size", R"(["g", [["i", "a"], ["p", ","], ["i", "b"]]])", script, {0, 7.1f, 16.614f},
         23.714f},
    };
    for (const Case& c : cases) {
        const MathBox row = lay_out(c.tree, c.style);
        expect_floats(text_xs(row), c.xs, c.what);
        EXPECT_NEAR(row.width, c.width, tolerance) << c.what;
        EXPECT_FALSE(row.single_letter) << c.what;
    }
}

// The row's ascent is the tallest item's 0.74 s ("A") and its descent the deepest's 0.22 s ("g").
// Wrapping a single letter in a row clears the single-letter flag.
TEST(Row, ExtentCoversEveryItem) {
    const MathBox row = lay_out(R"(["g", [["r", "a"], ["r", "A"], ["r", "g"]]])", display20);
    EXPECT_NEAR(row.ascent, 14.8f, tolerance);
    EXPECT_NEAR(row.descent, 4.4f, tolerance);
    EXPECT_FALSE(lay_out(R"(["g", [["i", "x"]]])", display20).single_letter);
}

// ---------------------------------------------------------------------------
// Scripts

TEST(Scripts, SuperscriptSubscriptAndBoth) {
    // The superscript, at size 14.2 and 7.1 wide, starts 0.06 s = 1.2 after the single letter.
    const MathBox sup = lay_out(R"(["^", ["i", "x"], ["n", "2"]])", display20);
    auto texts = placed_texts(sup);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1].size, 14.2f, tolerance);
    EXPECT_NEAR(texts[1].x, 11.2f, tolerance);      // 0.06 s after a single letter
    EXPECT_NEAR(texts[1].y, -8.4f - 11.36f, tolerance);  // raised by 0.42 s
    // 11.2 + 7.1 + 0.8: scripts are followed by 0.04 s.
    EXPECT_NEAR(sup.width, 19.1f, tolerance);
    // The raise 8.4 plus the digit's 0.74 × 14.2 = 10.508.
    EXPECT_NEAR(sup.ascent, 18.908f, tolerance);
    EXPECT_NEAR(sup.descent, 0.4f, tolerance);
    EXPECT_FALSE(sup.single_letter);

    const MathBox sub = lay_out(R"(["_", ["i", "x"], ["i", "i"]])", display20);
    texts = placed_texts(sub);
    // A subscript starts only 0.02 s = 0.4 after the base.
    EXPECT_NEAR(texts[1].x, 10.4f, tolerance);
    EXPECT_NEAR(texts[1].y, 3.6f - 11.36f, tolerance);  // dropped by 0.18 s
    EXPECT_NEAR(sub.width, 18.3f, tolerance);
    // The drop 3.6 plus the script's own 0.02 × 14.2 = 0.284.
    EXPECT_NEAR(sub.descent, 3.884f, tolerance);

    // Both: the subscript drops to at least 0.25 s.
    const MathBox both = lay_out(R"(["^_", ["i", "x"], ["i", "i"], ["n", "2"]])", display20);
    texts = placed_texts(both);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_NEAR(texts[1].y, -8.4f - 11.36f, tolerance);
    EXPECT_EQ(texts[2].text, "i");
    EXPECT_NEAR(texts[2].y, 5.0f - 11.36f, tolerance);
    // Both scripts are 7.1 wide, so the width is set by the superscript's larger offset, as in the
    // plain superscript.
    EXPECT_NEAR(both.width, 19.1f, tolerance);

    // A deep superscript and a tall subscript are pushed apart to a gap of 0.12 s.
    const MathBox apart = lay_out(R"(["^_", ["i", "x"], ["n", "7"], ["r", "("]])", display20);
    texts = placed_texts(apart);
    EXPECT_NEAR(texts[1].y, -8.4f - 11.36f, tolerance);
    // The superscript keeps its 8.4 raise. Only the subscript moves further down, from 5.0 to
    // 7.632.
    EXPECT_NEAR(texts[2].y, 7.632f - 11.36f, tolerance);

    // A base that is not a single letter keeps its superscript closer.
    const MathBox row_base = lay_out(R"(["^", ["g", [["i", "x"]]], ["n", "2"]])", display20);
    // A row base gets the 0.02 s offset instead of 0.06 s.
    EXPECT_NEAR(placed_texts(row_base)[1].x, 10.4f, tolerance);
}

TEST(Scripts, PrimesLeaveTheSuperscript) {
    // A leading prime is set at 0.92 s = 18.4, not the script size. It is raised only 0.06 s =
    // 1.2.
    const MathBox prime = lay_out(R"(["^", ["i", "f"], ["r", "′"]])", display20);
    auto texts = placed_texts(prime);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "′");
    EXPECT_NEAR(texts[1].size, 18.4f, tolerance);
    EXPECT_NEAR(texts[1].x, 13.4f, tolerance);  // 0.17 s after a single letter
    EXPECT_NEAR(texts[1].y, -1.2f - 14.72f, tolerance);
    // 13.4 plus the 9.2-wide prime.
    EXPECT_NEAR(prime.width, 22.6f, tolerance);
    EXPECT_FALSE(prime.single_letter);

    // The primes are split off the superscript row, and the remaining "2" is still set as a
    // superscript.
    const MathBox then_two = lay_out(R"(["^", ["i", "f"], ["g", [["r", "″"], ["n", "2"]]]])", display20);
    texts = placed_texts(then_two);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "″");
    EXPECT_EQ(texts[2].text, "2");
    // 13.4 + 9.2 + 0.4.
    EXPECT_NEAR(texts[2].x, 23.0f, tolerance);  // after the prime, with the 0.02 offset
    // Raised 0.44 s instead of 0.42 s.
    EXPECT_NEAR(texts[2].y, -8.8f - 11.36f, tolerance);
    // 23 + 7.1 + 0.8.
    EXPECT_NEAR(then_two.width, 30.9f, tolerance);

    // A prime after a row base sits 0.04 s away.
    const MathBox row_prime = lay_out(R"(["^", ["g", [["i", "f"]]], ["g", [["r", "‴"]]]])", display20);
    // 10 + 0.8. The row holding only the prime yields no extra text.
    EXPECT_NEAR(placed_texts(row_prime)[1].x, 10.8f, tolerance);
    EXPECT_EQ(placed_texts(row_prime).size(), 2u);
    // A prime that is not the first item of the row stays a superscript.
    const MathBox later = lay_out(R"(["^", ["i", "f"], ["g", [["n", "2"], ["r", "′"]]]])", display20);
    // The later prime stays at the script size 14.2 inside the superscript row.
    EXPECT_NEAR(placed_texts(later)[1].size, 14.2f, tolerance);
}

// A subscript on ∑ must lay out exactly as the same operator given that lower limit.
TEST(Scripts, ALargeOperatorBaseTakesItsScriptsAsLimits) {
    const MathBox scripted = lay_out(R"(["_", ["L", "∑", null, null], ["i", "i"]])", display20);
    const MathBox limited = lay_out(R"(["L", "∑", ["i", "i"], null])", display20);
    EXPECT_NEAR(scripted.width, limited.width, tolerance);
    expect_floats(text_xs(scripted), text_xs(limited), "limits");
    EXPECT_NEAR(placed_texts(scripted)[1].y, placed_texts(limited)[1].y, tolerance);
}

TEST(MakeRowNode, WrapsItemsInARow) {
    const MathNode row = make_row_node({JsonValue::string("a")});
    // The row is written as compact JSON: no spaces after commas.
    EXPECT_EQ(write_json(row), R"(["g",["a"]])");
}

// ---------------------------------------------------------------------------
// Fractions

TEST(Fraction, DisplayStyleKeepsItsPartsAtFullSize) {
    // The parts are 10 wide and the bar runs 1.2 past them on each side, so the box is 14.8 wide
    // and both parts centre at 2.4. The bar is 1.1 thick around y −6.
    const MathBox f = lay_out(R"(["f", ["n", "1"], ["n", "2"]])", display20);
    const auto texts = placed_texts(f);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].size, 20, tolerance);
    expect_floats({texts[0].x, texts[0].y, texts[1].x, texts[1].y}, {2.4f, -26.15f, 2.4f, -3.45f}, "parts");
    const auto bars = zv_test::items_of<MathRectItem>(f);
    ASSERT_EQ(bars.size(), 1u);
    expect_point(bars[0].min, 1.2f, -6.55f, "bar min");
    expect_point(bars[0].max, 13.6f, -5.45f, "bar max");
    EXPECT_NEAR(f.width, 14.8f, tolerance);
    // The numerator baseline 10.15 above the origin plus the digit's 14.8 ascent.
    EXPECT_NEAR(f.ascent, 24.95f, tolerance);
    // The denominator baseline 12.55 below the origin plus its 0.4 descent.
    EXPECT_NEAR(f.descent, 12.95f, tolerance);
}

TEST(Fraction, OutsideDisplayItsPartsShrink) {
    // The parts drop to the script size 14.2, 7.1 wide, but keep the same 2.4 inset.
    const MathBox f = lay_out(R"(["f", ["n", "1"], ["n", "2"]])", inline20);
    const auto texts = placed_texts(f);
    EXPECT_NEAR(texts[0].size, 14.2f, tolerance);
    EXPECT_NEAR(texts[0].x, 2.4f, tolerance);
    EXPECT_NEAR(texts[0].y, -8.834f - 11.36f, tolerance);
    EXPECT_NEAR(f.width, 11.9f, tolerance);
}

TEST(Fraction, TheBarIsAtLeastOnePixelThick) {
    // At size 10 the bar would be 0.55 thick, so it is raised to 1. It stays centred at −3, 0.3 s
    // up.
    const auto bars = zv_test::items_of<MathRectItem>(lay_out(R"(["f", ["n", "1"], ["n", "2"]])", {10, 10, true}));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].max.y - bars[0].min.y, 1.0f, tolerance);
    EXPECT_NEAR(bars[0].min.y, -3.5f, tolerance);
}

// Only the JSON integers 0 and -0 as third argument remove the bar. A float zero, a quoted "0",
// null, 1 and the exponent form 0e0 all keep it.
TEST(Fraction, OnlyTheInteger0DropsTheBar) {
    struct Case {
        const char* flag;
        bool bar;
    };
    for (const Case c : std::vector<Case>{{"0", false}, {"-0", false}, {"0.0", true}, {"\"0\"", true}, {"1", true},
                                          {"null", true}, {"0e0", true}}) {
        const std::string tree = std::string(R"(["f", ["n", "1"], ["n", "2"], )") + c.flag + "]";
        EXPECT_EQ(zv_test::items_of<MathRectItem>(lay_out(tree, display20)).size(), c.bar ? 1u : 0u) << c.flag;
    }
}

}  // namespace
}  // namespace zv::math_layout_test
