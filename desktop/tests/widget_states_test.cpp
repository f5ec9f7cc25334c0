// The look of a framed widget's state, read from the vertices a headless
// frame draws: borders and text colours of each state, hovered and pressed
// frames grown by the expansion, a focused text field outlined in the
// accent with the theme's text cursor in place of ImGui's, the open colours
// of a drop-down, and the shadows of floating windows.
#include "core/theme_values.hpp"
#include "ui/theme.hpp"
#include "ui/widget_states.hpp"
#include "ui/window_shadows.hpp"

#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace widget_states_test {
namespace {

using desktop::FramedWidget;
using desktop::Rgba8;
using desktop::WidgetState;

const ImVec2 widget_at(100, 100);

struct Drawn {
    std::vector<ImDrawVert> vertices;  // of the test window
    ImRect rect;                        // the widget's frame
    std::vector<ImDrawVert> shadows;    // of the shadow layer
};

class StateLook : public ::testing::Test {
protected:
    StateLook() : context_(ImGui::CreateContext(headless_app::shared_fonts().atlas)) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.MouseDoubleClickTime = 0.0f;  // every click a single one
    }
    ~StateLook() override { ImGui::DestroyContext(context_); }
    StateLook(const StateLook&) = delete;
    StateLook& operator=(const StateLook&) = delete;

    // One frame with `widget` at widget_at in a window over the display.
    Drawn frame(bool dark, const std::function<void()>& widget) {
        desktop::apply_theme(ImGui::GetStyle(), dark);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        // As a panel of the window: never brought above the floating ones.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
        ImGui::PopStyleVar();
        ImGui::SetCursorScreenPos(widget_at);
        ImDrawList* list = ImGui::GetWindowDrawList();
        widget();
        Drawn drawn;
        drawn.rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        ImGui::End();
        desktop::begin_shadow_layer();
        desktop::draw_window_shadows(dark);
        ImGui::Render();
        drawn.vertices.assign(list->VtxBuffer.begin(), list->VtxBuffer.end());
        if (const ImGuiWindow* layer = ImGui::FindWindowByName("##window shadows"))
            drawn.shadows.assign(layer->DrawList->VtxBuffer.begin(), layer->DrawList->VtxBuffer.end());
        return drawn;
    }
    void mouse(ImVec2 at, bool down) {
        ImGui::GetIO().MousePos = at;
        ImGui::GetIO().MouseDown[0] = down;
    }

private:
    ImGuiContext* context_;
};

ImU32 packed(Rgba8 colour) { return desktop::imgui_u32(colour); }

// The vertices of one colour (any alpha but 0).
std::vector<ImDrawVert> of_colour(const Drawn& drawn, Rgba8 colour) {
    std::vector<ImDrawVert> found;
    for (const ImDrawVert& v : drawn.vertices)
        if ((v.col & ~IM_COL32_A_MASK) == (packed(colour) & ~IM_COL32_A_MASK) && (v.col & IM_COL32_A_MASK) != 0)
            found.push_back(v);
    return found;
}

float leftmost(const std::vector<ImDrawVert>& vertices) {
    float x = std::numeric_limits<float>::max();
    for (const ImDrawVert& v : vertices) x = std::min(x, v.pos.x);
    return x;
}

