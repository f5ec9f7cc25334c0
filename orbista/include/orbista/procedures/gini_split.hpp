// The Gini impurity decrease of a split of labelled samples into groups, in
// exact fractions.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: y, g. Gives {"gini_parent", "gini_children", "gini_decrease"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_gini_split(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_gini_split_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_gini_split_entry();

}  // namespace orbista
