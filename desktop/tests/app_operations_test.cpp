// The operations that change which capability the user works on: opening a
// page, applying a question's reading to its form, asking from the box, and
// the start options of the window.
#include "core/app_start.hpp"
#include "core/open_capability.hpp"

#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app_operations_test {
namespace {

using desktop::AppState;
using desktop::CapabilityPage;
using headless_app::HeadlessApp;

// Searches the page's form rows in order and returns the first whose name matches, or nullptr when
// no row has that name.
const desktop::FormRow* row(const CapabilityPage& page, const std::string& name) {
    for (const desktop::FormRow& r : page.form.rows)
        if (r.name == name) return &r;
    return nullptr;
}

// A reading of the Adam step question, as ask_in_words would keep it.
desktop::AskRead adam_reading(std::vector<desktop::ReadInput> inputs, bool answered,
                              std::vector<std::string> needs = {}) {
    // The reading carries only what apply_reading consults in these tests: the hit, the inputs,
    // whether it was answered, the needs and an outcome text.
    desktop::AskRead read;
    // The hit names the model and the ml_adam_step key, leaves its two other texts empty and has
    // score 1.0, so a reading built here always points at the Adam step whatever capability it is
    // applied to.
    read.hit = desktop::make_search_hit("orbista", "ml_adam_step", "", "", 1.0f);
    read.inputs = std::move(inputs);
    read.answered = answered;
    read.needs = std::move(needs);
    // The outcome text follows `answered`, SOLVED or NEEDS_INPUT, the same pairing the reader's
    // records show in the ask_in_words tests.
    read.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
    return read;
}

// Opening without computing fills a new page from the capability's worked example, with w as "1,
// -2". It marks the opened pair for reveal, clears any earlier reading_capability, asks for a
// scroll to the top and starts no worker.
TEST(OpenCapability, FillsAFreshPageWithTheWorkedExample) {
    HeadlessApp app(true);
    // A reading of a different capability (ml_mse) is set first, so the test can show that opening
    // a page clears it.
    app.state.reading_capability = desktop::ModelCapability{"orbista", "ml_mse"};
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    const CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "ml_adam_step");
    EXPECT_EQ(page->title, page->cap_data->name);
    EXPECT_EQ(page->topic, "Optimizers");
    EXPECT_EQ(page->model->id, "orbista");
    EXPECT_EQ(row(*page, "w")->value_text, "1, -2");
    // The app was built with `true` and the new page's figures_dark follows it.
    EXPECT_TRUE(page->figures_dark);
    EXPECT_FALSE(page->busy);
    EXPECT_EQ(app.state.reveal, (desktop::ModelCapability{"orbista", "ml_adam_step"}));
    EXPECT_FALSE(app.state.reading_capability.has_value());
    EXPECT_TRUE(app.state.scroll_to_top);
    EXPECT_EQ(app.workers.size(), 0u);

    // Opening it again, computing: a fresh page, a job, a new generation.
    app.state.capability_page()->answer = desktop::ComputedAnswer{};
    // The generation before the computing open; the open must leave it strictly greater, and
    // exactly one worker must then exist.
    const std::uint64_t generation = app.state.job_generation;
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", true);
    EXPECT_FALSE(app.state.capability_page()->answer.has_value());
    EXPECT_TRUE(app.state.capability_page()->busy);
    EXPECT_GT(app.state.job_generation, generation);
    EXPECT_EQ(app.workers.size(), 1u);
}

// Each case is asked to compute, yet none may leave the home page. The cases are an unknown model,
// an unknown key, an empty key, the model id in another case (so matching is case-sensitive) and
// the key with an extra byte appended.
TEST(OpenCapability, UnknownModelsAndKeysChangeNothing) {
    HeadlessApp app;
    const char* cases[][2] = {{"other", "ml_adam_step"}, {"orbista", "no_such_key"}, {"orbista", ""},
                              {"Orbista", "ml_adam_step"}, {"orbista", "ml_adam_step\xff"}};
    for (const auto& c : cases) {
        desktop::open_capability(app.state, app.context, c[0], c[1], true);
        EXPECT_TRUE(std::holds_alternative<desktop::HomePage>(app.state.page)) << c[0] << "/" << c[1];
    }
    // These are checked once after all five cases, so any one case that bumped the generation, set
    // reveal or started a worker fails the test.
    EXPECT_EQ(app.state.job_generation, 0u);
    EXPECT_FALSE(app.state.reveal.has_value());
    EXPECT_EQ(app.workers.size(), 0u);
}

