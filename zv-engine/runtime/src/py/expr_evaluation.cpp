// Numeric evaluation of a symbolic expression tree to a double. Only the
// final result must be finite: intermediate nodes pass on whatever IEEE
// arithmetic gives, so exp(1000)**-1 is 0.0 while exp(1000) alone fails.
#include <zv/base/result.hpp>
#include <zv/py/convert.hpp>

#include <climits>
#include <cmath>
#include <expected>

namespace zv {
namespace expr_evaluation {

// A node without a value (an unknown symbol, an argument outside a
// function's domain) fails every node above it.
struct NoValue {};
using NodeValue = std::expected<double, NoValue>;

constexpr std::unexpected<NoValue> no_value() { return std::unexpected(NoValue{}); }

constexpr double kPi = 3.141592653589793;
constexpr double kEulerE = 2.718281828459045;

// Evaluates recursively with a symbol lookup that may be null; a failure anywhere below, and any
// node tag not handled, ends as nullopt from eval.
class ExprEvaluator {
public:
    explicit ExprEvaluator(const SymbolLookup* lookup) : lookup_(lookup) {}

    std::optional<double> eval(const Expr& e) {
        const NodeValue x = eval_node(e);
        // The finiteness test is made once, on the root, so an infinite or NaN result and a
        // missing value look the same to callers.
        if (!x || !std::isfinite(*x)) return std::nullopt;
        return *x;
    }

private:
    const SymbolLookup* lookup_;

    // One node's value; a failed child fails the node, a non-finite one does not.
    NodeValue eval_node(const Expr& e) {
        switch (e.tag) {
            case ExprTag::Number: return rational_to_double(e.number);
            case ExprTag::Pi: return kPi;
            case ExprTag::EulerE: return kEulerE;
            case ExprTag::Symbol: {
                // A null pointer and an empty function both mean that no symbol has a value.
                if (lookup_ == nullptr || !*lookup_) return no_value();
                const std::optional<double> x = (*lookup_)(e.name);
                if (!x) return no_value();
                return *x;
            }
            case ExprTag::Sum: {
                double total = 0.0;
                // TRY hands the child's NoValue straight back, so later terms are skipped; an
                // empty Sum is 0.0 and an empty Product 1.0.
                for (const auto& term : e.args) total += TRY(eval_node(*term));
                return total;
            }
            case ExprTag::Product: {
                double total = 1.0;
                for (const auto& factor : e.args) total *= TRY(eval_node(*factor));
                return total;
            }
            case ExprTag::Power:
                // Power and Apply with a wrong number of arguments are given no value rather than
                // guessed at.
                if (e.args.size() != 2) return no_value();
                return power(*e.args[0], *e.args[1]);
            case ExprTag::Apply:
                if (e.args.size() != 1) return no_value();
                return apply(e.function, TRY(eval_node(*e.args[0])));
            case ExprTag::ComplexInfinity:
            case ExprTag::NaN: return no_value();
        }
        return no_value();
    }

    NodeValue power(const Expr& base, const Expr& exponent) {
        const double x = TRY(eval_node(base));
        // An integer exponent is read exactly from its rational and passed as a whole number, e.g.
        // (-8)**3 gives -512.0.
        if (exponent.tag == ExprTag::Number && rational_is_integer(exponent.number)) {
            const BigInteger& n = exponent.number.get_num();
            // The range test keeps mpz_get_si from dropping high bits, so an exponent such as
            // 2**40 fails instead of being wrapped.
            if (mpz_cmp_si(n.get_mpz_t(), INT_MIN) < 0 || mpz_cmp_si(n.get_mpz_t(), INT_MAX) > 0) return no_value();
            const long whole = mpz_get_si(n.get_mpz_t());
            // 0.0 to a negative whole power would be a pole and has no value.
            if (x == 0.0 && whole < 0) return no_value();
            return std::pow(x, static_cast<double>(whole));
        }
        // A one-half exponent uses sqrt, which is correctly rounded, and a negative base fails
        // instead of giving NaN.
        if (exponent.tag == ExprTag::Number && exponent.number == ExactRational(1, 2)) {
            if (x < 0.0) return no_value();
            return std::sqrt(x);
        }
        // Any other exponent is evaluated as a double; a negative base needs a whole exponent, so
        // (-8)**(1/3) has no real value and fails.
        const double y = TRY(eval_node(exponent));
        if (x < 0.0 && std::trunc(y) != y) return no_value();
        if (x == 0.0 && y < 0.0) return no_value();
        return std::pow(x, y);
    }

    // asin, acos and log fail outside their domains; the poles of tan, sec, csc and cot give huge
    // or infinite values that only the root test in eval rejects, so csc(0)**-1 evaluates to 0.0.
    static NodeValue apply(FunctionId f, double x) {
        switch (f) {
            case FunctionId::Sin: return std::sin(x);
            case FunctionId::Cos: return std::cos(x);
            case FunctionId::Tan: return std::tan(x);
            case FunctionId::Sec: return 1.0 / std::cos(x);
            case FunctionId::Csc: return 1.0 / std::sin(x);
            case FunctionId::Cot: return std::cos(x) / std::sin(x);
            case FunctionId::Asin:
                if (std::fabs(x) > 1.0) return no_value();
                return std::asin(x);
            case FunctionId::Acos:
                if (std::fabs(x) > 1.0) return no_value();
                return std::acos(x);
            case FunctionId::Atan: return std::atan(x);
            case FunctionId::Sinh: return std::sinh(x);
            case FunctionId::Cosh: return std::cosh(x);
            case FunctionId::Tanh: return std::tanh(x);
            case FunctionId::Exp: return std::exp(x);
            case FunctionId::Log:
                if (x <= 0.0) return no_value();
                return std::log(x);
            case FunctionId::Abs: return std::fabs(x);
        }
        // Reached only for a FunctionId outside the cases above.
        return no_value();
    }
};

}  // namespace expr_evaluation

// Symbols are read through lookup; the overload below passes none, so any expression with a Symbol
// gives nullopt.
std::optional<double> expr_to_float(const Expr& e, const SymbolLookup& lookup) {
    return expr_evaluation::ExprEvaluator(&lookup).eval(e);
}

std::optional<double> expr_to_float(const Expr& e) { return expr_evaluation::ExprEvaluator(nullptr).eval(e); }

}  // namespace zv
