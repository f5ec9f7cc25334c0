// Background jobs and the reply channel: which replies reach the shown page
// (the job generation, the theme and the figures they were made for), what a
// failed start or a failing computation shows, and the textures of applied
// figures. Workers are queued, so each test decides the order of replies.
#include "app/platform.hpp"
#include "core/jobs.hpp"
#include "core/open_capability.hpp"

#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace jobs_test {
namespace {

using desktop::CapabilityPage;
using headless_app::HeadlessApp;

// What the fake work gives: an answer naming the form's first value, and a
// number of figures whose single pixel says which theme drew it.
struct Script {
    std::string outcome = "SOLVED";
    int figures = 2;
    bool compute_throws = false;
    bool raster_throws = false;
    int figure_calls = 0;
};

desktop::RasterImage pixel(bool dark) { return {1, 1, {static_cast<std::uint8_t>(dark ? 1 : 0), 0, 0, 255}}; }

desktop::JobWork fake_work(const std::shared_ptr<Script>& script) {
    desktop::JobWork work;
    work.compute = [script](const orbista::BuiltinModel&, const desktop::CapabilityForm& form) {
        if (script->compute_throws) throw std::runtime_error("defect");
        desktop::ComputeResult result;
        result.answer.outcome = script->outcome;
        result.answer.solved = script->outcome == "SOLVED";
        result.answer.message = form.rows.empty() ? "" : form.rows.front().value_text;
        result.request_text = "{\"key\":\"" + form.key + "\"}";
        return result;
    };
    work.figures = [script](const orbista::BuiltinModel&, std::string_view, bool dark, float scale) {
        ++script->figure_calls;
        EXPECT_EQ(scale, 2.0f);
        std::vector<desktop::RasterFigure> figures;
        for (int i = 0; i < script->figures; ++i) {
            figures.push_back({"kind" + std::to_string(i), "title", "", "<svg/>",
                               std::make_shared<const desktop::RasterImage>(pixel(dark))});
        }
        return figures;
    };
    work.rasterise = [script](std::string_view, bool dark, float scale) -> std::optional<desktop::RasterImage> {
        if (script->raster_throws) throw std::runtime_error("defect");
        EXPECT_EQ(scale, 2.0f);
        return pixel(dark);
    };
    return work;
}

class Jobs : public ::testing::Test {
protected:
    Jobs() : app(false, fake_work(script)) {}

    // Opens the Adam step page without computing.
    CapabilityPage& open_page() {
        desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
        return *app.state.capability_page();
    }
    CapabilityPage& page() { return *app.state.capability_page(); }
    void set_first_value(const std::string& text) { page().form.rows.front().value_text = text; }
    // Whether every shown figure's image was drawn for the dark theme.
    bool figures_drawn_dark() {
        for (const desktop::ShownFigure& shown : page().figures)
            if (!shown.figure.image || shown.figure.image->rgba[0] != 1) return false;
        return !page().figures.empty();
    }

    std::shared_ptr<Script> script = std::make_shared<Script>();
    HeadlessApp app;
};

TEST_F(Jobs, AComputeReplyFillsThePageAndItsTextures) {
    open_page();
    set_first_value("first");
    desktop::start_compute_job(app.state, app.context);
    EXPECT_TRUE(page().busy);
    ASSERT_EQ(app.workers.size(), 1u);
    app.workers.run_all();
    EXPECT_EQ(*app.frames_requested, 1);  // the worker asked for a frame
    app.frame();
    EXPECT_FALSE(page().busy);
    ASSERT_TRUE(page().answer.has_value());
    EXPECT_EQ(page().answer->message, "first");
    EXPECT_EQ(page().answer_request_text, "{\"key\":\"ml_adam_step\"}");
    ASSERT_EQ(page().figures.size(), 2u);
    EXPECT_EQ(app.texture_names, (std::vector<std::string>{"fig-kind0", "fig-kind1"}));
    EXPECT_EQ(*app.live_textures, 2);
    EXPECT_FALSE(page().figures_dark);

    // A new answer replaces the figures whole; the old textures are released.
    script->figures = 1;
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    EXPECT_EQ(page().figures.size(), 1u);
    EXPECT_EQ(*app.live_textures, 1);
}

TEST_F(Jobs, OnlyTheLatestComputationIsAppliedWhicheverFinishesFirst) {
    for (const bool older_last : {false, true}) {
        open_page();
        set_first_value("older");
        desktop::start_compute_job(app.state, app.context);
        set_first_value("newer");
        desktop::start_compute_job(app.state, app.context);
        ASSERT_EQ(app.workers.size(), 2u);
        app.workers.run(older_last ? 1 : 0);
        app.frame();
        if (older_last) {
            EXPECT_EQ(page().answer->message, "newer");
            EXPECT_FALSE(page().busy);
        } else {
            EXPECT_FALSE(page().answer.has_value());
            EXPECT_TRUE(page().busy) << "the newer job still runs";
        }
        app.workers.run_all();
        app.frame();
        EXPECT_EQ(page().answer->message, "newer") << older_last;
        EXPECT_FALSE(page().busy);
    }
}

TEST_F(Jobs, RepliesAreDroppedOffTheCapabilityPage) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.state.page = desktop::HomePage{};
    app.workers.run_all();
    app.frame();
    // Going back to the same capability builds a fresh page: the reply that
    // arrived meanwhile is not on it.
    open_page();
    app.frame();
    EXPECT_FALSE(page().answer.has_value());
    EXPECT_EQ(*app.live_textures, 0);
}

