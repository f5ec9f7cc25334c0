// R squared and the adjusted R squared of fitted values, in exact fractions.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: y_true, y_pred (at least 3 values each), p (the number of predictors,
// >= 1). Gives the dict {"r2", "adjusted_r2"}.
zv::Result<zv::RuntimeValue> ml_adjusted_r2(std::vector<zv::RuntimeValue> args);

zv::NativeResult ml_adjusted_r2_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
