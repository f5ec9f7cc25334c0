// Drawing typeset formulas with ImGui, in a headless context (font atlas
// built, display size set, no GL): text layout over ImGui fonts, painting of
// every item kind, and the rectangles the capability and condition formulas
// take in the page.
#include "ui/formula_drawing.hpp"
#include "ui/imgui_text_layout.hpp"
#include "ui/math_painting.hpp"

#include <zv/json/json.hpp>
#include <zv/typeset/formula_lines.hpp>

#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <string>

namespace formula_drawing_test {
namespace {

// Each test runs inside one open ImGui frame whose window "page" sits at the origin, width_ wide
// and 700 tall, so draw calls land in that window's draw list and move its cursor. TearDown closes
// the window, then the frame, then the context, in the reverse of SetUp's order.
class HeadlessFrame : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1000, 800);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the atlas pixels builds the font atlas, and NewFrame requires a built atlas;
        // the pixels themselves are never used because nothing is rendered.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        // width_ sets both this window's width and the width the wrap tests pass to
        // layout_formula_lines, so the lines a test computes match what the drawing call fits into
        // the window.
        ImGui::SetNextWindowSize(ImVec2(width_, 700));
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    }
    void TearDown() override {
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }

    // These read the current window's state, so a test measures a call by the difference before
    // and after it: vertices added for what was painted, and cursor y for the height taken.
    static int vertices() { return ImGui::GetWindowDrawList()->VtxBuffer.Size; }
    static float cursor_y() { return ImGui::GetCursorScreenPos().y; }
    static float spacing() { return ImGui::GetStyle().ItemSpacing.y; }

    float width_ = 600;
    ImGuiContext* context_ = nullptr;
};

// The tests only pass JSON that parses, and the result is unwrapped with value().
zv::MathNode tree(const char* json) { return zv::parse_json(json).value(); }

TEST_F(HeadlessFrame, TextLayoutMeasuresWithTheFont) {
    const desktop::ImGuiTextLayout layout(desktop::MathFonts{});
    ImFont* font = ImGui::GetFont();
    const zv::LaidOutText laid = layout.layout_text("xy = 2", "math-it", 26, 0x112233ff);
    // A wrap width of 1e30 turns off wrapping, so the laid-out width must equal the font's
    // single-line width at size 26.
    EXPECT_FLOAT_EQ(laid.width, font->CalcTextSizeA(26, 1e30f, 0, "xy = 2").x);
    ASSERT_TRUE(laid.first_baseline.has_value());
    // The baseline is the font's ascent scaled from its own size to 26; for example, an ascent of
    // 10 at FontSize 13 gives 20.
    EXPECT_FLOAT_EQ(*laid.first_baseline, font->Ascent * 26 / font->FontSize);
    EXPECT_EQ(laid.family, "math-it");
    // Empty text has no first baseline.
    EXPECT_FALSE(layout.layout_text("", "math", 26, 0).first_baseline.has_value());
    // An empty family falls back to the current font.
    EXPECT_EQ(layout.font_for("prose", 26), font);
    // Once the prose family holds a font, font_for returns that font for the family.
    desktop::MathFonts fonts;
    fonts.prose.add(font);
    EXPECT_EQ(desktop::ImGuiTextLayout(fonts).font_for("prose", 26), font);
}