TEST(ApplyReading, TheReadersOwnAnsweredReadingComputesAtOnce) {
    HeadlessApp app;
    // Only w, grad and lr are given, so m and the other rows show what happens to rows the
    // question left out. The "kg" given for lr shows that a unit from the reading does not replace
    // a dimensionless row's unit text.
    app.state.ask_record = adam_reading({{"w", "3, 4", ""}, {"grad", "1, 1", ""}, {"lr", "0.5", "kg"}}, true);
    desktop::apply_reading(app.state, app.context, "orbista", "ml_adam_step");
    const CapabilityPage& page = *app.state.capability_page();
    EXPECT_EQ(row(page, "w")->value_text, "3, 4");
    EXPECT_EQ(row(page, "lr")->value_text, "0.5");
    EXPECT_EQ(row(page, "lr")->unit_text, "1") << "a dimensionless row keeps its unit text";
    EXPECT_EQ(row(page, "m")->value_text, "") << "values the question did not give are emptied";
    EXPECT_TRUE(page.busy);
    EXPECT_EQ(app.workers.size(), 1u);
    // An answered reading that opens its own capability records the pair as reading_capability and
    // asks for no input focus.
    EXPECT_EQ(app.state.reading_capability, (desktop::ModelCapability{"orbista", "ml_adam_step"}));
    EXPECT_FALSE(app.state.focus_input.has_value());
}

// An unanswered reading starts no job; focus_input names the row the user should fill next.
TEST(ApplyReading, AReadingThatNeedsAnInputPointsAtIt) {
    HeadlessApp app;
    // The reader's needs win; without needs, the first required empty row.
    app.state.ask_record = adam_reading({{"w", "1", ""}}, false, {"lr", "m"});
    desktop::apply_reading(app.state, app.context, "orbista", "ml_adam_step");
    EXPECT_EQ(app.state.focus_input, "lr");
    EXPECT_FALSE(app.state.capability_page()->busy);
    EXPECT_EQ(app.workers.size(), 0u);

    app.state.focus_input.reset();
    // The same reading without needs: w is given, and the expected focus "grad" is the first
    // required row left empty.
    app.state.ask_record = adam_reading({{"w", "1", ""}}, false);
    desktop::apply_reading(app.state, app.context, "orbista", "ml_adam_step");
    EXPECT_EQ(app.state.focus_input, "grad");
}

// Here the reading hit ml_adam_step but is applied to ml_sgd_momentum_step, as when the user picks
// one of the reader's alternatives.
TEST(ApplyReading, AlternativeReadings) {
    HeadlessApp app;
    // An alternative with none of the question's names: its worked example,
    // computed at once.
    app.state.ask_record = adam_reading({{"nothing_alike", "1", ""}}, true);
    desktop::apply_reading(app.state, app.context, "orbista", "ml_sgd_momentum_step");
    const CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "ml_sgd_momentum_step");
    EXPECT_EQ(row(*page, "w")->value_text, row(*page, "w")->example_value);
    EXPECT_EQ(app.workers.size(), 1u);
    EXPECT_EQ(app.state.reading_capability, (desktop::ModelCapability{"orbista", "ml_sgd_momentum_step"}));

    // One that fills some fields and leaves a required one empty: no job.
    app.workers.drop_all();
    // The reading is marked answered, but the momentum step's grad row stays empty and required,
    // so focus goes there and no job starts.
    app.state.ask_record = adam_reading({{"w", "1, 2", ""}}, true);
    desktop::apply_reading(app.state, app.context, "orbista", "ml_sgd_momentum_step");
    EXPECT_EQ(row(*app.state.capability_page(), "w")->value_text, "1, 2");
    EXPECT_EQ(app.state.focus_input, "grad");
    EXPECT_EQ(app.workers.size(), 0u);
}

// With no ask_record, apply_reading acts like a computing open: one job, and no reading_capability
// because there is no reading to record.
TEST(ApplyReading, WithoutARecordItOpensAndComputes) {
    HeadlessApp app;
    desktop::apply_reading(app.state, app.context, "orbista", "ml_adam_step");
    EXPECT_EQ(app.workers.size(), 1u);
    EXPECT_FALSE(app.state.reading_capability.has_value());
}

