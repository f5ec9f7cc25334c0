// Information gain and gain ratio of splitting class labels by a discrete
// feature, in bits.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: y, x. Gives {"parent_entropy", "conditional_entropy", "information_gain", "split_info", "gain_ratio"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_information_gain(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_information_gain_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_information_gain_entry();

}  // namespace orbista
