// Polynomials over the rationals: building them from expressions, their
// arithmetic, and their methods through the runtime's method dispatch.
// Expected values are the documented worked examples of polynomials; the exact
// value of the double 0.1 is CPython 3.11's (0.1).as_integer_ratio().
#include "support/outcome_text.hpp"
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/call_method.hpp>
#include <zv/sym/module_functions.hpp>
#include <zv/sym/poly.hpp>
#include <zv/sym/poly_methods.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::sym_poly_test {
namespace {

using zv_test::num;
using zv_test::half;
using zv_test::x;
using zv_test::pi;
using zv_test::mul;
using zv_test::pow;
using zv_test::fn;
using zv_test::text;
using zv_test::expr_of_text;
using zv_test::I;
using zv_test::F;
using zv_test::B;
using zv_test::S;
using zv_test::frac;
using zv_test::repr;

// Passes the generator as a symbol expression rather than a str and returns the Result unchecked,
// so error rows can print it.
Result<RuntimeValue> make_poly(const RuntimeValue& v, const char* generator) {
    const std::vector<RuntimeValue> args{v, expr_value(zv::symbol_expr(generator))};
    return call_symbolic_function("Poly", args);
}

// The Poly of an expression text.
RuntimeValue poly_of_text(const char* source, const char* generator = "x") {
    const Result<RuntimeValue> p = make_poly(expr_of_text(source), generator);
    // A failed build fails the test and is replaced by None, so later checks on it fail without
    // stopping the test.
    EXPECT_TRUE(p.has_value()) << source;
    return p ? *p : none_value();
}

// Dispatches a method on a runtime value and renders the outcome by repr.
std::string method(const RuntimeValue& receiver, const char* name, const std::vector<RuntimeValue>& args = {}) {
    return repr(call_method(receiver, name, args));
}

// The text is expanded and collected by powers of the generator, so terms that cancel lower the
// degree: (x + 1)**3 - x**3 has degree 2. Other symbols and constants such as y or pi become
// coefficients, which is how x*y in y and y in x are read.
TEST(PolyBuilding, FromExpressions) {
    struct Case {
        const char* source;
        const char* generator;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"x**2 + 2x + 1", "x", "Poly(x**2 + 2*x + 1, x, domain='QQ')"},
        {"3", "x", "Poly(3, x, domain='QQ')"},
        {"0", "x", "Poly(0, x, domain='QQ')"},
        {"(x + 1)**3 - x**3", "x", "Poly(3*x**2 + 3*x + 1, x, domain='QQ')"},
        {"x/2 - 1/3", "x", "Poly(x/2 - 1/3, x, domain='QQ')"},
        {"x**3 - x**3 + 2", "x", "Poly(2, x, domain='QQ')"},
        // Coefficients that are not rational are kept as expressions.
        {"sin(y) x + 3", "x", "Poly(x*sin(y) + 3, x, domain='QQ')"},
        {"x*y", "y", "Poly(x*y, y, domain='QQ')"},
        {"y", "x", "Poly(y, x, domain='QQ')"},
        {"pi*x", "x", "Poly(pi*x, x, domain='QQ')"},
        {"x**64", "x", "Poly(x**64, x, domain='QQ')"},
    };
    // The source text labels a failing row.
    for (const auto& c : cases) EXPECT_EQ(repr(make_poly(expr_of_text(c.source), c.generator)), c.expected) << c.source;

    // all_coeffs lists coefficients from the highest degree down, with 0 for each missing power,
    // so x*y in y gives [x, 0].
    EXPECT_EQ(method(poly_of_text("sin(y) x + 3"), "all_coeffs"), "[sin(y), 3]");
    EXPECT_EQ(method(poly_of_text("x*y", "y"), "all_coeffs"), "[x, 0]");
    EXPECT_EQ(method(poly_of_text("y"), "degree"), "0");
    EXPECT_EQ(method(poly_of_text("0"), "all_coeffs"), "[0]");
    // The zero polynomial stores no coefficients and no expression flag, yet all_coeffs above
    // reports [0] for it.
    const RuntimeValue zero = poly_of_text("0");
    EXPECT_TRUE(zero.payload_as<Poly>().coeffs.empty());
    EXPECT_FALSE(zero.payload_as<Poly>().has_expr_coeffs);
}

