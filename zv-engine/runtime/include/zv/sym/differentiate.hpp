// Symbolic differentiation: one derivative by a variable's name, and the
// module function "diff" with its variables and orders.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/expr.hpp>

#include <cstdint>
#include <string_view>

namespace zv {

// d e / d name, built from the canonical builders (so tan(x) gives
// 1 + tan(x)**2, nothing simplified beyond them). Never fails.
Ref<Expr> differentiate_expr(const Ref<Expr>& e, std::string_view name);

// One call of "diff" takes its repeated derivatives while their sizes (nodes
// and the limbs of their numbers) add up to at most this much. A derivative that becomes 0 or repeats
// an earlier one ends the repetition early, so sin(x) or x**3 take any order.
inline constexpr std::uint64_t kDerivativeWorkLimit = 100'000;

// diff(e, x, [order], y, [order], ...): arguments as the module function
// receives them, the expression first.
Result<RuntimeValue> symbolic_diff(MethodArgs args);

}  // namespace zv
