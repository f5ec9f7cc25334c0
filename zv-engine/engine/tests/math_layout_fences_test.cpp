// The parenthesis outline, fences, delimited groups and matrices, laid out
// with the fake metrics.
#include "support/typeset_checks.hpp"

#include <zv/typeset/math_layout.hpp>
#include <zv/typeset/paren_outline.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::math_layout_fences_test {
namespace {

using zv_test::display20;
using zv_test::expect_floats;
using zv_test::expect_point;
using zv_test::fake_math_context;
using zv_test::items_of;
using zv_test::lay_out;
using zv_test::placed_texts;
using zv_test::text_xs;
using zv_test::tolerance;

TEST(ParenOutline, HalfASineBetweenTopAndBottom) {
    // Here y runs evenly from -10 to 22 over 16 steps, so index 4 lies at -2; the ends sit at 0.7
    // × 8 = 5.6, and a sine bulge 0.45 × 8 = 3.6 deep reaches 2.0 at the middle and 5.6 - 3.6 ×
    // 0.7071 at a quarter.
    const std::vector<MathPoint> open = trace_paren_curve(-10, 22, 8, false, 0, 16);
    ASSERT_EQ(open.size(), 17u);
    expect_point(open[0], 5.6f, -10, "first");
    expect_point(open[8], 2.0f, 6, "middle of the bulge");
    expect_point(open[16], 5.6f, 22, "last");
    // The ends compare exactly, so top and bottom are reached without rounding drift.
    EXPECT_EQ(open[0].y, -10.0f);
    EXPECT_EQ(open[16].y, 22.0f);
    expect_point(open[4], 5.6f - 0.45f * 8 * 0.70710678f, -2, "a quarter");
    // The closing curve mirrors across the width: 8 - 5.6 = 2.4 and 8 - 2 = 6.
    const std::vector<MathPoint> close = trace_paren_curve(-10, 22, 8, true, 0, 16);
    expect_point(close[0], 2.4f, -10, "closing first");
    expect_point(close[8], 6.0f, 6, "closing middle");
}

TEST(ParenOutline, RangesAndDegenerateBoxes) {
    // A start past the end gives no points, and a sub-range keeps each index's place on the full
    // curve, so index 4 between 0 and 16 lies at y 4; zero width pins every x to 0 and equal ends
    // pin every y.
    EXPECT_TRUE(trace_paren_curve(0, 10, 5, false, 3, 2).empty());
    const std::vector<MathPoint> part = trace_paren_curve(0, 16, 5, false, 4, 6);
    ASSERT_EQ(part.size(), 3u);
    EXPECT_NEAR(part[0].y, 4, tolerance);
    for (const MathPoint& p : trace_paren_curve(0, 10, 0, true, 0, 16)) EXPECT_EQ(p.x, 0.0f);
    for (const MathPoint& p : trace_paren_curve(3, 3, 5, false, 0, 16)) EXPECT_EQ(p.y, 3.0f);
}

TEST(Fence, StraightAndAngledShapes) {
    // Square brackets get both serifs, ceilings only the top one and floors only the bottom one;
    // the double bar is two separate paths, and angle brackets meet at the midpoint.
    struct Case {
        const char* delimiter;
        std::vector<std::vector<MathPoint>> paths;  // in units of the width W, y as given
    };
    // top 10, bottom 6: yt = -10, yb = 6, ym = -2.
    const std::vector<Case> cases = {
        {"[", {{{0.8f, -10}, {0.35f, -10}, {0.35f, 6}, {0.8f, 6}}}},
        {"]", {{{0.2f, -10}, {0.65f, -10}, {0.65f, 6}, {0.2f, 6}}}},
        {"⌈", {{{0.8f, -10}, {0.35f, -10}, {0.35f, 6}}}},
        {"⌊", {{{0.35f, -10}, {0.35f, 6}, {0.8f, 6}}}},
        {"⌉", {{{0.2f, -10}, {0.65f, -10}, {0.65f, 6}}}},
        {"⌋", {{{0.65f, -10}, {0.65f, 6}, {0.2f, 6}}}},
        {"|", {{{0.5f, -10}, {0.5f, 6}}}},
        {"‖", {{{0.35f, -10}, {0.35f, 6}}, {{0.65f, -10}, {0.65f, 6}}}},
        {"⟨", {{{0.8f, -10}, {0.25f, -2}, {0.8f, 6}}}},
        {"⟩", {{{0.2f, -10}, {0.75f, -2}, {0.2f, 6}}}},
    };
    const float w = 9;  // 0.45 × 20
    for (const Case& c : cases) {
        // Ascent and descent come back as passed, and at size 20 every stroke is 1.5 wide.
        const MathBox fence = layout_fence(fake_math_context(), c.delimiter, 10, 6, 20);
        EXPECT_NEAR(fence.width, w, tolerance) << c.delimiter;
        EXPECT_NEAR(fence.ascent, 10, tolerance) << c.delimiter;
        EXPECT_NEAR(fence.descent, 6, tolerance) << c.delimiter;
        const auto paths = items_of<MathPathItem>(fence);
        ASSERT_EQ(paths.size(), c.paths.size()) << c.delimiter;
        for (std::size_t p = 0; p < paths.size(); ++p) {
            EXPECT_NEAR(paths[p].stroke_width, 1.5f, tolerance) << c.delimiter;
            ASSERT_EQ(paths[p].points.size(), c.paths[p].size()) << c.delimiter;
            for (std::size_t i = 0; i < paths[p].points.size(); ++i)
                expect_point(paths[p].points[i], c.paths[p][i].x * w, c.paths[p][i].y, c.delimiter);
        }
    }
    // A thin fence's stroke stays at least 1.3 pixels wide.
    EXPECT_NEAR(items_of<MathPathItem>(layout_fence(fake_math_context(), "|", 5, 5, 10))[0].stroke_width, 1.3f,
                tolerance);
}

TEST(Fence, RoundBracketsFollowTheParenthesisOutline) {
    // A closing round bracket is exactly trace_paren_curve from -ascent to descent, with the fence
    // width 9 and all 16 steps.
    const MathBox fence = layout_fence(fake_math_context(), ")", 10, 6, 20);
    const auto paths = items_of<MathPathItem>(fence);
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<MathPoint> outline = trace_paren_curve(-10, 6, 9, true, 0, 16);
    ASSERT_EQ(paths[0].points.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) expect_point(paths[0].points[i], outline[i].x, outline[i].y, "(");
}

TEST(Fence, BracesPointAtTheirMiddle) {
    for (const bool closing : {false, true}) {
        const MathBox fence = layout_fence(fake_math_context(), closing ? "}" : "{", 10, 10, 20);
        const auto paths = items_of<MathPathItem>(fence);
        ASSERT_EQ(paths.size(), 1u);
        const auto& points = paths[0].points;
        // 49 points run evenly from y -10 to 10, with x as fractions of the width 9, mirrored as 1
        // - f when closing: 0.82 at the ends, 0.45 along the arms and 0.08 at the point.
        ASSERT_EQ(points.size(), 49u);
        auto x_of = [&](float f) { return (closing ? 1 - f : f) * 9; };
        expect_point(points[0], x_of(0.82f), -10, "top end");
        expect_point(points[24], x_of(0.08f), 0, "point");
        expect_point(points[48], x_of(0.82f), 10, "bottom end");
        expect_point(points[12], x_of(0.45f), -5, "arm");
        // Halfway into the turn near the point: S(0.5) = 0.5.
        // i = 22: y = -10 + 22/48 * 20, d = |y| / 10.
        const float d = (10.0f - 22.0f / 48.0f * 20.0f) / 10.0f;
        // Where |y| / 10 drops under 0.18, x blends from 0.45 to 0.08 by u²(3 - 2u); at i = 22, y
        // ≈ -0.833, d ≈ 0.0833 and u ≈ 0.537.
        const float u = (0.18f - d) / 0.18f;
        expect_point(points[22], x_of(0.45f - 0.37f * u * u * (3 - 2 * u)), -d * 10, "turn");
    }
}

TEST(Fence, OtherDelimitersAreNotGrown) {
    // Delimiters outside the drawn set, multi-character and empty texts included, become one text
    // in the "math" family whatever the height asked for.
    for (const char* text : {"<", "ab", "⟪", ""}) {
        const MathBox fence = layout_fence(fake_math_context(), text, 30, 30, 20);
        EXPECT_TRUE(items_of<MathPathItem>(fence).empty()) << text;
        ASSERT_EQ(placed_texts(fence).size(), 1u) << text;
        EXPECT_EQ(placed_texts(fence)[0].family, "math") << text;
    }
}

TEST(Delimited, ALowBodyUsesTheFontsBrackets) {
    // A single x is low enough for the font's brackets, so every part stays a text; each step of
    // 10.8 is a text 10 wide plus 0.8, and the width ends at 21.6 + 10.
    const MathBox group = lay_out(R"j(["d", "(", ")", ["i", "x"]])j", display20);
    EXPECT_TRUE(items_of<MathPathItem>(group).empty());
    expect_floats(text_xs(group), {0, 10.8f, 21.6f}, "gaps of 0.04 s");
    EXPECT_NEAR(group.width, 31.6f, tolerance);
}

TEST(Delimited, ATallBodyGrowsItsFencesBeyondTheBody) {
    const MathBox group = lay_out(R"j(["d", "(", ")", ["f", ["n", "1"], ["n", "2"]]])j", display20);
    // The left fence is 9 wide, so the body starts at 9 + 2 = 11; the right fence starts at 27.8,
    // its first point 0.3 × 9 inside, and the group ends at 27.8 + 9 = 36.8.
    const auto paths = items_of<MathPathItem>(group);
    ASSERT_EQ(paths.size(), 2u);
    // The body reaches 24.95 up and 12.95 down; the fences 0.08 s further.
    EXPECT_NEAR(paths[0].points.front().y, -26.55f, tolerance);
    EXPECT_NEAR(paths[0].points.back().y, 14.55f, tolerance);
    EXPECT_NEAR(paths[1].points.front().x, 27.8f + 0.3f * 9, tolerance);
    EXPECT_NEAR(text_xs(group).at(0), 11 + 2.4f, tolerance);  // body after a gap of 0.1 s
    EXPECT_NEAR(group.width, 36.8f, tolerance);
    EXPECT_NEAR(group.ascent, 26.55f, tolerance);
    EXPECT_NEAR(group.descent, 14.55f, tolerance);
}

TEST(Delimited, EmptyDelimitersFloorsAndUngrowableTexts) {
    const MathBox bar = lay_out(R"(["d", "", "|", ["i", "x"]])", display20);
    // x lands at 1 + 0.8 = 1.8 and the bar at 1.8 + 10.8 = 12.6, still a text beside a low body,
    // and the width ends 10 after it.
    expect_floats(text_xs(bar), {1.8f, 12.6f}, "left space of 0.05 s, right bar");
    EXPECT_EQ(placed_texts(bar)[1].text, "|");
    EXPECT_NEAR(bar.width, 22.6f, tolerance);

    // Floors grow like round brackets: the left path runs at 0.35 × 9 = 3.15 with its foot at 0.8
    // × 9 = 7.2, and the right one, from 27.8, uses 0.65 × 9 and 0.2 × 9.
    const MathBox floor = lay_out(R"(["d", "⌊", "⌋", ["f", ["n", "1"], ["n", "2"]]])", display20);
    const auto paths = items_of<MathPathItem>(floor);
    ASSERT_EQ(paths.size(), 2u);
    expect_point(paths[0].points[0], 3.15f, -26.55f, "left vertical");
    expect_point(paths[0].points[2], 7.2f, 14.55f, "left foot");
    expect_point(paths[1].points[0], 27.8f + 5.85f, -26.55f, "right vertical");
    expect_point(paths[1].points[2], 27.8f + 1.8f, 14.55f, "right foot");

    // "<" and ">" never grow, so they stay texts even around a tall body.
    const MathBox angles = lay_out(R"(["d", "<", ">", ["f", ["n", "1"], ["n", "2"]]])", display20);
    EXPECT_TRUE(items_of<MathPathItem>(angles).empty());
    EXPECT_EQ(placed_texts(angles).front().text, "<");
    EXPECT_EQ(placed_texts(angles).back().text, ">");
}

TEST(Matrix, TwoLowRowsAreCentredOnTheAxis) {
    // At size 21 the rows are 0.9 × 21 high with a gap of 0.28 × 21 = 5.88 between them, and the
    // grid is centred 0.3 × 21 = 6.3 above the baseline; empty delimiters draw nothing.
    const MathBox grid = lay_out(R"(["m", [[["i", "a"]], [["i", "c"]]], "", ""])", {21, 21, true});
    const float h = 2 * (0.7f + 0.2f) * 21 + 0.28f * 21;
    EXPECT_NEAR(h, 43.68f, tolerance);
    EXPECT_NEAR(grid.ascent + grid.descent, h, tolerance);
    EXPECT_NEAR((grid.descent - grid.ascent) / 2, -0.3f * 21, tolerance);
    const auto texts = placed_texts(grid);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].y, -13.44f - 16.8f, tolerance);  // baselines at -top + a0 and one row further
    EXPECT_NEAR(texts[1].y, 11.34f - 16.8f, tolerance);
    EXPECT_NEAR(grid.width, 10.5f, tolerance);
    EXPECT_TRUE(items_of<MathPathItem>(grid).empty());
}

