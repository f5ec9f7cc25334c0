// Multi-class cross-entropies of one sample from its K class logits and the
// index of its true class: the plain cross-entropy with the probability of
// the true class, and the cross-entropy against a label-smoothed target; each
// with its gradient with respect to the logits. Both work through the
// max-shifted log-softmax, so the loss stays finite when the true class's
// probability underflows.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: z (at least two logits), y (the true class, 0 to K-1). Gives
// {"loss", "probability", "gradient"}.
zv::Result<zv::RuntimeValue> ml_cross_entropy_logits(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_cross_entropy_logits_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_cross_entropy_logits_entry();

// Inputs: z (at least two logits), y (the true class), epsilon (in [0, 1)).
// Gives {"loss", "gradient"}.
zv::Result<zv::RuntimeValue> ml_label_smoothing_cross_entropy(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_label_smoothing_cross_entropy_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_label_smoothing_cross_entropy_entry();

}  // namespace orbista
