// The methods of Expr values, the module functions by name and numeric
// evaluation. Expected values are the documented worked examples of the
// methods and module functions; the doubles are CPython 3.11's (math.pi, math.e,
// (math.pi - 4) ** 3, math.sqrt(2), 1/3, float(2**70)).
#include "support/outcome_text.hpp"
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/py/call_method.hpp>
#include <zv/sym/module_functions.hpp>
#include <zv/sym/numeric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zv::sym_methods_test {
namespace {

using zv_test::num;
using zv_test::half;
using zv_test::x;
using zv_test::y;
using zv_test::pi;
using zv_test::E;
using zv_test::zoo;
using zv_test::nan_expr;
using zv_test::add;
using zv_test::mul;
using zv_test::pow;
using zv_test::fn;
using zv_test::neg;
using zv_test::expr_of_text;
using zv_test::I;
using zv_test::F;
using zv_test::B;
using zv_test::S;
using zv_test::big;
using zv_test::frac;
using zv_test::list;
using zv_test::dict;
using zv_test::repr;

// X and Y wrap the shared symbol expressions x and y as runtime values so they can be receivers or
// arguments, while E_ turns expression text into a runtime value through expr_of_text.
RuntimeValue X() { return expr_value(x()); }
RuntimeValue Y() { return expr_value(y()); }
RuntimeValue E_(const char* source) { return expr_of_text(source); }

// Every outcome, value or error, is rendered by repr, so one string comparison checks both; a
// failed call reads as error Kind("message") in the expected strings.
std::string method(const RuntimeValue& receiver, const char* name, const std::vector<RuntimeValue>& args = {}) {
    return repr(call_method(receiver, name, args));
}

// Calls a module function by the name the tests use, such as N, sign or Poly, and renders the
// outcome the same way as method; the names tried below that have no function, gamma, Sin and abs,
// come back as Unsupported errors naming sympy.<name>.
std::string module(const char* name, const std::vector<RuntimeValue>& args) {
    return repr(call_symbolic_function(name, args));
}

// has asks whether an argument occurs inside the receiver: x + y is not a part of x + y + z, and
// the plain int 2 is not found in x**2 while the expression number 2 is; with no argument has
// gives False, but subs fails.
TEST(ExpressionMethods, HasAndSubs) {
    struct Case {
        const char* source;
        const char* name;
        std::vector<RuntimeValue> args;
        const char* expected;
    };
    // The dict that swaps x and y expects x + y back, so both replacements are made at once: one
    // after the other would give y + y and then 2*x. A str key names the symbol as the symbol
    // itself does, while a float or int key fails with "a variable is expected", and a value that
    // cannot be an expression fails with its type name.
    const std::vector<Case> cases = {
        {"x + y", "has", {X()}, "True"},
        {"x + y + z", "has", {E_("x + y")}, "False"},
        {"x**2", "has", {I(2)}, "False"},
        {"x**2", "has", {expr_value(num(2))}, "True"},
        {"x", "has", {}, "False"},
        {"sin(x + 1)", "has", {S("x"), E_("x + 1")}, "True"},
        {"x + y", "subs", {X(), I(1)}, "y + 1"},
        {"x + y", "subs", {dict({{X(), Y()}, {Y(), X()}})}, "x + y"},
        {"x*y", "subs", {X(), I(0)}, "0"},
        {"x", "subs", {X(), I(1), Y(), I(2)}, "1"},
        {"x", "subs", {S("x"), I(5)}, "5"},
        {"x + 1", "subs", {X(), I(-1)}, "0"},
        {"sin(x) + x", "subs", {X(), expr_value(pi())}, "pi"},
        {"x**2", "subs", {X(), E_("y + 1")}, "(y + 1)**2"},
        {"x", "subs", {dict({{S("x"), I(1)}, {X(), I(2)}})}, "1"},
        {"x", "subs", {F(0.5), I(1)}, "error Type(\"a variable is expected\")"},
        {"x", "subs", {}, "error Type(\".subs() missing an argument\")"},
        {"x", "subs", {X()}, "error Type(\"subs() arguments\")"},
        {"x", "subs", {list({X(), I(1)})}, "error Type(\"subs() arguments\")"},
        {"x", "subs", {I(2), I(3)}, "error Type(\"a variable is expected\")"},
        {"x", "subs", {dict({{I(2), I(3)}})}, "error Type(\"a variable is expected\")"},
        {"x", "subs", {X(), S("a")}, "error Type(\"cannot use str as an expression\")"},
        {"x", "subs", {dict({{X(), none_value()}})}, "error Type(\"cannot use NoneType as an expression\")"},
    };
    // The source and method name label a failing row, since many rows share a method.
    for (const auto& c : cases) EXPECT_EQ(method(E_(c.source), c.name, c.args), c.expected) << c.source << " ." << c.name;
}

// Any name outside the supported set fails with Unsupported naming the method; the cases show that
// near misses such as su or integrates, the empty name and the differently cased Subs are all
// refused.
TEST(ExpressionMethods, TableOfNames) {
    const RuntimeValue e = E_("(x + 1)**2");
    EXPECT_EQ(method(e, "as_expr"), "(x + 1)**2");
    // The argument 5 does not change the expansion, and evalf with 30 still gives the double's
    // repr, so nothing more precise than a double comes back.
    EXPECT_EQ(method(e, "expand", {I(5)}), "x**2 + 2*x + 1");
    EXPECT_EQ(method(E_("sqrt(2)"), "evalf", {I(30)}), "1.4142135623730951");
    // A free symbol has no numeric value, so evalf gives nan rather than an error.
    EXPECT_EQ(method(X(), "evalf"), "nan");
    EXPECT_EQ(method(e, "diff", {X()}), "2*x + 2");
    // The antiderivative of the expanded x**2 + 2*x + 1, term by term and with no constant, is
    // x**3/3 + x**2 + x.
    EXPECT_EQ(method(e, "integrate", {X()}), "x**3/3 + x**2 + x");
    for (const char* name : {"simplify", "factor", "integrates", "su", "", "evalf_all", "Subs"}) {
        EXPECT_EQ(method(e, name), "error Unsupported(\"expression method ." + std::string(name) + "\")") << name;
    }
}

// N turns any numeric input into a float repr: ints, bools and Fractions by value, a big int
// rounded to the nearest double, and constants to their doubles. A symbol or zoo gives plain nan,
// while a non-real result gives the complex (nan+nanj).
TEST(ModuleFunctions, NumericValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        RuntimeValue x;
        const char* expected;
    };
    // pi - 4 is about -0.858, so its square and cube roots are not real, while the whole power 3
    // stays real: (-0.858...)**3 is about -0.6325.
    const std::vector<Case> cases = {
        {I(2), "2.0"},
        {B(true), "1.0"},
        {F(nan), "nan"},
        {frac(1, 3), "0.3333333333333333"},
        {big("1180591620717411303424"), "1.1805916207174113e+21"},
        {expr_value(pi()), "3.141592653589793"},
        {expr_value(E()), "2.718281828459045"},
        {X(), "nan"},
        {expr_value(zoo()), "nan"},
        {E_("(pi - 4)**(1/2)"), "(nan+nanj)"},
        {E_("(pi - 4)**(1/3)"), "(nan+nanj)"},
        {E_("(pi - 4)**3"), "-0.632528760462408"},
        {E_("asin(2)"), "(nan+nanj)"},
        {E_("log(pi - 4)"), "(nan+nanj)"},
        {E_("2**(1/2) + 1"), "2.414213562373095"},
        {S("x"), "error Type(\"cannot use str as an expression\")"},
    };
    // value_repr of the input labels a failing row, since several inputs share a kind.
    for (const auto& c : cases) EXPECT_EQ(module("N", {c.x}), c.expected) << value_repr(c.x);
}

