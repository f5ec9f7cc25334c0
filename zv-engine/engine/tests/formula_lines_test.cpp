// Fitting formulas into the page width: breaking a capability's formula into
// lines at its wide spaces, and shrinking a condition's formula.
#include "support/typeset_checks.hpp"

#include <zv/typeset/formula_lines.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::formula_lines_test {
namespace {

using zv_test::fake_math_context;
using zv_test::math_tree;
using zv_test::placed_texts;
using zv_test::tolerance;

// At size 21 every character is 10.5 wide: "abcdefgh" is 84.
const char* four_parts = R"(["g", [["i", "abcdefgh"], ["s", 1], ["i", "abcdefgh"], ["s", 1.5],
                                  ["i", "abcdefgh"], ["s", 0.99], ["i", "abcdefgh"]]])";

TEST(FormulaSegments, CutAtWideSpacesOnly) {
    const std::vector<MathNode> parts = formula_segments(math_tree(four_parts));
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(write_json(parts[0]), R"(["g",[["i","abcdefgh"]]])");
    const std::vector<MathNode> narrow =
        formula_segments(math_tree(R"(["g", [["i", "a"], ["s", 0.25], ["i", "b"], ["s", 0.28], ["i", "c"]]])"));
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow[0].items()[1].items().size(), 5u);
    // A wide space at the start of a segment stays in it.
    const std::vector<MathNode> leading = formula_segments(math_tree(R"(["g", [["s", 1], ["i", "a"], ["s", 2]]])"));
    ASSERT_EQ(leading.size(), 1u);
    EXPECT_EQ(write_json(leading[0]), R"(["g",[["s",1],["i","a"]]])");
    // A root that is not a row is one segment, a copy of the tree.
    const MathNode fraction = math_tree(R"(["f", ["n", "1"], ["n", "2"]])");
    const std::vector<MathNode> whole = formula_segments(fraction);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], fraction);
    EXPECT_TRUE(formula_segments(math_tree(R"(["g", []])")).empty());
}

TEST(FormulaLines, AFormulaThatFitsIsOneLine) {
    const std::vector<MathBox> lines =
        layout_formula_lines(fake_math_context(), math_tree(R"(["g", [["i", "a"], ["s", 1], ["i", "b"]]])"), 300);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].width, 42, tolerance);
    EXPECT_NEAR(placed_texts(lines[0])[0].size, 21, tolerance);
    // Below 80 the formula is laid out for 80.
    const MathNode seven = math_tree(R"(["i", "abcdefg"])");  // 73.5 wide
    EXPECT_EQ(layout_formula_lines(fake_math_context(), seven, 10).size(), 1u);
    EXPECT_NEAR(layout_formula_lines(fake_math_context(), seven, 10)[0].width, 73.5f, tolerance);
}

TEST(FormulaLines, ALongRowWrapsAtItsWideSpaces) {
    // 399 wide in all; with 200 two segments and a space of 21 fit a line.
    const std::vector<MathBox> lines = layout_formula_lines(fake_math_context(), math_tree(four_parts), 200);
    ASSERT_EQ(lines.size(), 2u);
    for (const MathBox& line : lines) {
        EXPECT_NEAR(line.width, 84 + 21 + 84, tolerance);
        const auto texts = placed_texts(line);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[1].x, 105, tolerance);
        EXPECT_NEAR(texts[1].size, 21, tolerance);
    }
    // With less room every segment has a line of its own.
    EXPECT_EQ(layout_formula_lines(fake_math_context(), math_tree(four_parts), 150).size(), 4u);
}

TEST(FormulaLines, NarrowSpacesNeverBreakALine) {
    const MathNode tree = math_tree(R"(["g", [["i", "abcdefgh"], ["s", 0.28], ["i", "abcdefgh"], ["s", 0.25],
                                              ["i", "abcdefgh"]]])");
    const std::vector<MathBox> lines = layout_formula_lines(fake_math_context(), tree, 200);
    ASSERT_EQ(lines.size(), 1u);
    // 263.01 wide at 21: laid out again at 200/263.01 of the size.
    const float natural = 3 * 84 + 0.28f * 21 + 0.25f * 21;
    const float size = 200 / natural * 21;
    EXPECT_NEAR(placed_texts(lines[0])[0].size, size, tolerance);
    EXPECT_NEAR(lines[0].width, 200, 0.01f);
}

TEST(FormulaLines, ASegmentTooWideShrinksToNoLessThan14_7) {
    const MathNode tree = math_tree(R"(["g", [["i", "abcdefghijklmnopqrstuvwxyzabcdefghijklm"]]])");  // 409.5 wide
    const std::vector<MathBox> lines = layout_formula_lines(fake_math_context(), tree, 200);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(placed_texts(lines[0])[0].size, 14.7f, tolerance);
    EXPECT_GT(lines[0].width, 200);  // still too wide: the page clips it
}

TEST(ConditionFormula, ShrinksToTheWidthButNotBelow11_625) {
    const MathNode twenty = math_tree(R"(["i", "abcdefghijklmnopqrst"])");  // 155 wide at 15.5
    const MathBox fits = layout_condition_formula(fake_math_context(), twenty, 155);
    EXPECT_NEAR(placed_texts(fits)[0].size, 15.5f, tolerance);
    const MathBox shrunk = layout_condition_formula(fake_math_context(), twenty, 124);  // 1.25 times too wide
    EXPECT_NEAR(placed_texts(shrunk)[0].size, 12.4f, tolerance);
    const MathBox clipped = layout_condition_formula(fake_math_context(), twenty, 155 / 1.5f);
    EXPECT_NEAR(placed_texts(clipped)[0].size, 11.625f, tolerance);
    EXPECT_GT(clipped.width, 155 / 1.5f);
    // Not in display style: a sum takes side limits.
    const MathBox sum = layout_condition_formula(fake_math_context(), math_tree(R"(["L", "∑", null, null])"), 300);
    EXPECT_NEAR(placed_texts(sum)[0].size, 1.1f * 15.5f, tolerance);
    // Below 80 the formula is laid out for 80.
    const MathNode ten = math_tree(R"(["i", "abcdefghij"])");  // 77.5 wide
    EXPECT_NEAR(placed_texts(layout_condition_formula(fake_math_context(), ten, 20))[0].size, 15.5f, tolerance);
}

}  // namespace
}  // namespace zv::formula_lines_test
