// make_sum: flatten, fold numbers, collect like terms, sort.
#include <zv/sym/canonical.hpp>

#include <algorithm>
#include <map>

namespace zv {

namespace canonical_sum {

// Orders the map of collected terms by the canonical expression order. Rests that compare Equal
// share one slot, so their coefficients add.
struct ExprLess {
    bool operator()(const Ref<Expr>& a, const Ref<Expr>& b) const {
        return compare_exprs(*a, *b) == Ordering::Less;
    }
};

// The sort is stable, so terms that compare Equal keep the order they were pushed in.
void sort_stable(ExprList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Ref<Expr>& a, const Ref<Expr>& b) { return compare_exprs(*a, *b) == Ordering::Less; });
}

Ref<Expr> node_of(ExprTag tag, ExprList children) {
    auto e = Ref<Expr>::make();
    e->tag = tag;
    e->args = std::move(children);
    return e;
}

}  // namespace canonical_sum

// Builds a canonical sum in four steps: splice in the terms of each Sum argument, fold numbers
// into one constant, add the coefficients of terms with the same rest, then sort. For example x +
// 2*x + 3 + (-3) folds to constant 0, which is dropped. It collects x with coefficient 3, so the
// single term 3*x comes back without a Sum node.
Ref<Expr> make_sum(ExprList terms) {
    ExprList items;
    items.reserve(terms.size());
    for (auto& t : terms) {
        if (t->tag == ExprTag::Sum) {
            items.insert(items.end(), t->args.begin(), t->args.end());
        } else {
            items.push_back(std::move(t));
        }
    }
    // A NaN term makes the whole sum NaN at once. One ComplexInfinity absorbs every finite term,
    // and two or more give NaN.
    std::size_t infinities = 0;
    for (const auto& item : items) {
        if (item->tag == ExprTag::NaN) return constant_expr(ExprTag::NaN);
        if (item->tag == ExprTag::ComplexInfinity) ++infinities;
    }
    if (infinities >= 2) return constant_expr(ExprTag::NaN);
    if (infinities == 1) return constant_expr(ExprTag::ComplexInfinity);

    ExactRational constant = 0;
    std::map<Ref<Expr>, ExactRational, canonical_sum::ExprLess> collected;
    for (const auto& item : items) {
        if (item->tag == ExprTag::Number) {
            constant += item->number;
            continue;
        }
        CoefficientSplit split = split_coefficient(item);
        // A rest seen for the first time starts at coefficient 0, and its coefficient is then
        // added.
        auto [slot, fresh] = collected.try_emplace(std::move(split.rest), 0);
        slot->second += split.coefficient;
    }

    ExprList out;
    out.reserve(collected.size() + 1);
    if (constant != 0) out.push_back(number_expr(constant));
    for (const auto& [rest, coefficient] : collected) {
        // Terms whose coefficients cancel to 0 are dropped.
        if (coefficient == 0) continue;
        out.push_back(scale_term(coefficient, rest));
    }
    // The map is ordered by rest, but the scaled terms can compare differently, so the output is
    // sorted again.
    canonical_sum::sort_stable(out);
    // Everything cancelled, so the sum is the integer 0.
    if (out.empty()) return integer_expr(0);
    if (out.size() == 1) return std::move(out.front());
    return canonical_sum::node_of(ExprTag::Sum, std::move(out));
}

// Multiplies a split-off rest by its coefficient. A rest of 1 gives the bare number, and a
// coefficient of 1 gives the rest unchanged.
Ref<Expr> scale_term(const ExactRational& c, const Ref<Expr>& rest) {
    if (c == 0) return integer_expr(0);
    if (is_number(*rest, 1)) return number_expr(c);
    if (c == 1) return rest;
    if (rest->tag == ExprTag::Sum) {
        ExprList scaled;
        scaled.reserve(rest->args.size());
        // A Sum rest is distributed and re-summed: c = 2 over x + 1 gives make_sum of 2*x and 2.
        for (const auto& t : rest->args) scaled.push_back(make_product({number_expr(c), t}));
        return make_sum(std::move(scaled));
    }
    ExprList factors{number_expr(c)};
    if (rest->tag == ExprTag::Product) {
        // The rest of a split holds no number, so this is canonical as it stands.
        factors.insert(factors.end(), rest->args.begin(), rest->args.end());
    } else {
        factors.push_back(rest);
    }
    return canonical_sum::node_of(ExprTag::Product, std::move(factors));
}

Ref<Expr> expr_add(Ref<Expr> a, Ref<Expr> b) { return make_sum({std::move(a), std::move(b)}); }

Ref<Expr> expr_sub(Ref<Expr> a, Ref<Expr> b) { return make_sum({std::move(a), negate_expr(std::move(b))}); }

}  // namespace zv
