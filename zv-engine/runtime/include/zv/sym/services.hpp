// What the runtime asks of the symbolic algebra: arithmetic and conversion of
// Expr and Poly values. Until the algebra is built, no Expr or Poly value can
// be made, so these answer "not handled" for other operands and fail with
// Unsupported for symbolic ones.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>
#include <zv/sym/expr.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// nullopt when neither operand is an Expr or a Poly; op is "+", "-", "*", "/" or "**".
std::optional<Result<RuntimeValue>> expr_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view op);
Ref<Expr> negate_expr(const Expr& e);
Ref<Poly> negate_poly(const Poly& p);
Result<Ref<Expr>> value_to_expr(const RuntimeValue& v);
RuntimeValue expr_value(Ref<Expr> e);
RuntimeValue poly_value(Ref<Poly> p);
std::vector<std::string> collect_symbols(const Expr& e);

}  // namespace zv