TEST_F(StateLook, ButtonsTakeTheBorderForegroundAndExpansionOfTheirState) {
    for (const bool dark : {true, false}) {
        const desktop::ThemeVisuals visuals = desktop::theme_visuals(dark);
        const auto button = [&] {
            desktop::with_state_look(dark, FramedWidget::Button, [] { return ImGui::Button("Press here"); });
        };
        mouse(ImVec2(-100, -100), false);
        frame(dark, button);
        const Drawn at_rest = frame(dark, button);
        const ImVec2 inside((at_rest.rect.Min.x + at_rest.rect.Max.x) / 2, (at_rest.rect.Min.y + at_rest.rect.Max.y) / 2);
        mouse(inside, false);
        frame(dark, button);
        const Drawn hovered = frame(dark, button);
        mouse(inside, true);
        frame(dark, button);
        const Drawn pressed = frame(dark, button);
        mouse(inside, false);

        struct Case {
            const Drawn& drawn;
            WidgetState state;
        };
        // The border's distance outside the frame at rest: its stroke's own.
        const auto border_left = [&](const Case& c) {
            return c.drawn.rect.Min.x - leftmost(of_colour(c.drawn, visuals.widget(c.state).border));
        };
        const float at_rest_outside = border_left({at_rest, WidgetState::Inactive});
        for (const Case& c : {Case{at_rest, WidgetState::Inactive}, Case{hovered, WidgetState::Hovered},
                              Case{pressed, WidgetState::Active}}) {
            const desktop::WidgetVisuals& look = visuals.widget(c.state);
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(static_cast<int>(c.state)));
            ASSERT_FALSE(of_colour(c.drawn, look.border).empty());
            EXPECT_NEAR(border_left(c), at_rest_outside + look.expansion, 0.01f);
            EXPECT_FALSE(of_colour(c.drawn, look.foreground).empty());
            if (look.foreground != visuals.widget(WidgetState::Inactive).foreground) {
                EXPECT_TRUE(of_colour(c.drawn, visuals.widget(WidgetState::Inactive).foreground).empty());
            }
            // A grown frame is filled out to its border.
            if (look.expansion > 0.0f)
                EXPECT_LT(leftmost(of_colour(c.drawn, look.background)), c.drawn.rect.Min.x);
            else
                EXPECT_GE(leftmost(of_colour(c.drawn, look.background)), c.drawn.rect.Min.x);
        }
    }
}

TEST_F(StateLook, AButtonWithATextColourOfItsOwnKeepsIt) {
    const Rgba8 white{255, 255, 255, 255};
    const auto button = [&] {
        ImGui::PushStyleColor(ImGuiCol_Text, desktop::imgui_vec4(white));
        desktop::with_state_look(false, FramedWidget::Button, [] { return ImGui::Button("Compute"); });
        ImGui::PopStyleColor();
    };
    mouse(ImVec2(-100, -100), false);
    const Drawn at_rest = frame(false, button);
    mouse(ImVec2(at_rest.rect.Min.x + 5, at_rest.rect.Min.y + 5), false);
    frame(false, button);
    const Drawn hovered = frame(false, button);
    EXPECT_FALSE(of_colour(hovered, white).empty());
    EXPECT_TRUE(of_colour(hovered, desktop::theme_visuals(false).widget(WidgetState::Hovered).foreground).empty());
}

// Focused, a text field is outlined with the selection stroke and shows the
// theme's cursor (its colour, 2 points wide) where ImGui draws its own
// one-pixel cursor in the text colour, which is hidden.
TEST_F(StateLook, AFocusedTextFieldShowsTheSelectionStrokeAndTheThemesCursor) {
    for (const bool dark : {true, false}) {
        const desktop::ThemeVisuals visuals = desktop::theme_visuals(dark);
        std::string text = "  x";  // the cursor goes before the spaces: no glyph beside it
        const auto field = [&] {
            ImGui::PushID(dark);
            ImGui::SetNextItemWidth(300);
            desktop::with_state_look(dark, FramedWidget::TextField,
                                     [&] { return ImGui::InputText("##field", &text); });
            ImGui::PopID();
        };
        mouse(ImVec2(-100, -100), false);
        frame(dark, field);
        const Drawn at_rest = frame(dark, field);
        EXPECT_TRUE(of_colour(at_rest, visuals.selection_stroke).empty());
        EXPECT_TRUE(of_colour(at_rest, visuals.cursor).empty());
        // Filled with the extreme background.
        EXPECT_FALSE(of_colour(at_rest, visuals.extreme_background).empty());

        const ImVec2 start(at_rest.rect.Min.x + 1, (at_rest.rect.Min.y + at_rest.rect.Max.y) / 2);
        mouse(start, false);
        frame(dark, field);
        mouse(start, true);
        frame(dark, field);
        mouse(ImVec2(-100, -100), false);
        const Drawn focused = frame(dark, field);
        EXPECT_FALSE(of_colour(focused, visuals.selection_stroke).empty());
        const std::vector<ImDrawVert> cursor = of_colour(focused, visuals.cursor);
        ASSERT_FALSE(cursor.empty());
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const ImDrawVert& v : cursor) {
            low = std::min(low, v.pos.x);
            high = std::max(high, v.pos.x);
        }
        EXPECT_GE(high - low, visuals.cursor_width);
        const float column = (low + high) / 2;
        EXPECT_NEAR(column, focused.rect.Min.x + ImGui::GetStyle().FramePadding.x, 1.0f);
        // Nothing else in the text colour is drawn on the cursor's column.
        const Rgba8 text_colour = visuals.widget(WidgetState::NonInteractive).foreground;
        for (const ImDrawVert& v : of_colour(focused, text_colour)) EXPECT_GT(std::fabs(v.pos.x - column), 2.5f);
    }
}

