// The silhouette score: for every point, a = mean distance to the other points
// of its cluster, b = the smallest mean distance to another cluster, and
// s = (b − a) / max(a, b); the score is the mean of the s. Distances are
// floats from the squared-distance kernel, every sum exactly rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_silhouette_score_impl {

// The mean of the distances row[j] over the indices j, exactly rounded sum
// divided by their number (a float divided by an Int).
Result<RuntimeValue> silhouette_mean_distance(const std::vector<RuntimeValue>& row,
                                              const std::vector<std::size_t>& indices) {
    std::vector<RuntimeValue> distances;
    distances.reserve(indices.size());
    for (std::size_t j : indices) distances.push_back(row[j]);
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(distances))));
    return zv::value_truediv(total, zv::int_value(static_cast<std::int64_t>(indices.size())));
}

// The Euclidean distance of two points. Coordinates so large that a squared
// difference, or their sum, leaves the double range make the runtime report
// an overflow; such points are refused rather than answered as a defect.
Result<RuntimeValue> silhouette_distance(const RuntimeValue& a, const RuntimeValue& b) {
    Result<RuntimeValue> squared = squared_distance(a, b);
    if (!squared && squared.error().kind == zv::ErrorKind::Overflow)
        return zv::value_error("the coordinates of X are too large to compute distances with");
    return zv::math_call("sqrt", TRY(std::move(squared)));
}

}  // namespace ml_silhouette_score_impl

// Inputs in declared order: X, labels. Gives {"silhouette", "samples"} finished, or a
// rejection.
Result<RuntimeValue> ml_silhouette_score(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(read.tuple_cell().items[0]);
    const std::vector<RuntimeValue> labels = shortcuts::items_of(read.tuple_cell().items[1]);
    const std::size_t n = rows.size();
    const std::vector<RuntimeValue> clusters =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(read.tuple_cell().items[1])), false)));

    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(clusters.size()));
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(n_value, zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the silhouette needs between 2 and n - 1 clusters"));

    // The whole distance table first, every ordered pair (i = j included).
    std::vector<std::vector<RuntimeValue>> distance(n);
    for (std::size_t i = 0; i < n; ++i) {
        distance[i].reserve(n);
        for (std::size_t j = 0; j < n; ++j)
            distance[i].push_back(TRY(ml_silhouette_score_impl::silhouette_distance(rows[i], rows[j])));
    }

    // The members of every cluster, ascending, and each point's cluster.
    std::vector<std::vector<std::size_t>> members(clusters.size());
    std::vector<std::size_t> cluster_of(n, 0);
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        for (std::size_t j = 0; j < n; ++j) {
            if (zv::values_equal(labels[j], clusters[c])) {
                members[c].push_back(j);
                cluster_of[j] = c;
            }
        }
    }

    std::vector<RuntimeValue> samples;
    samples.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::size_t> mates;
        for (std::size_t j : members[cluster_of[i]])
            if (j != i) mates.push_back(j);
        if (mates.empty()) {
            // Alone in its cluster.
            samples.push_back(zv::float_value(0.0));
            continue;
        }
        const RuntimeValue a = TRY(ml_silhouette_score_impl::silhouette_mean_distance(distance[i], mates));
        std::vector<RuntimeValue> means;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            if (c == cluster_of[i]) continue;
            means.push_back(TRY(ml_silhouette_score_impl::silhouette_mean_distance(distance[i], members[c])));
        }
        const std::array<RuntimeValue, 1> candidates{zv::list_value(std::move(means))};
        const RuntimeValue b = TRY(zv::value_min_max(candidates, false));
        const std::array<RuntimeValue, 2> both{a, b};
        const RuntimeValue larger = TRY(zv::value_min_max(both, true));
        RuntimeValue s = zv::float_value(0.0);
        // A point whose mates and some other cluster all sit on it has
        // a = b = 0: like a = b, it leans to neither cluster and scores 0.
        if (!zv::values_equal(larger, zv::int_value(0)))
            s = TRY(zv::value_truediv(TRY(zv::value_sub(b, a)), larger));
        if (TRY(zv::value_lt(TRY(zv::value_abs(s)), zv::float_value(1e-12)))) s = zv::float_value(0.0);
        samples.push_back(std::move(s));
    }

    const RuntimeValue silhouette = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(samples))), n_value));
    return finalise_outputs(shortcuts::named_dict(
        {{"silhouette", silhouette}, {"samples", zv::list_value(std::move(samples))}}));
}

DispatchEntry ml_silhouette_score_entry() {
    return {.key = "ml_silhouette_score", .computation = &ml_silhouette_score, .inputs = {"X", "labels"}};
}

}  // namespace orbista
