// The gradient procedures of a linear model y_hat = X w + b: the mean squared
// error with its gradient and one full-batch gradient-descent step on it
// (both exact on the binary values of the inputs), and the L2-regularised
// mean logistic loss with its gradient (in doubles, overflow-free).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: X, y, w, b. Gives {"loss", "grad_w", "grad_b"}.
zv::Result<zv::RuntimeValue> ml_mse_gradient(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_mse_gradient_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_mse_gradient_entry();

// Inputs: X, y, w, b, lr (> 0). Gives {"w_new", "b_new", "loss_before",
// "loss_after"}.
zv::Result<zv::RuntimeValue> ml_gradient_descent_step_linear(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_gradient_descent_step_linear_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_gradient_descent_step_linear_entry();

// Inputs: X, y (labels 0 or 1), w, b, lam (>= 0). Gives {"loss", "grad_w",
// "grad_b"}.
zv::Result<zv::RuntimeValue> ml_logistic_loss_gradient(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_logistic_loss_gradient_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_logistic_loss_gradient_entry();

}  // namespace orbista
