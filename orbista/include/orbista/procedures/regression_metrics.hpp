// Regression error measures of predicted against true values (MAE, MSE, RMSE,
// R^2, explained variance, median and largest absolute error), computed on
// the exact binary values of the inputs.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred. Gives {"mae", "mse", "rmse", "r2",
// "explained_variance", "median_ae", "max_error"}, every value a finished float.
zv::Result<zv::RuntimeValue> ml_regression_metrics(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_regression_metrics_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
