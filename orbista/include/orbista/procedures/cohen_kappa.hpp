// Cohen's kappa of two raters' whole-number labels, unweighted or with linear
// or quadratic disagreement weights over the classes' sorted positions, in
// exact fractions.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y1, y2 (labels), weights ("none", "linear" or "quadratic"). Gives
// {"kappa": float}; rejects labels that form a single class.
zv::Result<zv::RuntimeValue> ml_cohen_kappa(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_cohen_kappa_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_cohen_kappa_entry();

}  // namespace orbista