TEST_F(Jobs, OpeningAnotherPageMakesEveryEarlierReplyStale) {
    // A page opened without computing still raises the generation, so the
    // reply of the job started for the page before never lands on it.
    open_page();
    desktop::start_compute_job(app.state, app.context);
    const std::uint64_t before = app.state.job_generation;
    desktop::open_capability(app.state, app.context, "orbista", "ml_sgd_momentum_step", false);
    EXPECT_GT(app.state.job_generation, before);
    app.workers.run_all();
    app.frame();
    EXPECT_FALSE(page().answer.has_value());
    EXPECT_FALSE(page().busy);
    EXPECT_EQ(page().key, "ml_sgd_momentum_step");
}

TEST_F(Jobs, AWorkerThatCannotStartLeavesThePageIdleWithAMessage) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    ASSERT_EQ(page().figures.size(), 2u);
    app.workers.refuse = true;
    desktop::start_compute_job(app.state, app.context);
    EXPECT_FALSE(page().busy);
    ASSERT_TRUE(page().answer.has_value());
    EXPECT_EQ(page().answer->outcome, "INTERNAL_ERROR");
    EXPECT_EQ(page().answer->message, "The computation could not be started. Try again.");
    EXPECT_TRUE(page().figures.empty()) << "figures of the earlier answer do not stay under the message";
    EXPECT_EQ(*app.live_textures, 0);
}

TEST_F(Jobs, AComputationThatFailsUnexpectedlyBecomesAnAnswer) {
    open_page();
    script->compute_throws = true;
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    EXPECT_FALSE(page().busy);
    EXPECT_EQ(page().answer->outcome, "INTERNAL_ERROR");
    EXPECT_EQ(page().answer->message, "This computation stopped unexpectedly. Try other inputs.");
    EXPECT_FALSE(page().answer->solved);
    EXPECT_EQ(page().answer->elapsed_ms, 0.0);
    EXPECT_EQ(page().answer_request_text, "");
    EXPECT_TRUE(page().figures.empty());
}

TEST_F(Jobs, AnAnswerNotSolvedDrawsNoFigures) {
    open_page();
    script->outcome = "NEEDS_INPUT";
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    EXPECT_EQ(script->figure_calls, 0);
    EXPECT_EQ(page().answer->outcome, "NEEDS_INPUT");
    EXPECT_TRUE(page().figures.empty());
}

TEST_F(Jobs, ThemeSwitchRedrawsOnlyFiguresOfTheOtherTheme) {
    // Home page, and a page without figures: no job.
    desktop::switch_theme(app.state, app.context);
    EXPECT_TRUE(app.state.dark);
    EXPECT_TRUE(desktop::style_is_dark(ImGui::GetStyle()));
    open_page();
    desktop::switch_theme(app.state, app.context);
    EXPECT_EQ(app.workers.size(), 0u);

    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    ASSERT_FALSE(page().figures_dark);
    const auto answer_before = page().answer->message;

    desktop::switch_theme(app.state, app.context);  // to dark: one raster job
    ASSERT_EQ(app.workers.size(), 1u);
    EXPECT_FALSE(figures_drawn_dark()) << "the old images stay until the reply";
    page().busy = true;  // a raster reply leaves busy and the answer alone
    app.workers.run_all();
    app.frame();
    EXPECT_TRUE(figures_drawn_dark());
    EXPECT_TRUE(page().figures_dark);
    EXPECT_TRUE(page().busy);
    EXPECT_EQ(page().answer->message, answer_before);
    EXPECT_EQ(*app.live_textures, 2);
}

TEST_F(Jobs, SwitchingBackBeforeTheRedrawArrivesDropsIt) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    desktop::switch_theme(app.state, app.context);  // dark: a raster job
    desktop::switch_theme(app.state, app.context);  // light again: the figures are light already
    ASSERT_EQ(app.workers.size(), 1u);
    app.workers.run_all();
    app.frame();
    EXPECT_FALSE(figures_drawn_dark()) << "dark images on the light theme";
    EXPECT_FALSE(page().figures_dark);
}

