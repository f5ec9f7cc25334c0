// Differentiation, expansion and integration, reached as the runtime reaches
// them (the module function "diff", the methods "expand" and "integrate").
// Expected values are the documented worked examples of the calculus; the
// binomial coefficient is CPython 3.11's math.comb.
#include "support/outcome_text.hpp"
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/py/call_method.hpp>
#include <zv/sym/differentiate.hpp>
#include <zv/sym/expand.hpp>
#include <zv/sym/module_functions.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zv::sym_calculus_test {
namespace {

using zv_test::num;
using zv_test::half;
using zv_test::x;
using zv_test::y;
using zv_test::pi;
using zv_test::zoo;
using zv_test::nan_expr;
using zv_test::add;
using zv_test::mul;
using zv_test::pow;
using zv_test::fn;
using zv_test::text;
using zv_test::read;
using zv_test::expr_of_text;
using zv_test::I;
using zv_test::F;
using zv_test::B;
using zv_test::S;
using zv_test::big;
using zv_test::list;
using zv_test::tuple;
using zv_test::repr;

// Wrap the symbols x and y as Expr runtime values, the form that diff and integrate take as a
// variable.
RuntimeValue X() { return expr_value(x()); }
RuntimeValue Y() { return expr_value(y()); }

// diff(text, args...) as the repr of its result.
std::string diff(const char* source, std::vector<RuntimeValue> variables) {
    // The expression comes first, then the variables and orders in the given order, so diff("x**2
    // y**3", {X(), Y(), I(2)}) calls diff(expr, x, y, 2).
    std::vector<RuntimeValue> args{expr_of_text(source)};
    args.insert(args.end(), variables.begin(), variables.end());
    // repr writes a failure as "error " plus its written form, so one string column holds both
    // results and errors.
    return repr(call_symbolic_function("diff", args));
}

// Calls the named method on the Expr read from source, with no arguments by default, and gives its
// repr as diff does.
std::string method(const char* source, const char* name, const std::vector<RuntimeValue>& args = {}) {
    return repr(call_method(expr_of_text(source), name, args));
}

TEST(Differentiation, RulesByVariant) {
    struct Case {
        const char* source;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"y", "0"},
        {"3", "0"},
        {"pi", "0"},
        {"e", "0"},
        {"x", "1"},
        {"sin(2)", "0"},
        {"x**3", "3*x**2"},
        {"x**x", "(log(x) + 1)*x**x"},
        {"2**x", "2**x*log(2)"},
        {"(x + 1)**(-1)", "-1/(x + 1)**2"},
        {"sqrt(x)", "1/(2*sqrt(x))"},
        {"x*sin(x)", "x*cos(x) + sin(x)"},
        {"sin(x**2)", "2*x*cos(x**2)"},
        {"x**2 y + y", "2*x*y"},
        {"sin(x)", "cos(x)"},
        {"cos(x)", "-sin(x)"},
        {"tan(x)", "tan(x)**2 + 1"},
        {"sec(x)", "tan(x)*sec(x)"},
        {"csc(x)", "-csc(x)*cot(x)"},
        {"cot(x)", "-cot(x)**2 - 1"},
        {"asin(x)", "1/sqrt(-x**2 + 1)"},
        {"acos(x)", "-1/sqrt(-x**2 + 1)"},
        {"atan(x)", "1/(x**2 + 1)"},
        {"sinh(x)", "cosh(x)"},
        {"cosh(x)", "sinh(x)"},
        {"tanh(x)", "-tanh(x)**2 + 1"},
        {"exp(2x)", "2*exp(2*x)"},
        {"log(x)", "1/x"},
        {"ln(3x)", "1/x"},
    };
    // The source text labels each failure so a wrong row names itself.
    for (const auto& c : cases) EXPECT_EQ(diff(c.source, {X()}), c.expected) << c.source;

    // Functions the reader does not offer.
    EXPECT_EQ(text(differentiate_expr(fn(FunctionId::Abs, x()), "x")), "x/Abs(x)");
    // Differentiating zoo or nan gives nan, not the 0 that a constant would give.
    EXPECT_EQ(text(differentiate_expr(zoo(), "x")), "nan");
    EXPECT_EQ(text(differentiate_expr(nan_expr(), "x")), "nan");
    // An empty name, or one that differs only in case ("X"), matches no symbol, so x counts as a
    // constant and the derivative is 0.
    EXPECT_EQ(text(differentiate_expr(x(), "")), "0");
    EXPECT_EQ(text(differentiate_expr(x(), "X")), "0");
}

