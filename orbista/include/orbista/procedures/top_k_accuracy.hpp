// Top-k accuracy of a multi-class scorer: the share of samples whose true
// class is scored below fewer than k other classes. Ties within a row are
// refused rather than broken.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true (column indices), S (one row of K >= 3 scores per sample),
// k (1 <= k < K). Gives {"top_k_accuracy", "n_hits"}.
zv::Result<zv::RuntimeValue> ml_top_k_accuracy(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_top_k_accuracy_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
