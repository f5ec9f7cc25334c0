// The best single split of a regression tree's root by squared error and of a
// classification tree's root by Gini impurity or entropy.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y. Gives {"feature", "threshold",
// "mse_decrease", "left_mean", "right_mean"} finished, or a rejection (the
// feature checks, the reader of y, "y needs one value per row of X", "every
// target is the same: there is nothing to split", the split search's).
zv::Result<zv::RuntimeValue> ml_decision_stump_regression(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_decision_stump_regression_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_decision_stump_regression_entry();

// Inputs in declared order: X, y, criterion. Gives {"feature", "threshold",
// "impurity_decrease", "n_left", "n_right"} finished, or a rejection (the
// feature checks, the label reader of y, "y needs one label per row of X",
// "the node is pure: there is nothing to split", the split search's).
zv::Result<zv::RuntimeValue> ml_decision_stump_classification(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_decision_stump_classification_checked(zv::Result<zv::RuntimeValue> first,
                                                          const zv::ArgMap& args);
DispatchEntry ml_decision_stump_classification_entry();

}  // namespace orbista
