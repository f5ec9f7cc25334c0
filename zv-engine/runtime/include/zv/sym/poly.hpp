// Polynomials in one generator over the rationals, as carried by Poly
// runtime values: the value, its exact arithmetic, and the conversions
// between expressions and polynomials.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/payload.hpp>
#include <zv/sym/expr.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

using Coefficients = std::vector<ExactRational>;

// Immutable once built. A Poly built from an expression whose coefficients
// are not all rational keeps them as expressions instead (no rational
// coefficients then); only three methods accept that form.
struct Poly final : Payload {
    Coefficients coeffs;  // lowest degree first, no trailing zero
    std::string generator;
    // Present only for a polynomial with irrational coefficients.
    std::vector<Ref<Expr>> expr_coeffs;
    bool has_expr_coeffs = false;
};

inline bool poly_is_zero(const Poly& p) { return p.coeffs.empty() && (!p.has_expr_coeffs || p.expr_coeffs.empty()); }

// The largest exponent a polynomial power or a power inside a converted
// expression may have.
inline constexpr std::int64_t kPolyPowerLimit = 512;

// Trimmed of trailing zeros, without expression coefficients.
Ref<Poly> poly_from_coefficients(std::string generator, Coefficients coefficients);
Ref<Poly> poly_with_expr_coefficients(std::string generator, ExprList coefficients);

// Arithmetic on rational coefficients; results carry p's generator.
Ref<Poly> poly_add(const Poly& p, const Coefficients& q);
Ref<Poly> negate_poly(const Poly& p);
Ref<Poly> poly_mul(const Poly& p, const Coefficients& q);
Ref<Poly> poly_pow(const Poly& p, std::uint32_t n);  // n <= kPolyPowerLimit
struct PolyDivision {
    Ref<Poly> quotient;
    Ref<Poly> remainder;
};
PolyDivision poly_divmod(const Poly& a, const Coefficients& b);  // b not zero
Ref<Poly> poly_monic(const Poly& p);
Ref<Poly> poly_gcd(const Poly& p, const Poly& q);

// The coefficients c0 ... cn of e in the generator g, each an expression, or
// nothing when e is not polynomial in g (g inside a function or an exponent,
// a power of g that is not a whole number from 0 to 512).
std::optional<ExprList> expr_coefficients(const Ref<Expr>& e, std::string_view g);
ExprList multiply_coefficient_lists(const ExprList& a, const ExprList& b);

enum class PolyFailure : std::uint8_t { NotPolynomial, CoefficientNotRational };
std::expected<Ref<Poly>, PolyFailure> expr_to_poly(const Ref<Expr>& e, const std::string& g);

// The polynomial's expression: the sum of c_k * g**k.
Ref<Expr> poly_to_expr(const Poly& p);

// The terms of a polynomial one at a time: zero coefficients skipped, c at
// degree k giving c * g**k.
class PolyTerms {
public:
    PolyTerms(const Coefficients& coefficients, Ref<Expr> generator)
        : coefficients_(coefficients), generator_(std::move(generator)) {}
    std::optional<Ref<Expr>> next_poly_term();

private:
    const Coefficients& coefficients_;
    std::size_t index_ = 0;
    Ref<Expr> generator_;
};

}  // namespace zv
