// The canonical builders: the only makers of Sum, Product, Power and Apply
// nodes. Each takes expressions in canonical form and returns the canonical
// form of the result, so that structurally equal results are equal values.
// None of them fails: undefined and infinite results are the NaN and
// ComplexInfinity nodes.
#pragma once

#include <zv/sym/expr.hpp>

#include <cstdint>
#include <optional>

namespace zv {

// Sums and products (canonical_sum.cpp, canonical_product.cpp): flattened,
// numbers folded, like terms collected, equal bases merged by adding their
// exponents, sorted by compare_exprs. The empty sum is 0, the empty product 1.
Ref<Expr> make_sum(ExprList terms);
Ref<Expr> make_product(ExprList factors);
Ref<Expr> multiply_exprs(Ref<Expr> a, Ref<Expr> b);
Ref<Expr> negate_expr(Ref<Expr> x);
// x * y**-1: a zero divisor gives ComplexInfinity, or NaN when x is 0 too.
Ref<Expr> divide_exprs(Ref<Expr> x, Ref<Expr> y);
// The term c*rest in canonical form (a Sum rest has c distributed).
Ref<Expr> scale_term(const ExactRational& c, const Ref<Expr>& rest);
// Two-operand sum and difference.
Ref<Expr> expr_add(Ref<Expr> a, Ref<Expr> b);
Ref<Expr> expr_sub(Ref<Expr> a, Ref<Expr> b);

// Powers (canonical_power.cpp): trivial exponents removed, E**x as exp(x),
// exact values of rational powers of numbers, powers of powers, products,
// exp and Abs simplified.
Ref<Expr> make_power(Ref<Expr> base, Ref<Expr> exponent);
Ref<Expr> sqrt_expr(Ref<Expr> x);

// Exact powers of numbers are computed only while the result stays within
// this many bits (the runtime's own bound on exact integers); a larger one
// is left as an unevaluated power of numbers with an integer exponent.
inline constexpr std::uint64_t kExactPowerBitLimit = std::uint64_t{1} << 22;

// b**e for numbers b and e, or nothing when it has no exact value (or is
// beyond kExactPowerBitLimit).
std::optional<Ref<Expr>> exact_power(const ExactRational& b, const ExactRational& e);

// n = k**d * m with k as large as the trial bases below 100000 and a final
// exact root test find it; n > 0, d >= 2.
struct PerfectPowerSplit {
    BigInteger k;
    BigInteger m;
};
PerfectPowerSplit extract_perfect_power(const BigInteger& n, std::uint64_t d);

// Whether an expression holds a power of two numbers with an integer
// exponent, which canonical form has only where the exact value was too
// large to compute (or the exponent lies beyond 64 bits).
bool has_unevaluated_number_power(const Expr& e);

// Function application (canonical_function.cpp): exact values at rational
// multiples of pi and of the inverse functions at 0 and +-1, inverse pairs
// exp/log, odd and even symmetry, absolute values.
Ref<Expr> apply_function(FunctionId f, Ref<Expr> x);
// sin(k*pi) when 6k or 4k is an integer.
std::optional<Ref<Expr>> sin_of_pi_multiple(const ExactRational& k);
bool looks_negative(const Ref<Expr>& x);
std::optional<Ref<Expr>> extract_negation(const Ref<Expr>& x);

}  // namespace zv
