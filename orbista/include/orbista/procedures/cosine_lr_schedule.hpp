// The cosine-annealing learning rate at one epoch, in closed form.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: lr_max, eta_min (numbers with 0 <= eta_min < lr_max), T_max (1 to
// 1000), epoch (0 to T_max). Gives the dict {"lr"}.
zv::Result<zv::RuntimeValue> ml_cosine_lr_schedule(std::vector<zv::RuntimeValue> args);

zv::NativeResult ml_cosine_lr_schedule_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