// A number after a variable is that variable's order. The rows show that 2.9 acts as 2 (x**3 gives
// 6*x), and that 0, -1 and NaN leave the expression unchanged.
TEST(Differentiation, VariablesAndOrders) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* source;
        std::vector<RuntimeValue> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"x**3", {X(), I(0)}, "x**3"},
        {"x**3", {S("x")}, "3*x**2"},
        {"x**3", {X(), F(2.9)}, "6*x"},
        {"x**3", {X(), I(-1)}, "x**3"},
        {"x**3", {X(), F(nan)}, "x**3"},
        {"x**2 y**3", {X(), I(2), Y()}, "6*y**2"},
        {"x**2 y**3", {X(), Y()}, "6*x*y**2"},
        {"x**2 y**3", {X(), Y(), I(2)}, "12*x*y"},
        {"x**3", {}, "error Type(\"diff() needs a variable\")"},
        {"x**3", {I(2)}, "error Type(\"a variable is expected\")"},
        {"x**3", {X(), B(true)}, "error Type(\"a variable is expected\")"},
        {"x**3", {X(), big("100000000000000000000")}, "error Type(\"a variable is expected\")"},
        {"x**3", {expr_value(add({x(), num(1)}))}, "error Type(\"a variable is expected\")"},
    };
    // A variable with no order after it is differentiated once, so {X(), Y()} gives d/dx then
    // d/dy: 6*x*y**2. True and a large int are refused as variables rather than taken as orders.
    for (const auto& c : cases) EXPECT_EQ(diff(c.source, c.args), c.expected) << c.source;

    // With no argument at all the error names sympy.diff, unlike the row above where an expression
    // is given without a variable.
    EXPECT_EQ(repr(call_symbolic_function("diff", std::vector<RuntimeValue>{})),
              "error Type(\"sympy.diff() missing an argument\")");
    // A str is accepted as a variable but not in the expression's place.
    EXPECT_EQ(repr(call_symbolic_function("diff", std::vector<RuntimeValue>{S("x"), X()})),
              "error Type(\"cannot use str as an expression\")");
    // The method form gives the same result as the module function.
    EXPECT_EQ(method("x**3", "diff", {X()}), "3*x**2");
}

// Orders up to 2**64 - 1 are accepted: a derivative that vanishes or repeats
// an earlier one ends the repetition, and work past the limit is refused.
TEST(Differentiation, LargeOrdersEndInBoundedWork) {
    struct Case {
        const char* source;
        RuntimeValue order;
        const char* expected;
    };
    // Worked orders: sin(x) repeats every 4 derivatives, so 7 mod 4 = 3 gives -cos(x), 2**52 + 2
    // mod 4 = 2 gives -sin(x), and 10**18 mod 4 = 0 gives sin(x). exp(-x) alternates sign, so the
    // odd 999999999999 gives -exp(-x). exp(2x) at order 5 gets 2**5 = 32. x**3 is 0 from the
    // fourth derivative on, even at an infinite order.
    const std::vector<Case> cases = {
        {"x**3", F(std::numeric_limits<double>::infinity()), "0"},
        {"x**3", I(std::numeric_limits<std::int64_t>::max()), "0"},
        {"sin(x)", I(7), "-cos(x)"},
        {"sin(x)", F(1e18), "sin(x)"},
        {"sin(x)", I(4503599627370498), "-sin(x)"},
        {"exp(x)", F(1e300), "exp(x)"},
        {"exp(-x)", I(999999999999), "-exp(-x)"},
        {"sin(x) + exp(x)", I(4503599627370497), "cos(x) + exp(x)"},
        // Orders are read as doubles: 10**18 + 1 is 10**18.
        {"sin(x) + exp(x)", I(1000000000000000001), "sin(x) + exp(x)"},
        {"exp(2x)", I(5), "32*exp(2*x)"},
        {"x**x", I(1000), "error Unsupported(\"derivative too large to compute\")"},
        {"exp(2x)", I(1000000000000), "error Unsupported(\"derivative too large to compute\")"},
        {"exp(x**2)", F(1e18), "error Unsupported(\"derivative too large to compute\")"},
    };
    // The order is the second argument after X(), so each row is a single diff(expr, x, order)
    // call.
    for (const auto& c : cases) EXPECT_EQ(diff(c.source, {X(), c.order}), c.expected) << c.source;
}

