// Evaluation of formula trees over a map of SI values: the complex value of a
// tree, and the same value with an absolute error bound grown node by node from
// the rounding unit. The order of floating-point operations is fixed (the build
// forbids contraction) so that every caller sees the same last bits.
#pragma once

#include "zv/base/complex_parts.hpp"
#include "zv/base/text_failure.hpp"
#include "zv/formula/formula_expr.hpp"
#include "zv/formula/symbol_values.hpp"

namespace zv {

// A complex value with an absolute bound on its distance from the exact value
// of the tree. err is non-negative, +inf where the bound is lost and NaN where
// NaN values entered it.
struct BoundedValue {
    double re = 0.0;
    double im = 0.0;
    double err = 0.0;
};

// Evaluation failures are English message texts: "no value for {}",
// "complex atan", "LambertW of a complex number" and the failures of
// lambert_w (zv/formula/lambert_w.hpp). Division by zero, overflow and invalid
// operations are no failure: they give infinities and NaNs.
using FormulaEval = TextResult<ComplexParts>;
using BoundedEval = TextResult<BoundedValue>;

// The rounding unit the error bounds grow from: 2^-52.
inline constexpr double formula_epsilon = 2.220446049250313e-16;

// The complex value of the tree for the given symbol values. Children are
// evaluated in list order, a power's base before its exponent; the first
// failure ends the evaluation and is returned unchanged.
FormulaEval eval_formula(const FormulaExpr& expr, const ValueMap& values);

// The value of eval_formula (but for powers, which are never taken as real
// cube roots here) with an absolute error bound.
BoundedEval eval_formula_bounded(const FormulaExpr& expr, const ValueMap& values);

}  // namespace zv
