// The complex value of a formula tree. The order of operations in every rule
// is fixed: the evaluators, the magnitude estimates and the relation solver
// must agree to the last bit on the same tree and values.
#include <zv/base/text_failure.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "formula_kernels.hpp"
#include "zv/base/result.hpp"
#include "zv/formula/complex_kernels.hpp"
#include "zv/formula/formula_eval.hpp"
#include "zv/formula/lambert_w.hpp"

namespace zv {
namespace formula_eval {

// Used by acos, which is π/2 minus asin, subtracting the imaginary part of the arcsine logarithm.
constexpr double half_pi = 1.5707963267948966;


// On the real line the result is plain std::sin, so a real argument never picks up an imaginary
// part from cos·sinh; otherwise sin(a+bi) = sin a·cosh b + i·cos a·sinh b.
ComplexParts complex_sin(ComplexParts z) {
    if (z.im == 0.0) return {std::sin(z.re), 0.0};
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

// Same split as complex_sin, with cos(a+bi) = cos a·cosh b − i·sin a·sinh b.
ComplexParts complex_cos(ComplexParts z) {
    if (z.im == 0.0) return {std::cos(z.re), 0.0};
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

// Divides sin by cos as s·conj(c)/|c|², with n the squared modulus of the cosine.
ComplexParts complex_tan(ComplexParts z) {
    const ComplexParts s = complex_sin(z);
    const ComplexParts c = complex_cos(z);
    const double n = c.re * c.re + c.im * c.im;
    return {(c.im * s.im + c.re * s.re) / n, (c.re * s.im - c.im * s.re) / n};
}

// log(sqrt(1 - z²) + iz), the logarithm behind asin and acos off the real
// interval [-1, 1].
ComplexParts arcsine_log(ComplexParts z) {
    const double a = z.re, b = z.im;
    // w is 1 − z², written out as 1 − (a² − b²) and −2ab; a real z skips the b terms so w stays
    // exactly real.
    const ComplexParts w =
        b != 0.0 ? ComplexParts{1.0 - (a * a - b * b), -2.0 * a * b} : ComplexParts{1.0 - a * a, 0.0};
    // The square root goes through principal_power with exponent 0.5, so for real z with |a| > 1,
    // w is negative and r comes out on the imaginary axis up to rounding.
    const ComplexParts r = principal_power(w, {0.5, 0.0});
    // The argument is r + iz, since iz = −b + ai.
    return principal_log({r.re - b, r.im + a});
}

FormulaEval apply_function(FormulaFunction function, ComplexParts z) {
    const double a = z.re, b = z.im;
    switch (function) {
    case FormulaFunction::Sin: return complex_sin(z);
    case FormulaFunction::Cos: return complex_cos(z);
    case FormulaFunction::Tan: return complex_tan(z);
    case FormulaFunction::Asin: {
        // Real arguments in [−1, 1] use std::asin; elsewhere asin z = −i·log(sqrt(1 − z²) + iz),
        // and multiplying l by −i gives (l.im, −l.re).
        if (b == 0.0 && std::fabs(a) <= 1.0) return ComplexParts{std::asin(a), 0.0};
        const ComplexParts l = arcsine_log(z);
        return ComplexParts{l.im, -l.re};
    }
    case FormulaFunction::Acos: {
        if (b == 0.0 && std::fabs(a) <= 1.0) return ComplexParts{std::acos(a), 0.0};
        const ComplexParts l = arcsine_log(z);
        // acos z = π/2 − asin z, built from the same logarithm.
        return ComplexParts{half_pi - l.im, l.re};
    }
    case FormulaFunction::Atan:
        // Only real arguments are evaluated; any nonzero imaginary part is a failure, not a value.
        if (b != 0.0) return text_failure("complex atan");
        return ComplexParts{std::atan(a), 0.0};
    case FormulaFunction::Exp:
        if (b == 0.0) return ComplexParts{std::exp(a), 0.0};
        return ComplexParts{std::exp(a) * std::cos(b), std::exp(a) * std::sin(b)};
    case FormulaFunction::Expm1:
        if (b == 0.0) return ComplexParts{std::expm1(a), 0.0};
        // Off the real line e^z − 1 is formed directly, so std::expm1's accuracy near zero applies
        // only to real arguments.
        return ComplexParts{std::exp(a) * std::cos(b) - 1.0, std::exp(a) * std::sin(b)};
    case FormulaFunction::Log: return principal_log(z);
    case FormulaFunction::Log1p:
        // std::log1p covers real a above −1; at or below −1, or with an imaginary part, it falls
        // back to the principal log of 1 + z, which has imaginary part π for real a < −1.
        if (a > -1.0 && b == 0.0) return ComplexParts{std::log1p(a), 0.0};
        return principal_log({1.0 + a, b});
    case FormulaFunction::Abs: return ComplexParts{std::hypot(a, b), 0.0};
    // The hyperbolic functions read the real part only.
    case FormulaFunction::Sinh: return ComplexParts{std::sinh(a), 0.0};
    case FormulaFunction::Cosh: return ComplexParts{std::cosh(a), 0.0};
    case FormulaFunction::Tanh: return ComplexParts{std::tanh(a), 0.0};
    case FormulaFunction::LambertW:
    case FormulaFunction::LambertWLower: {
        // An imaginary part within rounding of the real one is taken as noise.
        if (std::fabs(b) > 1e-12 * std::max(std::fabs(a), 1.0)) return text_failure("LambertW of a complex number");
        // A failure from lambert_w (NaN, below −1/e, lower branch at x ≥ 0, no convergence) passes
        // up unchanged through TRY.
        auto w = TRY(lambert_w(a, function == FormulaFunction::LambertWLower));
        return ComplexParts{w, 0.0};
    }
    }
    // Reached only for a FormulaFunction value the switch does not name.
    return ComplexParts{std::numeric_limits<double>::quiet_NaN(), 0.0};
}

FormulaEval eval_power(const PowerNode& power, const ValueMap& values) {
    // A written cube root (exponent 1/3 or -1/3) of a real non-negative base is
    // the real cube root, exact where the power with 0.333... would not be.
    if (const auto* q = std::get_if<RationalNode>(&power.exponent->node);
        q && q->denominator == 3.0 && (q->numerator == 1.0 || q->numerator == -1.0)) {
        // Only an exponent written as a RationalNode with denominator 3 qualifies; base 8 gives
        // cbrt(8) = 2, or 0.5 for −1/3, and base 0 with −1/3 gives 1/0, an infinity.
        auto base = TRY(eval_formula(*power.base, values));
        if (base.im == 0.0 && base.re >= 0.0) {
            const double root = std::cbrt(base.re);
            return ComplexParts{q->numerator == 1.0 ? root : 1.0 / root, 0.0};
        }
        // A negative or complex base takes the principal power with the rounded exponent ±1/3.
        return principal_power(base, {q->numerator / 3.0, 0.0});
    }
    auto base = TRY(eval_formula(*power.base, values));
    // The base is evaluated before the exponent, so when both fail the base's failure is returned.
    auto exponent = TRY(eval_formula(*power.exponent, values));
    return principal_power(base, exponent);
}

struct Evaluator {
    const ValueMap& values;

    FormulaEval operator()(const NumberNode& n) const { return ComplexParts{n.value, 0.0}; }
    FormulaEval operator()(const RationalNode& q) const { return ComplexParts{q.numerator / q.denominator, 0.0}; }
    FormulaEval operator()(const ComplexNode& c) const { return ComplexParts{c.re, c.im}; }
    FormulaEval operator()(const SymbolNode& s) const {
        const auto found = values.find(s.name);
        if (found == values.end()) return text_failure("no value for " + s.name);
        // Symbol values are real; a name missing from the map is a failure rather than NaN.
        return ComplexParts{found->second, 0.0};
    }
    FormulaEval operator()(const SumNode& sum) const {
        // An empty sum is 0; the first failing operand ends the sum with its failure.
        ComplexParts total{0.0, 0.0};
        for (const FormulaExpr& term : sum.operands) {
            auto v = TRY(eval_formula(term, values));
            total.re += v.re;
            total.im += v.im;
        }
        return total;
    }
    FormulaEval operator()(const ProductNode& product) const {
        // An empty product is 1; multiply_complex keeps a product of real factors exactly real.
        ComplexParts total{1.0, 0.0};
        for (const FormulaExpr& factor : product.factors) {
            auto v = TRY(eval_formula(factor, values));
            total = formula::multiply_complex(total, v);
        }
        return total;
    }
    FormulaEval operator()(const PowerNode& power) const { return eval_power(power, values); }
    // Calls go through formula::eval_call, so this evaluator and the bounded one share the
    // log-of-power rule.
    FormulaEval operator()(const CallNode& call) const { return formula::eval_call(call, values); }
};

}  // namespace formula_eval

namespace formula {

FormulaEval eval_call(const CallNode& call, const ValueMap& values) {
    // The reader refuses a call without arguments; a tree built by hand may not.
    if (call.args.empty()) return text_failure(std::string(formula_function_name(call.function)) + " needs an argument");
    // Only the first argument is read; any further arguments, such as a LambertW branch node, are
    // ignored.
    const FormulaExpr& argument = call.args.front();
    if (call.function == FormulaFunction::Log) {
        if (const auto* power = std::get_if<PowerNode>(&argument.node)) {
            // log(b^x) = x·log b keeps the logarithm of an overflowing power finite.
            auto base = TRY(eval_formula(*power->base, values));
            auto exponent = TRY(eval_formula(*power->exponent, values));
            // For base 10 and exponent 400 the power would overflow to infinity, but 400·log 10 ≈
            // 921.03 is returned.
            if (base.re > 0.0 && base.im == 0.0 && exponent.im == 0.0)
                return ComplexParts{exponent.re * std::log(base.re), 0.0};
            // Any other base, or a complex exponent, takes the log of the principal power.
            return principal_log(principal_power(base, exponent));
        }
    }
    auto z = TRY(eval_formula(argument, values));
    return formula_eval::apply_function(call.function, z);
}

}  // namespace formula

FormulaEval eval_formula(const FormulaExpr& expr, const ValueMap& values) {
    return std::visit(formula_eval::Evaluator{values}, expr.node);
}

}  // namespace zv
