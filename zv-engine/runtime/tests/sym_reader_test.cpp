// The expression text reader end to end: calculator notation, accepted names
// and numbers, every refusal with its message, the limits, and input built to
// cost time or memory. Expected values are the reader's documented worked
// examples; printed results are pinned where they differ from other algebra
// systems on purpose.
#include "support/outcome_text.hpp"
#include "support/sym_exprs.hpp"
#include "support/value_builders.hpp"

#include <zv/py/call_method.hpp>
#include <zv/py/arith.hpp>
#include <zv/sym/module_functions.hpp>
#include <zv/symparse/expression_reader.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::sym_reader_test {
namespace {

using zv_test::num;
using zv_test::x;
using zv_test::pi;
using zv_test::expr_of_text;
using zv_test::I;
using zv_test::F;
using zv_test::S;
using zv_test::repr;

// The printed expression, or the reader's message.
std::string reading(std::string_view source) {
    const TextResult<Ref<Expr>> e = read_expression_text(source);
    return e ? expr_to_text(**e) : "refused: " + e.error();
}

struct Case {
    std::string source;
    std::string expected;
};

void expect_readings(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(reading(c.source), c.expected) << c.source;
}

std::string repeated(std::string_view piece, std::size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(ExpressionReader, CalculatorNotation) {
    expect_readings({
        {"x^2", "x**2"},
        {"x\xc2\xb2", "x**2"},
        {"x\xc2\xb3 + 1", "x**3 + 1"},
        {"2\xcf\x80", "2*pi"},
        {"x\xc2\xb7y", "x*y"},
        {"x\xc3\x97y", "x*y"},
        {"x\xe2\x88\x92" "1", "x - 1"},
        {"[x+1]*{2}", "2*x + 2"},
        {"sin^2(x)", "sin(x)**2"},
        {"2 sin**2(x) cos**2(x)", "2*sin(x)**2*cos(x)**2"},
        {"cos ** 3 (2x)", "cos(2*x)**3"},
        {"2*sin**2(x)+1", "2*sin(x)**2 + 1"},
        {"arcsin^2(x)", "asin(x)**2"},
        {"xy", "x*y"},
        {"2xy", "2*x*y"},
        {"xyzt", "t*x*y*z"},
        {"x(x+1)", "x*(x + 1)"},
        {"pi(2)", "2*pi"},
        {"ex", "E*x"},
        {"2 x", "2*x"},
        {"2e5", "200000"},
        {"1.5E-3", "3/2000"},
        {"2e", "2*E"},
        {"(x+1)(x-1)", "(x - 1)*(x + 1)"},
        {"(x)2", "2*x"},
        {"sin(x)cos(x)", "sin(x)*cos(x)"},
        {"3 (x+1)", "3*x + 3"},
        {"(\nx\n+1)", "x + 1"},
        {"x # a remark", "x"},
        {"  x + 1  ", "x + 1"},
    });
}

TEST(ExpressionReader, NamesNumbersAndFunctions) {
    expect_readings({
        {"x + y + z + t", "t + x + y + z"},
        {"e", "E"},
        {"pi", "pi"},
        {"0.1+0.2", "3/10"},
        {"1.5", "3/2"},
        {"1e-5", "1/100000"},
        {"1e300", "1" + std::string(300, '0')},
        {"0.1000000000000000000001", "1/10"},
        {"1e-999", "0"},
        {"x**64", "x**64"},
        {"x**-64", "x**(-64)"},
        {"2**x", "2**x"},
        {"x**y", "x**y"},
        {"-x", "-x"},
        {"+x", "x"},
        {"0/x", "0"},
        {"sin(x)", "sin(x)"},
        {"ln(x)", "log(x)"},
        {"log(x)", "log(x)"},
        {"arcsin(x)", "asin(x)"},
        {"asin(x)", "asin(x)"},
        {"sqrt(x)", "sqrt(x)"},
        {"sqrt(8)", "2*sqrt(2)"},
        {"exp(0)", "1"},
        {"2**64", "18446744073709551616"},
        {repeated("9", 300), repeated("9", 300)},
    });
}

TEST(ExpressionReader, RefusalsAndTheirMessages) {
    const std::string unknown = " (this capability uses x, y, z, t)";
    expect_readings({
        {"", "refused: the expression is missing or too long"},
        {"   ", "refused: the expression is missing or too long"},
        {"\xe2\x80\x83\n", "refused: the expression is missing or too long"},
        {"\xce\xb8", "refused: unknown name 'theta'" + unknown},
        {"2sin**2(x)", "refused: unknown name 'sin'" + unknown},
        {"x2", "refused: unknown name 'x2'" + unknown},
        {"X", "refused: unknown name 'X'" + unknown},
        {"E", "refused: unknown name 'E'" + unknown},
        {"Pi", "refused: unknown name 'Pi'" + unknown},
        {"theta", "refused: unknown name 'theta'" + unknown},
        {"sinx", "refused: unknown name 'sinx'" + unknown},
        {"x2/0", "refused: unknown name 'x2'" + unknown},
        {"sin x", "refused: cannot read the expression 'sin x'"},
        {"x +", "refused: cannot read the expression 'x +'"},
        {" x ! ", "refused: cannot read the expression ' x ! '"},
        {"it's", "refused: cannot read the expression \"it's\""},
        {"x\ny", "refused: cannot read the expression 'x\\ny'"},
        {"x, y", "refused: unsupported syntax in 'x, y'"},
        {"x,", "refused: unsupported syntax in 'x,'"},
        {"1/0", "refused: division by zero in the expression"},
        {"x/(2-2)", "refused: division by zero in the expression"},
        {"x**65", "refused: exponents are limited to 64 in size"},
        {"x**-65", "refused: exponents are limited to 64 in size"},
        {"x**64.5", "refused: exponents are limited to 64 in size"},
        {"x**(13*5)", "refused: exponents are limited to 64 in size"},
        {"x**(22*pi)", "refused: exponents are limited to 64 in size"},
        {"0**-1", "refused: the expression is undefined"},
        {"log(0)", "refused: the expression is undefined"},
        {"tan(pi/2)", "refused: the expression is undefined"},
        {"x + 0**-1", "refused: the expression is undefined"},
        {"1e400", "refused: unsupported syntax in '1e400'"},
        {"abs(x)", "refused: unsupported syntax in 'abs(x)'"},
        {"Abs(x)", "refused: unsupported syntax in 'Abs(x)'"},
        {"sin(x, y)", "refused: unsupported syntax in 'sin(x, y)'"},
        {"sin()", "refused: unsupported syntax in 'sin()'"},
        {"sin(x, k=1)", "refused: unsupported syntax in 'sin(x, k=1)'"},
        {"x < 1", "refused: unsupported syntax in 'x < 1'"},
        {"x and y", "refused: unsupported syntax in 'x and y'"},
        {"lambda x: x", "refused: unsupported syntax in 'lambda x: x'"},
        {"'s'", "refused: unsupported syntax in \"'s'\""},
        {"True", "refused: unsupported syntax in 'True'"},
        {"1.j", "refused: unsupported syntax in '1.j'"},
        {"x // 2", "refused: unsupported syntax in 'x // 2'"},
    });
}

TEST(ExpressionReader, LengthAndSizeLimits) {
    // 300 characters are read, white space at the ends included; 301 are not.
    EXPECT_EQ(reading("x" + std::string(299, ' ')), "x");
    EXPECT_EQ(reading("x" + std::string(300, ' ')), "refused: the expression is missing or too long");
    EXPECT_EQ(reading("  " + std::string(298, 'x') + "  "), "refused: the expression is missing or too long");
    // Characters, not bytes, are counted: 150 two-byte letters are 150.
    EXPECT_EQ(reading(repeated("\xc2\xb2", 150)), "refused: cannot read the expression '" + repeated("\xc2\xb2", 150) + "'");

    // Sums of n symbols and k ones have size 4n - 2 + 3k.
    const auto sum_text = [](int symbols, int ones) {
        std::string out = "x";
        for (int i = 1; i < symbols; ++i) out += "+x";
        for (int i = 0; i < ones; ++i) out += "+1";
        return out;
    };
    EXPECT_EQ(reading(sum_text(38, 3)), "38*x + 3");                              // size 159
    EXPECT_EQ(reading(sum_text(39, 2)), "refused: the expression is too complex");  // size 160
    EXPECT_EQ(reading(repeated("-", 100) + "x"), "refused: the expression is too complex");
    EXPECT_EQ(reading(repeated("(", 149) + "x" + repeated(")", 149)), "x");
    // Only the first four powers of function names are rewritten.
    EXPECT_EQ(reading("sin**2(x)+sin**2(x)+sin**2(x)+sin**2(x)"), "4*sin(x)**2");
    EXPECT_EQ(reading("sin**2(x)+sin**2(x)+sin**2(x)+sin**2(x)+sin**2(x)"),
              "refused: unknown name 'sin' (this capability uses x, y, z, t)");
}

// Text built to cost time or memory ends with a message (the nested powers
// alone would need about 27 GB if computed).
TEST(ExpressionReader, HostileInputEndsWithAMessage) {
    BigInteger two_to_2048;
    mpz_ui_pow_ui(two_to_2048.get_mpz_t(), 2, 2048);
    const std::vector<Case> cases = {
        {std::string(100000, 'x'), "refused: the expression is missing or too long"},
        {repeated("(", 10000) + "x" + repeated(")", 10000), "refused: the expression is missing or too long"},
        {repeated("\xff", 100000), "refused: the expression is missing or too long"},
        {"x\xff", "refused: cannot read the expression 'x\xff'"},
        {"\xc3(x)", "refused: cannot read the expression '\xc3(x)'"},
        {"x\xed\xa0\x80", "refused: cannot read the expression 'x\xed\xa0\x80'"},
        {std::string("x\0y", 3), "refused: cannot read the expression 'x\\x00y'"},
        // Nested constant powers: each exponent is within 64, the value would
        // need about 27 GB.
        {"((((((9**64)**64)**64)**64)**64)**64)", "refused: the expression is too complex"},
        {"9^64^64", "refused: exponents are limited to 64 in size"},
        {"x**99999999999999999999", "refused: exponents are limited to 64 in size"},
        {"2**(9**64)", "refused: exponents are limited to 64 in size"},
        {"x**1e308", "refused: exponents are limited to 64 in size"},
        {"x**1e309", "refused: unsupported syntax in 'x**1e309'"},
        {"1e99999999999999999999", "refused: unsupported syntax in '1e99999999999999999999'"},
        {"((2**64)**64)**(1/2)", two_to_2048.get_str()},
        {"2**(1/4294967291)", "2**(1/4294967291)"},
        {"(2**64)**(1/3)", "2097152*2**(1/3)"},
        {"sqrt(" + repeated("9", 290) + ")", "read"},
    };
    for (const auto& c : cases) {
        const std::string got = reading(c.source);
        if (c.expected == "read") {
            EXPECT_FALSE(got.starts_with("refused")) << got;
        } else {
            EXPECT_EQ(got, c.expected) << c.source.substr(0, 60);
        }
    }
}

// Results pinned as printed, among them the forms in which this algebra
// deliberately differs from other algebra systems.
TEST(PinnedResults, PrintedAsTheAlgebraDefinesThem) {
    const auto S = [](const char* source) { return expr_of_text(source); };
    const auto call = [](const RuntimeValue& receiver, const char* name, std::vector<RuntimeValue> args = {}) {
        return repr(call_method(receiver, name, args));
    };
    const RuntimeValue X = S("x");
    EXPECT_EQ(reading("sin(pi/4)"), "sqrt(2)/2");
    EXPECT_EQ(reading("12**(1/2)"), "2*sqrt(3)");
    EXPECT_EQ(call(S("tan(x)"), "diff", {X}), "tan(x)**2 + 1");
    EXPECT_EQ(call(S("3*cos(2*x+1)"), "integrate", {X}), "3*sin(2*x + 1)/2");
    const RuntimeValue p = *call_symbolic_function("Poly", std::vector<RuntimeValue>{S("x**3 - x**2"), X});
    EXPECT_EQ(call(p, "sqf_list"), "(1, [(Poly(x - 1, x, domain='QQ'), 1), (Poly(x, x, domain='QQ'), 2)])");

    // Square roots of even powers take the symbols as real.
    EXPECT_EQ(reading("sqrt(x^2)"), "Abs(x)");
    EXPECT_EQ(reading("sqrt(x^4)"), "x**2");
    // Factors print in canonical order, a symbol before a power.
    EXPECT_EQ(reading("3x^2 y"), "3*y*x**2");
    // Terms of one degree print in canonical order, a product before a power.
    EXPECT_EQ(call(S("(x + y)(x - y)"), "expand"), "-y**2 + x**2");
    // Every polynomial is over the rationals, integer coefficients included.
    EXPECT_EQ(value_repr(p), "Poly(x**3 - x**2, x, domain='QQ')");
    // Division by zero through the operator is complex infinity, 0/0 included.
    EXPECT_EQ(repr(value_truediv(expr_value(num(0)), I(0))), "zoo");
    // An antiderivative divides by the coefficient without a case for zero.
    EXPECT_EQ(call(S("exp(x*y)"), "integrate", {X}), "exp(x*y)/y");
    // A free symbol evaluates to nan, not to itself.
    EXPECT_EQ(call(S("x + 1"), "evalf"), "nan");
    // e**x reads as exp(x); a minus sign moves out of odd functions.
    EXPECT_EQ(reading("e^x"), "exp(x)");
    EXPECT_EQ(reading("sin(1 - x)"), "-sin(x - 1)");
    // A power with a negative exponent alone keeps its exponent in parentheses.
    EXPECT_EQ(reading("x^-2"), "x**(-2)");
    EXPECT_EQ(reading("2^(-1/2)"), "sqrt(2)/2");
    // Orders that are not whole are truncated; a negative order leaves the expression.
    EXPECT_EQ(call(S("x^3"), "diff", {X, F(2.9)}), "6*x");
    EXPECT_EQ(call(S("x^3"), "diff", {X, I(-1)}), "x**3");
}

}  // namespace
}  // namespace zv::sym_reader_test