// evaluate_numerically returns a double or a NumericFailure. Pole covers division by zero and
// functions at their poles, NotReal covers real inputs outside a domain, and NoValue covers an
// unbound symbol or a nan.
TEST(ModuleFunctions, NumericFailuresByKind) {
    // Each lookup binds every symbol name to the same value, so the shape of the expression alone
    // decides the outcome.
    const SymbolValues at_zero = [](const std::string&) { return std::optional<double>(0.0); };
    const SymbolValues at_minus_one = [](const std::string&) { return std::optional<double>(-1.0); };
    // Maps success to an empty optional and failure to its kind, so each check compares only the
    // kind.
    const auto failure = [](const Ref<Expr>& e, const SymbolValues& lookup) {
        const auto d = evaluate_numerically(*e, lookup);
        return d ? std::optional<NumericFailure>() : std::optional<NumericFailure>(d.error());
    };
    EXPECT_EQ(failure(pow(x(), num(-1)), at_zero), NumericFailure::Pole);
    // A negative fractional exponent at zero is also reported as Pole, not as NotReal.
    EXPECT_EQ(failure(pow(x(), num(-1, 3)), at_zero), NumericFailure::Pole);
    EXPECT_EQ(failure(fn(FunctionId::Csc, x()), at_zero), NumericFailure::Pole);
    EXPECT_EQ(failure(fn(FunctionId::Cot, x()), at_zero), NumericFailure::Pole);
    // A square root or log of -1 is NotReal; neither gives a complex value here.
    EXPECT_EQ(failure(pow(x(), half()), at_minus_one), NumericFailure::NotReal);
    EXPECT_EQ(failure(fn(FunctionId::Log, x()), at_minus_one), NumericFailure::NotReal);
    // An empty SymbolValues gives x no value, so the case expects NoValue.
    EXPECT_EQ(failure(x(), SymbolValues{}), NumericFailure::NoValue);
    // A nan term makes the sum fail with NoValue even though x is bound.
    EXPECT_EQ(failure(add({x(), nan_expr()}), at_zero), NumericFailure::NoValue);
    // log at zero is not a failure and yields minus infinity, unlike csc and cot at zero, which
    // are poles.
    EXPECT_EQ(*evaluate_numerically(*fn(FunctionId::Log, x()), at_zero), -std::numeric_limits<double>::infinity());
    // A whole exponent keeps a negative base real: (-1)**3 is -1.
    EXPECT_EQ(*evaluate_numerically(*pow(x(), num(3)), at_minus_one), -1.0);
    // Whole exponents beyond 32 bits are clamped: 1**(2**40) is 1, (-1)**(2**40 + 1) is -1.
    EXPECT_EQ(*evaluate_numerically(*pow(x(), number_expr(ExactRational(BigInteger("1099511627777", 10)))), at_minus_one),
              -1.0);
}

