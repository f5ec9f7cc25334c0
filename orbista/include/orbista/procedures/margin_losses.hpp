// Margin losses: the binary hinge and squared hinge losses with labels -1 and
// +1, the multi-class hinge losses of Crammer-Singer and Weston-Watkins (both
// exact on the binary values of the decision values), and the triplet margin
// loss of three embeddings (in doubles).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (labels -1 or +1, both present), scores. Gives {"hinge",
// "squared_hinge", "n_violations"}.
zv::Result<zv::RuntimeValue> ml_hinge_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_hinge_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_hinge_loss_entry();

// Inputs: y_true (column indices), D (one row per sample, K >= 3 columns).
// Gives {"crammer_singer", "weston_watkins"}.
zv::Result<zv::RuntimeValue> ml_multiclass_hinge_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_multiclass_hinge_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_multiclass_hinge_loss_entry();

// Inputs: anchor, positive, negative (one length), margin (>= 0). Gives
// {"loss", "d_ap", "d_an"}.
zv::Result<zv::RuntimeValue> ml_triplet_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_triplet_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_triplet_loss_entry();

}  // namespace orbista
