// One update of the Adam optimizer and of AdamW (decoupled weight decay), on
// runtime values with a fixed order of double operations.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: w, grad, m, v (vectors of one length), t (the step number after this
// update), lr, beta1, beta2, eps, and the weight decay: a number, or None for
// plain Adam (the dispatcher passes None for this key). Gives the dict
// {"m_new", "v_new", "w_new"} finished to 12 significant digits, or a Value
// error naming the first fault.
zv::Result<zv::RuntimeValue> ml_adam_step(std::vector<zv::RuntimeValue> args);

// The same ten arguments, weight_decay last: checks weight_decay >= 0, then
// runs ml_adam_step with it.
zv::Result<zv::RuntimeValue> ml_adamw_step(std::vector<zv::RuntimeValue> args);

// The checked runs: the first run's result and the argument map give the
// answer, the computation re-run on freshly converted inputs.
zv::NativeResult ml_adam_step_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
zv::NativeResult ml_adamw_step_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
