// Binary logistic regression with an L2 penalty for a stated C, fitted by
// full Newton steps from zero.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, C. Gives {"w": [...], "b", "objective",
// "train_accuracy"} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_logistic_regression_fit(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_logistic_regression_fit_entry();
zv::NativeResult ml_logistic_regression_fit_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
