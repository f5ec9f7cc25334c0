// k-nearest-neighbour classification on top of the neighbour search. The
// vote counts labels in order of first occurrence nearest first and refuses
// a tie.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "knn_search.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>

#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, y, x, k, metric. Gives {"prediction", "votes",
// "neighbors", "neighbor_distances"} finished, or a rejection (the neighbour
// search's, "every label in y must be a whole number", "the vote among the k
// neighbours is tied").
Result<RuntimeValue> ml_knn_classify(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const knn_search::KnnFound found = TRY(knn_search::knn_find(args));

    std::vector<RuntimeValue> labels;
    labels.reserve(found.neighbour_items.size());
    for (const RuntimeValue& neighbour : found.neighbour_items) {
        labels.push_back(TRY(require_whole_number("every label in y", knn_search::knn_target_of(found, neighbour))));
    }
    TRY(read_label_vector("y", zv::list_value(found.targets), 1));

    const RuntimeValue label_list = zv::list_value(labels);
    std::vector<std::pair<RuntimeValue, RuntimeValue>> vote_pairs;
    for (const RuntimeValue& label : TRY(zv::iterate_value(TRY(zv::set_from_iterable(label_list))))) {
        vote_pairs.emplace_back(label, TRY(zv::call_method(label_list, "count", {label})));
    }
    const RuntimeValue votes = zv::dict_value(std::move(vote_pairs));
    const RuntimeValue counts = TRY(zv::call_method(votes, "values", {}));
    const RuntimeValue best = TRY(zv::value_min_max(std::span<const RuntimeValue>(&counts, 1), true));
    std::vector<RuntimeValue> winners;
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::call_method(votes, "items", {})))) {
        const std::vector<RuntimeValue>& pair = item.tuple_cell().items;
        if (zv::values_equal(pair[1], best)) winners.push_back(pair[0]);
    }
    TRY_STATUS(ensure(winners.size() == 1, "the vote among the k neighbours is tied"));

    return finalise_outputs(shortcuts::named_dict({{"prediction", winners.front()},
                                                   {"votes", best},
                                                   {"neighbors", TRY(zv::value_sorted(found.neighbours, false))},
                                                   {"neighbor_distances", found.distances}}));
}

DispatchEntry ml_knn_classify_entry() {
    return {.key = "ml_knn_classify", .computation = &ml_knn_classify, .inputs = {"X", "y", "x", "k", "metric"}};
}

}  // namespace orbista
