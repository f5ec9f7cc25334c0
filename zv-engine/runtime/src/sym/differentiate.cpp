// Differentiation rules and repeated derivatives.
#include <zv/sym/differentiate.hpp>

#include <zv/py/convert.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/sym/operators.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zv {

namespace differentiate {

// Derivatives repeat with a short period if at all (sin, cos, exp); only the
// first ones are kept to look for the repeat.
constexpr std::size_t kRepeatWindow = 64;

// Raises b to the rational n/d; power_of(u, -1, 2) is u**(-1/2).
Ref<Expr> power_of(const Ref<Expr>& b, long n, long d = 1) { return make_power(b, rational_expr(n, d)); }

// For each factor j whose derivative is not zero, adds one term: every other factor times that
// derivative. Factors with a zero derivative add no term, and if there are no terms at all,
// make_sum of nothing gives 0.
Ref<Expr> product_rule(const Expr& e, std::string_view x) {
    ExprList terms;
    for (std::size_t j = 0; j < e.args.size(); ++j) {
        Ref<Expr> dj = differentiate_expr(e.args[j], x);
        if (is_number(*dj, 0)) continue;
        ExprList factors;
        factors.reserve(e.args.size());
        for (std::size_t i = 0; i < e.args.size(); ++i)
            if (i != j) factors.push_back(e.args[i]);
        factors.push_back(std::move(dj));
        terms.push_back(make_product(std::move(factors)));
    }
    return make_sum(std::move(terms));
}

// Chooses between two forms. If p's derivative is 0, the result is p * b**(p-1) * b'. Otherwise it
// is b**p * (p' * log(b) + p * b' / b).
Ref<Expr> power_rule(const Expr& e, std::string_view x) {
    const Ref<Expr>& b = e.args[0];
    const Ref<Expr>& p = e.args[1];
    Ref<Expr> db = differentiate_expr(b, x);
    Ref<Expr> dp = differentiate_expr(p, x);
    if (is_number(*dp, 0)) {
        Ref<Expr> lowered = make_sum({p, negate_expr(integer_expr(1))});
        return make_product({p, make_power(b, std::move(lowered)), std::move(db)});
    }
    Ref<Expr> t1 = make_product({std::move(dp), apply_function(FunctionId::Log, b)});
    Ref<Expr> t2 = divide_exprs(make_product({p, std::move(db)}), b);
    return make_product({make_power(b, p), make_sum({std::move(t1), std::move(t2)})});
}

// f'(u) for the chain rule.
Ref<Expr> outer_derivative(FunctionId f, const Ref<Expr>& u) {
    const auto fn = [&](FunctionId g) { return apply_function(g, u); };
    const auto one = [] { return integer_expr(1); };
    const auto u_squared = [&] { return power_of(u, 2); };
    // Each case gives f'(u) in terms of u. For example, Atan gives (1 + u**2)**-1 and Abs gives u
    // / Abs(u). An id with no case falls through to NaN.
    switch (f) {
        case FunctionId::Sin: return fn(FunctionId::Cos);
        case FunctionId::Cos: return negate_expr(fn(FunctionId::Sin));
        case FunctionId::Tan: return expr_add(one(), power_of(fn(FunctionId::Tan), 2));
        case FunctionId::Sec: return multiply_exprs(fn(FunctionId::Sec), fn(FunctionId::Tan));
        case FunctionId::Csc: return negate_expr(multiply_exprs(fn(FunctionId::Cot), fn(FunctionId::Csc)));
        case FunctionId::Cot: return negate_expr(expr_add(one(), power_of(fn(FunctionId::Cot), 2)));
        case FunctionId::Asin: return power_of(expr_sub(one(), u_squared()), -1, 2);
        case FunctionId::Acos: return negate_expr(power_of(expr_sub(one(), u_squared()), -1, 2));
        case FunctionId::Atan: return power_of(expr_add(one(), u_squared()), -1);
        case FunctionId::Sinh: return fn(FunctionId::Cosh);
        case FunctionId::Cosh: return fn(FunctionId::Sinh);
        case FunctionId::Tanh: return expr_sub(one(), power_of(fn(FunctionId::Tanh), 2));
        case FunctionId::Exp: return fn(FunctionId::Exp);
        case FunctionId::Log: return power_of(u, -1);
        case FunctionId::Abs: return multiply_exprs(u, power_of(fn(FunctionId::Abs), -1));
    }
    return constant_expr(ExprTag::NaN);
}

// The count of an order argument: truncated toward zero, negative and NaN
// giving 0, saturating at the largest 64-bit count.
std::uint64_t order_count(double x) {
    // Truncation toward zero: 2.9 gives 2 and -1.5 gives 0.
    if (std::isnan(x) || x <= 0.0) return 0;
    // 2**64 is the first double that no 64-bit count can hold, so it and anything larger saturate.
    if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(x);
}

// The work a derivative stands for: its nodes, and the limbs of its numbers,
// whose size grows with the order as fast as the tree may (exp(2*x) has
// derivatives 2**n*exp(2*x)). Stops counting past the limit.
std::uint64_t derivative_work(const Expr& e, std::uint64_t limit) {
    // The loop stops as soon as work passes the limit, so a result over the limit only says "too
    // large", not the exact size.
    std::uint64_t work = 0;
    std::vector<const Expr*> pending{&e};
    while (!pending.empty() && work <= limit) {
        const Expr* node = pending.back();
        pending.pop_back();
        work += 1;
        if (node->tag == ExprTag::Number) {
            // mpz_size counts the limbs of the numerator and of the denominator.
            work += mpz_size(node->number.get_num_mpz_t()) + mpz_size(node->number.get_den_mpz_t());
        }
        for (const auto& child : node->args) pending.push_back(child.get());
    }
    return work;
}

// The derivative of the given order. Work counts the sizes of the
// derivatives taken by the whole call.
Result<Ref<Expr>> repeated_derivative(Ref<Expr> e, const std::string& x, std::uint64_t order, std::uint64_t& work) {
    // seen[k] holds derivative k, and seen[0] is the expression itself.
    ExprList seen{e};
    for (std::uint64_t step = 1; step <= order; ++step) {
        Ref<Expr> d = differentiate_expr(e, x);
        // Once a derivative is zero, every higher one is zero too, so the loop stops early.
        if (is_number(*d, 0)) return d;
        // work is passed in by reference from symbolic_diff, so the limit bounds the total over
        // all variables of one diff call.
        work += derivative_work(*d, kDerivativeWorkLimit);
        if (work > kDerivativeWorkLimit) return unsupported_error("derivative too large to compute");
        // From step kRepeatWindow on, nothing is compared or stored, so a cycle that first shows
        // later is not detected. Those steps run one by one.
        if (step < kRepeatWindow) {
            // seen holds every derivative before this one.
            for (std::size_t j = 0; j < seen.size(); ++j) {
                if (!exprs_same(*seen[j], *d)) continue;
                // Derivative `step` repeats derivative j: the rest runs in a cycle.
                const std::uint64_t period = step - j;
                // Worked example for sin(x): seen holds sin, cos, -sin, -cos, and derivative 4
                // equals seen[0], so period = 4. Order 10 returns seen[0 + 10 % 4] = seen[2] =
                // -sin(x). The index stays below step, so it is always within seen.
                return seen[j + (order - j) % period];
            }
            seen.push_back(d);
        }
        e = std::move(d);
    }
    return e;
}

// Only an Int or Float counts as an order. Any other value after a variable is read as the next
// variable.
bool is_order_argument(const RuntimeValue& v) { return v.is(ValueKind::Int) || v.is(ValueKind::Float); }

}  // namespace differentiate

