// The methods of Poly values (all_coeffs, as_expr, degree, diff, eval,
// integrate, monic, sqf_part, sqf_list) and the calculus and square-free
// decomposition behind them.
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/poly.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// receiver is a Poly value. A Poly with expression coefficients answers only
// degree, all_coeffs and as_expr.
Result<RuntimeValue> poly_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

Ref<Poly> poly_derivative(const Poly& p);
// The antiderivative with constant term 0.
Ref<Poly> poly_integral(const Poly& p);
// p / gcd(p, p'), monic.
Ref<Poly> poly_sqf_part(const Poly& p);

// Yun's algorithm: p = lc * product of factor**multiplicity, the factors
// monic, square-free and in increasing multiplicity.
struct SquareFreeFactors {
    ExactRational leading;
    std::vector<std::pair<Ref<Poly>, std::int32_t>> factors;
};
SquareFreeFactors poly_sqf_list(const Poly& p);

}  // namespace zv
