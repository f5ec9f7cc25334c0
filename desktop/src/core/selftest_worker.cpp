/*
 * Tests models for the self-test. Workers take model indices from the shared atomic counter. For
 * each one, test_model finds the catalogue entry and runs every capability of each topic through
 * test_capability, which times run_capability and files the outcome into the model's record.
 * run_capability turns the work's form, compute and figures functions into one of three outcomes,
 * catching any exception as Crashed. The finished record is appended under the results lock,
 * tagged with its model index, for order_results to sort later.
 */
#include "core/selftest_worker.hpp"

#include "core/compute_answer.hpp"
#include "core/figure_job.hpp"
#include "core/model_descriptors.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <variant>

namespace desktop {

namespace selftest_worker_impl {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// No form could be built: the model's data lacks the capability.
struct Missing {};
struct Crashed {
    std::string message;
};
struct Ran {
    ComputedAnswer answer;
    std::vector<RasterFigure> figures;
};
using Outcome = std::variant<Missing, Crashed, Ran>;

// The capability's form, answer and figures, or the fault that stopped them.
// Building the form sits inside the guard too: a fault there is a crashed
// capability, not a self-test that stops.
Outcome run_capability(const SelftestWork& work, std::string_view key) {
    try {
        std::optional<CapabilityForm> form = work.build_form(key);
        if (!form) return Missing{};
        Ran ran;
        ComputeResult result = work.compute(*form);
        // Figures are requested only for solved answers, so an unsolved capability adds nothing to
        // the figure counts.
        if (result.answer.solved) ran.figures = work.figures(result.request_text);
        ran.answer = std::move(result.answer);
        return ran;
    } catch (const std::exception& fault) {
        return Crashed{fault.what()};
    } catch (...) {
        return Crashed{"a fault that is not an exception"};
    }
}

void record(SelftestResult& result, const std::string& name, Ran& ran) {
    const ComputedAnswer& answer = ran.answer;
    if (answer.solved) {
        ++result.solved;
        // explained counts only solved answers that carry an explanation.
        if (answer.explanation) ++result.explained;
    } else {
        result.not_answered.push_back(name + ": " + answer.outcome + " " + answer.message);
    }
    if (ran.figures.empty()) return;
    // Counts capabilities with at least one figure. A figure with a null image still counts in
    // figures and is also listed as not drawn.
    ++result.capabilities_with_figures;
    for (const RasterFigure& figure : ran.figures) {
        ++result.figures;
        if (figure.image == nullptr) result.figures_not_drawn.push_back(name + "#" + figure.slug);
    }
}

void test_capability(const SelftestModel& model, std::string_view key, SelftestResult& result, bool verbose,
                     const std::function<void(std::string_view text)>& diagnostics) {
    ++result.capabilities;
    std::string name = std::string(model.id) + "/" + std::string(key);
    // Every outcome is timed, crashed and missing ones included.
    const Clock::time_point t0 = Clock::now();
    Outcome outcome = run_capability(model.work, key);
    const double ms = milliseconds_since(t0);
    // The strict comparison keeps the first capability on a tie.
    if (ms > result.slowest_ms) {
        result.slowest_ms = ms;
        result.slowest_name = name;
    }
    if (std::holds_alternative<Missing>(outcome)) {
        result.not_answered.push_back(name + ": not in the model's data");
    } else if (const Crashed* crashed = std::get_if<Crashed>(&outcome)) {
        if (verbose && diagnostics) diagnostics(name + " stopped: " + crashed->message + "\n");
        // Only the name is listed; the fault's message reaches diagnostics only in verbose mode.
        result.crashed.push_back(std::move(name));
    } else {
        record(result, name, std::get<Ran>(outcome));
    }
}

}  // namespace selftest_worker_impl

SelftestResult test_model(const SelftestModel& model, std::span<const zv::IndexModel> catalogue, bool verbose,
                          const std::function<void(std::string_view text)>& diagnostics) {
    if (verbose && diagnostics) diagnostics("start " + std::string(model.id) + "\n");
    SelftestResult result;
    const auto start = selftest_worker_impl::Clock::now();
    const zv::IndexModel* entry = zv::find_index_model(catalogue, model.id);
    // A model missing from the catalogue yields an all-zero record that adds nothing to the totals
    // and cannot fail the verdict.
    if (entry == nullptr) return result;
    for (const zv::IndexTopic& topic : entry->topics) {
        for (const zv::CapRef& capability : topic.caps)
            selftest_worker_impl::test_capability(model, capability.id, result, verbose, diagnostics);
    }
    result.total_ms = selftest_worker_impl::milliseconds_since(start);
    return result;
}

void selftest_worker(SelftestShared& shared) {
    // fetch_add returns the previous value, so each index goes to exactly one worker. Example:
    // with 3 models and 2 workers, 0, 1 and 2 are handed out, and the values 3 and 4 end both
    // loops.
    for (std::uint64_t i = shared.next_model.fetch_add(1); i < shared.models.size();
         i = shared.next_model.fetch_add(1)) {
        SelftestResult result = test_model(shared.models[i], shared.catalogue, shared.verbose, shared.diagnostics);
        // The lock covers only the append; test_model runs outside it, in parallel across workers.
        const std::lock_guard<std::mutex> hold(shared.results_lock);
        shared.results.emplace_back(i, std::move(result));
    }
}

SelftestWork builtin_selftest_work(std::size_t i) {
    // The lambdas capture a reference to this element of builtin_models() and the index i. Each
    // call then rebuilds the form from the model and its descriptor.
    const orbista::BuiltinModel& model = builtin_models()[i];
    return SelftestWork{
        .build_form = [&model, i](std::string_view key) {
            return build_capability_form(model.model(), model_descriptor(i).cap(key), model.id, key);
        },
        .compute = [&model](const CapabilityForm& form) { return compute_answer(model, form); },
        .figures = [&model](std::string_view request_text) {
            return figures_for_answer(model, request_text, /*dark=*/false, /*scale=*/1.0f);
        }};
}

void order_results(std::vector<std::pair<std::uint64_t, SelftestResult>>& results) {
    // The stable sort keeps the appended order among equal indices, as the header promises.
    std::stable_sort(results.begin(), results.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace desktop
