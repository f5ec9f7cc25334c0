// The capability page in a window without a window: its controls record
// requests that the page carries out after its cards.
#include "core/job_work.hpp"
#include "core/model_descriptors.hpp"
#include "core/open_capability.hpp"
#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace capability_page_test {
namespace {

using headless_app::HeadlessApp;

constexpr const char* central = "##central panel";

// A window tall enough to show the whole form without scrolling.
void tall() { ImGui::GetIO().DisplaySize = ImVec2(1320, 1100); }

// Where the button `label` of the central panel can be hovered: a coarse
// scan, fine enough for buttons 30 points high.
std::optional<ImVec2> find_button(HeadlessApp& app, const char* label, float step = 24) {
    const ImGuiID id = app.widget_id(central, label);
    for (float y = 60; y < 1100; y += step) {
        for (float x = 340; x < 1320; x += step) {
            ImGui::GetIO().MousePos = ImVec2(x, y);
            app.frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y);
        }
    }
    return std::nullopt;
}

bool hovers(HeadlessApp& app, ImVec2 at, const char* label) {
    ImGui::GetIO().MousePos = at;
    app.frame();
    return ImGui::GetCurrentContext()->HoveredId == app.widget_id(central, label);
}

TEST(CapabilityPage, ResetRestoresTheWorkedExampleAndComputesWhileComputeWaits) {
    HeadlessApp app(false, desktop::default_job_work());
    tall();
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    desktop::CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    const std::string example = page->form.rows[0].value_text;
    page->form.rows[0].value_text = "5, 6";
    page->form.rows[1].unit_text = "m";
    app.frame();
    EXPECT_EQ(app.workers.size(), 0u) << "opening without computing starts nothing";

    const auto reset = find_button(app, "Reset");
    const auto compute = find_button(app, "Compute");
    ASSERT_TRUE(reset && compute);
    app.click(*reset);
    page = app.state.capability_page();
    EXPECT_EQ(page->form.rows[0].value_text, example);
    EXPECT_EQ(page->form.rows[1].unit_text, page->form.rows[1].example_unit);
    EXPECT_EQ(app.workers.size(), 1u) << "one computation, however the request was made";
    EXPECT_TRUE(page->busy);
    app.click(*compute);
    EXPECT_EQ(app.workers.size(), 1u) << "Compute is disabled while the page computes";
    EXPECT_TRUE(hovers(app, *reset, "Reset")) << "Reset still works";

    app.workers.run_all();
    app.frame();
    page = app.state.capability_page();
    ASSERT_TRUE(page->answer);
    EXPECT_TRUE(page->answer->solved);
    EXPECT_FALSE(page->busy);
    ASSERT_FALSE(page->figures.empty());
    for (const desktop::ShownFigure& shown : page->figures) {
        ASSERT_TRUE(shown.texture) << shown.figure.slug;
        EXPECT_EQ(shown.texture->width(), 1040u);
    }
    // The answer's cards and figures are drawn without fault, frame after
    // frame, and Compute is back.
    app.frames(3);
    app.click(*compute);
    EXPECT_EQ(app.workers.size(), 1u);
}

TEST(CapabilityPage, EnterInAValueFieldComputes) {
    HeadlessApp app(true);
    tall();
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    app.state.focus_input = "lr";
    app.frame();
    EXPECT_FALSE(app.state.focus_input) << "the focus request holds for one frame";
    app.frame();
    ASSERT_NE(app.active_id(), 0u) << "the lr field has the keyboard focus";
    app.type("5");
    EXPECT_EQ(app.state.capability_page()->form.rows[5].value_text, "5") << "the focused field's text is selected";
    app.press(headless_app::key_enter);
    EXPECT_EQ(app.workers.size(), 1u);
    EXPECT_EQ(app.active_id(), 0u);
}

// The central page's vertical scroll offset.
float page_scroll() { return ImGui::FindWindowByName(central)->Scroll.y; }

// Read as the Adam step, with the moments still to be given.
constexpr const char* adam_without_moments = "Adam step: w = [1, -2], grad = [0.5, -1], t = 1, lr = 0.001";

