// Leave-one-out cross-validation of least squares with an intercept (the
// PRESS statistic) from one exact fit and the exact leverages.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y. Gives {"press", "loocv_mse"} finished, or a
// rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_loocv_linear_regression(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_loocv_linear_regression_entry();
zv::NativeResult ml_loocv_linear_regression_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