TEST_F(StateLook, AnOpenDropDownTakesTheOpenColoursAndItsListAShadow) {
    const desktop::ThemeVisuals visuals = desktop::theme_visuals(true);
    const auto drop_down = [&] {
        ImGui::SetNextItemWidth(200);
        if (desktop::with_state_look(true, FramedWidget::DropDown, [] { return ImGui::BeginCombo("##choice", "bits"); })) {
            ImGui::Selectable("nats");
            ImGui::Selectable("bits");
            ImGui::EndCombo();
        }
    };
    mouse(ImVec2(-100, -100), false);
    frame(true, drop_down);
    const Drawn closed = frame(true, drop_down);
    // Closed, it is filled like a button, not like a text field.
    EXPECT_FALSE(of_colour(closed, visuals.widget(WidgetState::Inactive).background).empty());
    EXPECT_TRUE(of_colour(closed, visuals.extreme_background).empty());
    EXPECT_TRUE(of_colour(closed, visuals.widget(WidgetState::Open).weak_background).empty());

    const ImVec2 inside(widget_at.x + 20, widget_at.y + 5);
    mouse(inside, false);
    frame(true, drop_down);
    mouse(inside, true);
    frame(true, drop_down);
    mouse(inside, false);  // a click opens the list
    frame(true, drop_down);
    mouse(ImVec2(-100, -100), false);
    frame(true, drop_down);
    const Drawn open = frame(true, drop_down);
    EXPECT_FALSE(of_colour(open, visuals.widget(WidgetState::Open).weak_background).empty());
    EXPECT_FALSE(of_colour(open, visuals.widget(WidgetState::Open).border).empty());
    EXPECT_FALSE(of_colour(open, visuals.widget(WidgetState::Open).foreground).empty());
    // The list is a popup: the popup shadow lies beneath it, and nothing
    // was beneath the closed drop-down.
    EXPECT_TRUE(closed.shadows.empty());
    ASSERT_FALSE(open.shadows.empty());
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if ((window->Flags & ImGuiWindowFlags_Popup) != 0 && window->Active) list = window;
    ASSERT_NE(list, nullptr);
    // The shadows' layer lies above the panel and beneath the list.
    const ImVector<ImGuiWindow*>& order = ImGui::GetCurrentContext()->Windows;
    const auto place = [&](ImGuiWindow* window) { return order.index_from_ptr(order.find(window)); };
    EXPECT_LT(place(ImGui::FindWindowByName("##test")), place(ImGui::FindWindowByName("##window shadows")));
    EXPECT_LT(place(ImGui::FindWindowByName("##window shadows")), place(list));
    const desktop::Shadow& shadow = visuals.popup_shadow;
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    for (const ImDrawVert& v : open.shadows) {
        EXPECT_EQ(v.col & ~IM_COL32_A_MASK, 0u);  // black
        EXPECT_LE(v.col >> IM_COL32_A_SHIFT, shadow.colour.a);
        right = std::max(right, v.pos.x);
        bottom = std::max(bottom, v.pos.y);
    }
    // Moved by the offset, its edge fading out over the blur.
    EXPECT_NEAR(right, list->Pos.x + list->Size.x + shadow.offset_x + shadow.blur / 2, 0.01f);
    EXPECT_NEAR(bottom, list->Pos.y + list->Size.y + shadow.offset_y + shadow.blur / 2, 0.01f);
}

}  // namespace
}  // namespace widget_states_test
