// Magnitude, sign and certainty of formula values, judged by the structure of
// the tree where plain evaluation overflows or cancels. Every question is a
// pure recursion over the tree; subtrees are evaluated again at each level,
// which is cheap for the small trees of model data.
#include "zv/formula/magnitude.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "zv/formula/formula_eval.hpp"

namespace zv {
namespace magnitude {

// The natural log of 10, which turns a natural exponent into decades. For example, exp(1000) has a
// log10 magnitude of 1000 / 2.302585 ≈ 434.3, far past the largest double, which is near 1e308.
constexpr double ln_10 = 2.302585092994046;

// A finite real value (imaginary part exactly 0) of the tree, or nullopt.
std::optional<double> finite_real_value(const FormulaExpr& expr, const ValueMap& values) {
    const auto v = eval_formula(expr, values);
    // Evaluation failure, an infinite or NaN real part, or any non-zero imaginary part gives
    // nullopt, however small that imaginary part is.
    if (!v || !std::isfinite(v->re) || v->im != 0.0) return std::nullopt;
    return v->re;
}

// The first argument of an exp call, or nullptr for any other node.
const FormulaExpr* exp_argument(const FormulaExpr& expr) {
    const auto* call = std::get_if<CallNode>(&expr.node);
    // An exp call with no arguments is not treated as an exponential, so callers fall back to
    // plain evaluation for it.
    if (!call || call->function != FormulaFunction::Exp || call->args.empty()) return nullptr;
    return &call->args.front();
}

// A sum's value beyond the double range is told by its dominant term only when
// that term exceeds every other by more than 17 decades, beyond the precision
// of a double, so that the others cannot change it.
std::optional<double> sum_estimate(const FormulaExpr& expr, const SumNode& sum, const ValueMap& values) {
    // When the whole sum evaluates to a finite non-zero value, its own log10 is used. The term
    // analysis below runs only when plain evaluation overflows, gives zero or fails.
    if (auto direct = log10_magnitude(expr, values)) return direct;
    if (sum.operands.empty()) return std::nullopt;
    std::vector<double> estimates;
    estimates.reserve(sum.operands.size());
    for (const FormulaExpr& term : sum.operands) {
        const auto estimate = magnitude_estimate(term, values);
        // A single term whose magnitude is unknown makes the sum unknown, because that term could
        // be the dominant one.
        if (!estimate) return std::nullopt;
        estimates.push_back(*estimate);
    }
    double largest = -std::numeric_limits<double>::infinity();
    for (double e : estimates)
        if (!std::isnan(e) && e > largest) largest = e;
    double second = -std::numeric_limits<double>::infinity();
    // Ties at the largest estimate are counted, because two terms of equal size may cancel. The
    // variable second holds the largest estimate strictly below the top one, and NaN estimates are
    // skipped in both passes.
    int at_largest = 0;
    for (double e : estimates) {
        if (std::isnan(e)) continue;
        if (e == largest) ++at_largest;
        else if (e > second) second = e;
    }
    // Example: estimates {400, 380, 10} give a gap of 20 > 17 and return 400. {400, 390} gives a
    // gap of 10 and returns nullopt, and so does {400, 400}. A single term leaves second at -inf,
    // so its estimate is returned.
    if (at_largest == 1 && largest - second > 17.0) return largest;
    return std::nullopt;
}

// The sign of a finite, non-zero real value; subnormals count as non-zero.
std::optional<double> sign_of_value(const FormulaExpr& expr, const ValueMap& values) {
    const auto x = finite_real_value(expr, values);
    if (!x || *x == 0.0) return std::nullopt;
    return *x > 0.0 ? 1.0 : -1.0;
}

std::optional<double> sum_sign(const FormulaExpr& expr, const SumNode& sum, const ValueMap& values) {
    // A finite, non-zero real value settles the sign directly. The structural search runs only
    // when evaluation overflows, cancels to zero or is complex.
    if (auto direct = sign_of_value(expr, values)) return direct;
    const auto estimate = magnitude_estimate(expr, values);
    if (!estimate || sum.operands.empty()) return std::nullopt;
    // The dominant term decides: the first whose estimate is the sum's.
    for (const FormulaExpr& term : sum.operands) {
        const auto term_estimate = magnitude_estimate(term, values);
        if (term_estimate && *term_estimate == *estimate) return sign_of_formula(term, values);
    }
    return std::nullopt;
}

std::optional<double> power_sign(const PowerNode& power, const ValueMap& values) {
    const auto base = sign_of_formula(*power.base, values);
    if (!base) return std::nullopt;
    // A positive base gives a positive power for any exponent. A negative base needs an exponent
    // that evaluates to a real whole number, otherwise nullopt.
    if (*base > 0.0) return 1.0;
    const auto exponent = eval_formula(*power.exponent, values);
    if (!exponent || exponent->im != 0.0 || exponent->re != std::trunc(exponent->re)) return std::nullopt;
    // The parity decides the sign. For example, 3 gives fmod 1, so -1, and -2 gives fmod -0.0,
    // which compares equal to 0.0, so +1.
    return std::fmod(exponent->re, 2.0) == 0.0 ? 1.0 : -1.0;
}

// Whether the decimal exponent re·h of a power or exponential is known to half
// a decade, or to 1e-9 of itself, given the bound err·|h| on it.
bool exponent_is_tight(double exponent, double h, double err) {
    // Example: exponent 2 on a base near 1e300 (h = 300) is about 600 decades, so the tolerance is
    // max(6e-7, 0.5) = 0.5. An err of 0.001 bounds the decimal exponent by 0.3, which is tight. An
    // err of 0.01 gives 3, which is not.
    return std::max(1e-9 * std::fabs(exponent * h), 0.5) >= err * std::fabs(h);
}

bool power_is_determined(const PowerNode& power, const ValueMap& values) {
    const auto exponent = eval_formula_bounded(*power.exponent, values);
    if (!exponent || exponent->im != 0.0 || !std::isfinite(exponent->re) || !std::isfinite(exponent->err))
        return false;
    if (!magnitude_is_determined(*power.base, values)) return false;
    // A base that is exactly zero with zero error counts as determined but has no estimate. h then
    // falls to 0, which makes the bound zero and the check pass.
    const double h = magnitude_estimate(*power.base, values).value_or(0.0);
    return exponent_is_tight(exponent->re, h, exponent->err);
}

bool exp_is_determined(const FormulaExpr& argument, const ValueMap& values) {
    const auto x = eval_formula_bounded(argument, values);
    if (!x || x->im != 0.0 || !std::isfinite(x->re) || !std::isfinite(x->err)) return false;
    // This is the exponent_is_tight rule with h = 1/ln_10. For example, x = 1000 with err 1 bounds
    // 434.3 decades by 0.43 ≤ 0.5, so it is determined. An err of 2 gives 0.87, so it is not.
    return std::max(1e-9 * std::fabs(x->re / ln_10), 0.5) >= x->err / ln_10;
}

}  // namespace magnitude

std::optional<double> log10_magnitude(const FormulaExpr& expr, const ValueMap& values) {
    const auto v = eval_formula(expr, values);
    if (!v || !std::isfinite(v->re) || !std::isfinite(v->im)) return std::nullopt;
    // The modulus of the complex value, taken with hypot. Zero has no logarithm and gives nullopt.
    const double size = std::hypot(v->re, v->im);
    if (size == 0.0) return std::nullopt;
    return std::log10(size);
}

// Products add the factor estimates, powers scale the base estimate by the exponent, exp divides
// its argument by ln_10, and sums use the dominant-term rule. For example, 1e200·1e200 overflows
// when evaluated but is estimated as 200 + 200 = 400.
std::optional<double> magnitude_estimate(const FormulaExpr& expr, const ValueMap& values) {
    using namespace magnitude;
    if (const auto* sum = std::get_if<SumNode>(&expr.node)) return sum_estimate(expr, *sum, values);
    if (const auto* product = std::get_if<ProductNode>(&expr.node)) {
        double total = 0.0;
        for (const FormulaExpr& factor : product->factors) {
            const auto estimate = magnitude_estimate(factor, values);
            if (!estimate) return std::nullopt;
            total += *estimate;
        }
        return total;
    }
    if (const auto* power = std::get_if<PowerNode>(&expr.node)) {
        // The exponent must evaluate to a finite real. For example, a base estimated at 100 raised
        // to 5 gives 500.
        const auto exponent = finite_real_value(*power->exponent, values);
        if (!exponent) return std::nullopt;
        const auto base = magnitude_estimate(*power->base, values);
        if (!base) return std::nullopt;
        return *exponent * *base;
    }
    if (const FormulaExpr* argument = exp_argument(expr)) {
        const auto x = finite_real_value(*argument, values);
        if (!x) return std::nullopt;
        return *x / ln_10;
    }
    return log10_magnitude(expr, values);
}

bool value_is_certain(const FormulaExpr& expr, const ValueMap& values) {
    const auto v = eval_formula_bounded(expr, values);
    if (!v || !std::isfinite(v->re) || !std::isfinite(v->im) || !std::isfinite(v->err)) return false;
    const double size = std::hypot(v->re, v->im);
    // If err bounds the distance to the true value, then err ≤ half the modulus means the true
    // value is non-zero and its modulus lies between 0.5 and 1.5 times the computed one.
    if (v->err <= 0.5 * size) return true;
    return size == 0.0 && v->err == 0.0;
}

bool magnitude_is_determined(const FormulaExpr& expr, const ValueMap& values) {
    using namespace magnitude;
    if (const auto* sum = std::get_if<SumNode>(&expr.node)) {
        // A sum that bounded evaluation pins down directly is accepted. Otherwise it needs a
        // structural estimate and every term must itself be determined.
        if (value_is_certain(expr, values)) return true;
        if (!magnitude_estimate(expr, values)) return false;
        for (const FormulaExpr& term : sum->operands)
            if (!magnitude_is_determined(term, values)) return false;
        return true;
    }
    if (const auto* product = std::get_if<ProductNode>(&expr.node)) {
        // An empty product is determined.
        for (const FormulaExpr& factor : product->factors)
            if (!magnitude_is_determined(factor, values)) return false;
        return true;
    }
    if (const auto* power = std::get_if<PowerNode>(&expr.node)) return power_is_determined(*power, values);
    if (const FormulaExpr* argument = exp_argument(expr)) return exp_is_determined(*argument, values);
    return value_is_certain(expr, values);
}

std::optional<double> sign_of_formula(const FormulaExpr& expr, const ValueMap& values) {
    using namespace magnitude;
    if (const auto* sum = std::get_if<SumNode>(&expr.node)) return sum_sign(expr, *sum, values);
    if (const auto* product = std::get_if<ProductNode>(&expr.node)) {
        // Signs multiply, and one unknown factor makes the product unknown. An empty product gives
        // +1.
        double sign = 1.0;
        for (const FormulaExpr& factor : product->factors) {
            const auto s = sign_of_formula(factor, values);
            if (!s) return std::nullopt;
            sign *= *s;
        }
        return sign;
    }
    if (const auto* power = std::get_if<PowerNode>(&expr.node)) return power_sign(*power, values);
    // An exp call is given sign +1 without evaluating its argument.
    if (exp_argument(expr)) return 1.0;
    return sign_of_value(expr, values);
}

// Searches power bases and exponents, sum terms, product factors and call arguments at any depth.
// Any other node kind gives false.
bool contains_log1p(const FormulaExpr& expr) {
    if (const auto* power = std::get_if<PowerNode>(&expr.node))
        return contains_log1p(*power->base) || contains_log1p(*power->exponent);
    if (const auto* sum = std::get_if<SumNode>(&expr.node)) {
        for (const FormulaExpr& term : sum->operands)
            if (contains_log1p(term)) return true;
        return false;
    }
    if (const auto* product = std::get_if<ProductNode>(&expr.node)) {
        for (const FormulaExpr& factor : product->factors)
            if (contains_log1p(factor)) return true;
        return false;
    }
    if (const auto* call = std::get_if<CallNode>(&expr.node)) {
        if (call->function == FormulaFunction::Log1p) return true;
        for (const FormulaExpr& argument : call->args)
            if (contains_log1p(argument)) return true;
    }
    return false;
}

std::optional<TermSums> eval_terms_at(std::span<const FormulaExpr> terms, const ValueMap& values,
                                      std::string_view name, double x) {
    // The caller's map is copied, so trying x leaves it unchanged. An existing entry under name is
    // replaced.
    ValueMap trial = values;
    insert_si_value(trial, std::string(name), x);
    TermSums sums;
    for (const FormulaExpr& term : terms) {
        const auto v = eval_formula_bounded(term, trial);
        // One failed, non-finite or complex term makes the whole trial nullopt. Otherwise both the
        // values and their error bounds are added up.
        if (!v || !std::isfinite(v->re) || v->im != 0.0) return std::nullopt;
        sums.value += v->re;
        sums.err += v->err;
    }
    return sums;
}

}  // namespace zv
