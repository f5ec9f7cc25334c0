// The Huber, smooth L1 and pseudo-Huber losses. The Huber and smooth L1
// means are exact rational arithmetic on the binary values of the inputs, so
// the branch |r| <= delta is decided exactly (0.2 − 0.1 against 0.1
// included); only the pseudo-Huber loss is taken in doubles, in its
// cancellation-free form.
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
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred, delta (> 0). Gives {"huber", "smooth_l1",
// "pseudo_huber"}.
Result<RuntimeValue> ml_huber_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& delta = args[2];
    const regression_pair::RegressionPair data = TRY(regression_pair::read_pair(args[0], args[1]));
    TRY_STATUS(require_finite("delta", delta));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), delta)), "delta must be positive"));

    const RuntimeValue d = TRY(to_fraction(delta));
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> huber_terms;
    std::vector<RuntimeValue> pseudo_terms;
    for (std::size_t i = 0; i < data.truth.size() && i < data.predicted.size(); ++i) {
        const RuntimeValue r = TRY(exact_residual::robust_loss_residual(data.truth[i], data.predicted[i]));
        const RuntimeValue magnitude = TRY(zv::value_abs(r));
        // At |r| = delta both branches give delta²/2; the quadratic one is taken.
        if (TRY(zv::value_le(magnitude, d))) {
            huber_terms.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(r, r)), two)));
        } else {
            huber_terms.push_back(TRY(zv::value_mul(d, TRY(zv::value_sub(magnitude, TRY(zv::value_truediv(d, two)))))));
        }
        // delta²·(sqrt(1 + x²) − 1) written as delta²·x² / (sqrt(1 + x²) + 1),
        // which keeps its digits for small x; x² is exact until rounded once.
        const RuntimeValue x2 =
            TRY(zv::value_float(TRY(zv::value_truediv(TRY(zv::value_mul(r, r)), TRY(zv::value_mul(d, d))))));
        const RuntimeValue numerator = TRY(zv::value_mul(TRY(zv::value_mul(delta, delta)), x2));
        const RuntimeValue denominator =
            TRY(zv::value_add(TRY(zv::math_call("sqrt", TRY(zv::value_add(one, x2)))), one));
        pseudo_terms.push_back(TRY(zv::value_truediv(numerator, denominator)));
    }
    const RuntimeValue n = TRY(zv::value_len(data.y_true));
    const RuntimeValue huber = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(huber_terms)))), n));
    const RuntimeValue smooth_l1 = TRY(zv::value_truediv(huber, d));
    const RuntimeValue pseudo_huber =
        TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(pseudo_terms)))), n));
    return finalise_outputs(
        shortcuts::named_dict({{"huber", huber}, {"smooth_l1", smooth_l1}, {"pseudo_huber", pseudo_huber}}));
}

DispatchEntry ml_huber_loss_entry() {
    return {.key = "ml_huber_loss", .computation = &ml_huber_loss, .inputs = {"y_true", "y_pred", "delta"}};
}

}  // namespace orbista
