// One backpropagation pass of one example through a dense network with one
// hidden layer: the loss (mean squared error of identity outputs, or the
// cross-entropy of softmax outputs) and its gradient for every weight and
// bias.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: x, t, W1, b1, activation, W2, b2, loss. Gives
// {"loss", "dW1", "db1", "dW2", "db2"} finished (each gradient shaped like its
// parameter), or a rejection.
zv::Result<zv::RuntimeValue> ml_backpropagation(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_backpropagation_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
