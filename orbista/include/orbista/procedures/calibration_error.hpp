// Calibration of predicted probabilities of class 1 over equal-width bins on
// [0, 1]: the expected calibration error (gaps weighted by bin share), the
// maximum calibration error and the number of non-empty bins, all exact from
// the exact values of the probability doubles.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (0/1 labels), p (probabilities in [0, 1]), n_bins (1 to
// 100). Gives {"ece", "mce", "n_nonempty_bins"}.
zv::Result<zv::RuntimeValue> ml_expected_calibration_error(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_expected_calibration_error_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
