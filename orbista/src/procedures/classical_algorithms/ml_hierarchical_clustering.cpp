// Agglomerative clustering bottom-up: every point starts as its own cluster,
// the closest pair of active clusters is merged, and the distance from the
// merged cluster to every other active cluster follows the Lance-Williams rule
// of the linkage. Ward's rule is applied to the Euclidean distances
// themselves (squared, updated, rooted again), so every linkage reports
// heights on the scale of point distances.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_hierarchical_clustering_impl {

constexpr std::int64_t kHierarchyPointLimit = 40;

constexpr std::string_view kHierarchyPointsTooFar =
    "a squared distance between two points is too large to represent in floating point";

// The Euclidean distance of two points. Points so far apart that a squared
// difference leaves the double range (an Overflow, or an infinite difference
// squared) have no representable distance.
Result<double> hierarchy_point_distance(const RuntimeValue& p, const RuntimeValue& q) {
    Result<RuntimeValue> squared = squared_distance(p, q);
    if (!squared && squared.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kHierarchyPointsTooFar));
    const double distance = TRY(zv::math_call("sqrt", TRY(std::move(squared)))).as_float();
    TRY_STATUS(ensure(std::isfinite(distance), kHierarchyPointsTooFar));
    return distance;
}

enum class Linkage { Single, Complete, Average, Ward };

// The method by runtime equality with "single", "complete", "average", in
// this order; any other text is Ward's.
Linkage hierarchy_linkage(const RuntimeValue& method) {
    if (zv::values_equal(method, zv::str_value("single"))) return Linkage::Single;
    if (zv::values_equal(method, zv::str_value("complete"))) return Linkage::Complete;
    if (zv::values_equal(method, zv::str_value("average"))) return Linkage::Average;
    return Linkage::Ward;
}

// The Lance-Williams distance from the merge of a and b (sizes na, nb,
// merged at distance d) to cluster k (size nk), given dak and dbk; the
// float operations of the runtime's Int-by-Float products, in this order.
Result<double> hierarchy_linkage_distance(Linkage linkage, double dak, double dbk, std::int64_t na, std::int64_t nb,
                                          std::int64_t nk, double d) {
    switch (linkage) {
        case Linkage::Single: return dbk < dak ? dbk : dak;
        case Linkage::Complete: return dak < dbk ? dbk : dak;
        case Linkage::Average:
            return (static_cast<double>(na) * dak + static_cast<double>(nb) * dbk) / static_cast<double>(na + nb);
        case Linkage::Ward: break;
    }
    // sqrt((((na + nk)·dak)·dak + ((nb + nk)·dbk)·dbk − (nk·d)·d) / ((na + nb) + nk)).
    // dak and dbk are at least d (d was the least candidate), so the
    // numerator cannot round below zero.
    const double a_term = (static_cast<double>(na + nk) * dak) * dak;
    const double b_term = (static_cast<double>(nb + nk) * dbk) * dbk;
    const double merged_term = (static_cast<double>(nk) * d) * d;
    const double quotient = ((a_term + b_term) - merged_term) / static_cast<double>((na + nb) + nk);
    const double distance = TRY(zv::math_call("sqrt", zv::float_value(quotient))).as_float();
    // Distances near the square root of the double limit make a product
    // overflow: inf, or NaN where two infinite terms cancel.
    TRY_STATUS(ensure(std::isfinite(distance),
                      "a Ward distance between clusters is too large to represent in floating point"));
    return distance;
}

// One candidate merge: its distance and the two cluster ids, smaller first.
struct HierarchyCandidate {
    double distance = 0.0;
    std::int64_t a = 0;
    std::int64_t b = 0;
};

// The candidates' order: by distance, then by the pair (as tuples compare).
bool hierarchy_before(const HierarchyCandidate& x, const HierarchyCandidate& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
}

// The merge is accepted when the runner-up candidate is farther than a
// relative 1e-12 (floored at 1e-300 so that a merge at 0 still has a
// positive tolerance).
bool hierarchy_merge_is_clear(double d, double d2) { return 1e-12 * (d < 1e-300 ? 1e-300 : d) < d2 - d; }

}  // namespace ml_hierarchical_clustering_impl

