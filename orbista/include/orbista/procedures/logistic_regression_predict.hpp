// Logits, probabilities and classes of a logistic regression model with
// given weights and intercept.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: w, b, X. Gives {"probabilities": [...], "classes":
// [...], "logits": [...]} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_logistic_regression_predict(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_logistic_regression_predict_entry();
zv::NativeResult ml_logistic_regression_predict_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
