// Binary losses computed directly from logits: the mean binary cross-entropy
// (soft targets allowed) and the mean binary focal loss, each with its
// gradient with respect to every logit. Neither forms a probability by
// subtracting from 1 nor takes an exponential of a positive argument.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y (targets in [0, 1]), z (logits). Gives {"loss", "gradient"}.
zv::Result<zv::RuntimeValue> ml_bce_with_logits(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_bce_with_logits_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_bce_with_logits_entry();

// Inputs: y (labels 0 or 1), z (logits), gamma (>= 0), alpha (in [0, 1]).
// Gives {"loss", "gradient"}.
zv::Result<zv::RuntimeValue> ml_focal_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_focal_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_focal_loss_entry();

}  // namespace orbista
