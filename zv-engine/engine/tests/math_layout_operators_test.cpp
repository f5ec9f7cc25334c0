// Roots, large operators and accents, laid out with the fake metrics.
#include "support/typeset_checks.hpp"

#include <zv/typeset/math_layout.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::math_layout_operators_test {
namespace {

using zv_test::display20;
using zv_test::expect_floats;
using zv_test::expect_point;
using zv_test::inline20;
using zv_test::items_of;
using zv_test::lay_out;
using zv_test::placed_texts;
using zv_test::tolerance;

// With no index the sign starts at x 0. The body "2" is 10 wide and 14.8 tall (0.74 s). It is set
// at v + 1 = 13.4. The overbar runs to 24.4, which is 1 past the body's right edge.
TEST(Root, TheSignStartsAtTheLeftWithoutAnIndex) {
    const MathBox root = lay_out(R"(["q", ["n", "2"]])", display20);
    const auto paths = items_of<MathPathItem>(root);
    // The radical sign and its overbar are one five-point polyline, not two items.
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].points.size(), 5u);
    // E = 14.8 + 3.2, w = 0.4 + 0.8, v = 12.4; the last segment is the overbar.
    const std::vector<MathPoint> expected = {{0, -5.4f}, {2.232f, -7.2f}, {5.952f, 1.2f}, {12.4f, -18}, {24.4f, -18}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        expect_point(paths[0].points[i], expected[i].x, expected[i].y, "point " + std::to_string(i));
    // The stroke width equals w from the comment above: 0.4 + 0.8.
    EXPECT_NEAR(paths[0].stroke_width, 1.2f, tolerance);
    EXPECT_NEAR(placed_texts(root).at(0).x, 13.4f, tolerance);
    // 12.4 to the overbar, plus the 10-wide body, plus 3.2 after it.
    EXPECT_NEAR(root.width, 25.6f, tolerance);
    // The ascent is the overbar height E = 18 plus the stroke width 1.2.
    EXPECT_NEAR(root.ascent, 19.2f, tolerance);
    EXPECT_NEAR(root.descent, 1.2f, tolerance);
    // Painting order: sign, then body.
    EXPECT_TRUE(std::holds_alternative<MathPathItem>(root.items[0]));
}

// The index "abc" is set at the second script size, 10.082. Its width is 3 × 0.5 × 10.082 =
// 15.123. Only the part wider than 0.35 of v shifts the sign.
TEST(Root, AWideIndexMovesTheSignRightByItsExcess) {
    const MathBox root = lay_out(R"(["q", ["n", "2"], ["i", "abc"]])", display20);
    const auto texts = placed_texts(root);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "abc");  // the index is painted first
    EXPECT_NEAR(texts[0].size, 10.082f, tolerance);
    // 8.0656 is 0.8 × 10.082, the top-to-baseline drop of the test metrics. So the index baseline
    // lies 4.90164 above the origin.
    EXPECT_NEAR(texts[0].y, -4.90164f - 8.0656f, tolerance);
    // 15.123 − 4.34 = 10.783, and the sign's first point moves that far right.
    const float excess = 15.123f - 0.35f * 12.4f;
    EXPECT_NEAR(items_of<MathPathItem>(root)[0].points[0].x, excess, tolerance);
    // The whole root grows by the excess, added to the 25.6 of the plain root.
    EXPECT_NEAR(root.width, excess + 12.4f + 10 + 3.2f, tolerance);
    // The stroke is at least a pixel thick.
    EXPECT_NEAR(items_of<MathPathItem>(lay_out(R"(["q", ["n", "2"]])", {10, 10, true}))[0].stroke_width, 1.0f,
                tolerance);
}

// In display style ∑ is set at 1.45 s, so the glyph is 14.5 wide. The lower limit is stacked under
// it at the script size 14.2.
TEST(LargeOperator, ASumInDisplayStyleStacksItsLimits) {
    const MathBox sum = lay_out(R"(["L", "∑", ["g", [["i", "i"]]], null])", display20);
    const auto texts = placed_texts(sum);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].size, 29, tolerance);  // 1.45 s
    EXPECT_NEAR(texts[0].x, 0, tolerance);
    // 23.2 is 0.8 × 29, so the glyph's baseline sits 1.54 below the origin.
    EXPECT_NEAR(texts[0].y, 1.54f - 23.2f, tolerance);
    EXPECT_NEAR(texts[1].x, 3.7f, tolerance);  // centred under the glyph
    // 11.36 is 0.8 × 14.2, so the lower limit's baseline lies 18.858 below the origin.
    EXPECT_NEAR(texts[1].y, 18.858f - 11.36f, tolerance);
    // This is 2 more than the glyph's 14.5, the same as an empty symbol's display width.
    EXPECT_NEAR(sum.width, 16.5f, tolerance);
    EXPECT_NEAR(sum.ascent, 20.79f, tolerance);
}

