// Ridge regression with an unpenalised intercept for a stated alpha, solved
// exactly on the centred data.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, alpha. Gives {"w": [...], "b", "train_mse"}
// finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_ridge_regression(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_ridge_regression_entry();
zv::NativeResult ml_ridge_regression_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
