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
#include "zv/formula/formula_eval.hpp"

namespace zv {
namespace {

constexpr double half_pi = 1.5707963267948966;


ComplexValue complex_sin(ComplexValue z) {
    if (z.im == 0.0) return {std::sin(z.re), 0.0};
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

ComplexValue complex_cos(ComplexValue z) {
    if (z.im == 0.0) return {std::cos(z.re), 0.0};
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

ComplexValue complex_tan(ComplexValue z) {
    const ComplexValue s = complex_sin(z);
    const ComplexValue c = complex_cos(z);
    const double n = c.re * c.re + c.im * c.im;
    return {(c.im * s.im + c.re * s.re) / n, (c.re * s.im - c.im * s.re) / n};
}

// log(sqrt(1 - z²) + iz), the logarithm behind asin and acos off the real
// interval [-1, 1].
ComplexValue arcsine_log(ComplexValue z) {
    const double a = z.re, b = z.im;
    const ComplexValue w = b != 0.0 ? ComplexValue{1.0 - (a * a - b * b), -2.0 * a * b} : ComplexValue{1.0 - a * a, 0.0};
    const ComplexValue r = complex_power(w, {0.5, 0.0});
    return complex_log({r.re - b, r.im + a});
}

FormulaEval apply_function(FormulaFunction function, ComplexValue z) {
    const double a = z.re, b = z.im;
    switch (function) {
    case FormulaFunction::Sin: return complex_sin(z);
    case FormulaFunction::Cos: return complex_cos(z);
    case FormulaFunction::Tan: return complex_tan(z);
    case FormulaFunction::Asin: {
        if (b == 0.0 && std::fabs(a) <= 1.0) return ComplexValue{std::asin(a), 0.0};
        const ComplexValue l = arcsine_log(z);
        return ComplexValue{l.im, -l.re};
    }
    case FormulaFunction::Acos: {
        if (b == 0.0 && std::fabs(a) <= 1.0) return ComplexValue{std::acos(a), 0.0};
        const ComplexValue l = arcsine_log(z);
        return ComplexValue{half_pi - l.im, l.re};
    }
    case FormulaFunction::Atan:
        if (b != 0.0) return text_failure("complex atan");
        return ComplexValue{std::atan(a), 0.0};
    case FormulaFunction::Exp:
        if (b == 0.0) return ComplexValue{std::exp(a), 0.0};
        return ComplexValue{std::exp(a) * std::cos(b), std::exp(a) * std::sin(b)};
    case FormulaFunction::Expm1:
        if (b == 0.0) return ComplexValue{std::expm1(a), 0.0};
        return ComplexValue{std::exp(a) * std::cos(b) - 1.0, std::exp(a) * std::sin(b)};
    case FormulaFunction::Log: return complex_log(z);
    case FormulaFunction::Log1p:
        if (a > -1.0 && b == 0.0) return ComplexValue{std::log1p(a), 0.0};
        return complex_log({1.0 + a, b});
    case FormulaFunction::Abs: return ComplexValue{std::hypot(a, b), 0.0};
    // The hyperbolic functions read the real part only.
    case FormulaFunction::Sinh: return ComplexValue{std::sinh(a), 0.0};
    case FormulaFunction::Cosh: return ComplexValue{std::cosh(a), 0.0};
    case FormulaFunction::Tanh: return ComplexValue{std::tanh(a), 0.0};
    case FormulaFunction::LambertW:
    case FormulaFunction::LambertWLower: {
        // An imaginary part within rounding of the real one is taken as noise.
        if (std::fabs(b) > 1e-12 * std::max(std::fabs(a), 1.0)) return text_failure("LambertW of a complex number");
        auto w = lambert_w(a, function == FormulaFunction::LambertWLower);
        if (!w) return text_failure(std::move(w).error());
        return ComplexValue{*w, 0.0};
    }
    }
    return ComplexValue{std::numeric_limits<double>::quiet_NaN(), 0.0};
}

FormulaEval eval_power(const PowerNode& power, const ValueMap& values) {
    // A written cube root (exponent 1/3 or -1/3) of a real non-negative base is
    // the real cube root, exact where the power with 0.333... would not be.
    if (const auto* q = std::get_if<RationalNode>(&power.exponent->node);
        q && q->denominator == 3.0 && (q->numerator == 1.0 || q->numerator == -1.0)) {
        auto base = eval_formula(*power.base, values);
        if (!base) return base;
        if (base->im == 0.0 && base->re >= 0.0) {
            const double root = std::cbrt(base->re);
            return ComplexValue{q->numerator == 1.0 ? root : 1.0 / root, 0.0};
        }
        return complex_power(*base, {q->numerator / 3.0, 0.0});
    }
    auto base = eval_formula(*power.base, values);
    if (!base) return base;
    auto exponent = eval_formula(*power.exponent, values);
    if (!exponent) return exponent;
    return complex_power(*base, *exponent);
}

struct Evaluator {
    const ValueMap& values;

    FormulaEval operator()(const NumberNode& n) const { return ComplexValue{n.value, 0.0}; }
    FormulaEval operator()(const RationalNode& q) const { return ComplexValue{q.numerator / q.denominator, 0.0}; }
    FormulaEval operator()(const ComplexNode& c) const { return ComplexValue{c.re, c.im}; }
    FormulaEval operator()(const SymbolNode& s) const {
        const auto found = values.find(s.name);
        if (found == values.end()) return text_failure("no value for " + s.name);
        return ComplexValue{found->second, 0.0};
    }
    FormulaEval operator()(const SumNode& sum) const {
        ComplexValue total{0.0, 0.0};
        for (const FormulaExpr& term : sum.operands) {
            auto v = eval_formula(term, values);
            if (!v) return v;
            total.re += v->re;
            total.im += v->im;
        }
        return total;
    }
    FormulaEval operator()(const ProductNode& product) const {
        ComplexValue total{1.0, 0.0};
        for (const FormulaExpr& factor : product.factors) {
            auto v = eval_formula(factor, values);
            if (!v) return v;
            total = formula::multiply_complex(total, *v);
        }
        return total;
    }
    FormulaEval operator()(const PowerNode& power) const { return eval_power(power, values); }
    FormulaEval operator()(const CallNode& call) const { return formula::eval_call(call, values); }
};

}  // namespace

namespace formula {

FormulaEval eval_call(const CallNode& call, const ValueMap& values) {
    // The reader refuses a call without arguments; a tree built by hand may not.
    if (call.args.empty()) return text_failure(std::string(formula_function_name(call.function)) + " needs an argument");
    const FormulaExpr& argument = call.args.front();
    if (call.function == FormulaFunction::Log) {
        if (const auto* power = std::get_if<PowerNode>(&argument.node)) {
            // log(b^x) = x·log b keeps the logarithm of an overflowing power finite.
            auto base = eval_formula(*power->base, values);
            if (!base) return base;
            auto exponent = eval_formula(*power->exponent, values);
            if (!exponent) return exponent;
            if (base->re > 0.0 && base->im == 0.0 && exponent->im == 0.0)
                return ComplexValue{exponent->re * std::log(base->re), 0.0};
            return complex_log(complex_power(*base, *exponent));
        }
    }
    auto z = eval_formula(argument, values);
    if (!z) return z;
    return apply_function(call.function, *z);
}

}  // namespace formula

FormulaEval eval_formula(const FormulaExpr& expr, const ValueMap& values) {
    return std::visit(Evaluator{values}, expr.node);
}

}  // namespace zv
