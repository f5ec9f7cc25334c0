// The Calinski-Harabasz (variance ratio) index of a clustering with its
// between- and within-cluster dispersions, in exact rational arithmetic.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, labels. Gives {"calinski_harabasz", "between", "within"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_calinski_harabasz_index(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_calinski_harabasz_index_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_calinski_harabasz_index_entry();

}  // namespace orbista
