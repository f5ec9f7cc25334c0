// The Brier score: the exact mean squared difference between predicted
// probabilities of class 1 and the 0/1 outcomes.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), p (probabilities in [0, 1]). Gives {"brier"}.
zv::Result<zv::RuntimeValue> ml_brier_score(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_brier_score_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
