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
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/value_call.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_hierarchical_clustering_impl {

constexpr std::int64_t kHierarchyPointLimit = 40;

// The distance table, keyed by a (smaller id, larger id) tuple. Cluster ids
// are below 2n - 1, so the table is a square array indexed by the two ids
// instead of a dict searched by equality; it is never iterated, so only its
// lookups and stores matter. Entries of merged-away clusters stay and are
// simply no longer looked up.
class HierarchyDistanceTable {
public:
    explicit HierarchyDistanceTable(std::int64_t id_count)
        : id_count_(id_count), cells_(static_cast<std::size_t>(id_count * id_count)) {}

    Result<RuntimeValue> get(const RuntimeValue& key) const {
        const std::size_t slot = TRY(slot_of(key));
        if (cells_[slot].is(zv::ValueKind::None)) return zv::key_error("no distance stored for this pair of clusters");
        return cells_[slot];
    }
    zv::Status set(const RuntimeValue& key, RuntimeValue distance) {
        const std::size_t slot = TRY(slot_of(key));
        cells_[slot] = std::move(distance);
        return {};
    }

private:
    Result<std::size_t> slot_of(const RuntimeValue& key) const {
        if (!key.is(zv::ValueKind::Tuple) || key.tuple_cell().items.size() != 2)
            return zv::key_error("a cluster pair is a tuple of two ids");
        const std::int64_t a = TRY(zv::value_to_i64(key.tuple_cell().items[0]));
        const std::int64_t b = TRY(zv::value_to_i64(key.tuple_cell().items[1]));
        if (a < 0 || b < 0 || a >= id_count_ || b >= id_count_) return zv::key_error("no such cluster id");
        return static_cast<std::size_t>(a * id_count_ + b);
    }

    std::int64_t id_count_;
    std::vector<RuntimeValue> cells_;
};

// (a, b) when a < b, else (b, a): every table key holds the smaller id first.
RuntimeValue hierarchy_ordered_pair_function() {
    return zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.size() != 2) return zv::type_error("ordered_pair() takes two arguments");
        if (TRY(zv::value_lt(args[0], args[1]))) return zv::tuple_value({args[0], args[1]});
        return zv::tuple_value({args[1], args[0]});
    });
}

Result<RuntimeValue> hierarchy_pair(const RuntimeValue& ordered_pair, const RuntimeValue& a, const RuntimeValue& b) {
    const std::array<RuntimeValue, 2> args{a, b};
    return zv::value_call(ordered_pair, args);
}

constexpr std::string_view kHierarchyPointsTooFar =
    "a squared distance between two points is too large to represent in floating point";

// The Euclidean distance of two points. Points so far apart that a squared
// difference leaves the double range (an Overflow, or an infinite difference
// squared) have no representable distance.
Result<RuntimeValue> hierarchy_point_distance(const RuntimeValue& p, const RuntimeValue& q) {
    Result<RuntimeValue> squared = squared_distance(p, q);
    if (!squared && squared.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kHierarchyPointsTooFar));
    RuntimeValue distance = TRY(zv::math_call("sqrt", TRY(std::move(squared))));
    TRY_STATUS(ensure(std::isfinite(distance.as_float()), kHierarchyPointsTooFar));
    return distance;
}

// The Lance-Williams distance from the merge of a and b (sizes na, nb,
// merged at distance d) to cluster k (size nk), given dak and dbk.
Result<RuntimeValue> hierarchy_linkage_distance(const RuntimeValue& method, const RuntimeValue& dak,
                                                const RuntimeValue& dbk, const RuntimeValue& na,
                                                const RuntimeValue& nb, const RuntimeValue& nk,
                                                const RuntimeValue& d) {
    if (zv::values_equal(method, zv::str_value("single"))) {
        const std::array<RuntimeValue, 2> pair{dak, dbk};
        return zv::value_min_max(pair, false);
    }
    if (zv::values_equal(method, zv::str_value("complete"))) {
        const std::array<RuntimeValue, 2> pair{dak, dbk};
        return zv::value_min_max(pair, true);
    }
    if (zv::values_equal(method, zv::str_value("average"))) {
        const RuntimeValue weighted = TRY(zv::value_add(TRY(zv::value_mul(na, dak)), TRY(zv::value_mul(nb, dbk))));
        return zv::value_truediv(weighted, TRY(zv::value_add(na, nb)));
    }
    // Ward: sqrt((((na + nk)·dak)·dak + ((nb + nk)·dbk)·dbk − (nk·d)·d) / ((na + nb) + nk)).
    // dak and dbk are at least d (d was the least candidate), so the
    // numerator cannot round below zero.
    const RuntimeValue a_term = TRY(zv::value_mul(TRY(zv::value_mul(TRY(zv::value_add(na, nk)), dak)), dak));
    const RuntimeValue b_term = TRY(zv::value_mul(TRY(zv::value_mul(TRY(zv::value_add(nb, nk)), dbk)), dbk));
    const RuntimeValue merged_term = TRY(zv::value_mul(TRY(zv::value_mul(nk, d)), d));
    const RuntimeValue numerator = TRY(zv::value_sub(TRY(zv::value_add(a_term, b_term)), merged_term));
    const RuntimeValue total = TRY(zv::value_add(TRY(zv::value_add(na, nb)), nk));
    RuntimeValue distance = TRY(zv::math_call("sqrt", TRY(zv::value_truediv(numerator, total))));
    // Distances near the square root of the double limit make a product
    // overflow: inf, or NaN where two infinite terms cancel.
    TRY_STATUS(ensure(std::isfinite(distance.as_float()),
                      "a Ward distance between clusters is too large to represent in floating point"));
    return distance;
}

