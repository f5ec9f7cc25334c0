// Whole self-test runs on worker threads: the built-in model passes with
// every capability solved, figure drawn and formula typeset; fixture
// capabilities built on the real road (a broken worked example, one missing
// from the model data, a wrong outcome, a crash in the computation or the
// figures, a figure the rasteriser cannot read, a formula that does not
// typeset) each turn the run into a FAIL with their line; a worker thread
// that cannot start stops the run.
#include "core/selftest_run.hpp"

#include "app/platform.hpp"
#include "app/selftest.hpp"
#include "core/ask_in_words.hpp"
#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"
#include "core/selftest_report.hpp"
#include "core/version.hpp"
#include "raster/svg_raster.hpp"

#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace selftest_run_test {
namespace {

// What one self-test run leaves behind: the exit code from run_selftest_on and everything it wrote
// to its out and err writers.
struct Captured {
    int code = -1;
    std::string out;
    std::string err;

    // Matches a whole line only: a leading "\n" lets the first line match, and the trailing "\n"
    // rules out prefixes. For out "A\nB\n", has_line("B") searches "\nA\nB\n" for "\nB\n" and
    // finds it, while has_line("A\nB") never matches a partial line. A last line without its
    // newline never matches.
    bool has_line(const std::string& line) const { return ("\n" + out).find("\n" + line + "\n") != std::string::npos; }
    // Everything from the first "SUMMARY " to the end of the output, or an empty string when there
    // is none, so every find on it then fails and the test reports the whole output.
    std::string summary() const {
        const std::size_t at = out.find("SUMMARY ");
        return at == std::string::npos ? std::string() : out.substr(at);
    }
};

// Runs the self-test with the given models and catalogue, an ask check that does nothing, and the
// caller's math check. The thread count defaults to eight, and the stack size goes to each worker
// thread so a test can ask for one that cannot be had. The writers append to the local record by
// reference, which holds because run_selftest_on has returned before the record is.
Captured run(std::span<const desktop::SelftestModel> models, std::span<const zv::IndexModel> catalogue,
             std::function<desktop::MathCheck()> math, unsigned threads = 8, std::size_t stack = desktop::worker_stack_bytes) {
    Captured captured;
    desktop::SelftestRun setup;
    setup.models = models;
    setup.catalogue = catalogue;
    setup.title = desktop::window_title();
    setup.threads = threads;
    // The stack size is captured by value; the thread runner is called from within
    // run_selftest_on.
    setup.run_threads = [stack](unsigned count, const std::function<void()>& body) {
        return desktop::run_joined_threads(count, stack, body);
    };
    // An empty AskCheck, so these runs check capabilities, figures and formulas only.
    setup.ask = [] { return desktop::AskCheck{}; };
    setup.math = std::move(math);
    setup.out = [&](std::string_view text) { captured.out += text; };
    setup.err = [&](std::string_view text) { captured.err += text; };
    captured.code = desktop::run_selftest_on(setup);
    return captured;
}

// Finds the orbista entry in the built-in catalogue by id; its capability count and first
// capability feed the expectations below.
const zv::IndexModel& orbista_entry() {
    const zv::IndexModel* entry = zv::find_index_model(desktop::catalogue_index(), "orbista");
    EXPECT_NE(entry, nullptr);
    return *entry;
}

// The full run with the real catalogue, the real question answering and the off-screen formula
// check, so every line of the report comes from real code.
TEST(SelftestRun, TheBuiltInModelPasses) {
    const std::vector<desktop::SelftestModel> models{{"orbista", desktop::builtin_selftest_work(0)}};
    Captured captured;
    desktop::SelftestRun setup;
    setup.models = models;
    setup.catalogue = desktop::catalogue_index();
    setup.title = desktop::window_title();
    // The same thread count the application derives from the processor count.
    setup.threads = desktop::selftest_thread_count(desktop::processor_count());
    setup.run_threads = [](unsigned count, const std::function<void()>& body) {
        return desktop::run_joined_threads(count, desktop::worker_stack_bytes, body);
    };
    setup.ask = [] {
        // Answers each example question with the words engine, as the application does.
        return desktop::ask_check(desktop::model_descriptor(0), "orbista",
                                  [](std::string_view question) { return desktop::ask_in_words(question); });
    };
    setup.math = [] { return desktop::math_check_off_screen(desktop::model_descriptor(0), "orbista"); };
    setup.out = [&](std::string_view text) { captured.out += text; };
    setup.err = [&](std::string_view text) { captured.err += text; };
    captured.code = desktop::run_selftest_on(setup);

    EXPECT_EQ(captured.code, 0) << captured.out;
    EXPECT_EQ(captured.err, "");
    // rfind from position 0 returning 0 means the output begins with this header line.
    EXPECT_EQ(captured.out.rfind("ZEVRIK Orbista 1.2.0 self-test: 1 models\n", 0), 0u) << captured.out;
    // The expected count comes from the catalogue itself, so the test follows the model data when
    // capabilities are added.
    const std::string count = std::to_string(zv::capability_count(orbista_entry()));
    ASSERT_GT(zv::capability_count(orbista_entry()), 0u);
    EXPECT_EQ(captured.out.find("  not answered: "), std::string::npos) << captured.out;
    EXPECT_EQ(captured.out.find("  crashed: "), std::string::npos) << captured.out;
    EXPECT_EQ(captured.out.find("  figure not drawn: "), std::string::npos) << captured.out;
    EXPECT_EQ(captured.out.find("  formula not typeset: "), std::string::npos) << captured.out;
    // The [1-9] first digit requires at least one example question; a count of 0 does not match.
    EXPECT_TRUE(std::regex_search(captured.out, std::regex("\nASK example_questions=[1-9][0-9]* ")));
    EXPECT_TRUE(std::regex_search(captured.out, std::regex("\nMATH formulas=[1-9][0-9]* .* failed=0\n")));
    const std::string summary = captured.summary();
    // Every capability in the catalogue must be solved: solved equals capabilities, with nothing
    // unanswered or crashed.
    EXPECT_NE(summary.find("capabilities=" + count + " solved=" + count + " not_answered=0 crashed=0 "),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find(" figures_not_drawn=0 "), std::string::npos) << summary;
    EXPECT_TRUE(std::regex_search(summary, std::regex(" figures=[1-9][0-9]* ")));
    EXPECT_NE(summary.find(" => PASS\n"), std::string::npos) << summary;
}

// A valid figure document cut short: the rasteriser cannot read it.
constexpr std::string_view unreadable_svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"><g)";

// The orbista model over a fixture catalogue: its real capability runs the
// real road, and each fixture key stands for one kind of fault, built on that
// same road where it can be.
struct FixtureModel {
    // The id of the first capability of the first orbista topic, the one capability every fixture
    // key borrows its form and computation from.
    std::string real_key = orbista_entry().topics.at(0).caps.at(0).id;

