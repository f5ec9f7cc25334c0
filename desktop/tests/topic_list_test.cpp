// The topic list in a window without a window: the indent guide an open
// topic draws down the left side of its rows, read back from the list's
// draw list.
#include "core/catalogue.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/theme.hpp"

#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>

namespace topic_list_test {
namespace {

using headless_app::HeadlessApp;

// The side panel's scrolled list, a child window of the panel.
ImGuiWindow* panel_list() {
    ImGuiWindow* side = ImGui::FindWindowByName("##side panel");
    if (side == nullptr) return nullptr;
    for (ImGuiWindow* child : side->DC.ChildWindows)
        if (std::string_view(child->Name).find("##panel list") != std::string_view::npos) return child;
    return nullptr;
}

// The box around every vertex drawn in one colour.
struct Drawn {
    float left = FLT_MAX, right = -FLT_MAX, top = FLT_MAX, bottom = -FLT_MAX;

    bool empty() const { return left > right; }
    float centre_x() const { return (left + right) * 0.5f; }
};

// Where `window` drew in exactly `colour`: an anti-aliased edge fading out
// is left aside, as it is in another alpha.
Drawn drawn_in(const ImGuiWindow& window, ImU32 colour) {
    Drawn drawn;
    for (const ImDrawVert& v : window.DrawList->VtxBuffer) {
        if (v.col != colour) continue;
        drawn.left = std::min(drawn.left, v.pos.x);
        drawn.right = std::max(drawn.right, v.pos.x);
        drawn.top = std::min(drawn.top, v.pos.y);
        drawn.bottom = std::max(drawn.bottom, v.pos.y);
    }
    return drawn;
}

// The built-in model's topic that lists `key`, or none.
const zv::IndexTopic* topic_listing(std::string_view key) {
    const zv::IndexModel* model = zv::find_index_model(desktop::catalogue_index(), "orbista");
    if (model == nullptr) return nullptr;
    for (const zv::IndexTopic& topic : model->topics)
        for (const zv::CapRef& cap : topic.caps)
            if (cap.id == key) return &topic;
    return nullptr;
}

// An open topic shows a thin line in the theme's border colour in its
// indentation, clear of the rows' highlight, from just below its header to
// its last row; a closed topic shows none. The current capability's row is
// highlighted: opening the topic's first, then its last capability gives
// where the rows begin and end.
TEST(TopicList, AnOpenTopicHasAnIndentGuideDownItsRows) {
    const zv::IndexTopic* listing = topic_listing("ml_adam_step");
    ASSERT_NE(listing, nullptr);
    const zv::IndexTopic& topic = *listing;
    ASSERT_GE(topic.caps.size(), 2u);
    for (const bool dark : {false, true}) {
        for (const bool first : {true, false}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (first ? ", first row" : ", last row"));
            HeadlessApp app(dark);
            const std::string& key = first ? topic.caps.front().id : topic.caps.back().id;
            desktop::open_capability(app.state, app.context, "orbista", key, false);
            app.frames(3);
            ImGuiWindow* list = panel_list();
            ASSERT_NE(list, nullptr);

            const desktop::ThemeVisuals visuals = desktop::theme_visuals(dark);
            const ImU32 border = desktop::imgui_u32(visuals.widget(desktop::WidgetState::NonInteractive).border);
            const Drawn guide = drawn_in(*list, border);
            const Drawn highlight = drawn_in(*list, ImGui::GetColorU32(ImGuiCol_Header));
            ASSERT_FALSE(guide.empty()) << "no line in the border colour";
            ASSERT_FALSE(highlight.empty());
            EXPECT_LT(guide.right - guide.left, 4.0f) << "a thin vertical line (a point and its smoothed edges)";
            // In the indentation: right of where the headers begin, its one
            // pixel left of the rows' highlight.
            EXPECT_GT(guide.left, list->DC.CursorStartPos.x);
            EXPECT_LE(guide.centre_x() + 0.5f, highlight.left);
            const float gap = ImGui::GetStyle().ItemSpacing.y;
            if (first) {
                EXPECT_LE(guide.top, highlight.top + 1.0f) << "beside the first row from its top";
                EXPECT_GE(guide.top, highlight.top - gap) << "below the header";
            } else {
                EXPECT_NEAR(guide.bottom, highlight.bottom, 1.0f) << "down to the last row";
            }

            // Closed by the user: no line.
            list->StateStorage.SetInt(list->GetID(("orbista/" + topic.name).c_str()), 0);
            app.frame();
            EXPECT_TRUE(drawn_in(*list, border).empty());
        }
    }
}

}  // namespace
}  // namespace topic_list_test