TEST(Expansion, ProductsAndPowersOfSums) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // Negative and fractional powers of a sum, and a sum in an exponent, stay as they are, but a
    // sum of powers inside a function argument is expanded.
    const std::vector<Case> cases = {
        {"(x + 1)**2", "x**2 + 2*x + 1"},
        {"(x + 1)**(-2)", "(x + 1)**(-2)"},
        {"(x + 1)**(1/2)", "sqrt(x + 1)"},
        {"x**((y + 1)**2)", "x**((y + 1)**2)"},
        {"sin((x + 1)**2)", "sin(x**2 + 2*x + 1)"},
        // Terms of one degree print in canonical order: the product -y**2
        // before the power x**2.
        {"(x + y)*(x - y)", "-y**2 + x**2"},
        {"((x + 1)(x - 1))**2", "x**4 - 2*x**2 + 1"},
        {"2(x + 1)(y + 1)", "2*x*y + 2*x + 2*y + 2"},
        {"(2x + 1)**2/4", "x**2 + x + 1/4"},
        {"x(x + 1)**2 - x**3", "2*x**2 + x"},
        {"(sqrt(2) + 1)**2", "2*sqrt(2) + 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(method(c.source, "expand"), c.expected) << c.source;
    // The integer argument given to expand leaves this result unchanged.
    EXPECT_EQ(method("(x + 1)**2", "expand", {I(5)}), "x**2 + 2*x + 1");
    // Beyond the exponent 64 a power of a sum stays (the reader refuses such
    // an exponent, so it is built here).
    EXPECT_EQ(text(expand_expr(pow(add({x(), num(1)}), num(65)))), "(x + 1)**65");
    // At 65 the power of a sum stays even when its terms share the factor 2, which is not pulled
    // out either.
    EXPECT_EQ(text(expand_expr(pow(add({mul({num(2), x()}), mul({num(2), y()})}), num(65)))), "(2*x + 2*y)**65");

    // At exponent 64 the expansion is carried out: 65 terms for degrees 64 down to 0. The x**62
    // and x**2 coefficient is 64*63/2 = 2016, and the x**32 coefficient checked below is the
    // middle binomial coefficient of 64, which still fits in 64 bits.
    const Ref<Expr> sixty_four = expand_expr(read("(x + 1)**64"));
    ASSERT_EQ(sixty_four->tag, ExprTag::Sum);
    EXPECT_EQ(sixty_four->args.size(), 65u);
    const std::string printed = text(sixty_four);
    EXPECT_TRUE(printed.starts_with("x**64 + 64*x**63 + 2016*x**62 + ")) << printed;
    EXPECT_TRUE(printed.ends_with(" + 2016*x**2 + 64*x + 1")) << printed;
    EXPECT_NE(printed.find(" + 1832624140942590534*x**32 + "), std::string::npos);
}

TEST(Integration, PolynomialsAndLinearArguments) {
    // A tuple (x, 0, 1) asks for the definite integral from 0 to 1; a bare variable gives the
    // antiderivative with no constant added.
    const RuntimeValue from_0_to_1 = tuple({X(), I(0), I(1)});
    struct Case {
        const char* source;
        std::vector<RuntimeValue> args;
        const char* expected;
    };
    // Several variables integrate in turn: x*y over x from 0 to 1 gives y/2, then over y gives
    // y**2/4. The refused rows include products with x, powers of sin, 1/x, log, 2**x and sin of a
    // non-linear argument. A bound must be a 3-tuple: a list or a 2-tuple is refused as a
    // variable. A non-variable first item is reported before a str bound is converted.
    const std::vector<Case> cases = {
        {"x**2", {X()}, "x**3/3"},
        {"x**2", {from_0_to_1}, "1/3"},
        {"x**2", {tuple({X(), I(0), Y()})}, "y**3/3"},
        {"5", {X()}, "5*x"},
        {"y", {X()}, "x*y"},
        {"sin(y)", {X()}, "x*sin(y)"},
        {"(x + 1)**2", {S("x")}, "x**3/3 + x**2 + x"},
        {"sin(x)", {X()}, "-cos(x)"},
        {"3cos(2x + 1)", {X()}, "3*sin(2*x + 1)/2"},
        {"exp(x*y)", {X()}, "exp(x*y)/y"},
        {"exp(-x)", {X()}, "-exp(-x)"},
        {"x + cos(x)", {X()}, "x**2/2 + sin(x)"},
        {"cos(x)", {tuple({X(), I(0), expr_value(mul({half(), pi()}))})}, "1"},
        {"x*y", {from_0_to_1, Y()}, "y**2/4"},
        {"x*y", {X(), Y()}, "x**2*y**2/4"},
        {"x*sin(x)", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"sin(x)**2", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"1/x", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"log(x)", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"2**x", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"sin(x**2)", {X()}, "error Unsupported(\"integrate of a non-polynomial\")"},
        {"x**2", {}, "error Unsupported(\"integrate without a variable\")"},
        {"x**2", {list({X(), I(0), I(1)})}, "error Type(\"a variable is expected\")"},
        {"x**2", {tuple({X(), I(0)})}, "error Type(\"a variable is expected\")"},
        {"x**2", {tuple({X(), S("a"), I(1)})}, "error Type(\"cannot use str as an expression\")"},
        {"x**2", {tuple({I(1), S("a"), I(1)})}, "error Type(\"a variable is expected\")"},
    };
    // Each row calls the integrate method with its own arguments; the source labels a failure.
    for (const auto& c : cases) EXPECT_EQ(method(c.source, "integrate", c.args), c.expected) << c.source;
}

}  // namespace
}  // namespace zv::sym_calculus_test