// Degree 512 is accepted and stored as 513 dense coefficients.
TEST(PolyBuilding, PowersUpTo512AndNonPolynomials) {
    const Ref<Expr> x512 = pow(x(), num(512));
    const Result<RuntimeValue> p = make_poly(expr_value(x512), "x");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->payload_as<Poly>().coeffs.size(), 513u);

    // Degree 513, negative and fractional powers, a symbolic exponent, x as an exponent and
    // functions of x are all refused with PolynomialError.
    for (const Ref<Expr>& e : {pow(x(), num(513)), pow(x(), num(-1)), pow(x(), half()), pow(x(), x()),
                               pow(num(2), x()), fn(FunctionId::Sin, x()), fn(FunctionId::Exp, x())}) {
        // text(e) labels the row because these expressions are built directly, not from text.
        EXPECT_EQ(repr(make_poly(expr_value(e), "x")), "error Other(\"PolynomialError\")") << text(e);
    }
}

TEST(PolyBuilding, ArgumentsAndConversions) {
    // A float coefficient is the exact value of the double.
    EXPECT_EQ(repr(make_poly(expr_value(mul({number_expr(*rational_from_double(0.1)), x()})), "x")),
              "Poly(3602879701896397*x/36028797018963968, x, domain='QQ')");
    // Number arguments become constant polynomials, and the float 0.5 is exactly 1/2.
    EXPECT_EQ(repr(make_poly(F(0.5), "x")), "Poly(1/2, x, domain='QQ')");
    EXPECT_EQ(repr(make_poly(frac(2, 3), "x")), "Poly(2/3, x, domain='QQ')");
    // Another Poly only renames its generator.
    EXPECT_EQ(repr(make_poly(poly_of_text("x**2 + 1"), "y")), "Poly(y**2 + 1, y, domain='QQ')");
    EXPECT_EQ(repr(make_poly(poly_of_text("sin(y) x"), "z")), "Poly(z*sin(y), z, domain='QQ')");

    // Poly's own argument checks: no arguments is a Type error, a missing generator is
    // Unsupported, an int generator is not a variable, a str generator names a symbol, and a str
    // value cannot be an expression.
    const RuntimeValue x_value = expr_value(x());
    const std::vector<RuntimeValue> none;
    const std::vector<RuntimeValue> only_x{x_value};
    const std::vector<RuntimeValue> number_generator{x_value, I(2)};
    const std::vector<RuntimeValue> text_generator{x_value, S("x")};
    const std::vector<RuntimeValue> bad_value{S("x"), x_value};
    EXPECT_EQ(repr(call_symbolic_function("Poly", none)), "error Type(\"sympy.Poly() missing an argument\")");
    EXPECT_EQ(repr(call_symbolic_function("Poly", only_x)), "error Unsupported(\"Poly without a generator\")");
    EXPECT_EQ(repr(call_symbolic_function("Poly", number_generator)), "error Type(\"a variable is expected\")");
    EXPECT_EQ(repr(call_symbolic_function("Poly", text_generator)), "Poly(x, x, domain='QQ')");
    EXPECT_EQ(repr(call_symbolic_function("Poly", bad_value)), "error Type(\"cannot use str as an expression\")");
}

