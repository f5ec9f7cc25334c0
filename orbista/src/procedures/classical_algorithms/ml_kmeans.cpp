// Lloyd's algorithm to convergence, built from the exact k-means kernels.
// Convergence is decided on the labels alone; the centroids returned are
// always the means of the final clusters.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/kmeans_kernels.hpp>

#include "kmeans_results.hpp"

#include <zv/py/compare.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_kmeans_impl {

// Lloyd's algorithm stops here even when labels still change.
constexpr int kKmeansIterationLimit = 100;

}  // namespace ml_kmeans_impl

// Inputs X, C. Gives {"centroids", "labels", "inertia"} finished, at the
// first iteration whose assignment repeats the labels before it; "k-means did
// not converge in 100 iterations" otherwise.
Result<RuntimeValue> ml_kmeans(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [xf, cf] = kmeans_results::kmeans_unpack_pair(TRY(kmeans_check(args[0], args[1])));
    const RuntimeValue k = TRY(zv::value_len(cf));
    // The first assignment only seeds the labels; its inertia is not used.
    RuntimeValue labels = kmeans_results::kmeans_unpack_pair(TRY(kmeans_assign(xf, cf))).first;
    for (int iteration = 1; iteration <= ml_kmeans_impl::kKmeansIterationLimit; ++iteration) {
        const RuntimeValue centroids = TRY(kmeans_update(xf, labels, k));
        auto [new_labels, inertia] = kmeans_results::kmeans_unpack_pair(TRY(kmeans_assign(xf, centroids)));
        if (zv::values_equal(new_labels, labels)) {
            return finalise_outputs(
                shortcuts::named_dict({{"centroids", TRY(kmeans_results::kmeans_float_rows(centroids))},
                                       {"labels", labels},
                                       {"inertia", inertia}}));
        }
        labels = std::move(new_labels);
    }
    return zv::value_error("k-means did not converge in 100 iterations");
}

DispatchEntry ml_kmeans_entry() { return {.key = "ml_kmeans", .computation = &ml_kmeans, .inputs = {"X", "C"}}; }

}  // namespace orbista
