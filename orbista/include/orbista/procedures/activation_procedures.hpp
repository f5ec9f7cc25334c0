// The activation procedures: the logistic sigmoid with its derivative and
// log, the softmax and log-softmax of a vector of logits with their
// log-sum-exp, and the softmax of logits divided by a temperature with the
// entropy of the result. Every exponential has an argument of at most 0, so
// large logits neither overflow nor lose their small tail values.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Input: z. Gives {"sigmoid", "derivative", "log_sigmoid"} finished, or the
// rejection "z must be a finite number".
zv::Result<zv::RuntimeValue> ml_sigmoid(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_sigmoid_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_sigmoid_entry();

// Input: z (at least two logits). Gives {"probabilities", "log_sum_exp"}.
zv::Result<zv::RuntimeValue> ml_softmax(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_softmax_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_softmax_entry();

// Input: z (at least two logits). Gives {"log_probabilities", "log_sum_exp"}.
zv::Result<zv::RuntimeValue> ml_log_softmax(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_log_softmax_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_log_softmax_entry();

// Inputs: z (at least two logits), T (> 0). Gives {"probabilities",
// "entropy"}, the entropy in nats.
zv::Result<zv::RuntimeValue> ml_softmax_temperature(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_softmax_temperature_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_softmax_temperature_entry();

}  // namespace orbista
