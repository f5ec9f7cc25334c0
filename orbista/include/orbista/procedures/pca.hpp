// Principal component analysis of a small data matrix: exact centring and
// sample covariance, cyclic Jacobi eigen-decomposition, the variances in
// descending order with their shares, the first direction and its scores.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X. Gives {"explained_variance", "explained_variance_ratio", "component_1", "scores_1"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_pca(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_pca_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_pca_entry();

}  // namespace orbista
