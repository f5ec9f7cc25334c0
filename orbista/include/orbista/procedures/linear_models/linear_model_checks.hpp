// The argument check shared by the computations over a linear model
// (feature matrix X, targets y, weights w, bias b) and the exact mean squared
// error of X·w + b against y with its gradient.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The four values as the computation received them. Gives the new 3-Tuple
// (Xm, ym, wm): X as a new List of row Lists of Floats, y and w as new Lists
// of Floats; b is checked but not returned. Rejections, the first failing
// one deciding: the read_matrix messages for "X" (at least 1 row and 1
// column), the read_number_vector messages for "y" and then "w" (at least 1
// value each), "y needs one value per row of X", "w needs one weight per
// column of X", "b must be a finite number".
zv::Result<zv::RuntimeValue> linear_model_check(const zv::RuntimeValue& X, const zv::RuntimeValue& y,
                                                const zv::RuntimeValue& w, const zv::RuntimeValue& b);

// Xm, ym, wm as linear_model_check leaves them and the caller's own b. Gives
// the new 3-Tuple (loss, grad_w, grad_b) of exact values: loss the mean of
// the squared residuals r_i = x_i·w + b − y_i (no factor 1/2), grad_w the
// List of (2·Σ_i r_i·X_ij) / n per column, grad_b (2·Σ_i r_i) / n; every
// input float taken at its exact binary value, every sum exact. No checks of
// its own: run linear_model_check on the same values first. With `rounded`
// each value is instead the Float its Fraction finishes as (the nearest
// double), for a caller that only finishes them.
zv::Result<zv::RuntimeValue> squared_loss_gradient(const zv::RuntimeValue& Xm, const zv::RuntimeValue& ym,
                                                   const zv::RuntimeValue& wm, const zv::RuntimeValue& b,
                                                   bool rounded = false);

// The same arguments and a learning rate lr (a finite number). Gives the new
// 4-Tuple (w_new, b_new, loss_before, loss_after) of exact values: one
// gradient step w − lr·grad_w and b − lr·grad_b, the loss before it, and the
// mean squared error at the new parameters. Counts the work steps of the step
// taken on Fractions. `rounded` as for squared_loss_gradient.
zv::Result<zv::RuntimeValue> squared_loss_step(const zv::RuntimeValue& Xm, const zv::RuntimeValue& ym,
                                               const zv::RuntimeValue& wm, const zv::RuntimeValue& b,
                                               const zv::RuntimeValue& lr, bool rounded = false);

}  // namespace orbista
