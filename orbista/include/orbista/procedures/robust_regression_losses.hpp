// Robust regression losses of predictions against true values: the mean
// Huber, smooth L1 (exact) and pseudo-Huber (doubles, without cancellation)
// losses for one threshold delta, and the exact mean pinball loss of
// predicted alpha-quantiles.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred, delta (> 0). Gives {"huber", "smooth_l1",
// "pseudo_huber"}.
zv::Result<zv::RuntimeValue> ml_huber_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_huber_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_huber_loss_entry();

// Inputs: y_true, y_pred, alpha (strictly between 0 and 1). Gives
// {"pinball"}.
zv::Result<zv::RuntimeValue> ml_quantile_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_quantile_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_quantile_loss_entry();

}  // namespace orbista