// Outside display style ∑ is only 1.1 s, so the glyph is 11 wide. Both limits move to its right,
// at the script size.
TEST(LargeOperator, OutsideDisplayStyleTheLimitsGoToTheSide) {
    const MathBox sum = lay_out(R"(["L", "∑", ["g", [["i", "i"]]], ["n", "9"]])", inline20);
    const auto texts = placed_texts(sum);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].size, 22, tolerance);  // 1.1 s
    // Upper limit first, at the glyph's right edge plus 0.04 s.
    EXPECT_EQ(texts[1].text, "9");
    // 11 + 0.04 × 20 = 11.8.
    EXPECT_NEAR(texts[1].x, 11.8f, tolerance);
    EXPECT_NEAR(texts[1].y, -(17.22f - 7 + 0.284f) - 11.36f, tolerance);
    EXPECT_EQ(texts[2].text, "i");
    EXPECT_NEAR(texts[2].x, 11, tolerance);  // starting at the glyph's right edge
    EXPECT_NEAR(texts[2].y, 7.054f - 11.36f, tolerance);
    // This reaches 1.6 past the upper limit's right edge, 11.8 + 7.1.
    EXPECT_NEAR(sum.width, 20.5f, tolerance);
}

// Even in display style ∫ takes side limits, at 1.75 s, so the glyph is 17.5 wide.
TEST(LargeOperator, IntegralsAlwaysTakeSideLimits) {
    const MathBox integral = lay_out(R"(["L", "∫", ["i", "a"], ["i", "b"]])", display20);
    const auto texts = placed_texts(integral);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NEAR(texts[0].size, 35, tolerance);  // 1.75 s
    EXPECT_NEAR(texts[1].x, 17.5f, tolerance);  // upper at the right edge
    EXPECT_NEAR(texts[1].y, -20.109f - 11.36f, tolerance);
    // 17.5 − 0.18 × 20 = 13.9; the lower limit is tucked under the integral's slant.
    EXPECT_NEAR(texts[2].x, 13.9f, tolerance);  // lower 0.18 s left of it
    EXPECT_NEAR(texts[2].y, 16.659f - 11.36f, tolerance);
    // This is 2.4 past the upper limit's right edge, 17.5 + 7.1.
    EXPECT_NEAR(integral.width, 27, tolerance);
    EXPECT_NEAR(integral.ascent, 20.109f + 10.508f, tolerance);  // up to the top of the upper limit
    // ∮ with both limits null gives a single item, the glyph alone.
    EXPECT_NEAR(lay_out(R"(["L", "∮", null, null])", inline20).items.size(), 1u, 0);
    // Inline, ∬ is set at 1.25 s = 25, smaller than the 1.75 s of display.
    EXPECT_NEAR(placed_texts(lay_out(R"(["L", "∬", null, null])", inline20))[0].size, 25, tolerance);
}

// "max" stays at the base size in both styles, so it is 30 wide with its baseline on the origin.
// Its limit is stacked below, not placed at the side.
TEST(LargeOperator, NamedOperatorsKeepTheirSizeAndStackTheirLimits) {
    for (const MathStyle style : {display20, inline20}) {
        const MathBox max = lay_out(R"(["L", "max", ["g", [["i", "k"]]], null])", style);
        const auto texts = placed_texts(max);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[0].size, 20, tolerance);
        EXPECT_NEAR(texts[0].y, -16, tolerance);
        // (30 − 7.1) / 2 = 11.45 centres the 7.1-wide "k" under the word.
        EXPECT_NEAR(texts[1].x, 11.45f, tolerance);
        EXPECT_NEAR(texts[1].y, 13.308f - 11.36f, tolerance);
        // The 30-wide word plus 2.
        EXPECT_NEAR(max.width, 32, tolerance);
    }
}

// With no glyph the width is only the extra space: 2.0 in display, 2.4 inline.
TEST(LargeOperator, AnEmptySymbolIsNarrow) {
    EXPECT_NEAR(lay_out(R"(["L", "", null, null])", display20).width, 2.0f, tolerance);
    EXPECT_NEAR(lay_out(R"(["L", "", null, null])", inline20).width, 2.4f, tolerance);
}

// The hat sits o = 12.8 above the baseline: "y" ascent 10.8 plus 0.1 s. Its apex is 3.2 higher, at
// 16. Over a lone italic letter the 9-wide hat is shifted 1.6 right of the body centre, 5.
TEST(Accent, CentredOverTheBodyAndShiftedOverASlantedLetter) {
    const MathBox letter = lay_out(R"(["a", "hat", ["i", "y"]])", display20);
    const auto hat = items_of<MathPathItem>(letter);
    ASSERT_EQ(hat.size(), 1u);
    expect_floats({hat[0].points[0].x, hat[0].points[0].y, hat[0].points[1].x, hat[0].points[1].y, hat[0].points[2].x},
                  {2.1f, -12.8f, 6.6f, -16, 11.1f}, "hat over a letter");
    EXPECT_NEAR(hat[0].stroke_width, 1, tolerance);
    EXPECT_NEAR(letter.ascent, 17.2f, tolerance);
    EXPECT_NEAR(letter.descent, 4.4f, tolerance);
    EXPECT_NEAR(letter.width, 10, tolerance);
    // An accented box no longer counts as a single letter, so scripts after it use the row
    // offsets.
    EXPECT_FALSE(letter.single_letter);

    // Wrapping the letter in a row removes the slant shift, and the apex returns to the centre, 5.
    const auto centred = items_of<MathPathItem>(lay_out(R"(["a", "hat", ["g", [["i", "y"]]]])", display20));
    EXPECT_NEAR(centred[0].points[1].x, 5, tolerance);
}

