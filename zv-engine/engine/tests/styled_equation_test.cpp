// The styled equation text, the fallback of a formula that cannot be
// typeset: section sizes, vertical alignment and wrapping at word ends.
#include "support/typeset_checks.hpp"

#include <zv/typeset/styled_equation.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace zv::styled_equation_test {
namespace {

using zv_test::fake_math_context;
using zv_test::placed_texts;
using zv_test::tolerance;

TEST(StyledEquation, ScriptsAreSmallAndAlignedToTheTopOrBottomOfTheLine) {
    const std::vector<StyledRun> runs = {{"x", 0}, {"2", 1}, {"i", 2}, {"y", 7}};
    const auto lines = layout_styled_equation(fake_math_context(), runs, 500);
    ASSERT_EQ(lines.size(), 1u);
    const auto texts = placed_texts(lines[0].box);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NEAR(lines[0].height, 20, tolerance);
    EXPECT_EQ(texts[0].family, "prose");
    EXPECT_NEAR(texts[0].size, 20, tolerance);
    EXPECT_NEAR(texts[0].y, 0, tolerance);                // centred: the tallest section
    EXPECT_NEAR(texts[1].size, 13.200001f, 1e-6f);        // 20 x 0.66 in single precision
    EXPECT_NEAR(texts[1].y, 0, tolerance);                // superscript at the top
    EXPECT_NEAR(texts[2].y, 20 - 13.200001f, tolerance);  // subscript at the bottom
    EXPECT_NEAR(texts[3].size, 20, tolerance);            // an unknown style is normal text
    EXPECT_NEAR(texts[1].x, 10, tolerance);
    EXPECT_NEAR(texts[2].x, 10 + 6.6f, tolerance);
    EXPECT_NEAR(lines[0].box.width, 10 + 6.6f + 6.6f + 10, tolerance);
    EXPECT_EQ(std::get<MathTextItem>(lines[0].box.items[0]).text->colour, zv_test::fake_prose_colour);
}

TEST(StyledEquation, LinesBreakBetweenWords) {
    // "aaa bbb ccc" is cut into "aaa ", "bbb ", "ccc": 40, 40 and 30 wide.
    const std::vector<StyledRun> runs = {{"aaa bbb ccc", 0}};
    const auto narrow = layout_styled_equation(fake_math_context(), runs, 85);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_NEAR(narrow[0].box.width, 80, tolerance);
    EXPECT_EQ(placed_texts(narrow[1].box).at(0).text, "ccc");
    EXPECT_EQ(layout_styled_equation(fake_math_context(), runs, 110).size(), 1u);
    // A word wider than the line overflows rather than vanishing.
    const auto tiny = layout_styled_equation(fake_math_context(), runs, 5);
    EXPECT_EQ(tiny.size(), 3u);
    // A line of scripts alone is as tall as they are.
    const auto scripts = layout_styled_equation(fake_math_context(), std::vector<StyledRun>{{"2", 1}}, 100);
    EXPECT_NEAR(scripts.at(0).height, 13.200001f, tolerance);
    EXPECT_TRUE(layout_styled_equation(fake_math_context(), {}, 100).empty());
}

}  // namespace
}  // namespace zv::styled_equation_test
