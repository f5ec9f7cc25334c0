// One Lloyd iteration: the exact assignment to the given centroids and the
// exact means of the clusters it makes.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "kmeans_lloyd.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs X, C. Gives {"labels", "new_centroids", "inertia"} finished: the
// labels against C, the means of the assigned points, the inertia against C;
// or a rejection of the k-means checks, the assignment or the update.
Result<RuntimeValue> ml_kmeans_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [x, c] = TRY(kmeans_lloyd::kmeans_read_checked(args[0], args[1]));
    std::optional<std::pair<kmeans_lloyd::LloydPoints, kmeans_lloyd::LloydCentroids>> data = kmeans_lloyd::lloyd_from_rows(x, c);
    if (!data) return zv::type_error("the checked points and centroids are rows of numbers");
    const auto& [points, centroids] = *data;
    const kmeans_lloyd::LloydAssignment assignment = TRY(kmeans_lloyd::lloyd_assign(points, centroids));
    const kmeans_lloyd::LloydCentroids means =
        TRY(kmeans_lloyd::lloyd_update(points, assignment.labels, centroids.sizes.size()));
    return finalise_outputs(shortcuts::named_dict({{"labels", kmeans_lloyd::lloyd_label_list(assignment.labels)},
                                                   {"new_centroids", kmeans_lloyd::lloyd_float_rows(points, means)},
                                                   {"inertia", zv::fraction_value(kmeans_lloyd::lloyd_inertia(assignment))}}));
}

DispatchEntry ml_kmeans_step_entry() {
    return {.key = "ml_kmeans_step", .computation = &ml_kmeans_step, .inputs = {"X", "C"}};
}

}  // namespace orbista
