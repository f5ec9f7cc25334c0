// Expansion of products and powers of sums.
#include <zv/sym/canonical.hpp>
#include <zv/sym/expand.hpp>

namespace zv {

namespace expand {

// Returns the terms of a Sum, or the expression alone as a one-term list.
ExprList terms_of(const Ref<Expr>& e) {
    if (e->tag == ExprTag::Sum) return e->args;
    return {e};
}

}  // namespace expand

// Distributes: every term of a is multiplied by every term of b. (x+1)*(x+2) gives four products,
// which make_sum collects into x**2 + 3*x + 2.
Ref<Expr> multiply_expanded(const Ref<Expr>& a, const Ref<Expr>& b) {
    const ExprList left = expand::terms_of(a);
    const ExprList right = expand::terms_of(b);
    ExprList products;
    products.reserve(left.size() * right.size());
    for (const auto& s : left)
        for (const auto& t : right) products.push_back(make_product({s, t}));
    return make_sum(std::move(products));
}

Ref<Expr> expand_expr(const Ref<Expr>& e) {
    switch (e->tag) {
        case ExprTag::Sum: {
            ExprList terms;
            terms.reserve(e->args.size());
            for (const auto& t : e->args) terms.push_back(expand_expr(t));
            return make_sum(std::move(terms));
        }
        case ExprTag::Product: {
            // Starts from 1 and multiplies in each expanded factor, so each step distributes over
            // the result so far.
            Ref<Expr> acc = integer_expr(1);
            for (const auto& f : e->args) acc = multiply_expanded(acc, expand_expr(f));
            return acc;
        }
        case ExprTag::Power: {
            Ref<Expr> base = expand_expr(e->args[0]);
            const Ref<Expr>& p = e->args[1];
            // Multiplies out only a Sum base with an integer exponent from 1 to kExpandPowerLimit;
            // (x+1)**3 takes three multiplications. Every other power is rebuilt with its expanded
            // base.
            if (base->tag == ExprTag::Sum && is_integer_number(*p) && p->number >= 1 && p->number <= kExpandPowerLimit) {
                const long n = mpz_get_si(p->number.get_num_mpz_t());
                Ref<Expr> acc = integer_expr(1);
                for (long i = 0; i < n; ++i) acc = multiply_expanded(acc, base);
                return acc;
            }
            return make_power(std::move(base), p);
        }
        // The function's argument is expanded, but the function itself is not.
        case ExprTag::Apply: return apply_function(e->function, expand_expr(e->args[0]));
        default: return e;
    }
}

}  // namespace zv
