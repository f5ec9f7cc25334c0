// Multi-label agreement of two 0/1 indicator matrices of one shape: the
// Hamming loss (wrong entries over all entries), the subset accuracy (rows
// predicted exactly over all rows) and the number of wrong entries.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: Y_true, Y_pred. Gives {"hamming_loss", "subset_accuracy",
// "n_mismatches"}.
zv::Result<zv::RuntimeValue> ml_hamming_loss(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_hamming_loss_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
