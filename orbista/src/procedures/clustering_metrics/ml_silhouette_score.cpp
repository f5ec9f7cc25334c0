// The silhouette score: for every point, a = mean distance to the other points
// of its cluster, b = the smallest mean distance to another cluster, and
// s = (b − a) / max(a, b); the score is the mean of the s. Distances are
// floats formed as the squared-distance kernel forms them, every sum exactly
// rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "cluster_members.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_silhouette_score_impl {

// Points times points times features beyond which the distance table is
// refused: the work grows with the square of the points, and the features
// have no declared bound.
constexpr std::uint64_t kSilhouetteLargestWork = std::uint64_t{1} << 24;

// The mean of the distances row[j] over the indices j other than `skipped`:
// the exactly rounded sum divided by their number, as a Float divided by an
// Int gives it. `gathered` is scratch space.
Result<double> silhouette_mean_distance(const double* row, const std::vector<std::size_t>& indices,
                                        std::size_t skipped, std::vector<double>& gathered) {
    gathered.clear();
    for (std::size_t j : indices)
        if (j != skipped) gathered.push_back(row[j]);
    return TRY(exact_sum(gathered)) / static_cast<double>(gathered.size());
}

// The Euclidean distance of two points: the square root of the
// squared-distance kernel's value, formed by the same operations on the
// coordinates (each difference squared by the runtime's power, the squares
// added by the correctly rounded sum). Coordinates so large that a squared
// difference, or their sum, leaves the double range make the runtime report
// an overflow; such points are refused rather than answered as a defect.
Result<double> silhouette_distance(const double* a, const double* b, std::vector<double>& squares) {
    for (std::size_t k = 0; k < squares.size(); ++k) {
        // The runtime's power of a difference of finite coordinates (never a
        // NaN) to 2.0: the C power, an overflow when a finite difference
        // gives an infinite square.
        const double difference = a[k] - b[k];
        squares[k] = std::pow(difference, 2.0);
        if (std::isfinite(difference) && std::isinf(squares[k]))
            return zv::value_error("the coordinates of X are too large to compute distances with");
    }
    Result<double> sum = exact_sum(squares);
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow)
        return zv::value_error("the coordinates of X are too large to compute distances with");
    return std::sqrt(TRY(std::move(sum)));
}

}  // namespace ml_silhouette_score_impl

// Inputs in declared order: X, labels. Gives {"silhouette", "samples"} finished, or a
// rejection.
Result<RuntimeValue> ml_silhouette_score(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    const std::vector<RuntimeValue>& rows = read.tuple_cell().items[0].list_cell().items;
    const std::size_t n = rows.size();
    // The members of every cluster, ascending, and each point's cluster.
    const std::vector<std::vector<std::size_t>> members =
        TRY(cluster_members::members_of_clusters(read.tuple_cell().items[1]));

    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(members.size()));
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(n_value, zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the silhouette needs between 2 and n - 1 clusters"));

    const std::size_t features = rows.front().list_cell().items.size();
    TRY_STATUS(ensure(static_cast<std::uint64_t>(n) * n * features <= ml_silhouette_score_impl::kSilhouetteLargestWork,
                      "X has too many points and features: the silhouette takes at most 16777216 coordinate "
                      "differences (points x points x features)"));

    // The whole distance table first, every ordered pair (i = j included),
    // with the work steps of the kernel's differences. A difference and its
    // negation have one square, so the value for (i, j) is the value for
    // (j, i): each pair is computed once. A point's distance to itself is
    // that of finite coordinates to themselves, 0.
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(n) * n * features));
    std::vector<double> points;
    points.reserve(n * features);
    for (const RuntimeValue& row : rows)
        for (const RuntimeValue& x : row.list_cell().items) points.push_back(x.as_float());
    std::vector<double> squares(features, 0.0);
    std::vector<double> distance(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j)
            distance[i * n + j] = distance[j * n + i] = TRY(ml_silhouette_score_impl::silhouette_distance(
                &points[i * features], &points[j * features], squares));
    }

    std::vector<std::size_t> cluster_of(n, 0);
    for (std::size_t c = 0; c < members.size(); ++c)
        for (std::size_t j : members[c]) cluster_of[j] = c;

    std::vector<double> gathered;
    gathered.reserve(n);
    std::vector<double> samples;
    samples.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = &distance[i * n];
        if (members[cluster_of[i]].size() == 1) {
            // Alone in its cluster.
            samples.push_back(0.0);
            continue;
        }
        const double a = TRY(ml_silhouette_score_impl::silhouette_mean_distance(row, members[cluster_of[i]], i, gathered));
        // The smallest mean distance to another cluster; max(a, b) keeps a
        // unless b is greater.
        double b = 0.0;
        bool first = true;
        for (std::size_t c = 0; c < members.size(); ++c) {
            if (c == cluster_of[i]) continue;
            const double mean = TRY(ml_silhouette_score_impl::silhouette_mean_distance(row, members[c], n, gathered));
            if (first || mean < b) b = mean;
            first = false;
        }
        const double larger = b > a ? b : a;
        double s = 0.0;
        // A point whose mates and some other cluster all sit on it has
        // a = b = 0: like a = b, it leans to neither cluster and scores 0.
        if (larger != 0.0) s = (b - a) / larger;
        if (std::fabs(s) < 1e-12) s = 0.0;
        samples.push_back(s);
    }

    // The mean: the exactly rounded sum of the samples, a Float, divided by
    // the Int n (one counted step).
    TRY_STATUS(zv::work_step());
    const double silhouette = TRY(exact_sum(samples)) / static_cast<double>(n);
    return finalise_outputs(shortcuts::named_dict(
        {{"silhouette", zv::float_value(silhouette)}, {"samples", zv::float_list_value(samples)}}));
}

DispatchEntry ml_silhouette_score_entry() {
    return {.key = "ml_silhouette_score", .computation = &ml_silhouette_score, .inputs = {"X", "labels"}};
}

}  // namespace orbista
