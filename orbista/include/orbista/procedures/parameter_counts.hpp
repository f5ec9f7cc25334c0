// Trainable parameter counts of network layers in exact integer arithmetic:
// dense networks, 2-D convolution layers, stacked recurrent networks and
// transformer encoder stacks.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: sizes, bias. Gives {"per_layer", "total"}.
zv::Result<zv::RuntimeValue> ml_dense_parameter_count(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_dense_parameter_count_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs in declared order: in_channels, out_channels, kernel_h, kernel_w,
// groups, bias. Gives {"weights", "biases", "total"}.
zv::Result<zv::RuntimeValue> ml_conv_parameter_count(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_conv_parameter_count_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs in declared order: cell, input_size, hidden_size, num_layers,
// bidirectional. Gives {"per_layer", "total"}.
zv::Result<zv::RuntimeValue> ml_rnn_parameter_count(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_rnn_parameter_count_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs in declared order: d_model, n_heads, d_ff, n_layers. Gives
// {"attention", "feed_forward", "layer_norms", "per_layer", "total"}.
zv::Result<zv::RuntimeValue> ml_transformer_parameter_count(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_transformer_parameter_count_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
