// Average precision (the step-wise area under the precision-recall curve, one
// step per distinct score) and the trapezoidal area under that curve drawn
// from (recall 0, precision 1), both exact until the outputs are finished.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), scores. Gives {"average_precision",
// "pr_auc_trapezoid"}; needs at least one positive label.
zv::Result<zv::RuntimeValue> ml_average_precision(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_average_precision_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