    // The name of the first row of that capability's form: the input the engine names first when
    // the worked example cannot be read.
    std::string first_input() const { return desktop::build_capability_form(real_key).value().rows.at(0).name; }

    // The built-in work wrapped so that a fixture key is served by the real capability, except
    // where its kind of fault is injected.
    desktop::SelftestWork work() const {
        const desktop::SelftestWork real = desktop::builtin_selftest_work(0);
        // The key of the capability computed last on this thread: the
        // figures of a capability run right after its answer.
        auto last = std::make_shared<std::string>();
        // A copy of the key, so the lambdas hold no pointer to this fixture and outlive it.
        const std::string key = real_key;
        return desktop::SelftestWork{
            .build_form = [real, key](std::string_view wanted) -> std::optional<desktop::CapabilityForm> {
                // The key is passed on unchanged, so the real form builder meets a key it does not
                // know, which the report shows as "not in the model's data".
                if (wanted == "missing") return real.build_form(wanted);
                // Every other key gets the real capability's form, worked example included, so
                // only the injected fault differs from a clean run.
                std::optional<desktop::CapabilityForm> form = real.build_form(key);
                if (wanted == "broken_example") {
                    // Every value of the worked example replaced by text
                    // that reads as no number.
                    for (desktop::FormRow& row : form->rows) row.value_text = "twelve";
                } else {
                    // Renamed to the fixture key, so compute, the figures and the report all see
                    // which fault this is.
                    form->key = std::string(wanted);
                }
                return form;
            },
            .compute = [real, key, last](const desktop::CapabilityForm& form) -> desktop::ComputeResult {
                *last = form.key;
                // The compute step throws, which the report counts as crashed.
                if (form.key == "crash_compute") throw std::runtime_error("fixture fault");
                // A returned answer that is not SOLVED, which the report counts as not answered
                // with its outcome and message.
                if (form.key == "wrong_outcome") {
                    desktop::ComputeResult wrong;
                    wrong.answer.outcome = "NO_SOLUTION";
                    wrong.answer.message = "no root in the interval";
                    return wrong;
                }
                // The real key is put back before computing so the real engine finds its
                // capability; the result itself still counts under the fixture key.
                desktop::CapabilityForm real_form = form;
                real_form.key = key;
                return real.compute(real_form);
            },
            .figures = [real, last](std::string_view request_text) {
                // Keyed on the capability computed last, because the figures step gets only the
                // request text and not the key.
                if (*last == "crash_figures") throw std::logic_error("fixture figure fault");
                std::vector<desktop::RasterFigure> figures = real.figures(request_text);
                if (*last == "undrawn_figure") {
                    // A null image when the cut-short document cannot be read, so the added figure
                    // is one that was not drawn.
                    std::optional<desktop::RasterImage> image = desktop::rasterise_svg(unreadable_svg, /*dark=*/false, 1.0f);
                    figures.push_back({"sweep", "A sweep", "", std::string(unreadable_svg),
                                       image ? std::make_shared<const desktop::RasterImage>(*image) : nullptr});
                }
                return figures;
            }};
    }
};

// One orbista model with a single topic holding the given keys in order, each as its own id and
// name.
std::vector<zv::IndexModel> fixture_catalogue(const std::vector<std::string>& keys) {
    zv::IndexModel model;
    model.id = "orbista";
    zv::IndexTopic topic;
    topic.name = "Fixture";
    for (const std::string& key : keys) topic.caps.push_back({key, key, "procedure"});
    model.topics.push_back(topic);
    return {model};
}

// No formulas at all, so the formula check cannot fail and only the capabilities decide the
// verdict.
desktop::MathCheck no_formulas() { return {}; }

// The fixture's wrapping alone must not cause a failure: with the real key only, the run passes.
TEST(SelftestRun, ARealCapabilityOverAFixtureCataloguePasses) {
    const FixtureModel fixture;
    const std::vector<desktop::SelftestModel> models{{"orbista", fixture.work()}};
    const auto index = fixture_catalogue({fixture.real_key});
    const Captured captured = run(models, index, &no_formulas);
    EXPECT_EQ(captured.code, 0) << captured.out;
    EXPECT_NE(captured.summary().find("capabilities=1 solved=1 not_answered=0 crashed=0 "), std::string::npos)
        << captured.out;
    EXPECT_NE(captured.summary().find(" => PASS\n"), std::string::npos) << captured.out;
}

// Each case lists the real key and one faulty key, so a clean run would count 2 capabilities and 2
// solved; one fault takes one of them away.
TEST(SelftestRun, EachFaultyFixtureCapabilityFailsTheRunWithItsLine) {
    const FixtureModel fixture;
    const std::vector<desktop::SelftestModel> models{{"orbista", fixture.work()}};
    const struct {
        const char* key;
        std::string line;     // the report's line for the fault
        std::string summary;  // what the summary counts
    } cases[] = {
        // The engine names the first input it cannot read.
        {"broken_example",
         "  not answered: orbista/broken_example: INVALID_INPUT " + fixture.first_input() + ": 'twelve' is not a number.",
         "capabilities=2 solved=1 not_answered=1 crashed=0 "},
        {"missing", "  not answered: orbista/missing: not in the model's data",
         "capabilities=2 solved=1 not_answered=1 crashed=0 "},
        {"wrong_outcome", "  not answered: orbista/wrong_outcome: NO_SOLUTION no root in the interval",
         "capabilities=2 solved=1 not_answered=1 crashed=0 "},
        {"crash_compute", "  crashed: orbista/crash_compute", "capabilities=2 solved=1 not_answered=0 crashed=1 "},
        // The answer was computed, but a fault in its figures makes the
        // capability crashed, not solved.
        {"crash_figures", "  crashed: orbista/crash_figures", "capabilities=2 solved=1 not_answered=0 crashed=1 "},
        {"undrawn_figure", "  figure not drawn: orbista/undrawn_figure#sweep",
         "capabilities=2 solved=2 not_answered=0 crashed=0 "},
    };
    // A fresh catalogue per case, while the same model work serves all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto index = fixture_catalogue({fixture.real_key, c.key});
        const Captured captured = run(models, index, &no_formulas);
        // Any single fault turns the exit code to 1.
        EXPECT_EQ(captured.code, 1);
        EXPECT_TRUE(captured.has_line(c.line)) << captured.out;
        EXPECT_NE(captured.summary().find(c.summary), std::string::npos) << captured.out;
        EXPECT_NE(captured.summary().find(" => FAIL\n"), std::string::npos) << captured.out;
        // A crash is reported, never printed, while verbose mode is off.
        EXPECT_EQ(captured.err, "");
    }
}

