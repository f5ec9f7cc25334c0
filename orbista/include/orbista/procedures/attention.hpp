// Scaled dot-product attention softmax(Q K^T / sqrt(d)) V, optionally under a
// causal mask, and multi-head attention with identity projections, which
// runs the former once per head on equal column blocks.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: Q, K, V, causal. Gives {"weights", "output",
// "output_sum"} finished, or a rejection.
zv::Result<zv::RuntimeValue> ml_scaled_dot_product_attention(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_scaled_dot_product_attention_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs in declared order: Q, K, V, heads. Gives {"output", "output_sum"}
// finished, or a rejection (also one passed on from a head's attention).
zv::Result<zv::RuntimeValue> ml_multihead_attention(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_multihead_attention_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
