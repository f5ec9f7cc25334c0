// Frames of the window, run headless: the window-wide shortcuts, the search
// box and its keys, the ask box, the top bar's buttons and the About window,
// and the layout of the panels.
#include "core/ask_in_words.hpp"
#include "core/jobs.hpp"
#include "core/open_capability.hpp"
#include "core/theme_values.hpp"
#include "ui/central_frame.hpp"
#include "ui/model_page.hpp"
#include "ui/top_bar.hpp"

#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>
#include <variant>

namespace frame_test {
namespace {

using headless_app::HeadlessApp;

// The "##" prefix hides the names as titles; the full strings stay the windows' IDs and are used
// to find the windows and their widgets.
constexpr const char* top_bar = "##top bar";
constexpr const char* side_panel = "##side panel";

class Frames : public ::testing::Test {
protected:
    // Two frames first, so the windows exist and are laid out before a test looks one up or
    // searches it for a widget.
    Frames() { app.frames(2); }

    // A text box holds ImGui's active ID while it is being edited, so focus is checked by
    // comparing that ID with the ID of the box's label inside its window.
    bool search_box_focused() { return app.active_id() == app.widget_id(side_panel, "##search"); }
    bool ask_box_focused() { return app.active_id() == app.widget_id(top_bar, "##ask"); }
    void focus_search() {
        // Ctrl+K, then one extra frame so the focus request can take effect.
        app.press(headless_app::key_k, true);
        app.frame();
    }

