// One gradient-descent step of a linear model under the mean squared error,
// exact on the binary values of the inputs (the learning rate 0.1 enters as
// its double, so the new weight of the worked example is 2 + 2^-54 before it
// is finished).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_checks.hpp>

#include "kernel_triple.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: X, y, w, b, lr (> 0). Gives {"w_new", "b_new", "loss_before",
// "loss_after"}.
Result<RuntimeValue> ml_gradient_descent_step_linear(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& b = args[3];
    const RuntimeValue& lr = args[4];
    const std::vector<RuntimeValue> checked =
        TRY(kernel_triple::gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const RuntimeValue& Xm = checked[0];
    const RuntimeValue& ym = checked[1];
    const RuntimeValue& wm = checked[2];
    TRY_STATUS(require_finite("lr", lr));
    // No upper bound: a step that overshoots is answered, not refused.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), lr)), "the learning rate must be positive"));

    // The new parameters and both losses, exact; the mean squared error at
    // the new parameters is taken on the data afresh.
    const std::vector<RuntimeValue> step = shortcuts::items_of(TRY(squared_loss_step(Xm, ym, wm, b, lr, true)));
    return finalise_outputs(shortcuts::named_dict(
        {{"w_new", step[0]}, {"b_new", step[1]}, {"loss_before", step[2]}, {"loss_after", step[3]}}));
}

DispatchEntry ml_gradient_descent_step_linear_entry() {
    return {.key = "ml_gradient_descent_step_linear",
            .computation = &ml_gradient_descent_step_linear,
            .inputs = {"X", "y", "w", "b", "lr"}};
}

}  // namespace orbista
