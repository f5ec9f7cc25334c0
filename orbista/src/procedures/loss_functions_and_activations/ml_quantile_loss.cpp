// The pinball (quantile) loss, exact rational arithmetic on the binary values
// of the inputs.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/regression_metrics/regression_pair.hpp>

#include "exact_residual.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred, alpha (strictly between 0 and 1). Gives
// {"pinball"}.
Result<RuntimeValue> ml_quantile_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& alpha = args[2];
    const regression_pair::RegressionPair data = TRY(regression_pair::read_pair(args[0], args[1]));
    TRY_STATUS(require_finite("alpha", alpha));
    // The upper bound is compared only when 0 < alpha already holds, so a non-positive alpha is
    // rejected after a single comparison.
    bool strictly_inside = TRY(zv::value_lt(zv::int_value(0), alpha));
    if (strictly_inside) strictly_inside = TRY(zv::value_lt(alpha, zv::int_value(1)));
    TRY_STATUS(ensure(strictly_inside, "alpha (the quantile level) must lie strictly between 0 and 1"));

    // max(alpha·e, (alpha − 1)·e): an under-prediction (e > 0) costs alpha per
    // unit, an over-prediction 1 − alpha.
    const RuntimeValue a = TRY(to_fraction(alpha));
    std::vector<RuntimeValue> terms;
    // Only samples present in both truth and predicted are visited, one loss term each.
    for (std::size_t i = 0; i < data.truth.size() && i < data.predicted.size(); ++i) {
        // Each residual is taken exactly, so the comparison of the two products is exact: with
        // alpha = 0.9 and e = 2, t1 = 1.8 and t2 = −0.2; with e = −2, t1 = −1.8 and t2 = 0.2.
        const RuntimeValue t1 =
            TRY(zv::value_mul(a, TRY(exact_residual::robust_loss_residual(data.truth[i], data.predicted[i]))));
        const RuntimeValue t2 =
            TRY(zv::value_mul(TRY(zv::value_sub(a, zv::int_value(1))),
                              TRY(exact_residual::robust_loss_residual(data.truth[i], data.predicted[i]))));
        const std::array<RuntimeValue, 2> pair{t1, t2};
        // One product is never negative and the other never positive, so picking the larger of the
        // two gives the loss, for example 1.8 and 0.2 above.
        terms.push_back(TRY(zv::value_min_max(pair, true)));
    }
    // The sum of exact terms is divided by len(y_true), so the mean stays exact until the outputs
    // are finished.
    const RuntimeValue pinball = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(terms)))),
                                                       TRY(zv::value_len(data.y_true))));
    return finalise_outputs(shortcuts::named_dict({{"pinball", pinball}}));
}

DispatchEntry ml_quantile_loss_entry() {
    // The input names follow the argument positions read above: y_true at 0, y_pred at 1, alpha at
    // 2.
    return {.key = "ml_quantile_loss", .computation = &ml_quantile_loss, .inputs = {"y_true", "y_pred", "alpha"}};
}

}  // namespace orbista
