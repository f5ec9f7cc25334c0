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
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

    // The count of each distinct label (the first of equal ones standing for
    // them, as a set keeps it), the greatest count and the labels that have it.
    std::vector<RuntimeValue> distinct;
    std::vector<std::int64_t> counts;
    for (const RuntimeValue& label : labels) {
        std::size_t c = 0;
        while (c < distinct.size() && !zv::values_equal(distinct[c], label)) ++c;
        if (c == distinct.size()) {
            distinct.push_back(label);
            counts.push_back(0);
        }
        ++counts[c];
    }
    const std::int64_t best = *std::max_element(counts.begin(), counts.end());
    const auto winners = std::count(counts.begin(), counts.end(), best);
    TRY_STATUS(ensure(winners == 1, "the vote among the k neighbours is tied"));
    const RuntimeValue& prediction = distinct[static_cast<std::size_t>(std::find(counts.begin(), counts.end(), best) - counts.begin())];

    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue neighbours = TRY(zv::value_sorted(found.neighbours, false));
    return finalise_outputs(shortcuts::named_dict({{"prediction", prediction},
                                                   {"votes", zv::int_value(best)},
                                                   {"neighbors", std::move(neighbours)},
                                                   {"neighbor_distances", found.distances}}));
}

DispatchEntry ml_knn_classify_entry() {
    return {.key = "ml_knn_classify", .computation = &ml_knn_classify, .inputs = {"X", "y", "x", "k", "metric"}};
}

}  // namespace orbista
