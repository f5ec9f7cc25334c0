// Impurity of a decision-tree node from its class counts: entropy in bits,
// and the Gini impurity and misclassification error as exact fractions.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: counts. Gives {"entropy_bits", "gini", "misclassification"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_impurity_from_counts(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_impurity_from_counts_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_impurity_from_counts_entry();

}  // namespace orbista
