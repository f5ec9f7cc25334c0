// The bridge between runtime values and the symbolic types: runtime values
// as expressions and polynomials, and what the arithmetic operators do when
// an Expr or a Poly takes part.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/expr.hpp>
#include <zv/sym/poly.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The runtime's operators hand every pair with an Expr or Poly operand here
// before any numeric rule; op is "+", "-", "*", "/" or "**". Nothing when
// neither operand is symbolic. A Poly takes part as a polynomial for + - *
// and for a power 0 to 512 when the other operand is polynomial in its
// generator with rational coefficients, otherwise as its expression.
std::optional<Result<RuntimeValue>> expr_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view op);

// A Poly as its expression; bools, ints, big ints, Fractions and finite
// floats exactly (a float by the exact value of the double); an Expr as
// itself; anything else is Type "cannot use {} as an expression".
Result<Ref<Expr>> value_to_expr(const RuntimeValue& v);
// A Poly of the generator g, or nothing (a Poly of another generator or
// with expression coefficients, a value that is no polynomial in g).
std::optional<Ref<Poly>> value_to_poly(const RuntimeValue& v, const std::string& g);

RuntimeValue expr_value(Ref<Expr> e);
RuntimeValue poly_value(Ref<Poly> p);
// The node and the polynomial behind Expr and Poly values, shared.
Ref<Expr> expr_of(const RuntimeValue& v);
Ref<Poly> poly_of(const RuntimeValue& v);

// A variable: the text of a Str or the name of a Symbol expression; anything
// else is Type "a variable is expected".
Result<std::string> variable_name_of(const RuntimeValue& v);

}  // namespace zv
