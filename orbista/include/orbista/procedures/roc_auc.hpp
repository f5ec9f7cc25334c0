// The area under the ROC curve as the exact share of positive-negative pairs
// in which the positive scores higher (a tie counting one half), with the
// Gini coefficient 2 AUC - 1; no curve is built.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), scores. Gives {"auc", "gini", "n_pos",
// "n_neg"}; needs at least one positive and one negative.
zv::Result<zv::RuntimeValue> ml_roc_auc(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_roc_auc_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
