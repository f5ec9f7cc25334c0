// Min-max scaling of every feature column onto [0, 1], in exact fractions.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: X, one row per sample. Gives the dict {"mins", "maxs", "scaled"}; a
// constant column scales to 0.
zv::Result<zv::RuntimeValue> ml_minmax_scaler(std::vector<zv::RuntimeValue> args);

zv::NativeResult ml_minmax_scaler_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
