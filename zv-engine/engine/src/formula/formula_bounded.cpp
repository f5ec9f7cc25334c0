// A formula's value with an absolute error bound: every leaf carries its own
// rounding, and each node grows the bounds of its children by first-order
// propagation plus the rounding of its own result. The bound is what lets the
// relation solver tell a trustworthy value from one the rounding decided.
#include <zv/base/text_failure.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "formula_kernels.hpp"
#include "zv/base/result.hpp"
#include "zv/formula/complex_kernels.hpp"
#include "zv/formula/formula_eval.hpp"

namespace zv {
namespace formula_bounded {

constexpr double epsilon = formula_epsilon;
constexpr double two_epsilon = 4.440892098500626e-16;
constexpr double smallest_normal = 2.2250738585072014e-308;  // 2^-1022
constexpr double two_e = 5.43656365691809;
constexpr double infinity = std::numeric_limits<double>::infinity();


double modulus(double re, double im) { return std::hypot(re, im); }
double modulus(const BoundedValue& v) { return std::hypot(v.re, v.im); }
double modulus(const ComplexParts& v) { return std::hypot(v.re, v.im); }

// min(a, b), taking a alone when b is NaN.
double min_unless_nan(double a, double b) { return std::isnan(b) ? a : std::min(a, b); }

BoundedValue rounded_leaf(double re, double im) { return {re, im, modulus(re, im) * epsilon}; }

// The propagated part of a call's bound: the argument's bound e carried through
// the function at the argument x to the value.
double call_propagation(FormulaFunction function, const BoundedValue& x, const ComplexParts& value) {
    const double e = x.err;
    switch (function) {
    case FormulaFunction::Sin:
    case FormulaFunction::Cos:
    case FormulaFunction::Tanh:
    case FormulaFunction::Abs: return e;
    case FormulaFunction::Tan: {
        const double size = modulus(value);
        return e * (size * size + 1.0);
    }
    case FormulaFunction::Asin:
    case FormulaFunction::Acos:
        // The slope 1/sqrt(1 - x²) blows up at ±1, where the square-root cap holds.
        return min_unless_nan(e / std::max(std::sqrt(std::fabs(1.0 - x.re * x.re)), smallest_normal),
                              std::sqrt(2.0 * e));
    case FormulaFunction::Atan: return e / (x.re * x.re + 1.0);
    case FormulaFunction::Exp: return e * modulus(value);
    case FormulaFunction::Expm1: {
        const double growth = std::exp(x.re);
        const double first = modulus(value) + 1.0;
        return e * (std::isnan(growth) ? first : std::max(first, growth));
    }
    case FormulaFunction::Log: return e / modulus(x.re, x.im);
    case FormulaFunction::Log1p: return e / std::max(std::fabs(x.re + 1.0), smallest_normal);
    case FormulaFunction::Sinh:
    case FormulaFunction::Cosh: return e * std::cosh(x.re);
    case FormulaFunction::LambertW:
    case FormulaFunction::LambertWLower: {
        // W' = 1/((w + 1)e^w), infinite at the branch point, where the cap holds.
        const double w = value.re;
        return min_unless_nan(e / std::max(std::fabs((w + 1.0) * std::exp(w)), smallest_normal),
                              std::sqrt(two_e * e));
    }
    }
    return infinity;
}

struct BoundedEvaluator {
    const ValueMap& values;

    BoundedEval operator()(const NumberNode& n) const { return rounded_leaf(n.value, 0.0); }
    BoundedEval operator()(const RationalNode& q) const { return rounded_leaf(q.numerator / q.denominator, 0.0); }
    BoundedEval operator()(const ComplexNode& c) const { return rounded_leaf(c.re, c.im); }
    BoundedEval operator()(const SymbolNode& s) const {
        const auto found = values.find(s.name);
        if (found == values.end()) return text_failure("no value for " + s.name);
        return rounded_leaf(found->second, 0.0);
    }

    BoundedEval operator()(const SumNode& sum) const {
        BoundedValue total{0.0, 0.0, 0.0};
        double size_total = 0.0;
        for (const FormulaExpr& term : sum.operands) {
            auto v = TRY(eval_formula_bounded(term, values));
            total.re += v.re;
            total.im += v.im;
            total.err += v.err;
            size_total += modulus(v);
        }
        total.err = total.err + epsilon * size_total;
        return total;
    }

    BoundedEval operator()(const ProductNode& product) const {
        std::vector<BoundedValue> factors;
        factors.reserve(product.factors.size());
        ComplexParts value{1.0, 0.0};
        for (const FormulaExpr& factor : product.factors) {
            auto v = TRY(eval_formula_bounded(factor, values));
            value = formula::multiply_complex(value, {v.re, v.im});
            factors.push_back(v);
        }
        // Factors of size 0 (or NaN) have no relative error: their absolute bound
        // is carried by the product of the other sizes. The others add relative
        // errors.
        double absolute = 0.0;
        double relative = 0.0;
        for (std::size_t k = 0; k < factors.size(); ++k) {
            const double size = modulus(factors[k]);
            if (size > 0.0) {
                relative += factors[k].err / size;
                continue;
            }
            if (size == 0.0 || std::isnan(size)) {
                double others = 1.0;
                for (std::size_t j = 0; j < factors.size(); ++j)
                    if (j != k) others *= modulus(factors[j]);
                absolute += others * factors[k].err;
            }
        }
        return BoundedValue{value.re, value.im, absolute + (epsilon + relative) * modulus(value)};
    }

    BoundedEval operator()(const PowerNode& power) const {
        // No real cube-root rule here: 1/3 is the rounded double like any exponent.
        auto base = TRY(eval_formula_bounded(*power.base, values));
        auto exponent = TRY(eval_formula_bounded(*power.exponent, values));
        const ComplexParts value = principal_power({base.re, base.im}, {exponent.re, exponent.im});
        const double p = modulus(value);
        const double base_size = modulus(base);
        // A negative power of a base that may be zero within its bound.
        if (exponent.re < 0.0 && base.err >= base_size) return BoundedValue{value.re, value.im, infinity};
        double err = p * epsilon;
        if (base_size > 0.0) {
            err = err + p * (exponent.err * std::fabs(std::log(base_size)) +
                             base.err * modulus(exponent) / base_size);
        } else if ((base_size == 0.0 || std::isnan(base_size)) && base.err > 0.0) {
            const double order = std::isnan(exponent.re) ? 0.0 : std::max(exponent.re, 0.0);
            err = err + std::pow(base.err, order);
        }
        return BoundedValue{value.re, value.im, err};
    }

    BoundedEval operator()(const CallNode& call) const {
        if (call.args.empty()) return text_failure(std::string(formula_function_name(call.function)) + " needs an argument");
        auto x = TRY(eval_formula_bounded(call.args.front(), values));
        // The value comes from the plain evaluation, with its cube-root and
        // log-of-power rules.
        auto value = TRY(formula::eval_call(call, values));
        const double g = call_propagation(call.function, x, value);
        return BoundedValue{value.re, value.im, g + two_epsilon * modulus(value)};
    }
};

}  // namespace formula_bounded

BoundedEval eval_formula_bounded(const FormulaExpr& expr, const ValueMap& values) {
    return std::visit(formula_bounded::BoundedEvaluator{values}, expr.node);
}

}  // namespace zv
