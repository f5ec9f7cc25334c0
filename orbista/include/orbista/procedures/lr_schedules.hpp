// Learning-rate schedules in closed form: the step schedule (decay by gamma
// every step_size epochs) and linear warm-up followed by cosine decay.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: lr0, step_size, gamma, epoch. Gives {"lr": float, "decays": int}.
zv::Result<zv::RuntimeValue> ml_step_lr_schedule(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_step_lr_schedule_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs: lr_max, start_factor, warmup, total, eta_min, step. Gives {"lr": float}.
zv::Result<zv::RuntimeValue> ml_warmup_cosine_lr_schedule(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_warmup_cosine_lr_schedule_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
