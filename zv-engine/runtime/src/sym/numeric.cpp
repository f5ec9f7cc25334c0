// evaluate_numerically: doubles from the C math library, failures by kind.
#include <zv/sym/numeric.hpp>

#include <cmath>
#include <limits>

namespace zv {

namespace numeric {

using Value = std::expected<double, NumericFailure>;

// Wraps a failure kind as the error side of Value, so any branch below can return it where a
// double is otherwise expected.
Value failure(NumericFailure kind) { return std::unexpected(kind); }

// Applies one named function to an argument that is already a double. Arguments outside the real
// domain, or at a pole, give a failure kind instead of the NaN or infinity the C library would
// return. An id with no case falls through to NoValue.
Value function_value(FunctionId f, double t) {
    switch (f) {
        case FunctionId::Sin: return std::sin(t);
        case FunctionId::Cos: return std::cos(t);
        case FunctionId::Tan: return std::tan(t);
        case FunctionId::Sec: return 1.0 / std::cos(t);
        case FunctionId::Csc:
            // Only an exact zero of sin(t) counts as a pole, so t = 0 fails with Pole, while the
            // double nearest pi gives a tiny nonzero sine and a large finite result.
            if (std::sin(t) == 0.0) return failure(NumericFailure::Pole);
            return 1.0 / std::sin(t);
        case FunctionId::Cot:
            if (std::sin(t) == 0.0) return failure(NumericFailure::Pole);
            return std::cos(t) / std::sin(t);
        case FunctionId::Asin:
            // asin and acos are real only on [-1, 1], so 1.5 gives NotReal.
            if (std::fabs(t) > 1.0) return failure(NumericFailure::NotReal);
            return std::asin(t);
        case FunctionId::Acos:
            if (std::fabs(t) > 1.0) return failure(NumericFailure::NotReal);
            return std::acos(t);
        case FunctionId::Atan: return std::atan(t);
        case FunctionId::Sinh: return std::sinh(t);
        case FunctionId::Cosh: return std::cosh(t);
        case FunctionId::Tanh: return std::tanh(t);
        case FunctionId::Exp: return std::exp(t);
        case FunctionId::Log:
            if (t < 0.0) return failure(NumericFailure::NotReal);
            // log(0) returns negative infinity rather than a failure; only negative arguments
            // fail.
            if (t == 0.0) return -std::numeric_limits<double>::infinity();
            return std::log(t);
        case FunctionId::Abs: return std::fabs(t);
    }
    return failure(NumericFailure::NoValue);
}

// The exponent n of a whole-number power as a 32-bit count, clamped by sign.
double clamped_exponent(const BigInteger& n) {
    // The comparison is made on the big integer before any conversion, so 10**20 becomes
    // 2147483647.0 and mpz_get_si never sees an out-of-range value.
    if (mpz_cmp_si(n.get_mpz_t(), -2147483648L) < 0) return -2147483648.0;
    if (mpz_cmp_si(n.get_mpz_t(), 2147483647L) > 0) return 2147483647.0;
    return static_cast<double>(mpz_get_si(n.get_mpz_t()));
}

// The base is evaluated first, so a failure in the base is reported before anything about the
// exponent. Whole-number exponents and an exact 1/2 are read from the exact rational; any other
// exponent is evaluated as a double.
Value power_value(const Expr& base, const Expr& exponent, const SymbolValues& lookup) {
    const double t = TRY(evaluate_numerically(base, lookup));
    if (is_integer_number(exponent)) {
        const double n = clamped_exponent(exponent.number.get_num());
        // A zero base with a negative whole exponent, such as 0**-2, is a pole; 0**0 goes on to
        // std::pow, which gives 1.
        if (t == 0.0 && n < 0) return failure(NumericFailure::Pole);
        return std::pow(t, n);
    }
    // An exact 1/2 uses sqrt, which is real only for t >= 0, so (-4)**(1/2) fails with NotReal.
    if (exponent.tag == ExprTag::Number && exponent.number == ExactRational(1, 2)) {
        if (t < 0.0) return failure(NumericFailure::NotReal);
        return std::sqrt(t);
    }
    const double u = TRY(evaluate_numerically(exponent, lookup));
    if (t == 0.0 && u < 0.0) return failure(NumericFailure::Pole);
    // A negative base with a finite non-integer exponent, such as (-8)**0.5, has no real value. An
    // integer-valued double such as 3.0 passes, and std::pow(-8, 3) gives -512. Infinite exponents
    // skip this test.
    if (std::isfinite(u) && std::trunc(u) != u && t < 0.0) return failure(NumericFailure::NotReal);
    return std::pow(t, u);
}

}  // namespace numeric

// Recurses over the tree, and TRY returns at the first failing subexpression. Symbols are valued
// through lookup.
std::expected<double, NumericFailure> evaluate_numerically(const Expr& e, const SymbolValues& lookup) {
    switch (e.tag) {
        case ExprTag::Number: return rational_to_double(e.number);
        case ExprTag::Pi: return 3.141592653589793;
        case ExprTag::EulerE: return 2.718281828459045;
        case ExprTag::Symbol: {
            // An empty lookup callable gives NoValue for every symbol, the same as a lookup that
            // returns nullopt.
            const std::optional<double> value = lookup ? lookup(e.name) : std::nullopt;
            if (!value) return numeric::failure(NumericFailure::NoValue);
            return *value;
        }
        case ExprTag::Sum: {
            // Sum takes args[0] as its starting total, so a Sum must have at least one term;
            // Product starts from 1.0, so a Product with no factors gives 1.
            double total = TRY(evaluate_numerically(*e.args[0], lookup));
            for (std::size_t i = 1; i < e.args.size(); ++i) total += TRY(evaluate_numerically(*e.args[i], lookup));
            return total;
        }
        case ExprTag::Product: {
            double total = 1.0;
            for (const auto& f : e.args) total *= TRY(evaluate_numerically(*f, lookup));
            return total;
        }
        case ExprTag::Power: return numeric::power_value(*e.args[0], *e.args[1], lookup);
        case ExprTag::Apply: return numeric::function_value(e.function, TRY(evaluate_numerically(*e.args[0], lookup)));
        // zoo and nan have no real value, so both give NoValue.
        case ExprTag::ComplexInfinity:
        case ExprTag::NaN: return numeric::failure(NumericFailure::NoValue);
    }
    return numeric::failure(NumericFailure::NoValue);
}

}  // namespace zv
