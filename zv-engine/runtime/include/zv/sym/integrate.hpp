// Antiderivatives: polynomials in the variable (coefficients free of it) and
// constant multiples of sin, cos and exp of an argument linear in it, one
// variable after another, indefinite or between two bounds.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/expr.hpp>

#include <optional>
#include <string>

namespace zv {

// The method "integrate": each argument a variable, or a tuple (variable,
// lower, upper) for F(upper) - F(lower). The result is expanded.
Result<RuntimeValue> integrate_expr(const Ref<Expr>& e, MethodArgs args);

// The antiderivative in x without a constant, or nothing for what is not
// integrated here.
std::optional<Ref<Expr>> integrate_in_variable(const Ref<Expr>& e, const std::string& x);
Ref<Expr> integrate_coefficients(const ExprList& coefficients, const std::string& x);

}  // namespace zv