// The page opened before keeps its w value: the record's "9" is not applied, no reading is
// recorded and no job starts, because the key opens nothing.
TEST(ApplyReading, AKeyThatDoesNotOpenLeavesTheShownPageAlone) {
    HeadlessApp app;
    desktop::open_capability(app.state, app.context, "orbista", "ml_adam_step", false);
    const std::string before = row(*app.state.capability_page(), "w")->value_text;
    app.state.ask_record = adam_reading({{"w", "9", ""}}, true);
    desktop::apply_reading(app.state, app.context, "orbista", "no_such_key");
    EXPECT_EQ(row(*app.state.capability_page(), "w")->value_text, before);
    EXPECT_FALSE(app.state.reading_capability.has_value());
    EXPECT_EQ(app.workers.size(), 0u);
}

// Each blank text stays in the box as typed, the earlier not-read record keeps its message and no
// read record appears, so a blank box changes none of the ask state.
TEST(AskFromBox, BlankBoxesAskNothing) {
    HeadlessApp app;
    app.state.ask_not_read = desktop::AskNotRead{"earlier", {}};
    for (const char* blank : {"", "  ", "\t\xe3\x80\x80"}) {
        app.state.ask_text = blank;
        desktop::ask_from_box(app.state, app.context);
        EXPECT_EQ(app.state.ask_text, blank);
        EXPECT_EQ(app.state.ask_not_read->message, "earlier");
        EXPECT_FALSE(app.state.ask_record.has_value());
    }
}

// The built-in reader reads this question, so ask_from_box clears the earlier not-read record,
// keeps a read record and opens ml_adam_step. Values land in the form as written in the question,
// brackets included, as "[0.5, -1]".
TEST(AskFromBox, AReadQuestionOpensItsCapabilityAndComputes) {
    HeadlessApp app;
    app.state.ask_not_read = desktop::AskNotRead{"earlier", {}};
    app.state.ask_text =
        "  Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08 ";
    desktop::ask_from_box(app.state, app.context);
    EXPECT_FALSE(app.state.ask_not_read.has_value());
    ASSERT_TRUE(app.state.ask_record.has_value());
    const CapabilityPage* page = app.state.capability_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->key, "ml_adam_step");
    EXPECT_EQ(row(*page, "grad")->value_text, "[0.5, -1]");
    EXPECT_EQ(row(*page, "beta2")->value_text, "0.999");
    EXPECT_TRUE(page->busy);
    EXPECT_EQ(app.workers.size(), 1u);
    EXPECT_EQ(app.state.ask_text.front(), ' ') << "the box keeps its text";

    // A question nothing reads: its record, and the page stays.
    app.state.ask_text = "zzqq xxyy wwvv";
    desktop::ask_from_box(app.state, app.context);
    EXPECT_FALSE(app.state.ask_record.has_value());
    ASSERT_TRUE(app.state.ask_not_read.has_value());
    EXPECT_NE(app.state.capability_page(), nullptr);
}

TEST(StartTheme, OnlyTheExactWordsChoose) {
    struct Case {
        std::optional<std::string> theme;
        std::optional<std::uint32_t> system;  // the system's "color-scheme"
        bool dark;
    };
    // "DARK", "Dark", " dark" and "" are not the exact words, so the system value decides them: 2
    // gives light and 1 gives dark. An option that is not an exact word and has no system reading
    // falls back to dark.
    const Case cases[] = {{"dark", 2u, true},         {"light", 1u, false},        {"DARK", 2u, false},
                          {"Dark", 1u, true},         {" dark", 2u, false},        {std::nullopt, 1u, true},
                          {std::nullopt, 2u, false},  {"", 2u, false},             {"\xff", std::nullopt, true}};
    for (const Case& c : cases)
        EXPECT_EQ(desktop::start_theme(c.theme, [&] { return c.system; }), c.dark) << c.theme.value_or("(absent)");
}

// The system's setting: 1 prefers dark, 2 prefers light; no preference, an
// unknown value or no reading at all keep the dark fallback. The setting is
// read only when the option does not choose.
TEST(StartTheme, TheSystemSettingChoosesWithoutAValidOption) {
    struct Case {
        std::optional<std::uint32_t> system;
        bool dark;
    };
    for (const Case& c : {Case{1u, true}, Case{2u, false}, Case{0u, true}, Case{3u, true}, Case{0xffffffffu, true},
                          Case{std::nullopt, true}}) {
        EXPECT_EQ(desktop::system_theme_dark(c.system), c.dark) << c.system.value_or(99);
        // Counts the reader's calls per case. Two calls with no valid option make 2, and the calls
        // with "dark" and "light" must leave it at 2.
        int reads = 0;
        const desktop::ColorSchemeReader reader = [&] {
            ++reads;
            return c.system;
        };
        EXPECT_EQ(desktop::start_theme(std::nullopt, reader), c.dark);
        EXPECT_EQ(desktop::start_theme("Light", reader), c.dark);
        EXPECT_EQ(reads, 2);
        EXPECT_TRUE(desktop::start_theme("dark", reader));
        EXPECT_FALSE(desktop::start_theme("light", reader));
        EXPECT_EQ(reads, 2);
    }
    // An empty ColorSchemeReader with no target still yields dark.
    EXPECT_TRUE(desktop::start_theme(std::nullopt, desktop::ColorSchemeReader{}));
}

