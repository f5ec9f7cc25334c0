// The sizes of k consecutive folds of n samples (the first n mod k one
// larger) and the index range of the first test fold.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: n, k. Gives {"test_sizes": [...], "train_sizes":
// [...], "first_test_fold": [first, last]} finished, or a rejection (kind
// Value).
zv::Result<zv::RuntimeValue> ml_kfold_sizes(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_kfold_sizes_entry();
zv::NativeResult ml_kfold_sizes_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
