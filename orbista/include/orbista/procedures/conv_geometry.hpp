// Sizes of convolution and pooling windows in exact integer arithmetic: the
// output length along one dimension, and the receptive field and jump of a
// stack of layers.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: n, kernel, stride, padding, dilation. Gives
// {"output_size", "effective_kernel"} (integers), or a rejection.
zv::Result<zv::RuntimeValue> ml_conv_output_size(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_conv_output_size_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs in declared order: kernels, strides, dilations. Gives
// {"receptive_field", "jump"} (integers), or a rejection.
zv::Result<zv::RuntimeValue> ml_receptive_field(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_receptive_field_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
