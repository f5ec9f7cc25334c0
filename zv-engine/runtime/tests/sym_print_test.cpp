// Expression printing and the print order of sums. Expected texts are the
// worked examples of the expression printer and of the term order.
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/sym/poly.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::sym_print_test {
namespace {

using zv_test::num;
using zv_test::half;
using zv_test::sym;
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
using zv_test::text;

// One printer check: the label is streamed on failure, the expression is built with the test
// helpers, and the printed text must match exactly.
struct Case {
    const char* label;
    Ref<Expr> e;
    const char* expected;
};

void expect_texts(const std::vector<Case>& cases) {
    // EXPECT_EQ rather than ASSERT, so a failing row does not stop the rest of the table, and the
    // label names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(text(c.e), c.expected) << c.label;
}

// A node as the printer may meet it outside canonical form.
Ref<Expr> raw(ExprTag tag, ExprList children) {
    // Only the tag and the children are set. Nothing merges, sorts or folds the children, so they
    // reach the printer in the order given here, e.g. the 3 standing before the sum in 3*(x + 1).
    auto e = Ref<Expr>::make();
    e->tag = tag;
    e->args = std::move(children);
    return e;
}

// Rationals print as p/q with the sign on the numerator. Function names print in lower case,
// except Abs. A power of a call prints the call unparenthesised, as in log(x)**2.
TEST(ExprPrinter, NumbersConstantsAndFunctions) {
    expect_texts({
        {"3", num(3), "3"},
        {"-3", num(-3), "-3"},
        {"1/2", num(1, 2), "1/2"},
        {"-1/2", num(-1, 2), "-1/2"},
        {"pi", pi(), "pi"},
        {"E", E(), "E"},
        {"nan", nan_expr(), "nan"},
        {"zoo", zoo(), "zoo"},
        {"sin(x)", fn(FunctionId::Sin, x()), "sin(x)"},
        {"exp(x + 1)", fn(FunctionId::Exp, add({x(), num(1)})), "exp(x + 1)"},
        {"Abs(x)", fn(FunctionId::Abs, x()), "Abs(x)"},
        {"log(x)**2", pow(fn(FunctionId::Log, x()), num(2)), "log(x)**2"},
        {"atanh-free names", fn(FunctionId::Tanh, fn(FunctionId::Acos, x())), "tanh(acos(x))"},
    });
}

// The argument order of add does not decide the printed order. In these cases higher powers of x
// come first, the constant comes after the positive powers, and 1/x comes after the constant. A
// negative coefficient turns the separator into " - ", so x**2 + (-2)*x prints as x**2 - 2*x. neg
// of a sum distributes the sign over each term.
TEST(ExprPrinter, SumsInPrintOrder) {
    expect_texts({
        {"x - 1", add({x(), num(-1)}), "x - 1"},
        {"x**2 - 2x", add({pow(x(), num(2)), mul({num(-2), x()})}), "x**2 - 2*x"},
        {"1 - x", add({num(1), neg(x())}), "-x + 1"},
        {"x + x**2 + 1", add({x(), pow(x(), num(2)), num(1)}), "x**2 + x + 1"},
        {"x + 1 + 1/x", add({x(), num(1), pow(x(), num(-1))}), "x + 1 + 1/x"},
        {"3x**2y + x**4 + 2", add({mul({num(3), pow(x(), num(2)), y()}), pow(x(), num(4)), num(2)}),
         "x**4 + 3*y*x**2 + 2"},  // factors in canonical order: a symbol before a power
        {"pi + 1", add({pi(), num(1)}), "pi + 1"},
        {"sin(x) + x + 2", add({fn(FunctionId::Sin, x()), x(), num(2)}), "x + sin(x) + 2"},
        {"x*y + x**2", add({mul({x(), y()}), pow(x(), num(2))}), "x*y + x**2"},
        {"x + sqrt(x) + 1", add({x(), pow(x(), half()), num(1)}), "x + sqrt(x) + 1"},
        {"-x - y", neg(add({x(), y()})), "-x - y"},
        {"(x + 1)**2 + x", add({pow(add({x(), num(1)}), num(2)), x()}), "x + (x + 1)**2"},
    });
}

// Past 20 terms the print order comes from a merge sort; it must agree with
// the insertion sort, stable for terms of equal degree.
TEST(ExprPrinter, LongSumsKeepTheSameOrder) {
    // The 25 powers x**24 down to x**0 are more than 20 terms, so the sum is ordered by the merge
    // sort. They are built already in print order, so the expected text follows the loop.
    ExprList powers;
    std::string expected;
    for (int k = 24; k >= 0; --k) {
        powers.push_back(pow(x(), num(k)));
        if (!expected.empty()) expected += " + ";
        // Each exponent k gives "x**k" for k > 1, "x" for k = 1 and "1" for k = 0. For example k =
        // 24 gives "x**24".
        expected += k > 1 ? "x**" + std::to_string(k) : (k == 1 ? "x" : "1");
    }
    EXPECT_EQ(text(add(std::move(powers))), expected);

    // This sum has the constant 7 plus the 22 letters from v down to a, 23 terms in all. It is
    // expected to print alphabetically with 7 last, whatever the insertion order.
    ExprList letters{num(7)};
    std::string names;
    for (char c = 'v'; c >= 'a'; --c) letters.push_back(zv::symbol_expr(std::string(1, c)));
    // Each name is followed by " + ", so appending "7" closes the expected text.
    for (char c = 'a'; c <= 'v'; ++c) names += std::string(1, c) + " + ";
    EXPECT_EQ(text(add(std::move(letters))), names + "7");
}

TEST(ExprPrinter, ProductsWithDenominators) {
    // A coefficient leads a product, and negative powers move below a slash. A denominator with
    // two or more factors gets parentheses: 1/2 · x · y**-1 prints x/(2*y). Sum factors are
    // parenthesised and ordered, so x - 1 comes before x + 1.
    expect_texts({
        {"2xy", mul({num(2), x(), y()}), "2*x*y"},
        {"-x", neg(x()), "-x"},
        {"x/2", mul({half(), x()}), "x/2"},
        {"3x/4", mul({num(3, 4), x()}), "3*x/4"},
        {"-1/(2x)", mul({num(-1, 2), pow(x(), num(-1))}), "-1/(2*x)"},
        {"x/y**2", mul({x(), pow(y(), num(-2))}), "x/y**2"},
        {"x/(2y)", mul({half(), x(), pow(y(), num(-1))}), "x/(2*y)"},
        {"(x + 1)(x - 1)", mul({add({x(), num(1)}), add({x(), num(-1)})}), "(x - 1)*(x + 1)"},
        {"2x**2", mul({num(2), pow(x(), num(2))}), "2*x**2"},
        {"x/(x + 1)", mul({x(), pow(add({x(), num(1)}), num(-1))}), "x/(x + 1)"},
        {"1/sqrt(x)", mul({y(), pow(x(), num(-1, 2))}), "y/sqrt(x)"},
        {"2/x", mul({num(2), pow(x(), num(-1))}), "2/x"},
        // A product outside canonical form (a coefficient beside a sum) still prints.
        {"3*(x + 1)", raw(ExprTag::Product, {num(3), add({x(), num(1)})}), "3*(x + 1)"},
    });
}

TEST(ExprPrinter, Powers) {
    // An exponent of -1 prints as a reciprocal, 1/2 as sqrt and -1/2 as 1/sqrt. Other negative
    // exponents are parenthesised. Bases that are sums, products, negative or fractional numbers,
    // or powers get parentheses. Exponents that are sums, products, powers or calls are
    // parenthesised, but pi and E are not.
    expect_texts({
        {"x**2", pow(x(), num(2)), "x**2"},
        {"x**-2", pow(x(), num(-2)), "x**(-2)"},
        {"x**-1", pow(x(), num(-1)), "1/x"},
        {"x**(1/2)", pow(x(), half()), "sqrt(x)"},
        {"x**(-1/2)", pow(x(), num(-1, 2)), "1/sqrt(x)"},
        {"x**(1/3)", pow(x(), num(1, 3)), "x**(1/3)"},
        {"(x + 1)**2", pow(add({x(), num(1)}), num(2)), "(x + 1)**2"},
        {"(x + 1)**-1", pow(add({x(), num(1)}), num(-1)), "1/(x + 1)"},
        {"(x + 1)**(1/2)", pow(add({x(), num(1)}), half()), "sqrt(x + 1)"},
        {"(2x)**y", pow(mul({num(2), x()}), y()), "(2*x)**y"},
        {"(-2)**x", pow(num(-2), x()), "(-2)**x"},
        {"(1/2)**x", pow(num(1, 2), x()), "(1/2)**x"},
        {"(x**y)**z", pow(pow(x(), y()), sym("z")), "(x**y)**z"},
        {"x**sin(y)", pow(x(), fn(FunctionId::Sin, y())), "x**(sin(y))"},
        {"2**(x + 1)", pow(num(2), add({x(), num(1)})), "2**(x + 1)"},
        {"x**pi", pow(x(), pi()), "x**pi"},
        {"x**E", pow(x(), E()), "x**E"},
        {"x**(2y)", pow(x(), mul({num(2), y()})), "x**(2*y)"},
        {"(1/2)**(3/2) as a raw node", raw(ExprTag::Power, {num(1, 2), num(3, 2)}), "(1/2)**(3/2)"},
        {"x**(x**2)", pow(x(), pow(x(), num(2))), "x**(x**2)"},
    });
}

TEST(PolyText, ExpressionOfThePolynomial) {
    // Coefficients are listed from the constant term upward: {1, 2, 1} is 1 + 2x + x², which
    // prints highest degree first. Zero coefficients are dropped, and an empty list prints 0.
    const auto poly_text = [](Coefficients c) {
        return text(poly_to_expr(*poly_from_coefficients("x", std::move(c))));
    };
    EXPECT_EQ(poly_text({1, 2, 1}), "x**2 + 2*x + 1");
    EXPECT_EQ(poly_text({3}), "3");
    EXPECT_EQ(poly_text({0, 1}), "x");
    EXPECT_EQ(poly_text({}), "0");
    EXPECT_EQ(poly_text({ExactRational(-1, 2), 0, 0, 2}), "2*x**3 - 1/2");
    // The Poly repr wraps the expression text with the generator name and domain 'QQ'. Integer
    // coefficients get the same domain.
    EXPECT_EQ(value_repr(poly_value(poly_from_coefficients("x", {1, 2, 1}))), "Poly(x**2 + 2*x + 1, x, domain='QQ')");
    EXPECT_EQ(value_repr(poly_value(poly_from_coefficients("t", {0, 0, 5}))), "Poly(5*t**2, t, domain='QQ')");
    // The repr and str of an Expr value is its text.
    const RuntimeValue e = expr_value(add({x(), num(1)}));
    EXPECT_EQ(value_repr(e), "x + 1");
    EXPECT_EQ(value_str(e), "x + 1");
}

}  // namespace
}  // namespace zv::sym_print_test
