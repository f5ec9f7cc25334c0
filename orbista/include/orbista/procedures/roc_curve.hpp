// The ROC curve of a scored two-class classifier: one point per distinct
// score, the false and true positive rates from (0, 0) to (1, 1), and the
// trapezoidal area under them, all exact until the outputs are finished.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), scores. Gives {"thresholds", "fpr", "tpr",
// "auc"}; needs at least one positive and one negative.
zv::Result<zv::RuntimeValue> ml_roc_curve(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_roc_curve_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
