// One pass of the perceptron rule over the samples in order, in exact
// rational arithmetic.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, w, b, lr. Gives {"w_new": [...], "b_new",
// "n_updates": Int} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_perceptron_epoch(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_perceptron_epoch_entry();
zv::NativeResult ml_perceptron_epoch_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
