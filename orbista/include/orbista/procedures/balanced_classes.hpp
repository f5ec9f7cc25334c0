// Two exact measures for imbalanced classes: the class weights that make
// every class count equally, and the balanced accuracy (mean recall over the
// true classes) with its chance-adjusted form.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Input: y (whole-number labels). Gives {"classes": ascending Ints,
// "weights": n / (K n_c) per class}.
zv::Result<zv::RuntimeValue> ml_balanced_class_weights(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_balanced_class_weights_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"balanced_accuracy", "adjusted"}; needs at least two true classes.
zv::Result<zv::RuntimeValue> ml_balanced_accuracy(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_balanced_accuracy_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
