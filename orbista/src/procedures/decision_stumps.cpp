// The two decision-stump capabilities: they read and check their inputs, bind
// the scorers of the split search to their targets or labels and leave the
// search itself to stump_best_split. The regression is exact throughout (the
// targets are the Fractions of the stored doubles); the classification is
// exact for Gini and in floats for entropy. Only the outputs become floats.
#include <orbista/procedures/decision_stumps.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/stump_split_search.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/value_call.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// The list 0 .. n - 1 of every row index.
RuntimeValue stump_all_rows(std::int64_t n) { return zv::list_value(range_list(1, 0, n)); }

// The mean of the targets of a row list, exact: sum from the Int 0, divided by
// the Int count.
Result<RuntimeValue> stump_side_mean(const std::vector<RuntimeValue>& targets, const RuntimeValue& rows) {
    // The rows are Int indices into targets. An index outside targets makes at() throw
    // std::out_of_range.
    std::vector<RuntimeValue> picked;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) picked.push_back(targets.at(static_cast<std::size_t>(row.as_int())));
    const auto count = static_cast<std::int64_t>(picked.size());
    // Starting the sum from Int 0 keeps the total exact. For example, targets 1, 2 and 4 picked at
    // rows [0, 2] sum to 5.
    const RuntimeValue total = TRY(zv::value_sum(zv::list_value(std::move(picked)), zv::int_value(0)));
    // True division by the Int count gives an exact mean, so 5 over 2 rows yields 5/2.
    return zv::value_truediv(total, zv::int_value(count));
}

}  // namespace

Result<RuntimeValue> ml_decision_stump_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue X = TRY(stump_features(args[0]));
    const RuntimeValue y = TRY(read_number_vector("y", args[1], 1));
    // The target count must equal the number of rows of X.
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(y)), TRY(zv::value_len(X))), "y needs one value per row of X"));

    // The targets are the exact values of y. The scorers and the side means below all work on this
    // same list.
    const std::vector<RuntimeValue> targets = TRY(shortcuts::exact_items(y));
    const auto n = static_cast<std::int64_t>(targets.size());
    const RuntimeValue sse = stump_squared_error(zv::list_value(targets));
    const RuntimeValue all_rows = stump_all_rows(n);
    // The parent error is the squared error over every row, which is the baseline the gain of a
    // split is measured from.
    const RuntimeValue parent = TRY(zv::value_call(sse, std::span<const RuntimeValue>(&all_rows, 1)));
    // A parent error of zero means all targets are equal, so the input is rejected.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), parent)), "every target is the same: there is nothing to split"));

    const RuntimeValue gain = stump_squared_error_gain(parent, sse, zv::int_value(n));
    // The items are used as gain, feature, threshold, left rows and right rows, at indices 0 to 4.
    const std::vector<RuntimeValue> best = shortcuts::items_of(TRY(stump_best_split(X, gain)));
    // Each side's mean is taken over the row list the best split assigns to it.
    const RuntimeValue left_mean = TRY(stump_side_mean(targets, best[3]));
    const RuntimeValue right_mean = TRY(stump_side_mean(targets, best[4]));
    return finalise_outputs(shortcuts::named_dict({{"feature", best[1]},
                                                   {"threshold", best[2]},
                                                   {"mse_decrease", best[0]},
                                                   {"left_mean", left_mean},
                                                   {"right_mean", right_mean}}));
}

Result<RuntimeValue> ml_decision_stump_classification(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue X = TRY(stump_features(args[0]));
    const RuntimeValue labels = TRY(read_label_vector("y", args[1], 1));
    const RuntimeValue& criterion = args[2];
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(labels)), TRY(zv::value_len(X))), "y needs one label per row of X"));
    // Duplicates collapse in the set, so this is the number of distinct labels.
    const RuntimeValue distinct_count = TRY(zv::value_len(TRY(zv::set_from_iterable(labels))));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), distinct_count)), "the node is pure: there is nothing to split"));

    // The criterion is handed unchanged to the impurity scorer and to the gain scorer below.
    const RuntimeValue impurity = stump_impurity(labels, criterion);
    const RuntimeValue n = TRY(zv::value_len(labels));
    const RuntimeValue all_rows = stump_all_rows(n.as_int());
    // The parent impurity is computed over every row, which is the baseline of the impurity
    // decrease.
    const RuntimeValue parent = TRY(zv::value_call(impurity, std::span<const RuntimeValue>(&all_rows, 1)));

    const RuntimeValue gain = stump_impurity_gain(criterion, parent, n, impurity);
    const std::vector<RuntimeValue> best = shortcuts::items_of(TRY(stump_best_split(X, gain)));
    // The sizes of the two sides are the lengths of the left and right row lists of the best
    // split.
    return finalise_outputs(shortcuts::named_dict({{"feature", best[1]},
                                                   {"threshold", best[2]},
                                                   {"impurity_decrease", best[0]},
                                                   {"n_left", TRY(zv::value_len(best[3]))},
                                                   {"n_right", TRY(zv::value_len(best[4]))}}));
}

// The input names match the argument order that the regression reads.
DispatchEntry ml_decision_stump_regression_entry() {
    return {.key = "ml_decision_stump_regression", .computation = &ml_decision_stump_regression, .inputs = {"X", "y"}};
}

// The input names match the argument order that the classification reads, with the criterion last.
DispatchEntry ml_decision_stump_classification_entry() {
    return {.key = "ml_decision_stump_classification",
            .computation = &ml_decision_stump_classification,
            .inputs = {"X", "y", "criterion"}};
}

// The call itself goes to run_checked with the regression entry.
zv::NativeResult ml_decision_stump_regression_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_decision_stump_regression_entry(), std::move(first), args);
}

// The call itself goes to run_checked with the classification entry.
zv::NativeResult ml_decision_stump_classification_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_decision_stump_classification_entry(), std::move(first), args);
}

}  // namespace orbista
