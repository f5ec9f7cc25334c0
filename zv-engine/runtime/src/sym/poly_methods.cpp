// The method table of Poly values.
#include <zv/sym/poly_methods.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/convert.hpp>
#include <zv/sym/operators.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zv {

namespace poly_methods {

// Keeps the input order and wraps each rational as an Expr number value.
RuntimeValue exprs_to_values(const std::vector<ExactRational>& numbers) {
    std::vector<RuntimeValue> out;
    out.reserve(numbers.size());
    for (const auto& q : numbers) out.push_back(expr_value(number_expr(q)));
    return list_value(std::move(out));
}

// Each factor becomes a (Poly, multiplicity) tuple.
RuntimeValue sqf_factors_to_values(const std::vector<std::pair<Ref<Poly>, std::int32_t>>& factors) {
    std::vector<RuntimeValue> out;
    out.reserve(factors.size());
    for (const auto& [factor, multiplicity] : factors) {
        out.push_back(tuple_value({poly_value(factor), int_value(multiplicity)}));
    }
    return list_value(std::move(out));
}

Failure error_eval_needs_point() { return type_error("eval() needs a point"); }

// count is the number of coefficients, so the degree is count-1: 3 coefficients give int 2. The
// empty zero polynomial gives float negative infinity.
RuntimeValue degree_of(std::size_t count) {
    if (count == 0) return float_value(-std::numeric_limits<double>::infinity());
    return int_value(static_cast<std::int64_t>(count) - 1);
}

// A point that converts to a number node is evaluated exactly by poly_eval_exact. Other points go
// through value_to_float and Horner's rule from the highest coefficient down: 2x+1 at 3.0 gives
// acc=2, then 2*3+1=7.
Result<RuntimeValue> evaluate_at(const Poly& p, MethodArgs args) {
    if (args.empty()) return error_eval_needs_point();
    const RuntimeValue& v = args[0];
    // A Float stays in floating point even when it has a whole value.
    if (!v.is(ValueKind::Float)) {
        const std::optional<Ref<Expr>> point = value_to_number_node(v);
        if (point && is_number(**point)) return expr_value(number_expr(poly_eval_exact(p.coeffs, (*point)->number)));
    }
    const double x = TRY(value_to_float(v));
    double acc = 0.0;
    for (auto it = p.coeffs.rbegin(); it != p.coeffs.rend(); ++it) acc = acc * x + rational_to_double(*it);
    return float_value(acc);
}

// Only degree, all_coeffs and as_expr are available here. all_coeffs lists the highest degree
// first and, unlike the rational form, returns an empty list for zero.
Result<RuntimeValue> expression_form_method(const Poly& p, std::string_view name) {
    if (name == "degree") return degree_of(p.expr_coeffs.size());
    if (name == "all_coeffs") {
        std::vector<RuntimeValue> out;
        for (auto it = p.expr_coeffs.rbegin(); it != p.expr_coeffs.rend(); ++it) out.push_back(expr_value(*it));
        return list_value(std::move(out));
    }
    if (name == "as_expr") return expr_value(poly_to_expr(p));
    return unsupported_error("method ." + std::string(name) + " of a polynomial with irrational coefficients");
}

}  // namespace poly_methods

// Polynomials with expression coefficients go to expression_form_method first; the rest use exact
// rational operations chosen by name. An unknown name gives an unsupported error.
Result<RuntimeValue> poly_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    const Poly& p = receiver.payload_as<Poly>();
    if (p.has_expr_coeffs) return poly_methods::expression_form_method(p, name);
    if (name == "all_coeffs") {
        std::vector<ExactRational> highest_first(p.coeffs.rbegin(), p.coeffs.rend());
        // The zero polynomial reports [0] rather than an empty list.
        if (highest_first.empty()) highest_first.emplace_back(0);
        return poly_methods::exprs_to_values(highest_first);
    }
    if (name == "as_expr") return expr_value(poly_to_expr(p));
    if (name == "degree") return poly_methods::degree_of(p.coeffs.size());
    if (name == "diff") return poly_value(poly_derivative(p));
    if (name == "eval") return poly_methods::evaluate_at(p, args);
    if (name == "integrate") return poly_value(poly_integral(p));
    if (name == "monic") return poly_value(poly_monic(p));
    if (name == "sqf_part") return poly_value(poly_sqf_part(p));
    if (name == "sqf_list") {
        const SquareFreeFactors sqf = poly_sqf_list(p);
        // The result is (leading coefficient, [(factor, multiplicity), ...]).
        return tuple_value({expr_value(number_expr(sqf.leading)), poly_methods::sqf_factors_to_values(sqf.factors)});
    }
    return unsupported_error("polynomial method ." + std::string(name));
}

}  // namespace zv
