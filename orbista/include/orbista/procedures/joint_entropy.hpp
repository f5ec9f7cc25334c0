// Joint, marginal and conditional entropies and the mutual information of a
// joint probability table, in a chosen unit.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: P, unit. Gives {"H_XY", "H_X", "H_Y", "H_Y_given_X", "H_X_given_Y", "mutual_information"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_joint_conditional_entropy(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_joint_conditional_entropy_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_joint_conditional_entropy_entry();

}  // namespace orbista
