// The regression stump: reads and checks its inputs, binds the split
// search's scorer to the targets and leaves the search itself to the split
// search. Exact throughout (the targets are the stored doubles as integers
// over one power of two); only the outputs become floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include "stump_search.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_decision_stump_regression_impl {

// The exact mean of the targets (as integers over one power of two) of a
// row list.
RuntimeValue stump_side_mean(const BinaryScaled& targets, const RuntimeValue& rows) {
    const std::vector<RuntimeValue> indices = shortcuts::items_of(rows);
    zv::BigInteger total = 0;
    for (const RuntimeValue& row : indices) total += targets.digits.at(static_cast<std::size_t>(row.as_int()));
    return zv::fraction_value(scaled_ratio(total, targets.exponent, zv::BigInteger(static_cast<long>(indices.size()))));
}

// Whether two targets differ: the exact sum of squared deviations of all
// targets is positive exactly then.
bool stump_targets_differ(const BinaryScaled& targets) {
    for (const zv::BigInteger& digit : targets.digits) {
        if (digit != targets.digits.front()) return true;
    }
    return false;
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

    // The reader gives finite Floats.
    const BinaryScaled targets = binary_scaled(shortcuts::floats_of(y));
    TRY_STATUS(ensure(ml_decision_stump_regression_impl::stump_targets_differ(targets),
                      "every target is the same: there is nothing to split"));

    const stump_search::StumpScorer gain = stump_search::stump_squared_error_scorer(targets);
    const std::vector<RuntimeValue> best = shortcuts::items_of(TRY(stump_search::stump_search(X, gain)));
    return finalise_outputs(
        shortcuts::named_dict({{"feature", best[1]},
                               {"threshold", best[2]},
                               {"mse_decrease", best[0]},
                               {"left_mean", ml_decision_stump_regression_impl::stump_side_mean(targets, best[3])},
                               {"right_mean", ml_decision_stump_regression_impl::stump_side_mean(targets, best[4])}}));
}

DispatchEntry ml_decision_stump_regression_entry() {
    return {.key = "ml_decision_stump_regression", .computation = &ml_decision_stump_regression, .inputs = {"X", "y"}};
}

}  // namespace orbista