// Asked in the top bar: the reading is applied in the frame of the Enter.
void ask_in_top_bar(HeadlessApp& app, const char* question) {
    const auto ask_box = app.locate("##top bar", "##ask");
    ASSERT_TRUE(ask_box);
    app.click(*ask_box);
    app.type(question);
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[headless_app::key_enter] = true;
    app.frame();
    io.KeysDown[headless_app::key_enter] = false;
}

// A question read with an input still missing opens its page with the
// reading card on top and that input's field focused: the field must take
// the keyboard without the page scrolling down to it. ImGui would centre it
// in a panel that appears (the page of the start-up question), and bring it
// into view from below the fold (the form under the reading card and the
// header, in a window 700 points high). A page scrolled down before is left
// for the new page's top.
TEST(CapabilityPage, AReadingThatNeedsAnInputShowsThePageFromItsTopWithTheFieldFocused) {
    struct Asked {
        const char* when;
        float window_height;
        bool at_start;
        float scroll_before;
    };
    for (const Asked& asked : {Asked{"at start-up", 860, true, 0}, Asked{"from the top bar", 700, false, 0},
                               Asked{"from the top bar, scrolled down", 700, false, 300}}) {
        SCOPED_TRACE(asked.when);
        HeadlessApp app;
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1320, asked.window_height);
        if (asked.at_start) {
            app.state.ask_text = adam_without_moments;
            desktop::ask_from_box(app.state, app.context);
        } else {
            desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
            app.frames(2);
            ImGui::SetScrollY(ImGui::FindWindowByName(central), asked.scroll_before);
            app.frame();
            ASSERT_EQ(page_scroll() > 0.0f, asked.scroll_before > 0.0f);
            ask_in_top_bar(app, adam_without_moments);
        }
        ASSERT_TRUE(app.state.ask_record) << "the question was read";
        ASSERT_NE(app.state.capability_page(), nullptr);
        ASSERT_FALSE(app.state.ask_record->answered);
        ASSERT_FALSE(app.state.ask_record->needs.empty()) << "an input is still needed";
        const std::string field = app.state.ask_record->needs.front();

        for (int frame = 1; frame <= 4; ++frame) {
            app.frame();
            EXPECT_EQ(page_scroll(), 0.0f) << "frame " << frame << " after the reading";
        }
        ASSERT_NE(app.active_id(), 0u) << "a field has the keyboard focus";
        app.type("7");
        const std::vector<desktop::FormRow>& rows = app.state.capability_page()->form.rows;
        const auto named = std::ranges::find(rows, field, &desktop::FormRow::name);
        ASSERT_NE(named, rows.end()) << field;
        EXPECT_EQ(named->value_text, "7") << "typing goes into " << field;
        EXPECT_EQ(page_scroll(), 0.0f);

        // Scrolling afterwards is free, and stays where the user left it.
        io.MousePos = ImVec2(800, 500);
        io.MouseWheel = -3.0f;
        app.frame();
        const float scrolled = page_scroll();
        EXPECT_GT(scrolled, 0.0f);
        app.frames(3);
        EXPECT_EQ(page_scroll(), scrolled);
    }
}

desktop::SearchHit adam_hit() {
    desktop::SearchHit hit;
    hit.key = "ml_adam_step";
    hit.title = "Adam optimizer: one update";
    hit.model_display = "Orbista";
    hit.model_id = desktop::builtin_models()[0].id;
    return hit;
}

TEST(NotReadCard, AClosestCapabilityIsOpenedAndComputedAtOnce) {
    HeadlessApp app;
    tall();
    app.state.ask_text = "  what now  ";
    app.state.ask_not_read = desktop::AskNotRead{"No model reads this question.", {adam_hit()}};
    app.frame();
    EXPECT_TRUE(std::holds_alternative<desktop::HomePage>(app.state.page)) << "the card stands above the home page";
    const auto link = find_button(app, "##linknot-read-0", 8);
    ASSERT_TRUE(link);
    app.click(*link);
    EXPECT_FALSE(app.state.ask_not_read);
    const desktop::CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "ml_adam_step");
    EXPECT_EQ(app.workers.size(), 1u);
}

}  // namespace
}  // namespace capability_page_test
