// The runtime's arithmetic operators with Expr and Poly operands: the
// expression route, the polynomial route and its fallback to expressions.
// Expected values are the documented worked examples of the operators.
#include "support/outcome_text.hpp"
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/sym/module_functions.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zv::sym_operators_test {
namespace {

using zv_test::num;
using zv_test::x;
using zv_test::y;
using zv_test::nan_expr;
using zv_test::add;
using zv_test::expr_of_text;
using zv_test::I;
using zv_test::F;
using zv_test::B;
using zv_test::S;
using zv_test::big;
using zv_test::frac;
using zv_test::list;
using zv_test::tuple;
using zv_test::repr;

using Operator = std::function<Result<RuntimeValue>(const RuntimeValue&, const RuntimeValue&)>;

// X and Y wrap the symbol expressions x and y as runtime values.
RuntimeValue X() { return expr_value(x()); }
RuntimeValue Y() { return expr_value(y()); }

// Builds a Poly of v in the named generator through the module function Poly, passing the
// generator as a str. The result is dereferenced without a check, so v must be polynomial in that
// generator.
RuntimeValue poly(const RuntimeValue& v, const char* generator) {
    const std::vector<RuntimeValue> args{v, S(generator)};
    return *call_symbolic_function("Poly", args);
}
// PX is Poly(x, x), the receiver for most polynomial rows.
RuntimeValue PX() { return poly(X(), "x"); }

// One operator row: the label is printed on failure, expected holds the repr or the error text,
// and kind is the ValueKind a successful result must have. kind is Expr unless a row sets it, so
// the Poly rows can check that the result stayed a Poly.
struct Case {
    const char* label;
    Operator op;
    RuntimeValue a;
    RuntimeValue b;
    const char* expected;  // repr, or "error ..."
    ValueKind kind = ValueKind::Expr;
};

// Error rows are checked by text only; the kind is compared only when the operator succeeded.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const Result<RuntimeValue> r = c.op(c.a, c.b);
        EXPECT_EQ(repr(r), c.expected) << c.label;
        if (r) {
            EXPECT_EQ(r->kind(), c.kind) << c.label;
        }
    }
}

// The runtime's binary operators are wrapped as Operator values so table rows can hold them.
const Operator add_op = value_add;
const Operator sub_op = value_sub;
const Operator mul_op = value_mul;
const Operator div_op = value_truediv;
const Operator pow_op = value_pow;

// Exact numbers mix with expressions by value: True counts as 1, and a float enters as its exact
// fraction, so 1.5 gives 3*x/2. Dividing by an int or float zero gives zoo, even for 0/0 and
// nan/0. nan and inf floats, str, list, None and complex operands are refused with a Type error
// naming the operator.
TEST(ExpressionOperators, NumbersAndExpressions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    check({
        {"x + x", add_op, X(), X(), "2*x"},
        {"x - x", sub_op, X(), X(), "0"},
        {"True + x", add_op, B(true), X(), "x + 1"},
        {"1.5 * x", mul_op, F(1.5), X(), "3*x/2"},
        {"0.1 + x", add_op, F(0.1), X(), "x + 3602879701896397/36028797018963968"},
        {"Fraction(1, 3) * x", mul_op, frac(1, 3), X(), "x/3"},
        {"2**70 + x", add_op, big("1180591620717411303424"), X(), "x + 1180591620717411303424"},
        {"x ** x", pow_op, X(), X(), "x**x"},
        {"2 ** x", pow_op, I(2), X(), "2**x"},
        {"x ** 0.5", pow_op, X(), F(0.5), "sqrt(x)"},
        {"x / y", div_op, X(), Y(), "x/y"},
        {"x / 0", div_op, X(), I(0), "zoo"},
        {"x / 0.0", div_op, X(), F(0.0), "zoo"},
        {"0 / 0 as expressions", div_op, expr_value(num(0)), I(0), "zoo"},
        {"nan / 0", div_op, expr_value(nan_expr()), I(0), "zoo"},
        {"1 / x", div_op, I(1), X(), "1/x"},
        {"x + nan", add_op, X(), F(nan), "error Type(\"unsupported operand for +\")"},
        {"x * inf", mul_op, X(), F(std::numeric_limits<double>::infinity()), "error Type(\"unsupported operand for *\")"},
        {"'a' + x", add_op, S("a"), X(), "error Type(\"unsupported operand for +\")"},
        {"x * [1]", mul_op, X(), list({I(1)}), "error Type(\"unsupported operand for *\")"},
        {"None - x", sub_op, none_value(), X(), "error Type(\"unsupported operand for -\")"},
        {"x * 1j", mul_op, X(), complex_value(0, 1), "error Type(\"unsupported operand for *\")"},
        {"1j ** x", pow_op, complex_value(0, 1), X(), "error Type(\"unsupported operand for **\")"},
    });
    // Negating x - 1 prints as -x + 1, and an expression number equals the int of the same value.
    EXPECT_EQ(repr(value_neg(X())), "-x");
    EXPECT_EQ(repr(value_neg(expr_value(add({x(), num(-1)})))), "-x + 1");
    EXPECT_TRUE(values_equal(expr_value(num(1)), I(1)));
}

