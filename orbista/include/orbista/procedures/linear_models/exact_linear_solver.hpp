// Exact linear algebra of the linear models: a square system solved by
// Gauss-Jordan elimination on Fractions, and ordinary least squares with an
// intercept through the normal equations. Every float that enters is taken
// at its exact binary value, so singularity is an exact test and the results
// are the exact solutions; rounding is left to the caller's output finishing.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string_view>

namespace orbista {

// The rejection of every linear solver of the linear models.
inline constexpr std::string_view kSingularSystemMessage =
    "the linear system is singular (the columns are linearly dependent)";

// A: a List of n rows of n numbers (Int, Float or Fraction); b: a List of at
// least n numbers. Gives a new List of n Fractions x with A·x = b exactly, or
// the rejection kSingularSystemMessage (kind Value). The pivot of a column is
// the first row at or below the diagonal whose entry is not zero; rows above
// and below are reduced. The elimination runs fraction-free on integers (the
// same pivots and the same exact solution as on Fractions) and counts the
// work steps of the elimination on Fractions. A and b are not changed. n = 0
// gives the empty List. A short b or ragged rows surface as the runtime's own
// errors (the callers never pass them).
zv::Result<zv::RuntimeValue> solve_linear_system(const zv::RuntimeValue& A, const zv::RuntimeValue& b);

// X: a List of at least one row of numbers, every row as long as the first
// (d entries); y: one number per row (pairs are formed up to the shorter).
// Gives the new 2-Tuple (w, b): the List of the d least-squares weights in
// column order and the intercept, all exact Fractions; or the singular
// rejection of solve_linear_system when the columns of [1 | X] are linearly
// dependent. An empty X fails with the runtime's Index error.
zv::Result<zv::RuntimeValue> normal_equations(const zv::RuntimeValue& X, const zv::RuntimeValue& y);

}  // namespace orbista
