// Kernel functions of kernel methods: the RBF Gram matrix of a set of points
// (floats, exactly rounded sums) and the polynomial kernel of two vectors
// (exact rationals until the output is finished).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs X, gamma. Gives {"K": rows, "mean_offdiagonal": m} finished, with
// K_ij = exp(-gamma ||x_i - x_j||^2).
zv::Result<zv::RuntimeValue> ml_rbf_kernel_matrix(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_rbf_kernel_matrix_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_rbf_kernel_matrix_entry();

// Inputs x, z, gamma, coef0, degree. Gives {"kernel": (gamma x.z + coef0)^degree}
// computed exactly on the binary values of the inputs, then finished.
zv::Result<zv::RuntimeValue> ml_polynomial_kernel(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_polynomial_kernel_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_polynomial_kernel_entry();

}  // namespace orbista
