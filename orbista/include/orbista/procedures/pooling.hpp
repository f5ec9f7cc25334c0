// Max pooling and average pooling of a 2-D feature map with a square window
// and a stride, no padding; maxima and means exact on the entries' values.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, size, stride. Gives {"max_pool", "avg_pool"}
// finished, or a rejection.
zv::Result<zv::RuntimeValue> ml_pooling(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_pooling_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