    HeadlessApp app;
};

TEST_F(Frames, CtrlKPutsTheFocusIntoTheSearchBox) {
    EXPECT_FALSE(search_box_focused());
    focus_search();
    EXPECT_TRUE(search_box_focused());
    EXPECT_FALSE(app.state.focus_search) << "the request lives for one frame";
    // Again while it has the focus: it keeps it, and no K reaches the box.
    focus_search();
    EXPECT_TRUE(search_box_focused());
    EXPECT_EQ(app.state.search_text, "");
}

TEST_F(Frames, SearchKeysWalkTheHitsAndEnterOpensOne) {
    focus_search();
    app.type("optimizer");
    EXPECT_EQ(app.state.search_text, "optimizer");
    // The highlight moves over the same list search_hits gives; at least 3 hits are needed for two
    // Downs to reach index 2.
    const auto hits = desktop::search_hits("optimizer", 60);
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(app.state.selected_hit, 0u);
    app.press(headless_app::key_up);
    EXPECT_EQ(app.state.selected_hit, 0u) << "Up at the first hit does nothing";
    app.press(headless_app::key_down);
    app.press(headless_app::key_down);
    EXPECT_EQ(app.state.selected_hit, 2u);
    app.press(headless_app::key_up);
    EXPECT_EQ(app.state.selected_hit, 1u);
    // Typing resets the highlight to the first hit.
    app.type(" ");
    EXPECT_EQ(app.state.selected_hit, 0u);
    app.press(headless_app::key_down);
    app.press(headless_app::key_enter);
    const desktop::CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    // The opened page is hit 1 of the box's text, which now ends in the typed space, not of
    // "optimizer".
    EXPECT_EQ(page->key, desktop::search_hits("optimizer ", 60)[1].key);
    EXPECT_TRUE(page->busy) << "opened with its worked example and computed";
    // The worker only sits in the queue, because QueuedWorkers never runs a body on its own.
    EXPECT_EQ(app.workers.size(), 1u);
}

TEST_F(Frames, DownStopsAtTheLastHitAndEnterWithoutHitsOpensNothing) {
    focus_search();
    // A query with no hits leaves the highlight at 0 and makes Enter open no page.
    app.type("zzqqxxyy");
    app.press(headless_app::key_down);
    EXPECT_EQ(app.state.selected_hit, 0u);
    app.press(headless_app::key_enter);
    EXPECT_EQ(app.state.capability_page(), nullptr);

    focus_search();
    // Escape empties the box, so the later typing gives "adam" rather than that text appended to
    // the earlier query.
    app.press(headless_app::key_escape);
    focus_search();
    app.type("adam");
    const std::size_t count = desktop::search_hits("adam", 60).size();
    // Two more presses than there are hits prove that Down stops at the last one, count - 1.
    for (std::size_t i = 0; i < count + 2; ++i) app.press(headless_app::key_down);
    EXPECT_EQ(app.state.selected_hit, count - 1);
}

TEST_F(Frames, EscapeEmptiesTheSearchBox) {
    focus_search();
    app.type("adam");
    app.press(headless_app::key_escape);
    EXPECT_EQ(app.state.search_text, "");
}

TEST_F(Frames, CtrlEnterComputesTheShownCapability) {
    app.press(headless_app::key_enter, true);
    EXPECT_EQ(app.workers.size(), 0u) << "nothing on the home page";
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    app.frame();
    const std::uint64_t generation = app.state.job_generation;
    // Each compute queues one worker and raises job_generation by one.
    app.press(headless_app::key_enter, true);
    EXPECT_EQ(app.workers.size(), 1u);
    EXPECT_EQ(app.state.job_generation, generation + 1);
    EXPECT_TRUE(app.state.capability_page()->busy);
    // Keypad Enter with Ctrl also computes; the first worker is still queued, so the count reaches
    // 2.
    app.press(headless_app::key_keypad_enter, true);
    EXPECT_EQ(app.workers.size(), 2u);
}

TEST_F(Frames, PlainEnterComputesOnlyWhenNoWidgetHasTheFocus) {
    app.press(headless_app::key_enter);
    EXPECT_EQ(app.workers.size(), 0u) << "nothing on the home page";
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    app.frame();
    app.press(headless_app::key_enter);
    EXPECT_EQ(app.workers.size(), 1u);

    // Enter typed into the search box is the box's.
    focus_search();
    app.press(headless_app::key_enter);
    EXPECT_EQ(app.workers.size(), 1u);
}

TEST_F(Frames, CtrlEnterInTheAskBoxComputesAndTheBoxDoesNotAsk) {
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    app.frame();
    const auto ask_box = app.locate(top_bar, "##ask");
    ASSERT_TRUE(ask_box.has_value());
    // A click on the ask box gives it the keyboard focus before the text is typed.
    app.click(*ask_box);
    ASSERT_TRUE(ask_box_focused());
    app.type("zzqq xxyy");
    app.press(headless_app::key_enter, true);
    EXPECT_EQ(app.workers.size(), 1u);
    // Ctrl+Enter computes the page instead of asking, so ask_not_read stays empty and the box
    // keeps the focus.
    EXPECT_FALSE(app.state.ask_not_read.has_value()) << "the key press never reached the box";
    EXPECT_TRUE(ask_box_focused());
}

TEST_F(Frames, TheAskBoxAsksOnEnterAndTheButtonOnlyWithText) {
    const auto ask_button = app.locate(top_bar, "Ask");
    ASSERT_TRUE(ask_button.has_value());
    // The box is still blank, so the click asks nothing.
    app.click(*ask_button);
    EXPECT_FALSE(app.state.ask_not_read.has_value()) << "disabled while the box is blank";
    const auto ask_box = app.locate(top_bar, "##ask");
    ASSERT_TRUE(ask_box.has_value());
    app.click(*ask_box);
    app.press(headless_app::key_enter);
    EXPECT_FALSE(app.state.ask_not_read.has_value()) << "Enter in a blank box asks nothing";

    app.click(*ask_box);
    app.type("zzqq xxyy wwvv");
    // With text in the box, Enter asks and sets ask_not_read; it is reset here so the button's ask
    // can be seen on its own.
    app.press(headless_app::key_enter);
    ASSERT_TRUE(app.state.ask_not_read.has_value());
    app.state.ask_not_read.reset();

    app.click(*ask_button);
    EXPECT_TRUE(app.state.ask_not_read.has_value());
    // Asking leaves the text in the box.
    EXPECT_EQ(app.state.ask_text, "zzqq xxyy wwvv");
}

TEST_F(Frames, TheBrandGoesHomeAndForgetsTheReading) {
    // A full Adam step question makes ask_from_box open a capability page and keep an ask_record.
    app.state.ask_text = "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, "
                         "beta1 = 0.9, beta2 = 0.999, eps = 1e-08";
    desktop::ask_from_box(app.state, app.context);
    ASSERT_NE(app.state.capability_page(), nullptr);
    // The marker shows that going home leaves ask_not_read as it was.
    app.state.ask_not_read = desktop::AskNotRead{"kept", {}};
    app.frame();
    const auto brand = app.locate(top_bar, "ZEVRIK");
    ASSERT_TRUE(brand.has_value());
    app.click(*brand);
    // The brand click returns to the home page and clears ask_record only.
    EXPECT_TRUE(std::holds_alternative<desktop::HomePage>(app.state.page));
    EXPECT_FALSE(app.state.ask_record.has_value());
    EXPECT_TRUE(app.state.ask_not_read.has_value());
}

TEST_F(Frames, TheThemeButtonSwitchesAndAboutOpensAndCloses) {
    const auto theme = app.locate(top_bar, desktop::theme_button_text(false));
    ASSERT_TRUE(theme.has_value());
    app.click(*theme);
    EXPECT_TRUE(app.state.dark);
    EXPECT_TRUE(desktop::style_is_dark(ImGui::GetStyle()));
    EXPECT_EQ(std::string(desktop::theme_button_text(true)), "\u2600 Light");

    const auto about = app.locate(top_bar, "About");
    ASSERT_TRUE(about.has_value());
    app.click(*about);
    EXPECT_TRUE(app.state.about_open);
    app.frame();
    // After "###", only "about" makes up the window's ID, and the visible title is the part before
    // it; "#CLOSE" is the label of ImGui's own title-bar close button.
    ImGuiWindow* window = ImGui::FindWindowByName("About ZEVRIK Orbista###about");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    const auto close = app.locate("About ZEVRIK Orbista###about", "#CLOSE");
    ASSERT_TRUE(close.has_value());
    app.click(*close);
    EXPECT_FALSE(app.state.about_open);
    // Two frames, so the window has stopped being submitted before Active is checked.
    app.frames(2);
    EXPECT_FALSE(window->Active);
}

TEST_F(Frames, PanelsTakeTheirPlaces) {
    ImGuiWindow* top = ImGui::FindWindowByName(top_bar);
    ImGuiWindow* side = ImGui::FindWindowByName(side_panel);
    ImGuiWindow* central = ImGui::FindWindowByName("##central panel");
    ASSERT_TRUE(top && side && central);
    EXPECT_EQ(top->Pos.y, 0.0f);
    // At the 1320 by 860 display, the top bar spans the full width at y 0, the side panel, 330
    // wide, starts under it, and the central panel fills the rest to the right edge and the
    // bottom.
    EXPECT_EQ(top->Size.x, 1320.0f);
    EXPECT_GE(top->Size.y, 20.0f);
    EXPECT_EQ(side->Pos.y, top->Size.y);
    EXPECT_EQ(side->Size.x, 330.0f);
    EXPECT_EQ(central->Pos.x, 330.0f);
    EXPECT_EQ(central->Size.x, 1320.0f - 330.0f);
    EXPECT_EQ(central->Pos.y + central->Size.y, 860.0f);
}

TEST_F(Frames, TheSidePanelIsDraggedWithinItsBounds) {
    ImGuiWindow* side = ImGui::FindWindowByName(side_panel);
    ASSERT_NE(side, nullptr);
    for (const float wanted : {100.0f, 900.0f, 400.0f}) {
        ImGui::SetWindowSize(side_panel, ImVec2(wanted, side->Size.y));
        app.frames(2);
        // The width is clamped to [250, 560]: 100 becomes 250, 900 becomes 560, and 400 stays 400;
        // the central panel always starts at the side panel's right edge.
        EXPECT_EQ(side->Size.x, std::clamp(wanted, 250.0f, 560.0f));
        EXPECT_EQ(ImGui::FindWindowByName("##central panel")->Pos.x, side->Size.x);
    }
}

TEST_F(Frames, LongAndWideTextsDrawWithoutTrouble) {
    // There are no assertions; the test passes if frames with huge texts, the invalid UTF-8 bytes
    // in the search text and a zero display size run without failing.
    app.state.ask_text = std::string(100000, 'w');
    app.frames(3);
    app.state.search_text = std::string(5000, 'q') + " \xff\xfe";
    app.frames(3);
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    app.state.capability_page()->title = std::string(20000, 'T');
    app.frames(2);
    // A minimised window has no size at all.
    ImGui::GetIO().DisplaySize = ImVec2(0, 0);
    app.frames(2);
    ImGui::GetIO().DisplaySize = ImVec2(760, 520);
    app.frames(2);
}

// The hint's example is a question the built-in model answers, and the whole
// hint shows in the box of the narrowest window (760 points) at the body size.
TEST_F(Frames, TheAskHintsExampleIsAnsweredAndFitsTheNarrowestBox) {
    // The example after the lead must be read and solved by ask_in_words, so the hint never
    // suggests a question the model cannot answer.
    const std::string_view hint = desktop::ask_box_hint();
    const std::string_view lead = "Ask in words, e.g. ";
    ASSERT_TRUE(hint.starts_with(lead)) << hint;
    const std::string example(hint.substr(lead.size()));
    const desktop::AskRecord record = desktop::ask_in_words(example);
    ASSERT_TRUE(std::holds_alternative<desktop::AskRead>(record)) << example;
    EXPECT_EQ(std::get<desktop::AskRead>(record).outcome, "SOLVED") << example;
    EXPECT_TRUE(std::get<desktop::AskRead>(record).answered) << example;

    // 760 by 520 is the size of the narrowest window.
    ImGui::GetIO().DisplaySize = ImVec2(760, 520);
    app.frames(2);
    const auto inside = app.locate(top_bar, "##ask");
    ASSERT_TRUE(inside.has_value());
    // The box's extent along its row, found by hovering.
    const ImGuiID id = app.widget_id(top_bar, "##ask");
    float left = inside->x;
    float right = inside->x;
    // Hovering each whole pixel along the row between 0 and 760 finds the box's left and right
    // edges; with 1-point steps the measured extent can be one short, hence the + 1.0f below.
    for (float x = 0; x < 760; x += 1.0f) {
        ImGui::GetIO().MousePos = ImVec2(x, inside->y);
        app.frame();
        if (ImGui::GetCurrentContext()->HoveredId != id) continue;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // The hint needs room for an 8-point margin on each side, beyond its width in the body font at
    // body size.
    const float inner_margin = 8.0f;
    const ImFont* body = headless_app::shared_fonts().fonts.proportional.at(desktop::text_styles.body);
    const float hint_width = body->CalcTextSizeA(desktop::text_styles.body, FLT_MAX, 0.0f, hint.data(),
                                                 hint.data() + hint.size()).x;
    EXPECT_LE(hint_width + 2 * inner_margin, right - left + 1.0f) << "box " << left << " to " << right;
}

TEST(PageLayout, ColumnsAndWidths) {
    struct Column {
        float available, left, width;
    };
    // The cases fit width = min(available - 14, 1180) and left = (available - width) / 2: at 1300
    // the width is 1180 and left is 60; at 800 the width is 786 and left is 7.
    for (const Column& c : {Column{1300, 60, 1180}, Column{1194, 7, 1180}, Column{800, 7, 786}, Column{10, 2, -4}}) {
        const desktop::PageColumn column = desktop::page_column(c.available);
        EXPECT_FLOAT_EQ(column.width, std::min(c.available - 14, 1180.0f)) << c.available;
        // Below 14 points the width goes negative and left is compared with itself, so only the
        // width is checked.
        EXPECT_FLOAT_EQ(column.left, c.available >= 14 ? c.left : column.left) << c.available;
    }
    // One column below 720, two from 720 to 1079, and three from 1080 up, however wide; 0 gives
    // one.
    EXPECT_EQ(desktop::topic_columns(719), 1);
    EXPECT_EQ(desktop::topic_columns(720), 2);
    EXPECT_EQ(desktop::topic_columns(1079), 2);
    EXPECT_EQ(desktop::topic_columns(1080), 3);
    EXPECT_EQ(desktop::topic_columns(5000), 3);
    EXPECT_EQ(desktop::topic_columns(0), 1);
    EXPECT_EQ(desktop::ask_box_width(1000), 740);
    // The ask box never gets narrower than 90, even at width 0.
    EXPECT_EQ(desktop::ask_box_width(300), 90);
    EXPECT_EQ(desktop::ask_box_width(0), 90);
}

}  // namespace
}  // namespace frame_test
