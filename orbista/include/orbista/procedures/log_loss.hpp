// Cross-entropy of predicted probabilities against true labels: the binary
// log loss in nats and bits, and the multi-class log loss with its
// perplexity. Nothing is clipped: a probability that would give an infinite
// term is refused.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), p (probabilities of class 1, 0 < p < 1).
// Gives {"log_loss", "log_loss_bits"}.
zv::Result<zv::RuntimeValue> ml_log_loss_binary(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_log_loss_binary_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs: y_true (column indices), P (one probability row per sample, each
// summing to 1). Gives {"log_loss", "perplexity"}.
zv::Result<zv::RuntimeValue> ml_log_loss_multiclass(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_log_loss_multiclass_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
