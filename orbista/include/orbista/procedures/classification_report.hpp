// The classification report of a multi-class classifier: exact precision,
// recall, F1 and support of every class, and the macro-averaged F1.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"classes", "precision", "recall", "f1", "support", "macro_f1"}; an
// undefined ratio counts as 0.
zv::Result<zv::RuntimeValue> ml_classification_report(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_classification_report_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
