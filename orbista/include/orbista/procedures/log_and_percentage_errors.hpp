// Two regression errors of predicted against true values: the mean squared
// logarithmic error (doubles, exactly rounded sum) and the mean absolute
// percentage error (exact fractions).
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: y_true, y_pred. Gives the dict {"msle", "rmsle"}; every value must be
// >= 0.
zv::Result<zv::RuntimeValue> ml_mean_squared_log_error(std::vector<zv::RuntimeValue> args);
// args: y_true, y_pred. Gives the dict {"mape", "mape_percent"}; no true value
// may be 0.
zv::Result<zv::RuntimeValue> ml_mape(std::vector<zv::RuntimeValue> args);

zv::NativeResult ml_mean_squared_log_error_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
zv::NativeResult ml_mape_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
