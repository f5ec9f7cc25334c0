// One Lloyd iteration, built from the exact k-means kernels.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/kmeans_kernels.hpp>

#include "kmeans_results.hpp"

#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs X, C. Gives {"labels", "new_centroids", "inertia"} finished: the
// labels against C, the means of the assigned points, the inertia against C.
Result<RuntimeValue> ml_kmeans_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [xf, cf] = kmeans_results::kmeans_unpack_pair(TRY(kmeans_check(args[0], args[1])));
    const auto [labels, inertia] = kmeans_results::kmeans_unpack_pair(TRY(kmeans_assign(xf, cf)));
    const RuntimeValue means = TRY(kmeans_update(xf, labels, TRY(zv::value_len(cf))));
    return finalise_outputs(shortcuts::named_dict(
        {{"labels", labels}, {"new_centroids", TRY(kmeans_results::kmeans_float_rows(means))}, {"inertia", inertia}}));
}

DispatchEntry ml_kmeans_step_entry() {
    return {.key = "ml_kmeans_step", .computation = &ml_kmeans_step, .inputs = {"X", "C"}};
}

}  // namespace orbista