// The merge is accepted when the runner-up candidate is farther than a
// relative 1e-12 (floored at 1e-300 so that a merge at 0 still has a
// positive tolerance).
Result<bool> hierarchy_merge_is_clear(const RuntimeValue& d, const RuntimeValue& d2) {
    const std::array<RuntimeValue, 2> scale_pair{d, zv::float_value(1e-300)};
    const RuntimeValue scale = TRY(zv::value_min_max(scale_pair, true));
    const RuntimeValue tolerance = TRY(zv::value_mul(zv::float_value(1e-12), scale));
    return zv::value_lt(tolerance, TRY(zv::value_sub(d2, d)));
}

}  // namespace ml_hierarchical_clustering_impl

// Inputs X, method. Gives {"heights": [...], "final_height": h} finished, or
// a rejection; a tie between the two closest candidate merges is rejected
// for every linkage but "single", which takes the first in (distance, ids)
// order.
Result<RuntimeValue> ml_hierarchical_clustering(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& method = args[1];
    const RuntimeValue points_value = TRY(read_matrix("X", args[0], 2, 1));
    const std::vector<RuntimeValue> points = shortcuts::items_of(points_value);
    const std::int64_t n = static_cast<std::int64_t>(points.size());
    TRY_STATUS(ensure(n <= ml_hierarchical_clustering_impl::kHierarchyPointLimit, "at most 40 points"));

    ml_hierarchical_clustering_impl::HierarchyDistanceTable table(2 * n - 1);
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t j = i + 1; j < n; ++j) {
            RuntimeValue distance = TRY(ml_hierarchical_clustering_impl::hierarchy_point_distance(
                points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(j)]));
            TRY_STATUS(table.set(zv::tuple_value({zv::int_value(i), zv::int_value(j)}), std::move(distance)));
        }
    }

    // Sizes by cluster id; the active clusters in the order a set keeps them
    // (the survivors of a merge, then the new cluster).
    std::vector<RuntimeValue> sizes(static_cast<std::size_t>(2 * n - 1));
    std::vector<RuntimeValue> active;
    for (std::int64_t i = 0; i < n; ++i) {
        sizes[static_cast<std::size_t>(i)] = zv::int_value(1);
        active.push_back(zv::int_value(i));
    }
    std::vector<RuntimeValue> heights;
    std::int64_t next_id = n;
    const RuntimeValue ordered_pair = ml_hierarchical_clustering_impl::hierarchy_ordered_pair_function();
    const RuntimeValue single = zv::str_value("single");

    while (active.size() > 1) {
        std::vector<RuntimeValue> candidates;
        for (const RuntimeValue& a : active) {
            for (const RuntimeValue& b : active) {
                if (!TRY(zv::value_lt(a, b))) continue;
                RuntimeValue pair = TRY(ml_hierarchical_clustering_impl::hierarchy_pair(ordered_pair, a, b));
                RuntimeValue distance = TRY(table.get(pair));
                candidates.push_back(zv::tuple_value({std::move(distance), std::move(pair)}));
            }
        }
        // By distance, then by the pair: the smaller first id first.
        const RuntimeValue sorted = TRY(zv::value_sorted(zv::list_value(std::move(candidates)), false));
        const std::vector<RuntimeValue> order = shortcuts::items_of(sorted);
        const std::vector<RuntimeValue>& best = order[0].tuple_cell().items;
        const RuntimeValue d = best[0];
        const RuntimeValue a = best[1].tuple_cell().items[0];
        const RuntimeValue b = best[1].tuple_cell().items[1];

        if (order.size() >= 2 && !zv::values_equal(method, single)) {
            const RuntimeValue& d2 = order[1].tuple_cell().items[0];
            TRY_STATUS(ensure(TRY(ml_hierarchical_clustering_impl::hierarchy_merge_is_clear(d, d2)),
                              "two merges are tied at the same distance (the order is ambiguous)"));
        }
        heights.push_back(d);

        const std::size_t a_id = static_cast<std::size_t>(a.as_int());
        const std::size_t b_id = static_cast<std::size_t>(b.as_int());
        const RuntimeValue na = sizes[a_id];
        const RuntimeValue nb = sizes[b_id];
        const RuntimeValue merged = zv::int_value(next_id);
        std::vector<RuntimeValue> remaining;
        for (const RuntimeValue& k : active) {
            if (zv::values_equal(k, a) || zv::values_equal(k, b)) continue;
            remaining.push_back(k);
        }
        for (const RuntimeValue& k : remaining) {
            const RuntimeValue dak =
                TRY(table.get(TRY(ml_hierarchical_clustering_impl::hierarchy_pair(ordered_pair, a, k))));
            const RuntimeValue dbk =
                TRY(table.get(TRY(ml_hierarchical_clustering_impl::hierarchy_pair(ordered_pair, b, k))));
            const RuntimeValue nk = sizes[static_cast<std::size_t>(k.as_int())];
            RuntimeValue distance =
                TRY(ml_hierarchical_clustering_impl::hierarchy_linkage_distance(method, dak, dbk, na, nb, nk, d));
            TRY_STATUS(table.set(TRY(ml_hierarchical_clustering_impl::hierarchy_pair(ordered_pair, merged, k)),
                                 std::move(distance)));
        }
        remaining.push_back(merged);
        active = std::move(remaining);
        sizes[static_cast<std::size_t>(next_id)] = TRY(zv::value_add(na, nb));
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
