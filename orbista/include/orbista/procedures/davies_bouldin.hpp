// The Davies-Bouldin index of a clustering: mean distance to the centroid as
// a cluster's scatter, Euclidean centroid distances, floats throughout.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, labels. Gives {"davies_bouldin"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_davies_bouldin_index(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_davies_bouldin_index_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_davies_bouldin_index_entry();

}  // namespace orbista
