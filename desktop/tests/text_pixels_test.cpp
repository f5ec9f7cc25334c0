// What the window's text looks like in pixels: each size the pages draw
// text at, in each family, drawn through the program's own text routines
// and filled in as the GPU fills ImGui's triangles (draw_raster.hpp). An
// underscore is ink below the baseline between its neighbours; glyphs of a
// size the atlas was rasterised at land on whole pixels.
#include "draw_raster.hpp"
#include "headless_app.hpp"
#include "ui/fonts.hpp"
#include "ui/text_runs.hpp"
#include "ui/widgets.hpp"

#include <zv/typeset/formula_lines.hpp>

#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace text_pixels_test {
namespace {

using desktop::FontFamily;
using desktop::UiFonts;

const UiFonts& fonts() { return headless_app::shared_fonts().fonts; }

// One frame of a bare window covering the display, in a context that
// shares the program's atlas.
class PixelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = ImGui::CreateContext(headless_app::shared_fonts().atlas);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(canvas_width, canvas_height);
        io.IniFilename = nullptr;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("pixels", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
    }
    void TearDown() override { ImGui::DestroyContext(context_); }

    // Ends the frame and fills the canvas.
    draw_raster::Canvas render() {
        ImGui::End();
        ImGui::Render();
        draw_raster::Canvas canvas(canvas_width, canvas_height);
        canvas.draw(*ImGui::GetDrawData(), *ImGui::GetIO().Fonts);
        return canvas;
    }

    static constexpr int canvas_width = 1000;
    static constexpr int canvas_height = 600;
    ImGuiContext* context_ = nullptr;
};

// The strongest ink below the baseline over the middle of the second
// character of a three-character text drawn from `font` at `size` with its
// top-left corner at `at` (as ImGui draws it: from the whole pixel
// above-left).
float ink_under_middle(const draw_raster::Canvas& canvas, const ImFont& font, float size, ImVec2 at,
                       const char* text) {
    const std::string first(text, text + 1);
    const std::string two(text, text + 2);
    const float left = std::floor(at.x) + font.CalcTextSizeA(size, FLT_MAX, 0.0f, first.c_str()).x;
    const float right = std::floor(at.x) + font.CalcTextSizeA(size, FLT_MAX, 0.0f, two.c_str()).x;
    const float quarter = (right - left) / 4.0f;
    const float baseline = std::floor(at.y) + font.Ascent * size / font.FontSize;
    return canvas.max_alpha(static_cast<int>(std::ceil(left + quarter)), static_cast<int>(std::floor(baseline)),
                            static_cast<int>(std::floor(right - quarter)),
                            static_cast<int>(std::ceil(baseline + 0.35f * size)));
}

struct SizedText {
    const char* family;
    float size;
};

float script(float size) { return zv::script_size({size, size, false}); }
float second_script(float size) { return zv::second_script_size({size, size, false}); }

// Every size the pages set text in, by family: the text styles, headings,
// values, units, captions, formulas with their scripts, and formula prose.
const std::vector<SizedText> page_sizes = {
    {"proportional", 12.0f}, {"proportional", 13.5f}, {"proportional", 14.0f},
    {"proportional", 14.5f}, {"proportional", 16.0f}, {"proportional", 0.94f * 21.0f},
    {"monospace", 14.0f},    {"monospace", 17.0f},    {"bold", 11.5f},
    {"bold", 14.0f},         {"bold", 14.5f},         {"bold", 15.0f},
    {"bold", 17.0f},         {"bold", 19.0f},         {"bold", 22.0f},
    {"bold", 24.0f},         {"bold", 26.0f},         {"math-it", 14.5f},
    {"math", 21.0f},         {"math", 15.5f},         {"math-bf", 21.0f},
    {"math", script(21.0f)}, {"math-it", script(15.5f)}, {"math", second_script(21.0f)},
    {"math-it", second_script(15.5f)},
};

// Sizes between those: rarer formula sizes (bold scripts, prose in a
// condition), and a formula shrunk to fit its line.
const std::vector<SizedText> between_sizes = {
    {"math-bf", script(21.0f)}, {"proportional", 0.94f * 15.5f}, {"proportional", 13.0f}, {"math", 17.3f},
    {"math-it", 12.4f},         {"bold", 12.7f},                 {"math-bf", 9.1f},
};

TEST_F(PixelFrame, UnderscoresShowAtEverySizeThePagesUse) {
    struct Drawn {
        SizedText text;
        ImVec2 at;
        const ImFont* font;
    };
    std::vector<Drawn> drawn;
    float y = 2.0f;
    float x = 4.0f;
    std::vector<SizedText> all = page_sizes;
    all.insert(all.end(), between_sizes.begin(), between_sizes.end());
    for (const SizedText& text : all) {
        // Vertical positions off the pixel grid, as lines of 14.5 points fall.
        const ImVec2 at(x, y + 0.5f * static_cast<float>(drawn.size() % 2));
        const FontFamily& family = fonts().family(text.family);
        ImGui::SetCursorScreenPos(at);
        desktop::styled_text(family, text.size, desktop::Rgba8{255, 255, 255, 255}, "a_b", false);
        ImGui::SetCursorScreenPos(ImVec2(at.x + 60.0f, at.y));
        desktop::styled_text(family, text.size, desktop::Rgba8{255, 255, 255, 255}, "a b", false);
        drawn.push_back({text, at, family.at(text.size)});
        y += 30.0f;
        if (y > 170.0f) {
            y = 2.0f;
            x += 130.0f;
        }
    }
    const draw_raster::Canvas canvas = render();
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(std::string(d.text.family) + " at " + std::to_string(d.text.size));
        EXPECT_GT(ink_under_middle(canvas, *d.font, d.text.size, d.at, "a_b"), 0.15f);
        // Nothing of the neighbours reaches there: the ink is the underscore's.
        EXPECT_LT(ink_under_middle(canvas, *d.font, d.text.size, ImVec2(d.at.x + 60.0f, d.at.y), "a b"), 0.05f);
    }
}