// Formulas of two capabilities: one that typesets and one whose formula and condition fail. The
// expected block shows both failures of a_empty, then 2 formulas with 1 typeset (50.00%) and
// failed=2 for the formula and its condition.
TEST(SelftestRun, AFormulaThatDoesNotTypesetFailsAnOtherwiseCleanRun) {
    const FixtureModel fixture;
    const std::vector<desktop::SelftestModel> models{{"orbista", fixture.work()}};
    const auto index = fixture_catalogue({fixture.real_key});
    zv::ModelDescriptor descriptor;
    descriptor.caps["b_good"].math = zv::parse_json(R"(["f", ["i", "x"], ["n", "2"]])").value();
    descriptor.caps["a_empty"].math = zv::parse_json(R"(["g", []])").value();
    descriptor.caps["a_empty"].conditions = {zv::JsonValue::string("x > 0")};
    descriptor.caps["a_empty"].cond_math = {zv::parse_json(R"(["q"])").value()};
    // The check reads the local descriptor by reference; run returns before the descriptor goes
    // out of scope.
    const Captured captured =
        run(models, index, [&] { return desktop::math_check_off_screen(descriptor, "orbista"); });
    EXPECT_EQ(captured.code, 1);
    EXPECT_NE(captured.out.find("\n  formula not typeset: orbista/a_empty (condition): unknown node q with 0 arguments\n"
                                "  formula not typeset: orbista/a_empty: empty or not finite: 0 x 0+0\n"
                                "MATH formulas=2 typeset=1 (50.00%) shown_as_text=1 conditions=1 "
                                "conditions_with_typeset_math=0 failed=2\n"),
              std::string::npos)
        << captured.out;
    // The capabilities stay clean, so the FAIL comes from the formulas alone.
    EXPECT_NE(captured.summary().find("solved=1 not_answered=0 crashed=0 "), std::string::npos) << captured.out;
    EXPECT_NE(captured.summary().find(" => FAIL\n"), std::string::npos) << captured.out;
}

// A worker stack of half the largest size_t, which no thread can have, so starting the workers
// fails before any model is tested.
TEST(SelftestRun, AWorkerThreadThatCannotStartStopsTheRun) {
    const FixtureModel fixture;
    const std::vector<desktop::SelftestModel> models{{"orbista", fixture.work()}};
    const auto index = fixture_catalogue({fixture.real_key});
    const Captured captured = run(models, index, &no_formulas, 2, std::numeric_limits<std::size_t>::max() / 2);
    EXPECT_EQ(captured.code, 1);
    EXPECT_EQ(captured.err, "self-test stopped: a self-test thread starts\n");
    // No summary line is written once the run stops.
    EXPECT_EQ(captured.out.find("SUMMARY"), std::string::npos);
}

}  // namespace
}  // namespace selftest_run_test