// Inputs X, method. Gives {"heights": [...], "final_height": h} finished, or
// a rejection; a tie between the two closest candidate merges is rejected
// for every linkage but "single", which takes the first in (distance, ids)
// order. The distance table is a square array by cluster id (ids stay below
// 2n - 1) rather than a dict keyed by id pairs, and of each round's sorted
// candidates only the first two are needed, so they are found directly.
Result<RuntimeValue> ml_hierarchical_clustering(std::vector<RuntimeValue> args) {
    using ml_hierarchical_clustering_impl::HierarchyCandidate;
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const ml_hierarchical_clustering_impl::Linkage linkage = ml_hierarchical_clustering_impl::hierarchy_linkage(args[1]);
    const RuntimeValue points_value = TRY(read_matrix("X", args[0], 2, 1));
    const std::vector<RuntimeValue> points = shortcuts::items_of(points_value);
    const std::int64_t n = static_cast<std::int64_t>(points.size());
    TRY_STATUS(ensure(n <= ml_hierarchical_clustering_impl::kHierarchyPointLimit, "at most 40 points"));

    const auto ids = static_cast<std::size_t>(2 * n - 1);
    std::vector<double> table(ids * ids, 0.0);
    const auto cell = [&](std::int64_t a, std::int64_t b) -> double& {
        return table[static_cast<std::size_t>(a < b ? a : b) * ids + static_cast<std::size_t>(a < b ? b : a)];
    };
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t j = i + 1; j < n; ++j) {
            cell(i, j) = TRY(ml_hierarchical_clustering_impl::hierarchy_point_distance(points[static_cast<std::size_t>(i)],
                                                                                        points[static_cast<std::size_t>(j)]));
        }
    }

    // Sizes by cluster id; the active clusters in the order a set keeps them
    // (the survivors of a merge, then the new cluster).
    std::vector<std::int64_t> sizes(ids, 0);
    std::vector<std::int64_t> active;
    for (std::int64_t i = 0; i < n; ++i) {
        sizes[static_cast<std::size_t>(i)] = 1;
        active.push_back(i);
    }
    std::vector<RuntimeValue> heights;
    std::int64_t next_id = n;

    while (active.size() > 1) {
        // The least and the second least candidate in (distance, ids) order.
        HierarchyCandidate best;
        HierarchyCandidate second;
        std::size_t candidates = 0;
        for (const std::int64_t a : active) {
            for (const std::int64_t b : active) {
                if (!(a < b)) continue;
                TRY_STATUS(zv::work_step());
                const HierarchyCandidate candidate{cell(a, b), a, b};
                if (candidates == 0 || ml_hierarchical_clustering_impl::hierarchy_before(candidate, best)) {
                    second = best;
                    best = candidate;
                } else if (candidates == 1 || ml_hierarchical_clustering_impl::hierarchy_before(candidate, second)) {
                    second = candidate;
                }
                ++candidates;
            }
        }
        const double d = best.distance;
        if (candidates >= 2 && linkage != ml_hierarchical_clustering_impl::Linkage::Single) {
            TRY_STATUS(ensure(ml_hierarchical_clustering_impl::hierarchy_merge_is_clear(d, second.distance),
                              "two merges are tied at the same distance (the order is ambiguous)"));
        }
        heights.push_back(zv::float_value(d));

        const std::int64_t na = sizes[static_cast<std::size_t>(best.a)];
        const std::int64_t nb = sizes[static_cast<std::size_t>(best.b)];
        std::vector<std::int64_t> remaining;
        for (const std::int64_t k : active) {
            if (k != best.a && k != best.b) remaining.push_back(k);
        }
        for (const std::int64_t k : remaining) {
            cell(next_id, k) = TRY(ml_hierarchical_clustering_impl::hierarchy_linkage_distance(
                linkage, cell(best.a, k), cell(best.b, k), na, nb, sizes[static_cast<std::size_t>(k)], d));
        }
        remaining.push_back(next_id);
        active = std::move(remaining);
        sizes[static_cast<std::size_t>(next_id)] = na + nb;
        ++next_id;
    }

    const RuntimeValue final_height = heights.back();
    return finalise_outputs(
        shortcuts::named_dict({{"heights", zv::list_value(std::move(heights))}, {"final_height", final_height}}));
}

DispatchEntry ml_hierarchical_clustering_entry() {
    return {.key = "ml_hierarchical_clustering", .computation = &ml_hierarchical_clustering, .inputs = {"X", "method"}};
}

}  // namespace orbista
