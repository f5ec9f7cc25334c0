// Exact arithmetic on the rational coefficients of polynomials.
#include <zv/sym/canonical.hpp>
#include <zv/sym/poly.hpp>

#include <algorithm>

namespace zv {

namespace poly {

// Drops trailing zeros so that back() is the leading coefficient whenever the list is non-empty,
// and the zero polynomial is the empty list. poly_divmod, poly_monic and the degree methods rely
// on this.
void trim(Coefficients& c) {
    while (!c.empty() && c.back() == 0) c.pop_back();
}

}  // namespace poly

// Coefficients are lowest degree first: index k holds the coefficient of generator**k. Trimming
// here keeps every Poly built through this function normalised.
Ref<Poly> poly_from_coefficients(std::string generator, Coefficients coefficients) {
    poly::trim(coefficients);
    auto p = Ref<Poly>::make();
    p->coeffs = std::move(coefficients);
    p->generator = std::move(generator);
    return p;
}

// Only trailing coefficients that are the number node 0 are dropped; a coefficient that is zero
// only after simplification stays.
Ref<Poly> poly_with_expr_coefficients(std::string generator, ExprList coefficients) {
    while (!coefficients.empty() && is_number(*coefficients.back(), 0)) coefficients.pop_back();
    auto p = Ref<Poly>::make();
    p->generator = std::move(generator);
    p->expr_coeffs = std::move(coefficients);
    p->has_expr_coeffs = true;
    return p;
}

// Adds entry by entry over the longer length, so [1,2] + [3] gives [4,2]. Trimming removes
// cancelled leading terms, so x - x becomes the empty list. The result takes p's generator and has
// rational coefficients only.
Ref<Poly> poly_add(const Poly& p, const Coefficients& q) {
    Coefficients out(std::max(p.coeffs.size(), q.size()));
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k < p.coeffs.size()) out[k] += p.coeffs[k];
        if (k < q.size()) out[k] += q[k];
    }
    return poly_from_coefficients(p.generator, std::move(out));
}

Ref<Poly> negate_poly(const Poly& p) {
    Coefficients out;
    out.reserve(p.coeffs.size());
    for (const auto& c : p.coeffs) out.push_back(-c);
    auto negated = poly_from_coefficients(p.generator, std::move(out));
    // The expression form negates its coefficients too, so that -p stays -p.
    if (p.has_expr_coeffs) {
        negated->has_expr_coeffs = true;
        for (const auto& c : p.expr_coeffs) negated->expr_coeffs.push_back(negate_expr(c));
    }
    return negated;
}

Ref<Poly> poly_mul(const Poly& p, const Coefficients& q) {
    // A zero factor gives the zero polynomial, and this early return also keeps the size()-1 below
    // from underflowing on an empty list.
    if (p.coeffs.empty() || q.empty()) return poly_from_coefficients(p.generator, {});
    // Degrees add: lists of lengths 3 and 2 give a product with 4 coefficients.
    Coefficients out(p.coeffs.size() + q.size() - 1);
    for (std::size_t i = 0; i < p.coeffs.size(); ++i)
        for (std::size_t j = 0; j < q.size(); ++j) out[i + j] += p.coeffs[i] * q[j];
    return poly_from_coefficients(p.generator, std::move(out));
}

// Multiplies repeatedly starting from the constant 1, so n = 0 gives 1 even when p is zero, and
// the work grows linearly with n.
Ref<Poly> poly_pow(const Poly& p, std::uint32_t n) {
    Ref<Poly> out = poly_from_coefficients(p.generator, {ExactRational(1)});
    for (std::uint32_t i = 0; i < n; ++i) out = poly_mul(*out, p.coeffs);
    return out;
}

// Long division by b. b must be non-empty and its last entry must be nonzero, which trimming
// ensures. When a has lower degree than b, the quotient is 0 and the remainder is a.
PolyDivision poly_divmod(const Poly& a, const Coefficients& b) {
    if (a.coeffs.size() < b.size()) {
        return {poly_from_coefficients(a.generator, {}), poly_from_coefficients(a.generator, a.coeffs)};
    }
    const std::size_t m = a.coeffs.size();
    const std::size_t n = b.size();
    const ExactRational& lead = b.back();
    Coefficients remainder = a.coeffs;
    Coefficients quotient(m - n + 1);
    // Steps from the highest quotient degree down: c is the current top of the remainder divided
    // by lead, and subtracting c*b shifted by i clears that top entry. For [-1,0,1] divided by
    // [-1,1], i=1 gives c=1 and remainder [-1,1,0]; i=0 gives c=1 and remainder [0,0,0]; the
    // quotient is [1,1].
    for (std::size_t i = m - n + 1; i-- > 0;) {
        const ExactRational c = remainder[i + n - 1] / lead;
        for (std::size_t k = 0; k < n; ++k) remainder[i + k] -= c * b[k];
        quotient[i] = c;
    }
    return {poly_from_coefficients(a.generator, std::move(quotient)),
            poly_from_coefficients(a.generator, std::move(remainder))};
}

// Divides every coefficient by the leading one, so 2x+4 becomes x+2; the zero polynomial stays
// zero.
Ref<Poly> poly_monic(const Poly& p) {
    if (p.coeffs.empty()) return poly_from_coefficients(p.generator, {});
    const ExactRational r = ExactRational(1) / p.coeffs.back();
    Coefficients out;
    out.reserve(p.coeffs.size());
    for (const auto& c : p.coeffs) out.push_back(c * r);
    return poly_from_coefficients(p.generator, std::move(out));
}

// Euclid's algorithm on copies: (a, b) becomes (b, a mod b) until b is zero, then a is made monic.
// For example, gcd(x**2-1, x-1) is x-1. Both copies take p's generator, and two zero inputs give
// zero.
Ref<Poly> poly_gcd(const Poly& p, const Poly& q) {
    Ref<Poly> a = poly_from_coefficients(p.generator, p.coeffs);
    Ref<Poly> b = poly_from_coefficients(p.generator, q.coeffs);
    while (!b->coeffs.empty()) {
        Ref<Poly> r = poly_divmod(*a, b->coeffs).remainder;
        a = std::move(b);
        b = std::move(r);
    }
    return poly_monic(*a);
}

}  // namespace zv
