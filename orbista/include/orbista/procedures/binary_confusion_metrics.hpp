// The binary classification metrics built on the four confusion counts: the
// counts from two label vectors, the rates derived from given counts, and the
// counts of scores cut at a decision threshold. Every rate is an exact
// Fraction until the outputs are finished.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred (0/1 labels). Gives {"TP", "FP", "FN", "TN":
// ints, "accuracy", "error_rate": floats}.
zv::Result<zv::RuntimeValue> ml_binary_confusion_matrix(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_binary_confusion_matrix_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_binary_confusion_matrix_entry();

// Inputs: TP, FP, FN, TN. Gives {"accuracy", "precision", "recall",
// "specificity", "f1", "npv", "balanced_accuracy", "fpr", "fnr",
// "jaccard"}, each a float; rejects counts that leave a ratio undefined.
zv::Result<zv::RuntimeValue> ml_binary_metrics_from_counts(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_binary_metrics_from_counts_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_binary_metrics_from_counts_entry();

// Inputs: y_true (0/1 labels), scores, threshold (a score at or above it is
// positive). Gives {"TP", "FP", "FN", "TN": ints, "precision", "recall",
// "accuracy": floats}.
zv::Result<zv::RuntimeValue> ml_threshold_metrics(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_threshold_metrics_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_threshold_metrics_entry();

}  // namespace orbista