TEST(PolyArithmetic, DivisionGcdPowers) {
    // p takes coefficients from degree 0 upward: {1, 0, 0, 2} is 2x**3 + 1. coeffs prints a Poly
    // through its expression form.
    const auto p = [](Coefficients c) { return poly_from_coefficients("x", std::move(c)); };
    const auto coeffs = [](const Ref<Poly>& q) { return text(poly_to_expr(*q)); };

    // x**2 - 1 divided by x - 1 is exactly x + 1, so the remainder stores no coefficients.
    const PolyDivision exact = poly_divmod(*p({-1, 0, 1}), {-1, 1});
    EXPECT_EQ(coeffs(exact.quotient), "x + 1");
    EXPECT_TRUE(exact.remainder->coeffs.empty());
    // A divisor of higher degree gives an empty quotient and the dividend back as the remainder.
    const PolyDivision small = poly_divmod(*p({0, 1}), {0, 0, 1});
    EXPECT_TRUE(small.quotient->coeffs.empty());
    EXPECT_EQ(coeffs(small.remainder), "x");
    // Long division over QQ: 2x**3 over 2x gives x**2 and leaves -x**2 + 1, then -x/2 leaves x/2 +
    // 1, then 1/4 leaves 3/4.
    const PolyDivision with_rest = poly_divmod(*p({1, 0, 0, 2}), {1, 2});  // 2x^3 + 1 by 2x + 1
    EXPECT_EQ(coeffs(with_rest.quotient), "x**2 - x/2 + 1/4");
    EXPECT_EQ(coeffs(with_rest.remainder), "3/4");

    // The gcd comes back monic: gcd(x**2 - 1, 2x - 2) is x - 1, gcd(2x + 4, 0) is x + 2, and the
    // gcd of two zeros stays zero.
    EXPECT_EQ(coeffs(poly_gcd(*p({-1, 0, 1}), *p({-2, 2}))), "x - 1");
    EXPECT_EQ(coeffs(poly_gcd(*p({4, 2}), *p({}))), "x + 2");
    EXPECT_TRUE(poly_gcd(*p({}), *p({}))->coeffs.empty());
    // The power 0 of the zero polynomial is 1.
    EXPECT_EQ(coeffs(poly_pow(*p({}), 0)), "1");
    EXPECT_EQ(coeffs(poly_pow(*p({1, 1}), 3)), "x**3 + 3*x**2 + 3*x + 1");
    // A product with the empty coefficient list is zero but keeps the receiver's generator t.
    const Ref<Poly> product = poly_mul(*poly_from_coefficients("t", {1, 1}), {});
    EXPECT_TRUE(product->coeffs.empty());
    EXPECT_EQ(product->generator, "t");
    // Adding the negated coefficients cancels every term, and the zero polynomial prints as 0.
    EXPECT_EQ(coeffs(poly_add(*p({1, 2, 3}), {-1, -2, -3})), "0");
    EXPECT_EQ(coeffs(negate_poly(*p({1, -2}))), "2*x - 1");
}

