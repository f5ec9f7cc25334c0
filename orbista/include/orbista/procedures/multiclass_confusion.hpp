// Multi-class metrics over the sorted union of the classes of two label
// lists: the confusion matrix with its trace and accuracy, and precision,
// recall and F1 averaged over the classes (macro, weighted or micro).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred (whole-number labels). Gives {"classes": ints,
// "matrix": rows of ints (row = true class), "n_correct": int, "accuracy":
// float}.
zv::Result<zv::RuntimeValue> ml_multiclass_confusion_matrix(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_multiclass_confusion_matrix_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_multiclass_confusion_matrix_entry();

// Inputs: y_true, y_pred (whole-number labels), average ("macro",
// "weighted" or "micro"). Gives {"precision", "recall", "f1"}, each a float;
// an undefined per-class ratio counts as 0.
zv::Result<zv::RuntimeValue> ml_precision_recall_f1_averaged(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_precision_recall_f1_averaged_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_precision_recall_f1_averaged_entry();

}  // namespace orbista
