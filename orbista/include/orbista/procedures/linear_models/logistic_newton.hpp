// The floating-point kernels of the logistic regression fit: one Newton
// step's linear solve (Gaussian elimination with partial pivoting and a
// relative singularity threshold) and the L2-regularised logistic objective
// in a form that never overflows.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <vector>

namespace orbista {

// A: a List of n rows of n numbers, each taken as its float; rhs: a List of
// n numbers. Gives a new List of n Floats x with A·x = rhs, or the rejection
// kSingularSystemMessage (exact_linear_solver.hpp) when a pivot is below
// 1e-12 times the largest |entry| of A (1.0 when A is all zeros or empty), or
// NaN.
// The pivot is the row of largest magnitude at or below the diagonal, the
// earliest on ties; back substitution sums with the exactly rounded fsum.
// A and rhs are not changed.
zv::Result<zv::RuntimeValue> solve_float_system(const zv::RuntimeValue& A, const zv::RuntimeValue& rhs);

// The same on doubles: M holds the n rows of [A | rhs] one after another
// (n + 1 each). Every operation, error and work step is the one the runtime's
// Floats would make.
zv::Result<std::vector<double>> solve_float_doubles(std::vector<double> M, std::size_t n);

// X: rows of numbers; y: labels 0.0 or 1.0, one per row; w: the weights; b:
// the intercept; C: the inverse regularisation strength. Gives the Float
// 0.5·fsum(w_j²) + C·fsum((max(z_i, 0.0) − z_i·y_i) + log1p(exp(−|z_i|)))
// with z_i = fsum(x_ij·w_j) + b. Rejects nothing; the exponential never sees
// a positive argument.
zv::Result<zv::RuntimeValue> logistic_objective(const zv::RuntimeValue& X, const zv::RuntimeValue& y,
                                                const zv::RuntimeValue& w, const zv::RuntimeValue& b,
                                                const zv::RuntimeValue& C);

}  // namespace orbista
