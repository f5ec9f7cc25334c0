// Complex evaluation of formula trees for the procedure road. The operation
// order is fixed (product rule, power rules, function formulas) so that every
// caller sees the same last bits for the same tree and values.
#include "zv/engine/condition_eval.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace zv {
namespace {

using Value = FormulaValue;

constexpr double euler_e = 2.718281828459045;
constexpr double half_pi = 1.5707963267948966;
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Wraps a message as the error side of a FormulaEval, so every failure travels upward as text and
// callers can return it unchanged.
std::unexpected<std::string> failure(std::string message) { return std::unexpected<std::string>(std::move(message)); }

// Principal logarithm: ln of the modulus as the real part and atan2's angle in (-pi, pi] as the
// imaginary part. A positive real skips hypot and atan2, so its imaginary part is exactly 0. Zero
// gives -inf + 0i, and -1 gives 0 + pi i.
Value complex_log_of(Value z) {
    if (z.re > 0.0 && z.im == 0.0) return {std::log(z.re), 0.0};
    return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

Value complex_power_of(Value z, Value w) {
    const double a = z.re, b = z.im, c = w.re, d = w.im;
    if (b == 0.0 && d == 0.0) {
        // Real base and real exponent: a positive base or an integral exponent stays on std::pow,
        // so (-2)^3 is exactly -8.
        if (a > 0.0 || c == std::trunc(c)) return {std::pow(a, c), 0.0};
        // Zero base with a non-integral real exponent: 0 for a positive exponent and infinity
        // otherwise, so 0^-0.5 = inf.
        if (a == 0.0) return {c > 0.0 ? 0.0 : infinity, 0.0};
    }
    // Zero base with a complex exponent: 0 when the exponent's real part is positive, NaN
    // otherwise, as for 0^(1+i) and 0^(-1+i) in the tests.
    if (b == 0.0 && a == 0.0 && d != 0.0) return {c > 0.0 ? 0.0 : not_a_number, 0.0};
    const Value l = complex_log_of(z);
    if (d == 0.0 && l.im == 0.0) return {std::exp(c * l.re), 0.0};
    // General case exp(w log z): modulus m = exp(c ln|z| - d arg z) and angle t = d ln|z| + c arg
    // z. For (-8)^(1/3): ln 8 and pi give m = 2 and t = pi/3, so the result is 1 + 1.732i.
    const double m = std::exp(c * l.re - d * l.im);
    const double t = l.re * d + c * l.im;
    // A zero angle returns the result as exactly real without calling cos and sin.
    if (t == 0.0) return {m, 0.0};
    return {m * std::cos(t), m * std::sin(t)};
}

Value multiply(Value x, Value y) {
    // Two real factors give an imaginary part of exactly 0. Otherwise the full product is used,
    // e.g. (1+2i)(3-i) = 5 + 5i.
    if (x.im == 0.0 && y.im == 0.0) return {x.re * y.re, 0.0};
    return {x.re * y.re - x.im * y.im, y.re * x.im + x.re * y.im};
}

Value complex_sin(Value z) {
    // A real argument keeps the imaginary part exactly 0. Otherwise sin(a)cosh(b) + i
    // cos(a)sinh(b).
    if (z.im == 0.0) return {std::sin(z.re), 0.0};
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Value complex_cos(Value z) {
    // Same real shortcut as complex_sin. Otherwise cos(a)cosh(b) - i sin(a)sinh(b).
    if (z.im == 0.0) return {std::cos(z.re), 0.0};
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

// The logarithm behind asin and acos away from the real interval [-1, 1].
Value arcsine_log(Value z) {
    const double a = z.re, b = z.im;
    // Forms w = 1 - z^2. For a real z the imaginary part is written as +0.0. Otherwise -2*a*b with
    // b = 0 and a > 0 would give -0.0, atan2 would return -pi instead of pi, and the root would
    // land in the other half-plane.
    const Value w = b != 0.0 ? Value{1.0 - (a * a - b * b), -2.0 * a * b} : Value{1.0 - a * a, 0.0};
    const Value r = complex_power_of(w, {0.5, 0.0});
    // Returns log(iz + sqrt(1 - z^2)), since iz = -b + ai. For asin(2): w = -3 and r is about
    // 1.732i, so log(3.732i) = 1.3169 + (pi/2)i. asin then yields (pi/2, -1.3169) and acos yields
    // (0, 1.3169).
    return complex_log_of({r.re - b, r.im + a});
}

// Solves w*e^w = x for a real x. The principal branch has w >= -1; with lower set, the branch has
// w <= -1.
std::expected<double, std::string> lambert_w_of(double x, bool lower) {
    if (std::isnan(x)) return failure("LambertW of NaN");
    // 1 + e*x with e carried in two parts, so that x near -1/e keeps its sign.
    const double t = (euler_e * x + 1.0) + 1.4456468917292502e-16 * x;
    // A negative t means x lies below -1/e. A t that is negative only by rounding counts as the
    // branch point itself and returns exactly -1.
    if (t < 0.0) {
        if (t >= -1.7763568394002505e-15) return -1.0;
        return failure("LambertW below -1/e has no real value");
    }
    // The lower branch needs x < 0, so x = 0 is rejected here before the exact-zero return below.
    if (lower && x >= 0.0) return failure("the lower branch of LambertW is real only for -1/e <= x < 0");
    if (x == 0.0) return 0.0;
    if (x == infinity) return infinity;

    // Near the branch point, p = sqrt(2(1 + ex)) is small and the series in q is accurate. The
    // sign of q picks the branch, and below p = 0.001 the series is returned without refinement.
    const double p = std::sqrt(2.0 * t);
    const double q = lower ? -p : p;
    const double series =
        -1.0 + q - q * q / 3.0 + 0.1527777777777778 * q * q * q - 0.07962962962962963 * q * q * q * q;
    if (p < 0.001) return series;
    double w;
    if (p < 0.5) {
        w = series;
    } else if (lower) {
        // Starting guess for the lower branch: l1 - l2 + l2/l1 with l1 = ln(-x). For x = -0.1 this
        // gives about -3.137 - 0.362 = -3.499, which Halley's iteration refines to -3.5772.
        const double l1 = std::log(-x);
        const double l2 = std::log(-l1);
        w = (l1 - l2) + l2 / l1;
    } else if (x < 3.0) {
        w = std::log(1.0 + x);
    } else {
        // Starting guess for large x: for 1e300, l1 is about 690.78 and l2 about 6.538, so the
        // guess is about 684.25, close to the result 684.2472.
        const double l1 = std::log(x);
        const double l2 = std::log(l1);
        w = (l1 - l2) + l2 / l1;
    }
    // Halley's iteration.
    for (int step = 0; step < 64; ++step) {
        const double e = std::exp(w);
        const double f = w * e - x;
        const double d = e * (w + 1.0) - (w + 2.0) * f / (2.0 * (w + 1.0));
        // A zero or non-finite Halley denominator ends the loop, and the residual test below
        // decides instead.
        if (d == 0.0 || !std::isfinite(d)) break;
        const double s = f / d;
        w = w - s;
        // The iteration stops once the step is only a few ulps of |w| + 1.
        if ((std::fabs(w) + 1.0) * 8.881784197001252e-16 >= std::fabs(s)) return w;
    }
    // Fallback acceptance: the residual |w e^w - x| must be within 1e-13 of |x|. The 1e-300 floor
    // keeps the bound above zero when x is tiny.
    if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= std::max(std::fabs(x), 1e-300) * 1e-13) return w;
    return failure("LambertW did not converge");
}

FormulaEval apply_function(FormulaFunction function, Value z) {
    const double a = z.re, b = z.im;
    switch (function) {
    case FormulaFunction::Sin: return complex_sin(z);
    case FormulaFunction::Cos: return complex_cos(z);
    case FormulaFunction::Tan: {
        const Value s = complex_sin(z);
        const Value c = complex_cos(z);
        const double n = c.re * c.re + c.im * c.im;
        // tan = sin/cos, computed as s times the conjugate of c divided by |c|^2.
        return Value{(c.im * s.im + c.re * s.re) / n, (c.re * s.im - c.im * s.re) / n};
    }
    case FormulaFunction::Asin: {
        if (b == 0.0 && std::fabs(a) <= 1.0) return Value{std::asin(a), 0.0};
        const Value l = arcsine_log(z);
        return Value{l.im, -l.re};
    }
    case FormulaFunction::Acos: {
        if (b == 0.0 && std::fabs(a) <= 1.0) return Value{std::acos(a), 0.0};
        const Value l = arcsine_log(z);
        return Value{half_pi - l.im, l.re};
    }
    case FormulaFunction::Atan:
        // Any nonzero imaginary part fails, even 1e-300 as in the tests.
        if (b != 0.0) return failure("complex atan");
        return Value{std::atan(a), 0.0};
    case FormulaFunction::Exp:
        if (b == 0.0) return Value{std::exp(a), 0.0};
        return Value{std::exp(a) * std::cos(b), std::exp(a) * std::sin(b)};
    case FormulaFunction::Expm1:
        // A real argument uses expm1, so expm1(1e-10) keeps 1.00000000005e-10. The complex path
        // subtracts 1 after exp.
        if (b == 0.0) return Value{std::expm1(a), 0.0};
        return Value{std::exp(a) * std::cos(b) - 1.0, std::exp(a) * std::sin(b)};
    case FormulaFunction::Log: return complex_log_of(z);
    case FormulaFunction::Log1p:
        // For a real argument above -1, log1p is used. Everything else becomes log(1 + z), so
        // log1p(-2) = log(-1) = pi i.
        if (a > -1.0 && b == 0.0) return Value{std::log1p(a), 0.0};
        return complex_log_of({1.0 + a, b});
    case FormulaFunction::Abs: return Value{std::hypot(a, b), 0.0};
    // The hyperbolic functions read the real part only.
    case FormulaFunction::Sinh: return Value{std::sinh(a), 0.0};
    case FormulaFunction::Cosh: return Value{std::cosh(a), 0.0};
    case FormulaFunction::Tanh: return Value{std::tanh(a), 0.0};
    case FormulaFunction::LambertW:
    case FormulaFunction::LambertWLower: {
        // The imaginary part is dropped when it is within 1e-12 of max(|a|, 1). So 1 + 1e-13i
        // gives W(1) = 0.5671, while 1 + 2e-12i fails.
        if (std::fabs(b) > 1e-12 * std::max(std::fabs(a), 1.0)) return failure("LambertW of a complex number");
        auto w = lambert_w_of(a, function == FormulaFunction::LambertWLower);
        if (!w) return failure(std::move(w).error());
        return Value{*w, 0.0};
    }
    }
    // An enum value that no case handles gives NaN rather than a failure.
    return Value{not_a_number, 0.0};
}

FormulaEval evaluate_power(const PowerNode& power, const ValueMap& values) {
    // A written cube root of a real non-negative base is the real cube root.
    if (const auto* q = std::get_if<RationalNode>(&power.exponent->node);
        q && q->denominator == 3.0 && (q->numerator == 1.0 || q->numerator == -1.0)) {
        // In this branch the exponent node is not evaluated; its numerator and denominator are
        // read directly from the RationalNode.
        auto base = evaluate_formula(*power.base, values);
        if (!base) return base;
        if (base->im == 0.0 && base->re >= 0.0) {
            // cbrt gives exactly 2 for 8^(1/3), and 1/2 for 8^(-1/3).
            const double root = std::cbrt(base->re);
            return Value{q->numerator == 1.0 ? root : 1.0 / root, 0.0};
        }
        // A negative or complex base takes the principal value, so (-8)^(1/3) = 1 + 1.732i rather
        // than -2.
        return complex_power_of(*base, {q->numerator / 3.0, 0.0});
    }
    // The base is evaluated before the exponent. When both fail, the base's error is the one
    // reported ("no value for base" in the tests).
    auto base = evaluate_formula(*power.base, values);
    if (!base) return base;
    auto exponent = evaluate_formula(*power.exponent, values);
    if (!exponent) return exponent;
    return complex_power_of(*base, *exponent);
}

FormulaEval evaluate_call(const CallNode& call, const ValueMap& values) {
    // An empty argument list fails with the function's name. Only the first argument is read here.
    if (call.args.empty()) return failure(std::string(formula_function_name(call.function)) + " needs an argument");
    const FormulaExpr& argument = call.args.front();
    if (call.function == FormulaFunction::Log) {
        if (const auto* power = std::get_if<PowerNode>(&argument.node)) {
            // log(b^x) = x log b keeps the logarithm of an overflowing power finite.
            auto base = evaluate_formula(*power->base, values);
            if (!base) return base;
            auto exponent = evaluate_formula(*power->exponent, values);
            if (!exponent) return exponent;
            // For a positive real base and a real exponent, log(10^400) becomes 400 * ln 10 =
            // 921.03 even though 10^400 itself overflows.
            if (base->re > 0.0 && base->im == 0.0 && exponent->im == 0.0)
                return Value{exponent->re * std::log(base->re), 0.0};
            return complex_log_of(complex_power_of(*base, *exponent));
        }
    }
    auto z = evaluate_formula(argument, values);
    if (!z) return z;
    return apply_function(call.function, *z);
}

// Visitor over the node variant. It holds a reference to the value map, which must outlive the
// call.
struct Evaluator {
    const ValueMap& values;

    FormulaEval operator()(const NumberNode& n) const { return Value{n.value, 0.0}; }
    // A zero denominator is not checked, so [1, 0] gives inf as a value rather than a failure.
    FormulaEval operator()(const RationalNode& q) const { return Value{q.numerator / q.denominator, 0.0}; }
    FormulaEval operator()(const ComplexNode& c) const { return Value{c.re, c.im}; }
    // Symbol values are real. A missing name is the only failure a leaf can produce.
    FormulaEval operator()(const SymbolNode& s) const {
        const auto found = values.find(s.name);
        if (found == values.end()) return failure("no value for " + s.name);
        return Value{found->second, 0.0};
    }
    FormulaEval operator()(const SumNode& sum) const {
        // Sums start at 0 + 0i, so an empty sum is 0. The first failing term ends the loop, and
        // later terms are not evaluated.
        Value total{0.0, 0.0};
        for (const FormulaExpr& term : sum.operands) {
            auto v = evaluate_formula(term, values);
            if (!v) return v;
            total.re += v->re;
            total.im += v->im;
        }
        return total;
    }
    FormulaEval operator()(const ProductNode& product) const {
        // Products start at 1 + 0i and multiply left to right, so an empty product is 1.
        Value total{1.0, 0.0};
        for (const FormulaExpr& factor : product.factors) {
            auto v = evaluate_formula(factor, values);
            if (!v) return v;
            total = multiply(total, *v);
        }
        return total;
    }
    FormulaEval operator()(const PowerNode& power) const { return evaluate_power(power, values); }
    FormulaEval operator()(const CallNode& call) const { return evaluate_call(call, values); }
};

// log10 of the modulus of the directly computed value.
std::optional<double> log10_of_value(const FormulaExpr& expr, const ValueMap& values) {
    const auto v = evaluate_formula(expr, values);
    if (!v || !std::isfinite(v->re) || !std::isfinite(v->im)) return std::nullopt;
    const double modulus = std::hypot(v->re, v->im);
    // A zero modulus has no logarithm and gives nullopt, as do failed or non-finite values. For 3
    // + 4i, the modulus 5 gives 0.69897.
    if (modulus == 0.0) return std::nullopt;
    return std::log10(modulus);
}

// A real, finite value of the tree, or nullopt.
std::optional<double> real_value(const FormulaExpr& expr, const ValueMap& values) {
    const auto v = evaluate_formula(expr, values);
    // Non-finite values, failed values and values with any imaginary part all give nullopt.
    if (!v || !std::isfinite(v->re) || v->im != 0.0) return std::nullopt;
    return v->re;
}

std::optional<double> sum_estimate(const FormulaExpr& expr, const SumNode& sum, const ValueMap& values) {
    // The direct value wins whenever it is finite and nonzero. Per-term estimates are only used
    // when it is not, for example when 10^400 + 1 overflows.
    if (auto direct = log10_of_value(expr, values)) return direct;
    if (sum.operands.empty()) return std::nullopt;
    std::vector<double> estimates;
    estimates.reserve(sum.operands.size());
    for (const FormulaExpr& term : sum.operands) {
        const auto e = estimate_formula_magnitude(term, values);
        if (!e) return std::nullopt;
        estimates.push_back(*e);
    }
    double largest = -infinity;
    // Finds the largest non-NaN estimate. It then counts the terms that tie with it and finds the
    // largest of the rest. With a single term, second stays -inf and the gap is infinite.
    for (double e : estimates)
        if (!std::isnan(e) && e > largest) largest = e;
    double second = -infinity;
    int at_largest = 0;
    for (double e : estimates) {
        if (std::isnan(e)) continue;
        if (e == largest) ++at_largest;
        else if (e > second) second = e;
    }
    // Only a term more than 17 decades above every other decides the sum.
    if (at_largest == 1 && largest - second > 17.0) return largest;
    return std::nullopt;
}

}  // namespace

FormulaEval evaluate_formula(const FormulaExpr& expr, const ValueMap& values) {
    // Dispatches on the node's alternative to the matching Evaluator overload. Recursion into
    // child nodes comes back through here.
    return std::visit(Evaluator{values}, expr.node);
}

std::optional<double> estimate_formula_magnitude(const FormulaExpr& expr, const ValueMap& values) {
    // Sums use the largest-term rule in sum_estimate.
    if (const auto* sum = std::get_if<SumNode>(&expr.node)) return sum_estimate(expr, *sum, values);
    if (const auto* product = std::get_if<ProductNode>(&expr.node)) {
        // A product's decades are the sum of its factors' decades. So 10^-200 * 10^-200 gives -400
        // without the product being formed, and an empty product gives 0.
        double total = 0.0;
        for (const FormulaExpr& factor : product->factors) {
            const auto e = estimate_formula_magnitude(factor, values);
            if (!e) return std::nullopt;
            total += *e;
        }
        return total;
    }
    if (const auto* power = std::get_if<PowerNode>(&expr.node)) {
        // The exponent must be real and finite. The base's decades are then scaled by it, so
        // 10^400 gives 1 * 400. A zero base or a complex exponent gives nullopt.
        const auto exponent = real_value(*power->exponent, values);
        if (!exponent) return std::nullopt;
        const auto base = estimate_formula_magnitude(*power->base, values);
        if (!base) return std::nullopt;
        return *exponent * *base;
    }
    if (const auto* call = std::get_if<CallNode>(&expr.node);
        call && call->function == FormulaFunction::Exp && !call->args.empty()) {
        const auto argument = real_value(call->args.front(), values);
        if (!argument) return std::nullopt;
        // exp of a real argument is estimated from the argument alone, scaled by a fixed divisor,
        // so exp(1000) gets an estimate (434.29) although the value overflows.
        return *argument / 2.302585092994046;
    }
    return log10_of_value(expr, values);
}

bool condition_holds(const Condition& condition, const ValueMap& values) {
    // x stays NaN when evaluation fails or the imaginary part exceeds 1e-12 relative to max(1,
    // |re|). Every comparison below is then false, including != because fabs(NaN) > 1e-12 is
    // false.
    double x = not_a_number;
    if (const auto v = evaluate_formula(condition.diff, values);
        v && std::fabs(v->im) <= 1e-12 * std::max(1.0, std::fabs(v->re)))
        x = v->re;
    const std::string_view op = condition.op;
    if (op == ">") return x > 0.0;
    if (op == "<") return x < 0.0;
    if (op == ">=") return x >= 0.0;
    if (op == "<=") return x <= 0.0;
    // Values within 1e-12 of zero count as equal to it, so 1e-12 gives false and 1.0000001e-12
    // gives true.
    if (op == "!=") return std::fabs(x) > 1e-12;
    // Any other operator text, including "==", an empty string or one with spaces, never holds.
    return false;
}

}  // namespace zv