// sign gives -1, 0 or 1 for numbers and for constant expressions with a known sign, such as pi -
// 4. A nan or str input is a Type error, and a free symbol is Unsupported.
TEST(ModuleFunctions, SignReadAndFunctions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<RuntimeValue> args;
        const char* expected;
    };
    // S reads ^ as power and turns a float into its exact fraction, 0.25 into 1/4. sqrt takes
    // square factors out, 8 = 4*2 giving 2*sqrt(2), and sqrt(1/4) is 1/2. Calls with no closed
    // value, such as tanh(x), stay symbolic.
    const std::vector<Case> cases = {
        {"sign", {I(-3)}, "-1"},
        {"sign", {F(0.0)}, "0"},
        {"sign", {frac(2, 3)}, "1"},
        {"sign", {expr_value(pi())}, "1"},
        {"sign", {E_("pi - 4")}, "-1"},
        {"sign", {F(nan)}, "error Type(\"sign() of this value\")"},
        {"sign", {S("1")}, "error Type(\"sign() of this value\")"},
        {"sign", {X()}, "error Unsupported(\"sign\")"},
        {"S", {S("x^2 + 1")}, "x**2 + 1"},
        {"S", {I(3)}, "3"},
        {"S", {F(0.25)}, "1/4"},
        {"S", {S("1/0")}, "error Value(\"division by zero in the expression\")"},
        {"S", {none_value()}, "error Type(\"cannot use NoneType as an expression\")"},
        {"sin", {expr_value(pi())}, "0"},
        {"sqrt", {I(8)}, "2*sqrt(2)"},
        {"sqrt", {frac(1, 4)}, "1/2"},
        {"Abs", {expr_value(neg(x()))}, "Abs(x)"},
        {"log", {I(1)}, "0"},
        {"exp", {I(0)}, "1"},
        {"cot", {expr_value(mul({half(), pi()}))}, "0"},
        {"tanh", {X()}, "tanh(x)"},
        {"sin", {S("a")}, "error Type(\"cannot use str as an expression\")"},
        {"sin", {}, "error Type(\"sympy.sin() missing an argument\")"},
        {"gamma", {X()}, "error Unsupported(\"sympy.gamma\")"},
        {"Sin", {X()}, "error Unsupported(\"sympy.Sin\")"},
        {"abs", {X()}, "error Unsupported(\"sympy.abs\")"},
    };
    // The function name labels a failing row.
    for (const auto& c : cases) EXPECT_EQ(module(c.name, c.args), c.expected) << c.name;

    // S gives a Poly back as it is, the same value.
    const RuntimeValue p = *call_symbolic_function("Poly", std::vector<RuntimeValue>{X(), X()});
    const RuntimeValue same = *call_symbolic_function("S", std::vector<RuntimeValue>{p});
    // The payloads are compared instead of the reprs, so the check goes beyond matching printed
    // text.
    EXPECT_EQ(same.payload(), p.payload());
}

}  // namespace
}  // namespace zv::sym_methods_test
