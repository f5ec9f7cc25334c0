// The test and training sizes of a split of n samples with a test fraction,
// the fraction taken as the decimal it is written as and rounded up exactly.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: n, test_size. Gives {"n_test": Int, "n_train":
// Int} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_train_test_split_sizes(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_train_test_split_sizes_entry();
zv::NativeResult ml_train_test_split_sizes_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
