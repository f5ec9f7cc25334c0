// Multiplying out: products of sums and positive integer powers of sums up
// to the exponent 64, in every sub-expression.
#pragma once

#include <zv/sym/expr.hpp>

namespace zv {

// The largest exponent of a power of a sum that is multiplied out.
inline constexpr long kExpandPowerLimit = 64;

Ref<Expr> expand_expr(const Ref<Expr>& e);
// The product of two expanded expressions, distributed term by term.
Ref<Expr> multiply_expanded(const Ref<Expr>& a, const Ref<Expr>& b);

}  // namespace zv
