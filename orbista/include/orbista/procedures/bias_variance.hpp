// The squared bias, variance and expected squared error of the predictions
// of several models at the same test points, in exact arithmetic.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: P, f. Gives {"bias_squared", "variance",
// "expected_mse"} finished, or a rejection (kind Value).
zv::Result<zv::RuntimeValue> ml_bias_variance_decomposition(std::vector<zv::RuntimeValue> args);
DispatchEntry ml_bias_variance_decomposition_entry();
zv::NativeResult ml_bias_variance_decomposition_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
