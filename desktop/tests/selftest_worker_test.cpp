// The self-test worker over scripted capabilities: what each kind of outcome
// adds to the model's record, faults caught per capability (also in the
// figures and in building the form), the verbose diagnostics, and the model
// counter shared by several workers.
#include "core/selftest_worker.hpp"

#include "app/platform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace selftest_worker_test {
namespace {

// What a scripted capability does.
struct Script {
    // false: build_form returns no form, as for a key missing from the model data.
    bool form = true;  // false: not in the model data
    bool form_throws = false;
    bool compute_throws = false;
    bool figures_throw = false;
    std::string outcome = "SOLVED";
    std::string message;
    bool explained = true;
    // true gives that figure an image, false leaves it without one.
    std::vector<bool> figures_drawn;  // one entry per figure
};

// A model whose capabilities follow their scripts, and which notes every
// call it gets.
struct ScriptedModel {
    // The script of each capability key; every lookup uses at, so a key with no script throws.
    std::map<std::string, Script, std::less<>> scripts;
    // Shared, so the work built by work() and the test read the same log even after the work is
    // copied into a model.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

    // Snapshots the scripts into a shared constant map, so changes to scripts after this call do
    // not reach the returned work.
    desktop::SelftestWork work() const {
        auto scripts_copy = std::make_shared<const std::map<std::string, Script, std::less<>>>(scripts);
        auto log = calls;
        return desktop::SelftestWork{
            .build_form = [scripts_copy, log](std::string_view key) -> std::optional<desktop::CapabilityForm> {
                log->push_back("form " + std::string(key));
                const Script& script = scripts_copy->at(std::string(key));
                if (script.form_throws) throw std::runtime_error("form fault");
                if (!script.form) return std::nullopt;
                desktop::CapabilityForm form;
                form.key = std::string(key);
                return form;
            },
            .compute = [scripts_copy, log](const desktop::CapabilityForm& form) {
                log->push_back("compute " + form.key);
                const Script& script = scripts_copy->at(form.key);
                if (script.compute_throws) throw std::runtime_error("compute fault");
                desktop::ComputeResult result;
                // The request text is the key itself, so the figures step can find the script from
                // the text alone.
                result.request_text = form.key;
                result.answer.outcome = script.outcome;
                result.answer.message = script.message;
                // Only the outcome "SOLVED" marks the answer solved; any other outcome is an
                // answer that is not solved.
                result.answer.solved = script.outcome == "SOLVED";
                if (script.explained) result.answer.explanation = "because";
                return result;
            },
            .figures = [scripts_copy, log](std::string_view request_text) {
                log->push_back("figures " + std::string(request_text));
                const Script& script = scripts_copy->at(std::string(request_text));
                if (script.figures_throw) throw 42;  // not even an exception class
                std::vector<desktop::RasterFigure> figures;
                for (std::size_t i = 0; i < script.figures_drawn.size(); ++i) {
                    desktop::RasterFigure figure;
                    figure.slug = "fig" + std::to_string(i);
                    // A default image still counts as drawn: the figure only has to carry one.
                    if (script.figures_drawn[i]) figure.image = std::make_shared<const desktop::RasterImage>();
                    figures.push_back(std::move(figure));
                }
                return figures;
            }};
    }
};

// A default Script with the given change applied, so each entry names only what differs.
template <class Change>
Script script(Change change) {
    Script made;
    change(made);
    return made;
}

// One model with the given id and one topic per inner list of keys.
std::vector<zv::IndexModel> catalogue(std::string id, std::vector<std::vector<std::string>> topics) {
    zv::IndexModel model;
    model.id = std::move(id);
    for (auto& keys : topics) {
        zv::IndexTopic topic;
        for (auto& key : keys) topic.caps.push_back({key, key, "procedure"});
        model.topics.push_back(std::move(topic));
    }
    return {model};
}

TEST(SelftestWorker, RecordsEveryKindOfOutcome) {
    ScriptedModel scripted;
    scripted.scripts = {
        {"plain", Script{}},
        {"unexplained", script([](Script& s) { s.explained = false; })},
        {"drawn", script([](Script& s) { s.figures_drawn = {true, false, true}; })},
        {"missing", script([](Script& s) { s.form = false; })},
        {"invalid", script([](Script& s) { s.outcome = "INVALID_INPUT"; s.message = "x must be positive"; s.figures_drawn = {true}; })},
        {"compute_fault", script([](Script& s) { s.compute_throws = true; })},
        {"figure_fault", script([](Script& s) { s.figures_throw = true; s.figures_drawn = {true}; })},
        {"form_fault", script([](Script& s) { s.form_throws = true; })},
    };
    const desktop::SelftestModel model{"orbista", scripted.work()};
    // Two topics, walked in catalogue order.
    const auto index = catalogue("orbista", {{"plain", "unexplained", "drawn", "missing"},
                                             {"invalid", "compute_fault", "figure_fault", "form_fault"}});
    // Verbose mode off, with an empty writer.
    const desktop::SelftestResult result = desktop::test_model(model, index, false, {});

    // Solved are plain, unexplained and drawn: 3. figure_fault computes SOLVED but its figures
    // throw, so it is crashed instead. Explained are plain and drawn: 2. drawn's three figures
    // give figures=3 and one not drawn, fig1.
    EXPECT_EQ(result.capabilities, 8u);
    EXPECT_EQ(result.solved, 3u);
    EXPECT_EQ(result.explained, 2u);
    EXPECT_EQ(result.not_answered, (std::vector<std::string>{"orbista/missing: not in the model's data",
                                                             "orbista/invalid: INVALID_INPUT x must be positive"}));
    EXPECT_EQ(result.crashed,
              (std::vector<std::string>{"orbista/compute_fault", "orbista/figure_fault", "orbista/form_fault"}));
    // A crash in the figures counts neither the answer nor its figures.
    EXPECT_EQ(result.figures, 3u);
    EXPECT_EQ(result.capabilities_with_figures, 1u);
    EXPECT_EQ(result.figures_not_drawn, (std::vector<std::string>{"orbista/drawn#fig1"}));
    EXPECT_GT(result.total_ms, 0.0);
    EXPECT_GE(result.total_ms, result.slowest_ms);
    EXPECT_FALSE(result.slowest_name.empty());

    // Only solved answers have their figures drawn.
    const auto& calls = *scripted.calls;
    // invalid is not solved, so its figures are never asked for even though its script has one.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "figures invalid"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "figures drawn"), 1);
}

// A catalogue holding only "other" gives orbista no capabilities, so the model's work is never
// called.
TEST(SelftestWorker, AModelTheCatalogueLacksGivesAnEmptyRecord) {
    ScriptedModel scripted;
    const desktop::SelftestModel model{"orbista", scripted.work()};
    const desktop::SelftestResult result = desktop::test_model(model, catalogue("other", {{}}), false, {});
    EXPECT_EQ(result.capabilities, 0u);
    EXPECT_EQ(result.total_ms, 0.0);
    EXPECT_EQ(result.slowest_ms, 0.0);
    EXPECT_TRUE(result.slowest_name.empty());
    EXPECT_TRUE(scripted.calls->empty());
}

TEST(SelftestWorker, VerboseModeWritesTheStartAndTheFaultOnly) {
    ScriptedModel scripted;
    scripted.scripts = {{"ok", Script{}}, {"boom", script([](Script& s) { s.compute_throws = true; })}};
    const desktop::SelftestModel model{"orbista", scripted.work()};
    const auto index = catalogue("orbista", {{"ok", "boom"}});
    std::string written;
    const auto write = [&](std::string_view text) { written += text; };

    desktop::test_model(model, index, false, write);
    EXPECT_EQ(written, "");
    desktop::test_model(model, index, true, write);
    // Only the start of the model and the fault of boom are written; the solved capability writes
    // nothing.
    EXPECT_EQ(written, "start orbista\norbista/boom stopped: compute fault\n");
}

// Eight workers share one model counter. With 1 or 3 models, each model must be tested once, and
// more workers than models must not test one twice.
TEST(SelftestWorker, EachModelIsTestedOnceWhateverTheNumberOfWorkers) {
    const auto index = catalogue("m", {{"ok"}});
    for (std::size_t model_count : {1, 3}) {
        // Each model its own call log: the models are tested at once.
        std::vector<desktop::SelftestModel> models;
        for (std::size_t i = 0; i < model_count; ++i) {
            ScriptedModel scripted;
            scripted.scripts = {{"ok", Script{}}};
            models.push_back({"m", scripted.work()});
        }
        desktop::SelftestShared shared;
        shared.models = models;
        shared.catalogue = index;
        // The worker body runs on each started thread, and all eight are joined before this call
        // returns.
        const unsigned started = desktop::run_joined_threads(
            8, desktop::worker_stack_bytes, [&shared] { desktop::selftest_worker(shared); });
        ASSERT_EQ(started, 8u);
        // Results arrive in the order workers finish, so they are sorted by model index before
        // checking.
        desktop::order_results(shared.results);
        ASSERT_EQ(shared.results.size(), model_count);
        for (std::size_t i = 0; i < model_count; ++i) {
            EXPECT_EQ(shared.results[i].first, i);
            EXPECT_EQ(shared.results[i].second.solved, 1u);
        }
        // One claim per model plus one per worker, which fetches an index past the end before it
        // stops: 1+8=9 and 3+8=11.
        EXPECT_EQ(shared.next_model.load(), model_count + 8);
    }
}

// Results with the same index keep their input order: the two entries for index 2 stay a before c.
TEST(SelftestWorker, OrderingIsByIndexAndStable) {
    desktop::SelftestResult a;
    a.slowest_name = "a";
    desktop::SelftestResult b;
    b.slowest_name = "b";
    desktop::SelftestResult c;
    c.slowest_name = "c";
    std::vector<std::pair<std::uint64_t, desktop::SelftestResult>> results{{2, a}, {1, b}, {2, c}, {0, a}};
    desktop::order_results(results);
    std::vector<std::string> order;
    for (const auto& [index, record] : results) order.push_back(std::to_string(index) + record.slowest_name);
    EXPECT_EQ(order, (std::vector<std::string>{"0a", "1b", "2a", "2c"}));
}

}  // namespace
}  // namespace selftest_worker_test
