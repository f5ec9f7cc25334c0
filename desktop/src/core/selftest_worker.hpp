// The self-test's worker: every capability of a model's catalogue entry run
// the way its page would run it (worked example in the form, compute, the
// figures in the light theme at one pixel per point), counted and timed into
// one record per model. Workers share a model counter and a result list.
#pragma once

#include "core/capability_form.hpp"
#include "core/job_work.hpp"
#include "core/raster_figure.hpp"

#include <zv/descriptor/catalogue_index.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

// The record of one tested model.
struct SelftestResult {
    std::vector<std::string> not_answered;       // "{name}: not in the model's data" or "{name}: {outcome} {message}"
    std::vector<std::string> crashed;            // capability names
    std::vector<std::string> figures_not_drawn;  // "{name}#{slug}"
    double slowest_ms = 0.0;
    std::string slowest_name;
    std::uint64_t capabilities = 0;
    std::uint64_t solved = 0;
    std::uint64_t figures = 0;
    std::uint64_t capabilities_with_figures = 0;
    std::uint64_t explained = 0;
    double total_ms = 0.0;
};

// How a capability is run: the page's own road for a built-in model, or a
// test's fixture. Each function may throw; the worker catches it. Workers
// testing different models call them at the same time.
struct SelftestWork {
    // The capability's form with its worked example; none when the model
    // data has no such capability.
    std::function<std::optional<CapabilityForm>(std::string_view key)> build_form;
    std::function<ComputeResult(const CapabilityForm& form)> compute;
    // The figures of the request's answer in the light theme at scale 1.0;
    // called on the thread that just computed that answer.
    std::function<std::vector<RasterFigure>(std::string_view request_text)> figures;
};

struct SelftestModel {
    std::string_view id;
    SelftestWork work;
};

// What every worker of one run shares.
struct SelftestShared {
    std::span<const SelftestModel> models;
    std::span<const zv::IndexModel> catalogue;
    bool verbose = false;
    // Standard error; written only in verbose mode.
    std::function<void(std::string_view text)> diagnostics;
    std::atomic<std::uint64_t> next_model{0};
    std::mutex results_lock;  // held only to append
    std::vector<std::pair<std::uint64_t, SelftestResult>> results;
};

// Tests models until the counter runs past them, appending one record per
// model. Never throws for a fault of the work: a capability whose work
// throws is counted as crashed.
void selftest_worker(SelftestShared& shared);

// The record of one model, as the worker makes it.
SelftestResult test_model(const SelftestModel& model, std::span<const zv::IndexModel> catalogue, bool verbose,
                          const std::function<void(std::string_view text)>& diagnostics);

// The page's road for built-in model i: its pack, its descriptor's worked
// examples, compute_answer and figures_for_answer.
SelftestWork builtin_selftest_work(std::size_t i);

// The records ordered by model index, equal indices in appended order.
void order_results(std::vector<std::pair<std::uint64_t, SelftestResult>>& results);

}  // namespace desktop
