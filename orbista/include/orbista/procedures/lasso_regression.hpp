// Lasso regression with an unpenalised intercept: a float coordinate descent
// picks the active set and signs, the exact solution on that set is
// reported once its optimality is confirmed exactly.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, alpha. Gives {"w": [...], "b", "n_nonzero":
// Int} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_lasso_regression(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_lasso_regression_entry();
zv::NativeResult ml_lasso_regression_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
