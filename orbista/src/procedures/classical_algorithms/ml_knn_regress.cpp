// k-nearest-neighbour regression on top of the neighbour search. The uniform
// mean is exact (so 1e17, 1, -1e17 average to 1/3, not 0), the
// inverse-distance mean is formed from correctly rounded sums.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "knn_search.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>

#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_knn_regress_impl {

// The inverse-distance weighted mean fsum(w_i · y_i) / fsum(w_i), w_i = 1 / d_i.
// Weights of neighbours closer than about 1e-308 to the query, or products
// with targets near the double limit, do not fit in a double; the mean is then
// refused with that cause rather than answered as inf or NaN.
Result<RuntimeValue> knn_inverse_distance_mean(const knn_search::KnnFound& found) {
    const std::string_view too_large =
        "the inverse-distance weighted mean is too large to represent (a neighbour lies extremely close to the query "
        "or a target is of extreme magnitude)";
    // An Overflow counts as not finite; any other error passes up.
    const auto finite = [](const Result<RuntimeValue>& v) -> Result<bool> {
        if (!v && v.error().kind == zv::ErrorKind::Overflow) return false;
        return std::isfinite(TRY(v).as_float());
    };
    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> weights;
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < found.distance_items.size(); ++i) {
        Result<RuntimeValue> weight = zv::value_truediv(one, found.distance_items[i]);
        TRY_STATUS(ensure(TRY(finite(weight)), too_large));
        Result<RuntimeValue> term = zv::value_mul(*weight, knn_search::knn_target_of(found, found.neighbour_items[i]));
        TRY_STATUS(ensure(TRY(finite(term)), too_large));
        weights.push_back(std::move(*weight));
        terms.push_back(std::move(*term));
    }
    Result<RuntimeValue> weighted_sum = zv::value_fsum(zv::list_value(std::move(terms)));
    Result<RuntimeValue> weight_sum = zv::value_fsum(zv::list_value(std::move(weights)));
    for (const Result<RuntimeValue>* sum : {&weighted_sum, &weight_sum}) {
        TRY_STATUS(ensure(TRY(finite(*sum)), too_large));
    }
    return zv::value_truediv(*weighted_sum, *weight_sum);
}

}  // namespace ml_knn_regress_impl

// Inputs in declared order: X, y, x, k, metric, weights. Gives {"prediction",
// "neighbors", "neighbor_distances"} finished, or a rejection (the neighbour
// search's, then for distance weights "distance weighting is undefined: the
// query coincides with a training point").
Result<RuntimeValue> ml_knn_regress(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 6));
    const knn_search::KnnFound found = TRY(knn_search::knn_find(args));
    const RuntimeValue& k = args[3];
    const RuntimeValue& weights = args[5];

    RuntimeValue prediction;
    if (zv::values_equal(weights, zv::str_value("uniform"))) {
        std::vector<RuntimeValue> exact;
        exact.reserve(found.neighbour_items.size());
        for (const RuntimeValue& neighbour : found.neighbour_items) {
            exact.push_back(TRY(to_fraction(knn_search::knn_target_of(found, neighbour))));
        }
        prediction = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(exact)))), k));
    } else {
        bool apart = true;
        for (const RuntimeValue& distance : found.distance_items) {
            apart = apart && TRY(zv::value_lt(zv::int_value(0), distance));
        }
        TRY_STATUS(ensure(apart, "distance weighting is undefined: the query coincides with a training point"));
        prediction = TRY(ml_knn_regress_impl::knn_inverse_distance_mean(found));
    }

    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue neighbours = TRY(zv::value_sorted(found.neighbours, false));
    return finalise_outputs(shortcuts::named_dict({{"prediction", prediction},
                                                   {"neighbors", std::move(neighbours)},
                                                   {"neighbor_distances", found.distances}}));
}

DispatchEntry ml_knn_regress_entry() {
    return {.key = "ml_knn_regress",
            .computation = &ml_knn_regress,
            .inputs = {"X", "y", "x", "k", "metric", "weights"}};
}

}  // namespace orbista
