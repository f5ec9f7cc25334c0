// k-fold cross-validated mean squared error of exact least squares with an
// intercept over consecutive, unshuffled folds.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, k. Gives {"fold_mse": [...], "mean_mse"}
// finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_kfold_cv_linear_regression(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_kfold_cv_linear_regression_entry();
zv::NativeResult ml_kfold_cv_linear_regression_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
