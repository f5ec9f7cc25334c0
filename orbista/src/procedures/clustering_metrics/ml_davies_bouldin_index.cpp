// The Davies-Bouldin index: for every cluster the worst ratio of the summed
// scatters of it and another cluster to the distance of their centroids,
// averaged over the clusters. A cluster's scatter is the mean Euclidean
// distance of its points to its centroid. Floats throughout, every sum
// exactly rounded.
#include <orbista/framework/procedure_entries.hpp>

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

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_davies_bouldin_index_impl {

// Clusters times clusters times features beyond which the centroid
// distances are refused.
constexpr std::uint64_t kDaviesBouldinLargestWork = std::uint64_t{1} << 24;

Result<RuntimeValue> davies_bouldin_distance(const RuntimeValue& a, const RuntimeValue& b) {
    return zv::math_call("sqrt", TRY(squared_distance(a, b)));
}

// Everything after the reading: the centroids, the cluster-count check, the
// scatters, the worst ratios and their mean.
Result<RuntimeValue> davies_bouldin_from_read(const std::vector<RuntimeValue>& rows, const RuntimeValue& labels) {
    const std::vector<RuntimeValue> label_items = shortcuts::items_of(labels);
    const std::size_t n = rows.size();
    const std::vector<RuntimeValue> clusters =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(labels)), false)));
    std::vector<std::vector<RuntimeValue>> coordinates;
    coordinates.reserve(n);
    for (const RuntimeValue& row : rows) coordinates.push_back(shortcuts::items_of(row));
    const std::size_t d = coordinates.front().size();

    std::vector<std::vector<std::size_t>> members(clusters.size());
    std::vector<RuntimeValue> centroids;
    centroids.reserve(clusters.size());
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        for (std::size_t i = 0; i < n; ++i)
            if (zv::values_equal(label_items[i], clusters[c])) members[c].push_back(i);
        const RuntimeValue size = zv::int_value(static_cast<std::int64_t>(members[c].size()));
        std::vector<RuntimeValue> centroid;
        centroid.reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            std::vector<RuntimeValue> column;
            column.reserve(members[c].size());
            for (std::size_t i : members[c]) column.push_back(coordinates[i][j]);
            centroid.push_back(TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(column)))), size)));
        }
        centroids.push_back(zv::list_value(std::move(centroid)));
    }

    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(clusters.size()));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok)
        count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(zv::int_value(static_cast<std::int64_t>(n)), zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the Davies-Bouldin index needs between 2 and n - 1 clusters"));
    // The centroid distances grow with the square of the clusters times the
    // features, and the features have no declared bound.
    TRY_STATUS(ensure(static_cast<std::uint64_t>(clusters.size()) * clusters.size() * d <= kDaviesBouldinLargestWork,
                      "X has too many clusters and features: the Davies-Bouldin index takes at most 16777216 "
                      "coordinate differences (clusters x clusters x features)"));

    std::vector<RuntimeValue> scatters;
    scatters.reserve(clusters.size());
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        std::vector<RuntimeValue> distances;
        distances.reserve(members[c].size());
        for (std::size_t i : members[c]) distances.push_back(TRY(davies_bouldin_distance(rows[i], centroids[c])));
        const RuntimeValue size = TRY(zv::call_method(labels, "count", {clusters[c]}));
        scatters.push_back(TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(distances)))), size)));
    }

    const RuntimeValue zero = zv::int_value(0);
    std::vector<RuntimeValue> worst;
    worst.reserve(clusters.size());
    // A difference and its negation have one square, so the distance of
    // centroids a and b is that of b and a: each pair is computed once, when
    // it is first met in the order of the walk.
    std::vector<std::vector<RuntimeValue>> deltas(clusters.size(), std::vector<RuntimeValue>(clusters.size()));
    for (std::size_t a = 0; a < clusters.size(); ++a) {
        std::vector<RuntimeValue> ratios;
        for (std::size_t b = 0; b < clusters.size(); ++b) {
            if (b == a) continue;
            if (b > a) deltas[a][b] = deltas[b][a] = TRY(davies_bouldin_distance(centroids[a], centroids[b]));
            const RuntimeValue& delta = deltas[a][b];
            TRY_STATUS(ensure(TRY(zv::value_lt(zero, delta)), "two clusters have the same centroid"));
            ratios.push_back(TRY(zv::value_truediv(TRY(zv::value_add(scatters[a], scatters[b])), delta)));
        }
        worst.push_back(TRY(zv::value_min_max(std::vector<RuntimeValue>{zv::list_value(std::move(ratios))}, true)));
    }
    const RuntimeValue index = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(worst)))), k));
    return finalise_outputs(shortcuts::named_dict({{"davies_bouldin", index}}));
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