// Works recursively by tag. Numbers, Pi and EulerE give 0, and a symbol gives 1 only if its name
// matches. A sum differentiates term by term. Apply uses the chain rule f'(u) * u', returning 0
// directly when the inner derivative is zero. ComplexInfinity and NaN give NaN.
Ref<Expr> differentiate_expr(const Ref<Expr>& e, std::string_view x) {
    switch (e->tag) {
        case ExprTag::Number:
        case ExprTag::Pi:
        case ExprTag::EulerE: return integer_expr(0);
        case ExprTag::Symbol: return integer_expr(e->name == x ? 1 : 0);
        case ExprTag::Sum: {
            ExprList terms;
            terms.reserve(e->args.size());
            for (const auto& t : e->args) terms.push_back(differentiate_expr(t, x));
            return make_sum(std::move(terms));
        }
        case ExprTag::Product: return differentiate::product_rule(*e, x);
        case ExprTag::Power: return differentiate::power_rule(*e, x);
        case ExprTag::Apply: {
            Ref<Expr> du = differentiate_expr(e->args[0], x);
            if (is_number(*du, 0)) return du;
            return make_product({differentiate::outer_derivative(e->function, e->args[0]), std::move(du)});
        }
        case ExprTag::ComplexInfinity:
        case ExprTag::NaN: return constant_expr(ExprTag::NaN);
    }
    return constant_expr(ExprTag::NaN);
}

// The arguments are the expression, then variables, each optionally followed by an order. diff(e,
// x, 2, y) takes the second derivative in x, then the first in y. An order of 0 leaves e
// unchanged, because the step loop never runs.
Result<RuntimeValue> symbolic_diff(MethodArgs args) {
    if (args.empty()) return type_error("sympy.diff() missing an argument");
    Ref<Expr> e = TRY(value_to_expr(args[0]));
    if (args.size() < 2) return type_error("diff() needs a variable");
    std::uint64_t work = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string x = TRY(variable_name_of(args[i]));
        std::uint64_t order = 1;
        if (i + 1 < args.size() && differentiate::is_order_argument(args[i + 1])) {
            order = differentiate::order_count(TRY(value_to_float(args[i + 1])));
            ++i;
        }
        e = TRY(differentiate::repeated_derivative(std::move(e), x, order, work));
    }
    return expr_value(std::move(e));
}

}  // namespace zv
