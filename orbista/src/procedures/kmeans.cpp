// One Lloyd iteration and Lloyd's algorithm to convergence, built from the
// exact kernels. Convergence is decided on the labels alone; the centroids
// returned are always the means of the final clusters.
#include <orbista/procedures/kmeans.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/procedures/kmeans_kernels.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// Lloyd's algorithm stops here even when labels still change.
constexpr int kKmeansIterationLimit = 100;

// The two items of a pair a kernel returned.
std::pair<RuntimeValue, RuntimeValue> kmeans_unpack_pair(const RuntimeValue& pair) {
    const std::vector<RuntimeValue>& items = pair.tuple_cell().items;
    return {items[0], items[1]};
}

// Exact means made Floats, into new lists, row by row.
Result<RuntimeValue> kmeans_float_rows(const RuntimeValue& rows) {
    std::vector<RuntimeValue> out;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) {
        std::vector<RuntimeValue> converted;
        for (const RuntimeValue& x : shortcuts::items_of(row)) converted.push_back(TRY(zv::value_float(x)));
        out.push_back(zv::list_value(std::move(converted)));
    }
    return zv::list_value(std::move(out));
}

}  // namespace

Result<RuntimeValue> ml_kmeans_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [xf, cf] = kmeans_unpack_pair(TRY(kmeans_check(args[0], args[1])));
    const auto [labels, inertia] = kmeans_unpack_pair(TRY(kmeans_assign(xf, cf)));
    const RuntimeValue means = TRY(kmeans_update(xf, labels, TRY(zv::value_len(cf))));
    return finalise_outputs(shortcuts::named_dict(
        {{"labels", labels}, {"new_centroids", TRY(kmeans_float_rows(means))}, {"inertia", inertia}}));
}

Result<RuntimeValue> ml_kmeans(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [xf, cf] = kmeans_unpack_pair(TRY(kmeans_check(args[0], args[1])));
    const RuntimeValue k = TRY(zv::value_len(cf));
    // The first assignment only seeds the labels; its inertia is not used.
    RuntimeValue labels = kmeans_unpack_pair(TRY(kmeans_assign(xf, cf))).first;
    for (int iteration = 1; iteration <= kKmeansIterationLimit; ++iteration) {
        const RuntimeValue centroids = TRY(kmeans_update(xf, labels, k));
        auto [new_labels, inertia] = kmeans_unpack_pair(TRY(kmeans_assign(xf, centroids)));
        if (zv::values_equal(new_labels, labels)) {
            return finalise_outputs(shortcuts::named_dict(
                {{"centroids", TRY(kmeans_float_rows(centroids))}, {"labels", labels}, {"inertia", inertia}}));
        }
        labels = std::move(new_labels);
    }
    return zv::value_error("k-means did not converge in 100 iterations");
}

DispatchEntry ml_kmeans_step_entry() {
    return {.key = "ml_kmeans_step", .computation = &ml_kmeans_step, .inputs = {"X", "C"}};
}

DispatchEntry ml_kmeans_entry() { return {.key = "ml_kmeans", .computation = &ml_kmeans, .inputs = {"X", "C"}}; }

zv::NativeResult ml_kmeans_step_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_kmeans_step_entry(), std::move(first), args);
}

zv::NativeResult ml_kmeans_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_kmeans_entry(), std::move(first), args);
}

}  // namespace orbista
