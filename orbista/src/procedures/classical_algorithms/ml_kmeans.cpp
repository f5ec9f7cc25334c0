// Lloyd's algorithm to convergence, on the exact assignment and means.
// Convergence is decided on the labels alone; the centroids returned are
// always the means of the final clusters.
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

namespace ml_kmeans_impl {

// Lloyd's algorithm stops here even when labels still change.
constexpr int kKmeansIterationLimit = 100;

}  // namespace ml_kmeans_impl

// Inputs X, C. Gives {"centroids", "labels", "inertia"} finished, at the
// first iteration whose assignment repeats the labels before it; "k-means did
// not converge in 100 iterations" otherwise.
Result<RuntimeValue> ml_kmeans(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [x, c] = TRY(kmeans_lloyd::kmeans_read_checked(args[0], args[1]));
    std::optional<std::pair<kmeans_lloyd::LloydPoints, kmeans_lloyd::LloydCentroids>> data = kmeans_lloyd::lloyd_from_rows(x, c);
    if (!data) return zv::type_error("the checked points and centroids are rows of numbers");
    const auto& [points, initial] = *data;
    const std::size_t k = initial.sizes.size();
    // The first assignment only seeds the labels; its inertia is not used.
    std::vector<std::int64_t> labels = TRY(kmeans_lloyd::lloyd_assign(points, initial)).labels;
    for (int iteration = 1; iteration <= ml_kmeans_impl::kKmeansIterationLimit; ++iteration) {
        const kmeans_lloyd::LloydCentroids centroids = TRY(kmeans_lloyd::lloyd_update(points, labels, k));
        kmeans_lloyd::LloydAssignment assignment = TRY(kmeans_lloyd::lloyd_assign(points, centroids));
        if (assignment.labels == labels) {
            return finalise_outputs(shortcuts::named_dict({{"centroids", kmeans_lloyd::lloyd_float_rows(points, centroids)},
                                                           {"labels", kmeans_lloyd::lloyd_label_list(labels)},
                                                           {"inertia", zv::fraction_value(kmeans_lloyd::lloyd_inertia(assignment))}}));
        }
        labels = std::move(assignment.labels);
    }
    return zv::value_error("k-means did not converge in 100 iterations");
}

DispatchEntry ml_kmeans_entry() { return {.key = "ml_kmeans", .computation = &ml_kmeans, .inputs = {"X", "C"}}; }

}  // namespace orbista