// The open option is "model" or "model/key". A trailing slash opens the model's home, while an
// empty model, a doubled slash, an extra segment, a model in another case or a key with extra
// bytes leave the home page.
TEST(StartApp, OpenOptions) {
    struct Case {
        const char* open;
        const char* page;  // "home", "model" or a capability key
    };
    const Case cases[] = {
        {"orbista/ml_adam_step", "ml_adam_step"},
        {"orbista", "model"},
        {"orbista/", "model"},
        {"other/ml_adam_step", "home"},
        {"orbista/no_such_key", "home"},
        {"/", "home"},
        {"", "home"},
        {"orbista//ml_adam_step", "home"},
        {"orbista/ml_adam_step/extra", "home"},
        {"ORBISTA/ml_adam_step", "home"},
        {"orbista/ml_adam_step\xff", "home"},
        {"orbista/\xef\xbf\xbd", "home"},
    };
    for (const Case& c : cases) {
        HeadlessApp app;
        desktop::StartOptions options;
        options.open = c.open;
        desktop::start_app(app.state, app.context, options);
        std::string shown = "home";
        if (std::holds_alternative<desktop::ModelHomePage>(app.state.page)) shown = "model";
        if (const CapabilityPage* page = app.state.capability_page()) shown = page->key;
        EXPECT_EQ(shown, c.page) << c.open;
        // The warm-up thread, and the computation of an opened capability.
        EXPECT_EQ(app.workers.size(), shown == "ml_adam_step" ? 2u : 1u) << c.open;
    }
}

// A present ask option, even a blank one, wins over open: the page stays home although open names
// ml_adam_step. A blank question is kept in the box without producing any record.
TEST(StartApp, AskWinsOverOpenAndABlankQuestionIsKeptUnasked) {
    HeadlessApp app;
    desktop::StartOptions options;
    options.open = "orbista/ml_adam_step";
    options.ask = "   ";
    desktop::start_app(app.state, app.context, options);
    EXPECT_EQ(app.state.ask_text, "   ");
    EXPECT_TRUE(std::holds_alternative<desktop::HomePage>(app.state.page));
    EXPECT_FALSE(app.state.ask_not_read.has_value());

    // A fresh app, so nothing from the first start carries over; the same options now carry a
    // non-blank question no model reads.
    HeadlessApp asked;
    options.ask = "zzqq xxyy";
    desktop::start_app(asked.state, asked.context, options);
    EXPECT_TRUE(std::holds_alternative<desktop::HomePage>(asked.state.page));
    EXPECT_TRUE(asked.state.ask_not_read.has_value());
}

TEST(StartApp, BadQuestionsFromTheCommandLine) {
    // Ten thousand times the allowed length, and bytes that are not UTF-8
    // (as the command line repairs them, and raw): answered, never fatal.
    for (const std::string& question :
         {std::string(100000, 'x'), std::string("Adam step: w = \xff\xfe [1, -2]"), std::string(100000, '\xff')}) {
        HeadlessApp app;
        desktop::StartOptions options;
        options.ask = question;
        desktop::start_app(app.state, app.context, options);
        EXPECT_EQ(app.state.ask_text, question);
        EXPECT_TRUE(app.state.ask_not_read || app.state.ask_record);
        app.frames(2);  // the ask box draws the text
    }
}

// With refuse set, the workers start no thread, so the warm-up cannot begin; start_app must still
// open the model's home page.
TEST(StartApp, AWarmUpThatCannotStartIsNoFailure) {
    HeadlessApp app;
    app.workers.refuse = true;
    desktop::StartOptions options;
    options.open = "orbista";
    desktop::start_app(app.state, app.context, options);
    EXPECT_TRUE(std::holds_alternative<desktop::ModelHomePage>(app.state.page));
}

}  // namespace
}  // namespace app_operations_test
