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

#include <cstddef>
#include <cstdint>
#include <utility>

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

    const std::vector<RuntimeValue> before =
        TRY(kernel_triple::gradient_unpack(TRY(squared_loss_gradient(Xm, ym, wm, b))));
    const RuntimeValue& loss_before = before[0];
    const std::vector<RuntimeValue> grad_w = shortcuts::items_of(before[1]);
    const RuntimeValue& grad_b = before[2];
    const RuntimeValue eta = TRY(to_fraction(lr));

    const std::vector<RuntimeValue> weights = shortcuts::items_of(wm);
    std::vector<RuntimeValue> w_new;
    for (std::size_t j = 0; j < weights.size() && j < grad_w.size(); ++j) {
        w_new.push_back(TRY(zv::value_sub(TRY(to_fraction(weights[j])), TRY(zv::value_mul(eta, grad_w[j])))));
    }
    const RuntimeValue b_new = TRY(zv::value_sub(TRY(to_fraction(b)), TRY(zv::value_mul(eta, grad_b))));

    // The mean squared error at the new parameters, on the data converted
    // afresh to exact values.
    const std::vector<RuntimeValue> rows = shortcuts::items_of(Xm);
    const std::vector<RuntimeValue> targets = TRY(shortcuts::exact_items(ym));
    std::vector<RuntimeValue> squared_residuals;
    for (std::size_t i = 0; i < rows.size() && i < targets.size(); ++i) {
        const std::vector<RuntimeValue> row = TRY(shortcuts::exact_items(rows[i]));
        std::vector<RuntimeValue> products;
        for (std::size_t j = 0; j < row.size() && j < w_new.size(); ++j) products.push_back(TRY(zv::value_mul(row[j], w_new[j])));
        const RuntimeValue s = TRY(shortcuts::exact_sum(std::move(products)));
        const RuntimeValue residual = TRY(zv::value_sub(TRY(zv::value_add(s, b_new)), targets[i]));
        squared_residuals.push_back(TRY(zv::value_mul(residual, residual)));
    }
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(squared_residuals.size()));
    const RuntimeValue loss_after =
        TRY(zv::value_truediv(TRY(shortcuts::exact_sum(std::move(squared_residuals))), count));
    return finalise_outputs(shortcuts::named_dict({{"w_new", zv::list_value(std::move(w_new))},
                                                   {"b_new", b_new},
                                                   {"loss_before", loss_before},
                                                   {"loss_after", loss_after}}));
}

DispatchEntry ml_gradient_descent_step_linear_entry() {
    return {.key = "ml_gradient_descent_step_linear",
            .computation = &ml_gradient_descent_step_linear,
            .inputs = {"X", "y", "w", "b", "lr"}};
}

}  // namespace orbista