TEST_F(PixelFrame, UnderscoresShowAtAnySizeBetween) {
    // A formula shrunk to fit its line is drawn at any size from 0.7 of its
    // own: its glyphs are drawn scaled, each at its own fraction of a pixel.
    struct Drawn {
        const char* family;
        float size;
        ImVec2 at;
        const ImFont* font;
    };
    std::vector<Drawn> drawn;
    ImDrawList* list = ImGui::GetWindowDrawList();
    float x = 4.0f;
    float y = 2.0f;
    for (const char* family : {"math", "math-it", "math-bf", "proportional"}) {
        for (float size = 10.0f; size < 21.0f; size += 0.25f) {
            const ImFont* font = fonts().family(family).at(size);
            list->AddText(font, size, ImVec2(x, y), IM_COL32_WHITE, "a_b");
            drawn.push_back({family, size, ImVec2(x, y), font});
            y += 26.0f;
            if (y > 570.0f) {
                y = 2.0f;
                x += 50.0f;
            }
        }
    }
    const draw_raster::Canvas canvas = render();
    for (const Drawn& d : drawn)
        EXPECT_GT(ink_under_middle(canvas, *d.font, d.size, d.at, "a_b"), 0.15f) << d.family << " at " << d.size;
}

// The lines the glyphs of the window's draw list stand on, top to bottom,
// each as the count of its glyphs.
std::vector<int> glyphs_per_line(float line_height, float top) {
    std::vector<int> lines;
    const ImDrawList& list = *ImGui::GetWindowDrawList();
    for (int v = 0; v + 3 < list.VtxBuffer.Size; v += 4) {
        const float centre = (list.VtxBuffer[v].pos.y + list.VtxBuffer[v + 2].pos.y) / 2.0f;
        const auto line = static_cast<std::size_t>((centre - top) / line_height);
        if (lines.size() <= line) lines.resize(line + 1, 0);
        ++lines[line];
    }
    return lines;
}

TEST_F(PixelFrame, WrappedTextKeepsNumbersWhole) {
    const char* text = "expressed as 0.520216, represents";
    const ImFont* font = fonts().proportional.at(14.5f);
    const float width = font->CalcTextSizeA(14.5f, FLT_MAX, 0.0f, "expressed as 0.52").x;
    // ImGui's own wrapping would break after "0.".
    const char* imgui_break = font->CalcWordWrapPositionA(1.0f, text, text + std::strlen(text), width);
    ASSERT_EQ(std::string(text, imgui_break), "expressed as 0.");

    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    desktop::styled_text(fonts().proportional, 14.5f, desktop::Rgba8{255, 255, 255, 255}, text);
    ImGui::PopTextWrapPos();
    // "expressed as" / "0.520216," / "represents", glyphs only.
    EXPECT_EQ(glyphs_per_line(14.5f, std::floor(at.y)), (std::vector<int>{11, 9, 10}));

    // The answer card's value line wraps as one text of four styles.
    const ImVec2 value_at(at.x, at.y + 100.0f);
    ImGui::SetCursorScreenPos(value_at);
    ImGui::GetWindowDrawList()->VtxBuffer.clear();
    const desktop::TextRun runs[] = {
        {&fonts().monospace, 17.0f, {255, 255, 255, 255}, "log_loss"},
        {&fonts().monospace, 17.0f, {255, 255, 255, 255}, " = "},
        {&fonts().bold, 19.0f, {255, 255, 255, 255}, "0.520216"},
        {&fonts().proportional, 16.0f, {255, 255, 255, 255}, " nats"},
    };
    const float name_width = fonts().monospace.at(17.0f)->CalcTextSizeA(17.0f, FLT_MAX, 0.0f, "log_loss = 0.5").x;
    desktop::draw_text_runs(runs, name_width);
    EXPECT_EQ(glyphs_per_line(19.0f, std::floor(value_at.y)), (std::vector<int>{9, 12}));
}

TEST(TextSizes, EachSizeThePagesUseIsRasterisedAtThatSize) {
    for (const SizedText& text : page_sizes) {
        const ImFont* font = fonts().family(text.family).at(text.size);
        ASSERT_NE(font, nullptr);
        EXPECT_FLOAT_EQ(font->FontSize, text.size) << text.family;
    }
    // The body text is the toolkit's default font: text fields and tooltips
    // are drawn from it.
    EXPECT_EQ(headless_app::shared_fonts().atlas->Fonts[0], fonts().proportional.at(14.5f));
}

}  // namespace
}  // namespace text_pixels_test