TEST(Matrix, CasesWithALeftBrace) {
    const MathBox cases =
        lay_out(R"(["m", [[["i", "a"], ["i", "bb"]], [["i", "ccc"]]], "{", "", "l"])", {21, 21, true});
    const auto paths = items_of<MathPathItem>(cases);
    ASSERT_EQ(paths.size(), 1u);  // no right fence
    ASSERT_EQ(paths[0].points.size(), 49u);
    // The brace reaches 0.06 s beyond the grid (ascent 28.56, descent 15.96).
    expect_point(paths[0].points.front(), 0.82f * 9.45f, -29.82f, "brace top");
    expect_point(paths[0].points.back(), 0.82f * 9.45f, 17.22f, "brace bottom");
    const auto texts = placed_texts(cases);
    ASSERT_EQ(texts.size(), 3u);
    // Left-aligned cells, 1 s between the columns, 0.18 s after the brace.
    expect_floats(text_xs(cases), {13.23f, 65.73f, 13.23f}, "cells");
    EXPECT_NEAR(texts[0].y, -13.02f - 16.8f, tolerance);
    EXPECT_NEAR(texts[2].y, 11.76f - 16.8f, tolerance);
    // A trailing 0.18 s stands where the right fence would be.
    EXPECT_NEAR(cases.width, 9.45f + 3.78f + 73.5f + 3.78f, tolerance);
}

TEST(Matrix, AlignmentsAndColumnGaps) {
    const char* rows = R"([[["i", "a"], ["i", "bb"]], [["i", "ccc"], ["i", "d"]]])";
    // Centred: column gap 0.8 s.
    const MathBox centred = lay_out(std::string(R"(["m", )") + rows + R"(, "", ""])", {21, 21, true});
    expect_floats(text_xs(centred), {10.5f, 48.3f, 0, 48.3f + 5.25f}, "centred");
    EXPECT_NEAR(centred.width, 31.5f + 16.8f + 21, tolerance);
    // A fourth argument that is no text counts as "c".
    expect_floats(text_xs(lay_out(std::string(R"(["m", )") + rows + R"(, "", "", 5])", {21, 21, true})),
                  {10.5f, 48.3f, 0, 48.3f + 5.25f}, "not a text");
    // "rl": right-aligned even columns, left-aligned odd ones, a gap of s after even columns only.
    const MathBox rl = lay_out(std::string(R"(["m", )") + rows + R"(, "", "", "rl"])", {21, 21, true});
    expect_floats(text_xs(rl), {21, 52.5f, 0, 52.5f}, "rl");
    EXPECT_NEAR(rl.width, 73.5f, tolerance);
    // Fences on both sides with the spaces between.
    const MathBox fenced = lay_out(std::string(R"(["m", )") + rows + R"j(, "(", ")"])j", {21, 21, true});
    EXPECT_EQ(items_of<MathPathItem>(fenced).size(), 2u);
    EXPECT_NEAR(fenced.width, 9.45f + 3.78f + 69.3f + 3.78f + 9.45f, tolerance);
}

TEST(Matrix, RowsThatAreNotArraysGiveAnEmptyGrid) {
    const MathBox none = lay_out(R"(["m", "x", "", ""])", {21, 21, true});
    EXPECT_NEAR(none.width, 0, tolerance);
    EXPECT_NEAR(none.ascent, 6.3f, tolerance);  // top = 0.3 s + 0
    // [[], 3] still counts as two rows of 0.9 × 21 with one 5.88 gap, although neither row holds a
    // cell.
    const MathBox empty_row = lay_out(R"(["m", [[], 3], "", ""])", {21, 21, true});
    EXPECT_NEAR(empty_row.width, 0, tolerance);
    EXPECT_NEAR(empty_row.ascent + empty_row.descent, 2 * 0.9f * 21 + 0.28f * 21, tolerance);
}

}  // namespace
}  // namespace zv::math_layout_fences_test
