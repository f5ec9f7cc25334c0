// The training-mode forward pass of batch normalisation: every feature
// normalised with its exact batch mean and biased batch variance plus eps,
// then scaled by gamma and shifted by beta.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, gamma, beta, eps. Gives {"output",
// "batch_mean", "batch_var"} finished, or a rejection.
zv::Result<zv::RuntimeValue> ml_batch_norm_forward(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_batch_norm_forward_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
