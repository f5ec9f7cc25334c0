// The plain evaluation the procedure road needs: a formula tree evaluated as a
// complex value over the request's SI values (conditions, output formulas and
// equations of procedures that are not native), the structural magnitude
// estimate that tells a tiny output from a zero, and the condition test.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "zv/engine/formula_expr.hpp"
#include "zv/engine/input_value.hpp"
#include "zv/engine/model_pack.hpp"

namespace zv {

struct FormulaValue {
    double re = 0.0;
    double im = 0.0;
};

// Failures are message texts: "no value for {}", "complex atan", "LambertW of
// a complex number", "LambertW of NaN", "LambertW below -1/e has no real
// value", "the lower branch of LambertW is real only for -1/e <= x < 0",
// "LambertW did not converge". Division by zero, overflow and invalid
// operations are no failure: they give infinities and NaNs.
using FormulaEval = std::expected<FormulaValue, std::string>;

// The complex value of the tree; children in list order, base before
// exponent, the first failure ends the evaluation.
FormulaEval evaluate_formula(const FormulaExpr& expr, const ValueMap& values);

// The decimal logarithm of |value| judged by the tree's structure, so that a
// value beyond the double range still has one (10^400 gives 400); nullopt when
// it cannot be told.
std::optional<double> estimate_formula_magnitude(const FormulaExpr& expr, const ValueMap& values);

// Whether the condition's diff stands in its op (">", "<", ">=", "<=", "!=")
// to zero. The real part counts only when evaluation succeeds and the
// imaginary part is at most 1e-12 * max(1, |re|); "!=" needs |x| > 1e-12; any
// other op, and NaN, never hold.
bool condition_holds(const Condition& condition, const ValueMap& values);

}  // namespace zv
