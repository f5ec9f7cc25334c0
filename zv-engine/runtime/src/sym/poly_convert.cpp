// Between expressions and polynomials: the coefficients of an expression in
// a generator, and the expression of a polynomial.
#include <zv/sym/canonical.hpp>
#include <zv/sym/poly.hpp>

#include <algorithm>

namespace zv {

namespace poly_convert {

// Adds index by index, padding the shorter list with 0. Each entry is a make_sum node, so
// simplification is left to make_sum.
ExprList added_lists(const ExprList& a, const ExprList& b) {
    ExprList out;
    out.reserve(std::max(a.size(), b.size()));
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
        Ref<Expr> x = k < a.size() ? a[k] : integer_expr(0);
        Ref<Expr> y = k < b.size() ? b[k] : integer_expr(0);
        out.push_back(make_sum({std::move(x), std::move(y)}));
    }
    return out;
}

// The exponent of a power that conversion multiplies out: a whole number
// from 0 to 512.
std::optional<unsigned> expandable_exponent(const Expr& e) {
    // Checking the bounds before mpz_get_ui keeps the conversion in range.
    if (!is_integer_number(e) || e.number < 0 || e.number > kPolyPowerLimit) return std::nullopt;
    return static_cast<unsigned>(mpz_get_ui(e.number.get_num_mpz_t()));
}

}  // namespace poly_convert

// Convolution of expression lists: entry i+j collects each a[i]*b[j]. Both lists must be non-empty
// for the size a.size()+b.size()-1; expr_coefficients only ever produces non-empty lists.
ExprList multiply_coefficient_lists(const ExprList& a, const ExprList& b) {
    ExprList out(a.size() + b.size() - 1);
    for (auto& entry : out) entry = integer_expr(0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) out[i + j] = make_sum({out[i + j], make_product({a[i], b[j]})});
    return out;
}

// Returns coefficients in g, lowest degree first, or nullopt when e is not a polynomial in g. A
// subexpression without g becomes a single constant coefficient whatever it contains. For x*(x+2),
// x gives [0,1], x+2 gives [2,1], and the product gives [0,2,1].
std::optional<ExprList> expr_coefficients(const Ref<Expr>& e, std::string_view g) {
    if (!expr_mentions(*e, g)) return ExprList{e};
    switch (e->tag) {
        // A Symbol that mentions g is g itself, so its coefficients are [0, 1].
        case ExprTag::Symbol: return ExprList{integer_expr(0), integer_expr(1)};
        case ExprTag::Sum: {
            ExprList total{integer_expr(0)};
            for (const auto& t : e->args) {
                std::optional<ExprList> c = expr_coefficients(t, g);
                if (!c) return std::nullopt;
                total = poly_convert::added_lists(total, *c);
            }
            return total;
        }
        case ExprTag::Product: {
            ExprList total{integer_expr(1)};
            for (const auto& f : e->args) {
                std::optional<ExprList> c = expr_coefficients(f, g);
                if (!c) return std::nullopt;
                total = multiply_coefficient_lists(total, *c);
            }
            return total;
        }
        case ExprTag::Power: {
            // Only whole exponents from 0 to kPolyPowerLimit are expanded; x**-1, x**(1/2) and
            // x**y are not polynomials.
            const std::optional<unsigned> n = poly_convert::expandable_exponent(*e->args[1]);
            if (!n) return std::nullopt;
            std::optional<ExprList> base = expr_coefficients(e->args[0], g);
            if (!base) return std::nullopt;
            ExprList total{integer_expr(1)};
            for (unsigned i = 0; i < *n; ++i) total = multiply_coefficient_lists(total, *base);
            return total;
        }
        // Any other node that mentions g, such as sin(x), makes e a non-polynomial in g.
        default: return std::nullopt;
    }
}

// Fails with NotPolynomial when the shape is wrong, and with CoefficientNotRational when any
// coefficient is not a Number node. For example, x**2 + y in x has y in its constant coefficient.
std::expected<Ref<Poly>, PolyFailure> expr_to_poly(const Ref<Expr>& e, const std::string& g) {
    std::optional<ExprList> c = expr_coefficients(e, g);
    if (!c) return std::unexpected(PolyFailure::NotPolynomial);
    Coefficients numbers;
    numbers.reserve(c->size());
    for (const auto& entry : *c) {
        if (entry->tag != ExprTag::Number) return std::unexpected(PolyFailure::CoefficientNotRational);
        numbers.push_back(entry->number);
    }
    return poly_from_coefficients(g, std::move(numbers));
}

// Skips zero coefficients and returns c*g**k for the next nonzero one, or nullopt once the list is
// used up. index_ persists between calls, so each term comes out once, in rising degree.
std::optional<Ref<Expr>> PolyTerms::next_poly_term() {
    while (index_ < coefficients_.size() && coefficients_[index_] == 0) ++index_;
    if (index_ >= coefficients_.size()) return std::nullopt;
    const std::size_t k = index_++;
    return make_product({number_expr(coefficients_[k]), make_power(generator_, integer_expr(static_cast<long>(k)))});
}

// Rational coefficients go through PolyTerms, which skips zeros. Expression coefficients are all
// emitted, zeros included, for make_sum to simplify. The zero polynomial gives make_sum of no
// terms.
Ref<Expr> poly_to_expr(const Poly& p) {
    const Ref<Expr> g = symbol_expr(p.generator);
    ExprList terms;
    if (p.has_expr_coeffs) {
        for (std::size_t k = 0; k < p.expr_coeffs.size(); ++k) {
            terms.push_back(make_product({p.expr_coeffs[k], make_power(g, integer_expr(static_cast<long>(k)))}));
        }
    } else {
        PolyTerms walk(p.coeffs, g);
        while (std::optional<Ref<Expr>> term = walk.next_poly_term()) terms.push_back(std::move(*term));
    }
    return make_sum(std::move(terms));
}

}  // namespace zv