// The zero polynomial has degree -inf. eval follows the kind of the point: ints and Fractions stay
// exact, a float gives a float even for the zero polynomial, and True counts as 1. sqf_list gives
// the leading coefficient and each square-free factor with its multiplicity; in these rows the
// factors come in rising multiplicity, so x**3 - x**2 lists x - 1 before x squared.
TEST(PolyMethods, RationalReceivers) {
    struct Case {
        const char* source;
        const char* name;
        std::vector<RuntimeValue> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"0", "degree", {}, "-inf"},
        {"5", "degree", {}, "0"},
        {"x**3 - x", "degree", {}, "3"},
        {"0", "all_coeffs", {}, "[0]"},
        {"2x**2 + 3", "all_coeffs", {}, "[2, 0, 3]"},
        {"x**2/2 + x", "as_expr", {}, "x**2/2 + x"},
        {"7", "diff", {}, "Poly(0, x, domain='QQ')"},
        {"x**3 + x/2", "diff", {}, "Poly(3*x**2 + 1/2, x, domain='QQ')"},
        {"3", "integrate", {}, "Poly(3*x, x, domain='QQ')"},
        {"0", "integrate", {}, "Poly(0, x, domain='QQ')"},
        {"x**2 + 1", "integrate", {}, "Poly(x**3/3 + x, x, domain='QQ')"},
        {"x**2 + 1", "eval", {I(2)}, "5"},
        {"x**2 + 1", "eval", {F(2.0)}, "5.0"},
        {"x**2 + 1", "eval", {frac(1, 2)}, "5/4"},
        {"x**2 + 1", "eval", {B(true)}, "2"},
        {"x**2 + 1", "eval", {S("a")}, "error Type(\"a number is required\")"},
        {"x**2 + 1", "eval", {}, "error Type(\"eval() needs a point\")"},
        {"0", "eval", {I(2)}, "0"},
        {"0", "eval", {F(2.0)}, "0.0"},
        {"2x + 4", "monic", {}, "Poly(x + 2, x, domain='QQ')"},
        {"0", "monic", {}, "Poly(0, x, domain='QQ')"},
        {"2(x + 1)**2", "sqf_part", {}, "Poly(x + 1, x, domain='QQ')"},
        {"7", "sqf_part", {}, "Poly(1, x, domain='QQ')"},
        {"2x**2 + 4x + 2", "sqf_list", {}, "(2, [(Poly(x + 1, x, domain='QQ'), 2)])"},
        {"x**3 - x**2", "sqf_list", {}, "(1, [(Poly(x - 1, x, domain='QQ'), 1), (Poly(x, x, domain='QQ'), 2)])"},
        {"5", "sqf_list", {}, "(5, [])"},
        {"0", "sqf_list", {}, "(0, [])"},
        // (x - 1)(x + 2)**3 / 3: three factors of multiplicity 1 and 3.
        {"(x - 1)(x + 2)**3/3", "sqf_list", {},
         "(1/3, [(Poly(x - 1, x, domain='QQ'), 1), (Poly(x + 2, x, domain='QQ'), 3)])"},
        {"x**2 + 1", "subs", {}, "error Unsupported(\"polynomial method .subs\")"},
        {"x**2 + 1", "factor", {}, "error Unsupported(\"polynomial method .factor\")"},
    };
    // The source and method name label a failing row.
    for (const auto& c : cases) EXPECT_EQ(method(poly_of_text(c.source), c.name, c.args), c.expected) << c.source << " ." << c.name;

    // At an expression that is not a number the value is a float.
    const RuntimeValue at_pi = *call_method(poly_of_text("x**2 + 1"), "eval", {expr_value(pi())});
    ASSERT_TRUE(at_pi.is(ValueKind::Float));
    EXPECT_DOUBLE_EQ(at_pi.as_float(), 3.141592653589793 * 3.141592653589793 + 1.0);
}

// With an expression coefficient, degree, all_coeffs and as_expr still work, but diff, monic, eval
// and sqf_list are refused with a message naming the method.
TEST(PolyMethods, ExpressionCoefficientReceivers) {
    const RuntimeValue p = poly_of_text("sin(y) x**2 + pi");
    EXPECT_EQ(method(p, "degree"), "2");
    EXPECT_EQ(method(p, "all_coeffs"), "[sin(y), 0, pi]");
    EXPECT_EQ(method(p, "as_expr"), "x**2*sin(y) + pi");
    for (const char* name : {"diff", "monic", "eval", "sqf_list"}) {
        EXPECT_EQ(method(p, name, {I(1)}),
                  "error Unsupported(\"method ." + std::string(name) + " of a polynomial with irrational coefficients\")");
    }
    // Negation and truth follow the expression coefficients.
    EXPECT_EQ(repr(value_neg(p)), "Poly(-x**2*sin(y) - pi, x, domain='QQ')");
    EXPECT_TRUE(value_truthy(p));
}

}  // namespace
}  // namespace zv::sym_poly_test
