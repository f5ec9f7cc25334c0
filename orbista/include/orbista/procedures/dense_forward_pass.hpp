// The forward pass of a dense network with one hidden layer:
// h = activation(W1 x + b1), y = g(W2 h + b2) with g identity, sigmoid or
// softmax.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: x, W1, b1, activation, W2, b2, output. Gives
// {"hidden": [...], "output": [...], "max_output": m} finished, or a
// rejection of the network's shape checks.
zv::Result<zv::RuntimeValue> ml_dense_forward_pass(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_dense_forward_pass_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
