// The output feature map of a single-channel 2-D convolution as deep learning
// computes it (a cross-correlation: the kernel is not flipped) of a
// zero-padded image, moved with a stride; every product and sum exact.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: image, kernel, stride, padding. Gives
// {"output": [[...]], "output_sum": s} finished, or a rejection.
zv::Result<zv::RuntimeValue> ml_conv2d_forward(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_conv2d_forward_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
