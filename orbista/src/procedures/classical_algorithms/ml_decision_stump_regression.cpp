// The regression stump: reads and checks its inputs, binds the split
// search's scorer to the targets and leaves the search itself to
// stump_best_split. Exact throughout (the targets are the Fractions of the
// stored doubles); only the outputs become floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include "stump_rows.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/value_call.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_decision_stump_regression_impl {

// The mean of the targets of a row list, exact: sum from the Int 0, divided by
// the Int count.
Result<RuntimeValue> stump_side_mean(const std::vector<RuntimeValue>& targets, const RuntimeValue& rows) {
    std::vector<RuntimeValue> picked;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) picked.push_back(targets.at(static_cast<std::size_t>(row.as_int())));
    const auto count = static_cast<std::int64_t>(picked.size());
    const RuntimeValue total = TRY(zv::value_sum(zv::list_value(std::move(picked)), zv::int_value(0)));
    return zv::value_truediv(total, zv::int_value(count));
}

}  // namespace ml_decision_stump_regression_impl

// Inputs in declared order: X, y. Gives {"feature", "threshold",
// "mse_decrease", "left_mean", "right_mean"} finished, or a rejection (the
// feature checks, the reader of y, "y needs one value per row of X", "every
// target is the same: there is nothing to split", the split search's).
Result<RuntimeValue> ml_decision_stump_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue X = TRY(stump_features(args[0]));
    const RuntimeValue y = TRY(read_number_vector("y", args[1], 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(y)), TRY(zv::value_len(X))), "y needs one value per row of X"));

    const std::vector<RuntimeValue> targets = TRY(shortcuts::exact_items(y));
    const auto n = static_cast<std::int64_t>(targets.size());
    const RuntimeValue sse = stump_squared_error(zv::list_value(targets));
    const RuntimeValue all_rows = stump_rows::stump_all_rows(n);
    const RuntimeValue parent = TRY(zv::value_call(sse, std::span<const RuntimeValue>(&all_rows, 1)));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), parent)), "every target is the same: there is nothing to split"));

    const RuntimeValue gain = stump_squared_error_gain(parent, sse, zv::int_value(n));
    const std::vector<RuntimeValue> best = shortcuts::items_of(TRY(stump_best_split(X, gain)));
    const RuntimeValue left_mean = TRY(ml_decision_stump_regression_impl::stump_side_mean(targets, best[3]));
    const RuntimeValue right_mean = TRY(ml_decision_stump_regression_impl::stump_side_mean(targets, best[4]));
    return finalise_outputs(shortcuts::named_dict({{"feature", best[1]},
                                                   {"threshold", best[2]},
                                                   {"mse_decrease", best[0]},
                                                   {"left_mean", left_mean},
                                                   {"right_mean", right_mean}}));
}

DispatchEntry ml_decision_stump_regression_entry() {
    return {.key = "ml_decision_stump_regression", .computation = &ml_decision_stump_regression, .inputs = {"X", "y"}};
}

}  // namespace orbista
