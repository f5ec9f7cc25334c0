// k-nearest-neighbour classification and regression on top of the neighbour
// search. The vote counts labels in order of first occurrence nearest first
// and refuses a tie; the uniform mean is exact (so 1e17, 1, -1e17 average to
// 1/3, not 0), the inverse-distance mean is formed from correctly rounded sums.
#include <orbista/procedures/knn_procedures.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/knn_neighbours.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// The three values the neighbour search returns.
struct KnnFound {
    // Indices of the chosen training rows; each is read as an Int and used to index targets.
    RuntimeValue neighbours;
    std::vector<RuntimeValue> neighbour_items;
    // Kept position-aligned with neighbour_items: the weighted mean pairs distance_items[i] with
    // neighbour_items[i].
    RuntimeValue distances;
    std::vector<RuntimeValue> distance_items;
    // Every training target, not only the neighbours' ones, indexed by a neighbour's row index.
    std::vector<RuntimeValue> targets;
};

// Passes only args 0 to 4 to knn_neighbours, so the regression's weights input never reaches the
// search; the result is read as three items in this order.
Result<KnnFound> knn_find(const std::vector<RuntimeValue>& args) {
    const std::vector<RuntimeValue> found =
        shortcuts::items_of(TRY(knn_neighbours(args[0], args[1], args[2], args[3], args[4])));
    KnnFound result;
    result.neighbours = found[0];
    result.neighbour_items = shortcuts::items_of(found[0]);
    result.distances = found[1];
    result.distance_items = shortcuts::items_of(found[1]);
    result.targets = shortcuts::items_of(found[2]);
    return result;
}

// Converts the neighbour's Int index to size_t and returns a reference into found.targets, valid
// only while found lives.
const RuntimeValue& knn_target_of(const KnnFound& found, const RuntimeValue& neighbour) {
    return found.targets[static_cast<std::size_t>(neighbour.as_int())];
}

// The inverse-distance weighted mean fsum(w_i · y_i) / fsum(w_i), w_i = 1 / d_i.
// Weights of neighbours closer than about 1e-308 to the query, or products
// with targets near the double limit, do not fit in a double; the mean is then
// refused with that cause rather than answered as inf or NaN.
Result<RuntimeValue> knn_inverse_distance_mean(const KnnFound& found) {
    const std::string_view too_large =
        "the inverse-distance weighted mean is too large to represent (a neighbour lies extremely close to the query "
        "or a target is of extreme magnitude)";
    // Three outcomes: an empty optional for an error other than Overflow, which the caller passes
    // on unchanged; false for an Overflow error or a non-finite float, which becomes the too_large
    // rejection; true otherwise.
    const auto finite = [](const Result<RuntimeValue>& v) {
        if (!v) return v.error().kind != zv::ErrorKind::Overflow ? std::optional<bool>() : std::optional<bool>(false);
        return std::optional<bool>(std::isfinite(v->as_float()));
    };
    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> weights;
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < found.distance_items.size(); ++i) {
        // The regression path requires every distance to be positive before calling, so this
        // divisor is never zero.
        Result<RuntimeValue> weight = zv::value_truediv(one, found.distance_items[i]);
        const std::optional<bool> weight_ok = finite(weight);
        if (!weight_ok) return std::unexpected(weight.error());
        TRY_STATUS(ensure(*weight_ok, too_large));
        Result<RuntimeValue> term = zv::value_mul(*weight, knn_target_of(found, found.neighbour_items[i]));
        const std::optional<bool> term_ok = finite(term);
        if (!term_ok) return std::unexpected(term.error());
        TRY_STATUS(ensure(*term_ok, too_large));
        weights.push_back(std::move(*weight));
        terms.push_back(std::move(*term));
    }
    // Both sums are formed before either is checked; the loop below then tests the weighted sum
    // first.
    Result<RuntimeValue> weighted_sum = zv::value_fsum(zv::list_value(std::move(terms)));
    Result<RuntimeValue> weight_sum = zv::value_fsum(zv::list_value(std::move(weights)));
    for (const Result<RuntimeValue>* sum : {&weighted_sum, &weight_sum}) {
        const std::optional<bool> sum_ok = finite(*sum);
        if (!sum_ok) return std::unexpected(sum->error());
        TRY_STATUS(ensure(*sum_ok, too_large));
    }
    // Distances 1 and 2 with targets 10 and 20 give weights 1 and 0.5, terms 10 and 10, sums 20
    // and 1.5, and a mean of 13.33....
    return zv::value_truediv(*weighted_sum, *weight_sum);
}

}  // namespace

