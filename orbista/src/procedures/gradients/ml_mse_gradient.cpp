// The mean squared error of a linear model and its gradient, exact on the
// binary values of the inputs.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_checks.hpp>

#include "kernel_triple.hpp"

#include <zv/py/arith.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: X, y, w, b. Gives {"loss", "grad_w", "grad_b"}.
Result<RuntimeValue> ml_mse_gradient(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& b = args[3];
    const std::vector<RuntimeValue> checked =
        TRY(kernel_triple::gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const std::vector<RuntimeValue> result =
        TRY(kernel_triple::gradient_unpack(TRY(squared_loss_gradient(checked[0], checked[1], checked[2], b, true))));
    return finalise_outputs(
        shortcuts::named_dict({{"loss", result[0]}, {"grad_w", result[1]}, {"grad_b", result[2]}}));
}

DispatchEntry ml_mse_gradient_entry() {
    return {.key = "ml_mse_gradient", .computation = &ml_mse_gradient, .inputs = {"X", "y", "w", "b"}};
}

}  // namespace orbista
