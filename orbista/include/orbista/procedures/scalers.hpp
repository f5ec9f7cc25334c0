// Column-wise scaling of a data matrix: standardisation (mean and population
// standard deviation) and robust scaling (median and interquartile range).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Input: X. Gives {"means": [...], "stds": [...], "scaled": [[...]]}.
zv::Result<zv::RuntimeValue> ml_standard_scaler(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_standard_scaler_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Input: X. Gives {"medians": [...], "iqr": [...], "scaled": [[...]]}.
zv::Result<zv::RuntimeValue> ml_robust_scaler(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_robust_scaler_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
