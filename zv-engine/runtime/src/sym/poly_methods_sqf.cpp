// Derivative, antiderivative and square-free decomposition of polynomials
// over the rationals.
#include <zv/sym/poly_methods.hpp>

namespace zv {

namespace poly_methods_sqf {

// a - b, computed as a + (-b).
Ref<Poly> difference(const Poly& a, const Poly& b) { return poly_add(a, negate_poly(b)->coeffs); }

// Keeps the quotient and drops the remainder; the callers below divide by a gcd, which leaves no
// remainder.
Ref<Poly> quotient(const Poly& a, const Poly& b) { return poly_divmod(a, b.coeffs).quotient; }

}  // namespace poly_methods_sqf

// Entry k of the result is (k+1)*c_{k+1}, so 3+2x+x**2 becomes 2+2x. Constants and zero become
// zero.
Ref<Poly> poly_derivative(const Poly& p) {
    if (p.coeffs.size() < 2) return poly_from_coefficients(p.generator, {});
    Coefficients out(p.coeffs.size() - 1);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = ExactRational(static_cast<long>(k + 1)) * p.coeffs[k + 1];
    return poly_from_coefficients(p.generator, std::move(out));
}

// The constant term is 0 and entry k+1 is c_k/(k+1), so 2+2x becomes 2x+x**2.
Ref<Poly> poly_integral(const Poly& p) {
    Coefficients out;
    out.reserve(p.coeffs.size() + 1);
    out.emplace_back(0);
    for (std::size_t k = 0; k < p.coeffs.size(); ++k) out.push_back(p.coeffs[k] / ExactRational(static_cast<long>(k + 1)));
    return poly_from_coefficients(p.generator, std::move(out));
}

// Dividing p by gcd(p, p') removes repeated roots, so (x-1)**2*(x+2) gives the monic (x-1)*(x+2).
// Constants skip the gcd: 5 gives 1 and 0 gives 0.
Ref<Poly> poly_sqf_part(const Poly& p) {
    if (p.coeffs.size() < 2) return poly_monic(p);
    const Ref<Poly> g = poly_gcd(p, *poly_derivative(p));
    return poly_monic(*poly_methods_sqf::quotient(p, *g));
}

// Yun's square-free decomposition on the monic f, with the leading coefficient kept separately. At
// step i, gcd(b, d) is the product of the factors of multiplicity exactly i; b loses those factors
// and d is recomputed, until b is constant. Degree-0 gcds are skipped, so (x-1)**3 yields only
// ((x-1), 3). Zero returns out untouched; a constant sets only leading.
SquareFreeFactors poly_sqf_list(const Poly& p) {
    using poly_methods_sqf::difference;
    using poly_methods_sqf::quotient;
    SquareFreeFactors out;
    if (p.coeffs.empty()) return out;
    out.leading = p.coeffs.back();
    if (p.coeffs.size() == 1) return out;
    const Ref<Poly> f = poly_monic(p);
    const Ref<Poly> df = poly_derivative(*f);
    Ref<Poly> a = poly_gcd(*f, *df);
    Ref<Poly> b = quotient(*f, *a);
    Ref<Poly> c = quotient(*df, *a);
    Ref<Poly> d = difference(*c, *poly_derivative(*b));
    for (std::int32_t i = 1; b->coeffs.size() >= 2; ++i) {
        a = poly_gcd(*b, *d);
        if (a->coeffs.size() >= 2) out.factors.emplace_back(a, i);
        b = quotient(*b, *a);
        c = quotient(*d, *a);
        d = difference(*c, *poly_derivative(*b));
    }
    return out;
}

}  // namespace zv