TEST_F(Jobs, ARedrawIsStaleOnceANewComputationStarted) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    desktop::switch_theme(app.state, app.context);
    desktop::start_compute_job(app.state, app.context);
    ASSERT_EQ(app.workers.size(), 2u);
    app.workers.run(0);  // the raster reply: generation older than the computation's
    app.frame();
    EXPECT_FALSE(figures_drawn_dark());
    EXPECT_TRUE(page().busy);
}

TEST_F(Jobs, ARedrawOfFiguresAComputeReplyReplacedIsDropped) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    // A computation runs in the light theme; the switch to dark redraws the
    // old figures under the same generation.
    set_first_value("new answer");
    desktop::start_compute_job(app.state, app.context);
    desktop::switch_theme(app.state, app.context);
    ASSERT_EQ(app.workers.size(), 2u);
    // The compute reply comes first, with light figures: applied, and a
    // redraw of its own figures starts at once.
    app.workers.run(0);
    app.frame();
    EXPECT_EQ(page().answer->message, "new answer");
    EXPECT_FALSE(page().figures_dark);
    ASSERT_EQ(app.workers.size(), 2u);
    // The redraw of the old figures arrives next: it must not replace the
    // new answer's figures.
    script->figures = 2;
    app.workers.run(0);
    app.frame();
    EXPECT_FALSE(page().figures_dark);
    // The redraw of the new figures is applied.
    app.workers.run_all();
    app.frame();
    EXPECT_TRUE(page().figures_dark);
    EXPECT_TRUE(figures_drawn_dark());
}

TEST_F(Jobs, ARasterJobThatFailsSendsNothing) {
    open_page();
    desktop::start_compute_job(app.state, app.context);
    app.workers.run_all();
    app.frame();
    script->raster_throws = true;
    desktop::switch_theme(app.state, app.context);
    const int frames_before = *app.frames_requested;
    app.workers.run_all();
    app.frame();
    EXPECT_EQ(*app.frames_requested, frames_before);
    EXPECT_FALSE(page().figures_dark);
    EXPECT_EQ(page().figures.size(), 2u);
}

TEST_F(Jobs, FiguresWithoutAnImageGetNoTexture) {
    std::vector<desktop::RasterFigure> figures(2);
    figures[0].slug = "drawn";
    figures[0].image = std::make_shared<const desktop::RasterImage>(pixel(false));
    figures[1].slug = "not-drawn";
    const std::vector<desktop::ShownFigure> shown = desktop::upload_figure_textures(app.context, std::move(figures));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].texture, nullptr);
    EXPECT_EQ(shown[0].texture->width(), 1u);
    EXPECT_EQ(shown[1].texture, nullptr);
    EXPECT_EQ(shown[1].figure.slug, "not-drawn");
    EXPECT_EQ(app.texture_names, std::vector<std::string>{"fig-drawn"});
}

TEST(RealWorkers, TheAdamStepIsComputedOnAWorkerThread) {
    HeadlessApp app(false, desktop::default_job_work());
    app.context.spawn_worker = [](desktop::WorkerBody body) {
        return desktop::spawn_thread(desktop::worker_stack_bytes, std::move(body));
    };
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", true);
    ASSERT_TRUE(app.frames_until([&] { return !app.state.capability_page()->busy; }));
    const CapabilityPage& page = *app.state.capability_page();
    ASSERT_TRUE(page.answer.has_value());
    EXPECT_EQ(page.answer->outcome, "SOLVED");
    EXPECT_TRUE(page.answer->solved);
    bool has_w_new = false;
    for (const desktop::ValueLine& line : page.answer->lines) has_w_new = has_w_new || line.name == "w_new";
    EXPECT_TRUE(has_w_new);
    EXPECT_GE(page.answer->elapsed_ms, 0.0);
    for (const desktop::ShownFigure& shown : page.figures)
        EXPECT_EQ(shown.texture != nullptr, shown.figure.image != nullptr) << shown.figure.slug;
}

TEST(ReplyChannelAfterTheWindow, AWorkerFinishingAfterTheStateIsGoneDropsItsReply) {
    auto script = std::make_shared<Script>();
    std::optional<desktop::WorkerBody> orphan;
    {
        HeadlessApp app(false, fake_work(script));
        desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", true);
        app.context.spawn_worker = [&](desktop::WorkerBody body) {
            orphan = std::move(body);
            return true;
        };
        desktop::start_compute_job(app.state, app.context);
        ASSERT_TRUE(orphan.has_value());
        app.workers.drop_all();
    }
    (*orphan)();  // sends into a channel whose receiver is gone: no effect, no crash
}

}  // namespace
}  // namespace jobs_test