// When both operands are polynomial in x, the result stays a Poly over QQ: ints and floats become
// constants, an Expr such as x + 1 is converted, and whole non-negative powers, including 0 and
// True, stay polynomial.
TEST(PolynomialOperators, PolyWhenBothArePolynomialInTheGenerator) {
    check({
        {"Poly(x) + 1", add_op, PX(), I(1), "Poly(x + 1, x, domain='QQ')", ValueKind::Poly},
        {"1 - Poly(x)", sub_op, I(1), PX(), "Poly(-x + 1, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) * x", mul_op, PX(), X(), "Poly(x**2, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) * (x + 1)", mul_op, PX(), expr_of_text("x + 1"), "Poly(x**2 + x, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) - Poly(x)", sub_op, PX(), PX(), "Poly(0, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) * 0.5", mul_op, PX(), F(0.5), "Poly(x/2, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) ** 2", pow_op, PX(), I(2), "Poly(x**2, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) ** 0", pow_op, PX(), I(0), "Poly(1, x, domain='QQ')", ValueKind::Poly},
        {"Poly(x) ** True", pow_op, PX(), B(true), "Poly(x, x, domain='QQ')", ValueKind::Poly},
    });
    // (x + 1)**512 stays on the polynomial route with 513 coefficients, one per degree from 0 to
    // 512, while the exponent 513 below falls back to an expression.
    const Result<RuntimeValue> big_power = value_pow(poly(expr_of_text("x + 1"), "x"), I(512));
    ASSERT_TRUE(big_power.has_value());
    ASSERT_TRUE(big_power->is(ValueKind::Poly));
    EXPECT_EQ(big_power->payload_as<Poly>().coeffs.size(), 513u);
    // The middle coefficient is comb(512, 256) (CPython's math.comb).
    EXPECT_EQ(big_power->payload_as<Poly>().coeffs[256].get_num().get_str(),
              "472553303154964924989004370051186389478210715642481882577328859153566070336566100844650299634054239969857431328433974960326174706663509667348266572071494");
}

// Any step that leaves polynomials in the generator falls back to an Expr. This covers true
// division, even by 2, exponents above 512, negative or fractional exponents, a Poly used as an
// exponent, a second generator, a non-polynomial factor, and a Poly with an expression coefficient
// such as y in Poly(y x, x). Bad operands fail with a message naming their type.
TEST(PolynomialOperators, ExpressionsOtherwise) {
    check({
        {"Poly(x) + y", add_op, PX(), Y(), "x + y"},
        {"Poly(x) / 2", div_op, PX(), I(2), "x/2"},
        {"Poly(x) / 0", div_op, PX(), I(0), "zoo"},
        {"Poly(x) ** 513", pow_op, PX(), I(513), "x**513"},
        {"Poly(x) ** -1", pow_op, PX(), I(-1), "1/x"},
        {"Poly(x) ** (1/2)", pow_op, PX(), frac(1, 2), "sqrt(x)"},
        {"2 ** Poly(x)", pow_op, I(2), PX(), "2**x"},
        {"Poly(x) + Poly(y)", add_op, PX(), poly(Y(), "y"), "x + y"},
        {"Poly(x) * sin(y)", mul_op, PX(), expr_of_text("sin(y)"), "x*sin(y)"},
        {"Poly(y x, x) + 1", add_op, poly(expr_of_text("y*x"), "x"), I(1), "x*y + 1"},
        {"Poly(x) + 'a'", add_op, PX(), S("a"), "error Type(\"cannot use str as an expression\")"},
        {"'a' * Poly(x)", mul_op, S("a"), PX(), "error Type(\"cannot use str as an expression\")"},
        {"Poly(x) + None", add_op, PX(), none_value(), "error Type(\"cannot use NoneType as an expression\")"},
        {"Poly(x) * nan", mul_op, PX(), F(std::numeric_limits<double>::quiet_NaN()),
         "error Type(\"cannot use float as an expression\")"},
    });
}

// A product of many factors through the runtime's operators, as prod() builds it.
TEST(ExpressionOperators, ProdOfIterables) {
    // Passes v as the single argument of the module function prod and renders the outcome.
    const auto prod = [](const RuntimeValue& v) {
        const std::vector<RuntimeValue> args{v};
        return repr(call_symbolic_function("prod", args));
    };
    // The empty product is 1, and x*x*(1/2) combines to x**2/2. A non-iterable argument is refused
    // before any multiplication, while a str element fails inside the multiplication with the
    // operator's own error.
    EXPECT_EQ(prod(list({})), "1");
    EXPECT_EQ(prod(list({I(2), I(3)})), "6");
    EXPECT_EQ(prod(tuple({X(), X(), frac(1, 2)})), "x**2/2");
    EXPECT_EQ(prod(I(5)), "error Type(\"object is not iterable\")");
    EXPECT_EQ(prod(list({X(), S("a")})), "error Type(\"unsupported operand for *\")");
    EXPECT_EQ(repr(call_symbolic_function("prod", std::vector<RuntimeValue>{})),
              "error Type(\"sympy.prod() missing an argument\")");
}

}  // namespace
}  // namespace zv::sym_operators_test
