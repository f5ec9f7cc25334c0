// The Davies-Bouldin index: for every cluster the worst ratio of the summed
// scatters of it and another cluster to the distance of their centroids,
// averaged over the clusters. A cluster's scatter is the mean Euclidean
// distance of its points to its centroid. Floats throughout, every sum
// exactly rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include "cluster_members.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_davies_bouldin_index_impl {

// Clusters times clusters times features beyond which the centroid
// distances are refused.
constexpr std::uint64_t kDaviesBouldinLargestWork = std::uint64_t{1} << 24;

// The Euclidean distance of two points: the root of the squared distance.
Result<double> davies_bouldin_distance(std::span<const double> a, std::span<const double> b) {
    return std::sqrt(TRY(squared_distance_of_doubles(a, b)));
}

// Everything after the reading: the centroids, the cluster-count check, the
// scatters, the worst ratios and their mean. The readers give Floats, so the
// runtime's float operations run on the doubles themselves, each counting
// the work step the runtime counts for it.
Result<RuntimeValue> davies_bouldin_from_read(const std::vector<RuntimeValue>& rows, const RuntimeValue& labels) {
    const std::size_t n = rows.size();
    std::vector<double> coordinates;
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, coordinates);
    const std::size_t d = coordinates.size() / n;
    const auto point = [&](std::size_t i) { return std::span<const double>(coordinates).subspan(i * d, d); };
    const std::vector<std::vector<std::size_t>> members = TRY(cluster_members::members_of_clusters(labels));
    const std::size_t k = members.size();

    // Each coordinate of a centroid: the correctly rounded sum of the
    // members' coordinates over their count (a Float over an Int, a step).
    std::vector<double> centroids(k * d);
    std::vector<double> column;
    for (std::size_t c = 0; c < k; ++c) {
        for (std::size_t j = 0; j < d; ++j) {
            column.clear();
            for (const std::size_t i : members[c]) column.push_back(coordinates[i * d + j]);
            const double total = TRY(exact_sum(column));
            TRY_STATUS(zv::work_step());
            centroids[c * d + j] = total / static_cast<double>(members[c].size());
        }
    }
    const auto centroid = [&](std::size_t c) { return std::span<const double>(centroids).subspan(c * d, d); };

    // 2 <= k, then k <= n - 1 (a difference and a comparison): a step each.
    TRY_STATUS(zv::work_step());
    bool count_ok = 2 <= k;
    if (count_ok) {
        TRY_STATUS(zv::work_steps(2));
        count_ok = k <= n - 1;
    }
    TRY_STATUS(ensure(count_ok, "the Davies-Bouldin index needs between 2 and n - 1 clusters"));
    // The centroid distances grow with the square of the clusters times the
    // features, and the features have no declared bound.
    TRY_STATUS(ensure(static_cast<std::uint64_t>(k) * k * d <= kDaviesBouldinLargestWork,
                      "X has too many clusters and features: the Davies-Bouldin index takes at most 16777216 "
                      "coordinate differences (clusters x clusters x features)"));

    std::vector<double> scatters(k);
    std::vector<double> distances;
    for (std::size_t c = 0; c < k; ++c) {
        distances.clear();
        for (const std::size_t i : members[c]) distances.push_back(TRY(davies_bouldin_distance(point(i), centroid(c))));
        const double total = TRY(exact_sum(distances));
        TRY_STATUS(zv::work_step());
        scatters[c] = total / static_cast<double>(members[c].size());
    }

    std::vector<double> worst(k);
    // A difference and its negation have one square, so the distance of
    // centroids a and b is that of b and a: each pair is computed once, when
    // it is first met in the order of the walk.
    std::vector<double> deltas(k * k);
    std::vector<double> ratios;
    for (std::size_t a = 0; a < k; ++a) {
        ratios.clear();
        for (std::size_t b = 0; b < k; ++b) {
            if (b == a) continue;
            if (b > a) deltas[a * k + b] = deltas[b * k + a] = TRY(davies_bouldin_distance(centroid(a), centroid(b)));
            const double delta = deltas[a * k + b];
            TRY_STATUS(zv::work_step());
            TRY_STATUS(ensure(0.0 < delta, "two clusters have the same centroid"));
            // The sum and the quotient.
            TRY_STATUS(zv::work_steps(2));
            ratios.push_back((scatters[a] + scatters[b]) / delta);
        }
        // max(): the first of the greatest, a comparison for each ratio after
        // the first.
        TRY_STATUS(zv::work_steps(ratios.size() - 1));
        worst[a] = ratios.front();
        for (const double ratio : ratios)
            if (worst[a] < ratio) worst[a] = ratio;
    }
    const double total = TRY(exact_sum(worst));
    TRY_STATUS(zv::work_step());
    return finalise_outputs(shortcuts::named_dict({{"davies_bouldin", zv::float_value(total / static_cast<double>(k))}}));
}

}  // namespace ml_davies_bouldin_index_impl

// Inputs in declared order: X, labels. Gives {"davies_bouldin"} finished, or a
// rejection.
Result<RuntimeValue> ml_davies_bouldin_index(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    Result<RuntimeValue> result = ml_davies_bouldin_index_impl::davies_bouldin_from_read(
        shortcuts::items_of(read.tuple_cell().items[0]), read.tuple_cell().items[1]);
    // Coordinates whose sums or squared differences leave the double range
    // make the runtime report an overflow: refused, not answered as a defect.
    if (!result && result.error().kind == zv::ErrorKind::Overflow)
        return zv::value_error("the coordinates of X are too large to compute distances with");
    return result;
}

DispatchEntry ml_davies_bouldin_index_entry() {
    return {.key = "ml_davies_bouldin_index", .computation = &ml_davies_bouldin_index, .inputs = {"X", "labels"}};
}

}  // namespace orbista
