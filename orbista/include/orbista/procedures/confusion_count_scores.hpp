// Single scores of a binary classifier from its confusion counts: the
// Matthews correlation coefficient (exact integers under the root) and the
// F-beta score (exact fractions, beta at the exact value of its double).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: TP, FP, FN, TN. Gives {"mcc": float}; rejects a confusion matrix
// with an empty row or column.
zv::Result<zv::RuntimeValue> ml_matthews_correlation(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_matthews_correlation_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_matthews_correlation_entry();

// Inputs: TP, FP, FN, beta. Gives {"precision", "recall", "fbeta"}, each a
// float.
zv::Result<zv::RuntimeValue> ml_fbeta_score(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_fbeta_score_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_fbeta_score_entry();

}  // namespace orbista