TEST(Accent, Shapes) {
    const float o = 12.8f;  // over ["g", [["i", "y"]]]: ascent 10.8 + 0.1 s
    // Every shape spans 0.5 to 9.5, centred on x 5 over the 10-wide body. The bar is 1 thick,
    // resting on o.
    const auto bar = items_of<MathRectItem>(lay_out(R"(["a", "bar", ["g", [["i", "y"]]]])", display20));
    ASSERT_EQ(bar.size(), 1u);
    expect_point(bar[0].min, 0.5f, -o - 1, "bar min");
    expect_point(bar[0].max, 9.5f, -o, "bar max");

    // The shaft runs at height o + 1.6. The arrowhead's two arms meet it at 9.5, opening back to
    // 7.1, 1.6 above and below the shaft.
    const auto vec = items_of<MathPathItem>(lay_out(R"(["a", "vec", ["g", [["i", "y"]]]])", display20));
    ASSERT_EQ(vec.size(), 2u);
    expect_point(vec[0].points[1], 9.5f, -o - 1.6f, "vec shaft");
    expect_point(vec[1].points[0], 7.1f, -o - 3.2f, "vec head");
    expect_point(vec[1].points[2], 7.1f, -o, "vec head end");

    const auto dot = items_of<MathDotItem>(lay_out(R"(["a", "dot", ["g", [["i", "y"]]]])", display20));
    ASSERT_EQ(dot.size(), 1u);
    // One dot of radius 1.1, 1.2 above o.
    expect_point(dot[0].centre, 5, -o - 1.2f, "dot");
    EXPECT_NEAR(dot[0].radius, 1.1f, tolerance);

    const auto ddot = items_of<MathDotItem>(lay_out(R"(["a", "ddot", ["g", [["i", "y"]]]])", display20));
    ASSERT_EQ(ddot.size(), 2u);
    // The two dots sit 2.4 either side of the centre 5.
    EXPECT_NEAR(ddot[0].centre.x, 2.6f, tolerance);
    EXPECT_NEAR(ddot[1].centre.x, 7.4f, tolerance);

    const auto ring = items_of<MathRingItem>(lay_out(R"(["a", "ring", ["g", [["i", "y"]]]])", display20));
    ASSERT_EQ(ring.size(), 1u);
    // The ring is stroked, not filled, so it carries both a radius and a stroke width.
    expect_point(ring[0].centre, 5, -o - 1.8f, "ring");
    EXPECT_NEAR(ring[0].radius, 1.6f, tolerance);
    EXPECT_NEAR(ring[0].stroke_width, 0.8f, tolerance);

    // The wave of "tilde" is also drawn for any name it does not know.
    for (const char* name : {"tilde", "breve"}) {
        // The tree is built as JSON text, with the accent name spliced in between quotes.
        const std::string tree = std::string(R"(["a", ")") + name + R"(", ["g", [["i", "y"]]]])";
        const auto wave = items_of<MathPathItem>(lay_out(tree, display20));
        ASSERT_EQ(wave.size(), 1u) << name;
        // The 13 points divide the 9-wide span into 12 steps of 0.75, so points 3 and 9 fall at
        // 2.75 and 7.25.
        ASSERT_EQ(wave[0].points.size(), 13u) << name;
        expect_point(wave[0].points[0], 0.5f, -o - 1.6f, name);
        // The wave swings 1.2 either side of the centre line at o + 1.6.
        expect_point(wave[0].points[3], 2.75f, -o - 2.8f, name);  // first half above the centre line
        expect_point(wave[0].points[9], 7.25f, -o - 0.4f, name);
        expect_point(wave[0].points[12], 9.5f, -o - 1.6f, name);
    }
}

// A space of e em has width e × 20. The 4-wide body gets a bar widened to 0.36 s = 7.2. The
// 100-wide body gets one capped at 4 s = 80.
TEST(Accent, WidthIsClampedToTheBody) {
    const auto narrow = items_of<MathRectItem>(lay_out(R"(["a", "bar", ["s", 0.2]])", display20));
    EXPECT_NEAR(narrow[0].max.x - narrow[0].min.x, 0.36f * 20, tolerance);
    const auto wide = items_of<MathRectItem>(lay_out(R"(["a", "bar", ["s", 5]])", display20));
    EXPECT_NEAR(wide[0].max.x - wide[0].min.x, 4.0f * 20, tolerance);
}

}  // namespace
}  // namespace zv::math_layout_operators_test
