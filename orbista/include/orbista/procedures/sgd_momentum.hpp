// One step of stochastic gradient descent with momentum (optionally Nesterov)
// and L2 weight decay, in exact rational arithmetic on the input doubles.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: w, grad, buf, lr, momentum, nesterov,
// weight_decay. Gives {"buf_new": [...], "w_new": [...]} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_sgd_momentum_step(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_sgd_momentum_step_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
