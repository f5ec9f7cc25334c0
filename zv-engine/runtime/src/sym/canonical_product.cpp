// make_product: flatten, fold the coefficient, merge equal bases by adding
// their exponents, sort.
#include <zv/sym/canonical.hpp>

#include <algorithm>
#include <map>

namespace zv {

namespace canonical_product {

// Keys for which neither compares Less than the other share one map entry, so their exponents are
// merged.
struct ExprLess {
    bool operator()(const Ref<Expr>& a, const Ref<Expr>& b) const {
        return compare_exprs(*a, *b) == Ordering::Less;
    }
};

Ref<Expr> product_node(ExprList factors) {
    auto e = Ref<Expr>::make();
    e->tag = ExprTag::Product;
    e->args = std::move(factors);
    return e;
}

}  // namespace canonical_product

// Only one level is flattened: the args of a Product factor are taken as they are.
Ref<Expr> make_product(ExprList factors) {
    ExprList items;
    items.reserve(factors.size());
    for (auto& f : factors) {
        if (f->tag == ExprTag::Product) {
            items.insert(items.end(), f->args.begin(), f->args.end());
        } else {
            items.push_back(std::move(f));
        }
    }
    bool infinite = false;
    bool zero = false;
    for (const auto& item : items) {
        // NaN anywhere wins; next, infinity times zero is NaN and infinity otherwise; a zero
        // factor without infinity gives 0.
        if (item->tag == ExprTag::NaN) return constant_expr(ExprTag::NaN);
        infinite = infinite || item->tag == ExprTag::ComplexInfinity;
        zero = zero || is_number(*item, 0);
    }
    if (infinite) return constant_expr(zero ? ExprTag::NaN : ExprTag::ComplexInfinity);
    if (zero) return integer_expr(0);

    ExactRational coefficient = 1;
    std::map<Ref<Expr>, ExprList, canonical_product::ExprLess> exponents;
    // A number goes into the coefficient, exp(y) counts as E with exponent y, b**e as b with e,
    // and anything else as its own base with exponent 1. So x * x**2 * exp(y) * E gives x with [1,
    // 2] and E with [y, 1].
    for (auto& item : items) {
        if (item->tag == ExprTag::Number) {
            coefficient *= item->number;
        } else if (is_apply_of(*item, FunctionId::Exp)) {
            exponents[constant_expr(ExprTag::EulerE)].push_back(item->args[0]);
        } else if (item->tag == ExprTag::Power) {
            exponents[item->args[0]].push_back(item->args[1]);
        } else {
            exponents[item].push_back(integer_expr(1));
        }
    }

    ExprList out;
    out.reserve(exponents.size());
    for (auto& [base, list] : exponents) {
        // The summed exponent goes through make_power, which may return a number (2**(1/2) *
        // 2**(1/2) gives 2), a product with a numeric factor from an exact root, an infinity, or a
        // plain node.
        Ref<Expr> p = make_power(base, make_sum(std::move(list)));
        switch (p->tag) {
            case ExprTag::Number: coefficient *= p->number; break;
            case ExprTag::Product:
                // Numbers in the returned product go into the coefficient; its other factors are
                // kept without further merging.
                for (const auto& f : p->args) {
                    if (f->tag == ExprTag::Number) {
                        coefficient *= f->number;
                    } else {
                        out.push_back(f);
                    }
                }
                break;
            case ExprTag::ComplexInfinity:
            case ExprTag::NaN: return p;
            default: out.push_back(std::move(p));
        }
    }
    // A power that came out as 0 leaves a zero coefficient, which makes the whole product 0.
    if (coefficient == 0) return integer_expr(0);
    std::stable_sort(out.begin(), out.end(),
                     [](const Ref<Expr>& a, const Ref<Expr>& b) { return compare_exprs(*a, *b) == Ordering::Less; });

    if (out.empty()) return number_expr(std::move(coefficient));
    if (out.size() == 1) {
        if (coefficient == 1) return std::move(out.front());
        // A lone Sum with a coefficient other than 1 is distributed: 2*(x + y) becomes make_sum of
        // 2*x and 2*y.
        if (out.front()->tag == ExprTag::Sum) {
            ExprList scaled;
            scaled.reserve(out.front()->args.size());
            for (const auto& t : out.front()->args) scaled.push_back(make_product({number_expr(coefficient), t}));
            return make_sum(std::move(scaled));
        }
    }
    // The coefficient always leads, which is the shape pi_coefficient expects and that half_root
    // gets back as [1/2, root].
    if (coefficient != 1) out.insert(out.begin(), number_expr(std::move(coefficient)));
    return canonical_product::product_node(std::move(out));
}

Ref<Expr> multiply_exprs(Ref<Expr> a, Ref<Expr> b) { return make_product({std::move(a), std::move(b)}); }

Ref<Expr> negate_expr(Ref<Expr> x) { return make_product({integer_expr(-1), std::move(x)}); }

Ref<Expr> divide_exprs(Ref<Expr> x, Ref<Expr> y) {
    // Division is multiplication by y**-1, so x/x merges into x**0, which make_power turns into 1.
    return make_product({std::move(x), make_power(std::move(y), integer_expr(-1))});
}

}  // namespace zv
