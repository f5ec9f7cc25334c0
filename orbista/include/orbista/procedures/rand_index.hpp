// Pair-counting agreement of two labellings: the Rand index and the adjusted
// Rand index as exact fractions, the Fowlkes-Mallows index in floating point.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: labels_true, labels_pred. Gives {"rand_index", "adjusted_rand_index", "fowlkes_mallows"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_rand_index(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_rand_index_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_rand_index_entry();

}  // namespace orbista
