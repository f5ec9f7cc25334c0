// The classification stump: reads and checks its inputs, binds the split
// search's scorer to the labels and leaves the search itself to the split
// search. Exact for Gini and in floats for entropy; only the outputs become
// floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include "stump_search.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, y, criterion. Gives {"feature", "threshold",
// "impurity_decrease", "n_left", "n_right"} finished, or a rejection (the
// feature checks, the label reader of y, "y needs one label per row of X",
// "the node is pure: there is nothing to split", the split search's).
Result<RuntimeValue> ml_decision_stump_classification(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue X = TRY(stump_features(args[0]));
    const RuntimeValue labels = TRY(read_label_vector("y", args[1], 1));
    const RuntimeValue& criterion = args[2];
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(labels)), TRY(zv::value_len(X))), "y needs one label per row of X"));
    const RuntimeValue distinct_count = TRY(zv::value_len(TRY(zv::set_from_iterable(labels))));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), distinct_count)), "the node is pure: there is nothing to split"));

    const bool gini = zv::values_equal(criterion, zv::str_value("gini"));
    const stump_search::StumpScorer gain = TRY(stump_search::stump_impurity_scorer(labels, gini));
    const std::vector<RuntimeValue> best = shortcuts::items_of(TRY(stump_search::stump_search(X, gain)));
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue n_left = TRY(zv::value_len(best[3]));
    RuntimeValue n_right = TRY(zv::value_len(best[4]));
    return finalise_outputs(shortcuts::named_dict({{"feature", best[1]},
                                                   {"threshold", best[2]},
                                                   {"impurity_decrease", best[0]},
                                                   {"n_left", std::move(n_left)},
                                                   {"n_right", std::move(n_right)}}));
}

DispatchEntry ml_decision_stump_classification_entry() {
    return {.key = "ml_decision_stump_classification",
            .computation = &ml_decision_stump_classification,
            .inputs = {"X", "y", "criterion"}};
}

}  // namespace orbista