Result<RuntimeValue> ml_knn_classify(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const KnnFound found = TRY(knn_find(args));

    std::vector<RuntimeValue> labels;
    labels.reserve(found.neighbour_items.size());
    for (const RuntimeValue& neighbour : found.neighbour_items) {
        // Only the neighbours' targets are checked as whole numbers here, before the whole y is
        // read as a label vector below; that second read's result is discarded.
        labels.push_back(TRY(require_whole_number("every label in y", knn_target_of(found, neighbour))));
    }
    TRY(read_label_vector("y", zv::list_value(found.targets), 1));

    const RuntimeValue label_list = zv::list_value(labels);
    std::vector<std::pair<RuntimeValue, RuntimeValue>> vote_pairs;
    // Each distinct neighbour label is paired with its count in label_list, so votes maps a label
    // to the number of neighbours carrying it.
    for (const RuntimeValue& label : TRY(zv::iterate_value(TRY(zv::set_from_iterable(label_list))))) {
        vote_pairs.emplace_back(label, TRY(zv::call_method(label_list, "count", {label})));
    }
    const RuntimeValue votes = zv::dict_value(std::move(vote_pairs));
    const RuntimeValue counts = TRY(zv::call_method(votes, "values", {}));
    // best is the count that value_min_max picks from the vote counts; a label wins only if its
    // count equals it.
    const RuntimeValue best = TRY(zv::value_min_max(std::span<const RuntimeValue>(&counts, 1), true));
    std::vector<RuntimeValue> winners;
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::call_method(votes, "items", {})))) {
        const std::vector<RuntimeValue>& pair = item.tuple_cell().items;
        if (zv::values_equal(pair[1], best)) winners.push_back(pair[0]);
    }
    // Two neighbours labelled 1 and 2 both count 1, giving two winners and this rejection.
    TRY_STATUS(ensure(winners.size() == 1, "the vote among the k neighbours is tied"));

    // votes reports the winning count; neighbors is output sorted while neighbor_distances keeps
    // the search's order, so the two lists need not line up.
    return finalise_outputs(shortcuts::named_dict({{"prediction", winners.front()},
                                                   {"votes", best},
                                                   {"neighbors", TRY(zv::value_sorted(found.neighbours, false))},
                                                   {"neighbor_distances", found.distances}}));
}

Result<RuntimeValue> ml_knn_regress(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 6));
    const KnnFound found = TRY(knn_find(args));
    const RuntimeValue& k = args[3];
    const RuntimeValue& weights = args[5];

    RuntimeValue prediction;
    // Any weights value other than the string "uniform" takes the inverse-distance path.
    if (zv::values_equal(weights, zv::str_value("uniform"))) {
        std::vector<RuntimeValue> exact;
        exact.reserve(found.neighbour_items.size());
        for (const RuntimeValue& neighbour : found.neighbour_items) {
            exact.push_back(TRY(to_fraction(knn_target_of(found, neighbour))));
        }
        // The exact sum is divided by k itself, not by the number of neighbour items; targets 1, 2
        // and 4 with k = 3 give 7/3.
        prediction = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(exact)))), k));
    } else {
        bool apart = true;
        for (const RuntimeValue& distance : found.distance_items) {
            // The loop goes on after a false comparison, so a comparison error on a later distance
            // is still returned.
            apart = apart && TRY(zv::value_lt(zv::int_value(0), distance));
        }
        // A zero distance would make 1/d undefined, so it is rejected before
        // knn_inverse_distance_mean runs.
        TRY_STATUS(ensure(apart, "distance weighting is undefined: the query coincides with a training point"));
        prediction = TRY(knn_inverse_distance_mean(found));
    }

    return finalise_outputs(shortcuts::named_dict({{"prediction", prediction},
                                                   {"neighbors", TRY(zv::value_sorted(found.neighbours, false))},
                                                   {"neighbor_distances", found.distances}}));
}

// Input names follow the args indices both procedures read; regression adds weights at index 5.
DispatchEntry ml_knn_classify_entry() {
    return {.key = "ml_knn_classify", .computation = &ml_knn_classify, .inputs = {"X", "y", "x", "k", "metric"}};
}

DispatchEntry ml_knn_regress_entry() {
    return {.key = "ml_knn_regress",
            .computation = &ml_knn_regress,
            .inputs = {"X", "y", "x", "k", "metric", "weights"}};
}

// Hands the entry, first and args to run_checked unchanged, as the regression counterpart below
// does.
zv::NativeResult ml_knn_classify_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_knn_classify_entry(), std::move(first), args);
}

zv::NativeResult ml_knn_regress_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_knn_regress_entry(), std::move(first), args);
}

}  // namespace orbista
