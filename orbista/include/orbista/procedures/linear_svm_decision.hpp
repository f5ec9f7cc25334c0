// Decision values, classes, margin width and distances of a linear SVM with
// given weights and bias.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: w, b, X. Gives {"decision": [...], "classes":
// [...], "margin_width", "distances": [...]} finished, or a rejection (kind
// Value).
zv::Result<zv::RuntimeValue> ml_linear_svm_decision(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_linear_svm_decision_entry();
zv::NativeResult ml_linear_svm_decision_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