TEST(Colours, ConvertBothWays) {
    EXPECT_EQ(desktop::imgui_colour(0x11223344u), IM_COL32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(desktop::rgba_colour(IM_COL32(0xff, 0x5c, 0x93, 0xff)), 0xff5c93ffu);
    EXPECT_EQ(desktop::rgba_colour(desktop::imgui_colour(0x01020304u)), 0x01020304u);
}

TEST_F(HeadlessFrame, PaintsEveryItemKind) {
    const desktop::ImGuiTextLayout layout(desktop::MathFonts{});
    ImDrawList& list = *ImGui::GetWindowDrawList();
    // Wraps one item in a box, paints the box at (10, 50) and returns how many vertices were
    // added, so each kind is checked alone.
    auto painted = [&](zv::MathItem item, ImU32 colour) {
        zv::MathBox box;
        box.items.push_back(std::move(item));
        const int before = list.VtxBuffer.Size;
        desktop::paint_math_box(list, ImVec2(10, 50), box, colour, layout);
        return list.VtxBuffer.Size - before;
    };
    const ImU32 ink = IM_COL32(20, 20, 20, 255);
    auto text = std::make_shared<zv::LaidOutText>(layout.layout_text("ab", "math", 20, 0x000000ff));
    EXPECT_GT(painted(zv::MathTextItem{text, {0, 0}}, ink), 0);
    // An item whose laid-out text is empty adds no vertices.
    EXPECT_EQ(painted(zv::MathTextItem{std::make_shared<zv::LaidOutText>(), {0, 0}}, ink), 0);
    // A filled rectangle is one quad of 4 vertices.
    EXPECT_EQ(painted(zv::MathRectItem{{0, 0}, {5, 1}}, ink), 4);
    EXPECT_GT(painted(zv::MathPathItem{{{0, 0}, {5, 5}, {10, 0}}, 1.5f}, ink), 0);
    // A zero line thickness draws nothing, and so does a colour with zero alpha on the next line.
    EXPECT_EQ(painted(zv::MathPathItem{{{0, 0}, {5, 5}}, 0.0f}, ink), 0);
    EXPECT_EQ(painted(zv::MathPathItem{{{0, 0}, {5, 5}}, 1.0f}, IM_COL32(20, 20, 20, 0)), 0);
    EXPECT_GT(painted(zv::MathDotItem{{3, 3}, 2}, ink), 0);
    EXPECT_GT(painted(zv::MathRingItem{{3, 3}, 2, 1}, ink), 0);
    // The rectangle lands at the origin plus its corners.
    zv::MathBox bar;
    // The corners (1, -2) and (4, -1) shifted by the origin (10, 50) put the first vertex at (11,
    // 48).
    bar.items.emplace_back(zv::MathRectItem{{1, -2}, {4, -1}});
    const int first = list.VtxBuffer.Size;
    desktop::paint_math_box(list, ImVec2(10, 50), bar, ink, layout);
    EXPECT_FLOAT_EQ(list.VtxBuffer[first].pos.x, 11);
    EXPECT_FLOAT_EQ(list.VtxBuffer[first].pos.y, 48);
}

TEST_F(HeadlessFrame, ANarrowFormulaIsOneLineWithRoomAroundIt) {
    zv::CapData cap;
    // The row's items are the leaf x, the operator "=", and an "f" node holding the numbers 1 and
    // 2; it is short enough to fit one line of width_.
    cap.math = tree(R"(["g", [["i", "x"], ["o", "="], ["f", ["n", "1"], ["n", "2"]]]])");
    const desktop::ImGuiTextLayout layout(desktop::MathFonts{});
    const zv::MathContext ctx{layout, 0, 0};
    const std::vector<zv::MathBox> lines = zv::layout_formula_lines(ctx, *cap.math, width_);
    ASSERT_EQ(lines.size(), 1u);
    const float top = cursor_y();
    const int before = vertices();
    desktop::draw_capability_formula(cap, IM_COL32(0, 0, 0, 255), desktop::MathFonts{});
    EXPECT_GT(vertices(), before);
    // ImGui keeps the layout cursor on whole pixels.
    EXPECT_NEAR(cursor_y() - top, lines[0].ascent + lines[0].descent + 4 + spacing(), 1.0f);
}

TEST_F(HeadlessFrame, AWideFormulaWrapsAtItsWideSpaces) {
    std::string row = R"(["g", [)";
    // Twelve ten-letter identifiers joined by ["s", 1] nodes; the separator goes before every item
    // but the first, so the JSON array stays well formed.
    for (int i = 0; i < 12; ++i) row += std::string(i > 0 ? R"(, ["s", 1], )" : "") + R"(["i", "abcdefghij"])";
    row += "]]";
    zv::CapData cap;
    cap.math = tree(row.c_str());
    const float top = cursor_y();
    desktop::draw_capability_formula(cap, IM_COL32(0, 0, 0, 255), desktop::MathFonts{});
    const desktop::ImGuiTextLayout layout(desktop::MathFonts{});
    const std::vector<zv::MathBox> lines = zv::layout_formula_lines(zv::MathContext{layout, 0, 0}, *cap.math, width_);
    // The row is too wide for 600 points, so it must break into more than one line.
    ASSERT_GT(lines.size(), 1u);
    float expected = 0;
    for (const zv::MathBox& line : lines) expected += line.ascent + line.descent + 4 + spacing();
    // Each line's cursor advance can round by up to a pixel, so the tolerance grows with the line
    // count.
    EXPECT_NEAR(cursor_y() - top, expected, static_cast<float>(lines.size()));
}

TEST_F(HeadlessFrame, AFormulaThatFailsTheCheckShowsItsEquationText) {
    zv::CapData cap;
    cap.math = tree(R"(["^", ["i", "x"]])");
    // The equation is two runs, "E = mc" and "2", shown in place of the tree.
    cap.eq = {{"E = mc", 0}, {"2", 1}};
    const float top = cursor_y();
    const int before = vertices();
    desktop::draw_capability_formula(cap, IM_COL32(0, 0, 0, 255), desktop::MathFonts{});
    EXPECT_GT(vertices(), before);
    EXPECT_FLOAT_EQ(cursor_y() - top, 20 + spacing());  // one line of the label
    // No formula at all and no runs: nothing is drawn.
    zv::CapData empty;
    const float after = cursor_y();
    desktop::draw_capability_formula(empty, IM_COL32(0, 0, 0, 255), desktop::MathFonts{});
    EXPECT_FLOAT_EQ(cursor_y(), after);
}

TEST_F(HeadlessFrame, ConditionsWithAndWithoutAFormula) {
    const zv::MathNode formula = tree(R"(["g", [["n", "0"], ["o", "<"], ["i", "p"], ["o", "<"], ["n", "1"]]])");
    const ImU32 ink = IM_COL32(0, 0, 0, 255);
    const ImU32 bullet = IM_COL32(255, 0, 0, 255);
    const int before = vertices();
    const float top = cursor_y();
    desktop::draw_condition_formula(zv::JsonValue::string("0 < p < 1"), &formula, ink, bullet, desktop::MathFonts{});
    const desktop::ImGuiTextLayout layout(desktop::MathFonts{});
    // The expected height comes from laying out the same formula at width 500.
    const zv::MathBox box = zv::layout_condition_formula(zv::MathContext{layout, 0, 0}, formula, 500);
    EXPECT_GT(vertices(), before);
    // The row is at least one text line tall even when the formula box is shorter, and the box
    // gets 2 points on top of its height.
    EXPECT_NEAR(cursor_y() - top, std::max(box.ascent + box.descent + 2, ImGui::GetTextLineHeight()) + spacing(), 1.0f);
    // Without a formula the condition's text is a plain label; a value that is
    // not a string shows as compact JSON.
    const float next = cursor_y();
    desktop::draw_condition_formula(zv::JsonValue::string("labels 0 or 1"), nullptr, ink, bullet, desktop::MathFonts{});
    desktop::draw_condition_formula(tree(R"({"text": 1})"), nullptr, ink, bullet, desktop::MathFonts{});
    // Each of the two plain labels takes one text line plus the item spacing.
    EXPECT_FLOAT_EQ(cursor_y() - next, 2 * (ImGui::GetTextLineHeight() + spacing()));
}

}  // namespace
}  // namespace formula_drawing_test
