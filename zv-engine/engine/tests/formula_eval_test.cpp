/*
 * Checks the formula evaluator against pinned numbers. Each case is JSON text turned into a
 * FormulaExpr by tree(), then evaluated with eval_formula or eval_formula_bounded against the
 * named values from values_xy. Values are compared part by part through expect_close, and error
 * bounds through expect_bound. Failure cases run one parsed tree through both evaluators with no
 * values and expect the same message from each. lambert_w, principal_power and principal_log are
 * also called directly, so a wrong number can be traced to the kernel or to the tree walk above
 * it.
 */
#include "support/formula_trees.hpp"
#include "support/special_numbers.hpp"

#include "zv/formula/symbol_values.hpp"
#include "zv/formula/complex_kernels.hpp"
#include "zv/formula/formula_eval.hpp"
#include "zv/formula/lambert_w.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "zv/json/json.hpp"

namespace zv::formula_eval_test {
namespace {

using zv_test::kInf;
using zv_test::kNaN;
using zv_test::tree;

// The gap between 1.0 and the next double, 2^-52, the same as
// std::numeric_limits<double>::epsilon(); the ulps tolerance and the bounds below are multiples of
// it.
constexpr double eps = 2.220446049250313e-16;

// Equal doubles, NaN equal to NaN; `ulps` allows a few units in the last place
// where a libm function stands between the formula and the expected value.
void expect_close(double expected, double actual, int ulps, const std::string& what) {
    // Checked first because NaN compares unequal to everything, itself included, so both EXPECT_EQ
    // and EXPECT_NEAR would reject a correct NaN.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
        return;
    }
    // The difference of two infinities is NaN, so no tolerance could accept a correct infinity; an
    // ulps of 0 pins every bit except the sign of zero, which == ignores.
    if (ulps == 0 || std::isinf(expected)) {
        EXPECT_EQ(expected, actual) << what;
        return;
    }
    // The tolerance is ulps·ε scaled by |expected| but never below ulps·ε in absolute terms: for
    // expected 10 and 2 ulps it is about 4.4e-15, and for expected 0 it stays 4.4e-16, which lets
    // a residue such as 1.2246e-16 stand against 0.
    EXPECT_NEAR(expected, actual, ulps * eps * std::max(1.0, std::fabs(expected))) << what;
}

// A relative comparison for error bounds, whose last bits depend on libm.
void expect_bound(double expected, double actual, const std::string& what) {
    // Zero, NaN and infinite bounds must match exactly: a relative band around 0 would be empty
    // anyway, and NaN or infinity has no usable distance.
    if (std::isnan(expected) || std::isinf(expected) || expected == 0.0) {
        expect_close(expected, actual, 0, what);
        return;
    }
    // Otherwise a relative slack of 1e-13: for an expected bound of 3ε ≈ 6.66e-16 the accepted
    // band is about ±6.7e-29.
    EXPECT_NEAR(expected, actual, 1e-13 * std::fabs(expected)) << what;
}

// Symbol values shared by the value and bound tables: x = 2, y = -3, half = 0.5; every expected
// number involving a symbol assumes exactly these.
ValueMap values_xy() {
    ValueMap values;
    insert_si_value(values, "x", 2.0);
    insert_si_value(values, "y", -3.0);
    insert_si_value(values, "half", 0.5);
    return values;
}

// Expected values from the documented examples and from CPython's math and
// cmath following the same formulas.
TEST(EvalFormula, ValuesOfNodesPowersAndFunctions) {
    // One tree and its expected complex value; ulps applies to both parts, and 0 demands bit
    // equality.
    struct Case {
        const char* tree;
        double re;
        double im;
        int ulps;
    };
    // Several rows pin edge rules. A quotient over 0 gives inf, and 0/0 gives NaN. The empty sum
    // and product give 0 and 1. Zero to a complex power follows the exponent's real part: -1+i
    // gives NaN, and 1+i gives 0. (-4)^0.5 is the principal 2i, with a cosine residue of
    // 1.2246e-16 in its real part. LambertW at x = 1 with an imaginary part of 1e-13 is taken as
    // real, while the failure table rejects 2e-12 at the same x.
    const Case cases[] = {
        {R"({"n": 2.5})", 2.5, 0, 0},
        {R"({"k": "pi"})", 3.141592653589793, 0, 0},
        {R"({"q": [1, 4]})", 0.25, 0, 0},
        {R"({"q": [1, 0]})", kInf, 0, 0},
        {R"({"q": [0, 0]})", kNaN, 0, 0},
        {R"({"c": [3, -4]})", 3, -4, 0},
        {R"({"s": "x"})", 2, 0, 0},
        {R"({"+": []})", 0, 0, 0},
        {R"({"*": []})", 1, 0, 0},
        {R"({"+": [{"s": "x"}, {"c": [0, 1]}, {"n": -0.5}]})", 1.5, 1, 0},
        {R"({"+": [{"n": 1e16}, {"n": -1e16}, {"n": 1}]})", 1, 0, 0},
        {R"({"*": [{"c": [1, 2]}, {"c": [3, -1]}]})", 5, 5, 0},
        {R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})", -1, 0, 0},
        {R"({"*": [{"s": "x"}, {"s": "y"}, {"n": 0.5}]})", -3, 0, 0},
        // Cube roots: real for a non-negative base, the principal value otherwise.
        {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2, 0, 0},
        {R"({"^": [{"n": 1000}, {"q": [1, 3]}]})", 10, 0, 0},
        {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0, 0},
        {R"({"^": [{"n": -8}, {"q": [1, 3]}]})", 1.0, 1.7320508075688772, 2},
        {R"({"^": [{"n": 8}, {"q": [2, 6]}]})", 2, 0, 0},
        {R"({"^": [{"n": -2}, {"n": 3}]})", -8, 0, 0},
        {R"({"^": [{"n": 2}, {"n": 10}]})", 1024, 0, 0},
        {R"({"^": [{"n": 10}, {"n": 400}]})", kInf, 0, 0},
        {R"({"^": [{"n": 0}, {"n": -0.5}]})", kInf, 0, 0},
        {R"({"^": [{"n": 0}, {"n": 0.5}]})", 0, 0, 0},
        {R"({"^": [{"n": 0}, {"n": 2}]})", 0, 0, 0},
        {R"({"^": [{"n": 0}, {"n": -1}]})", kInf, 0, 0},
        {R"({"^": [{"n": 0}, {"c": [-1, 1]}]})", kNaN, 0, 0},
        {R"({"^": [{"n": 0}, {"c": [1, 1]}]})", 0, 0, 0},
        {R"({"^": [{"n": -4}, {"n": 0.5}]})", 1.2246467991473532e-16, 2, 2},
        {R"({"^": [{"c": [0, 1]}, {"n": 2}]})", -1, 1.2246467991473532e-16, 2},
        // The logarithm of a power that overflows stays finite.
        {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183, 0, 2},
        {R"({"f": "log", "a": [{"^": [{"n": -2}, {"n": 2}]}]})", 1.3862943611198906, 0, 1},
        {R"({"f": "log", "a": [{"n": -1}]})", 0, 3.141592653589793, 0},
        {R"({"f": "log", "a": [{"n": 0}]})", -kInf, 0, 0},
        {R"({"f": "log", "a": [{"c": [0, 1]}]})", 0, 1.5707963267948966, 0},
        {R"({"f": "log1p", "a": [{"n": -2}]})", 0, 3.141592653589793, 0},
        {R"({"f": "log1p", "a": [{"n": 1e-20}]})", 1e-20, 0, 0},
        {R"({"f": "sin", "a": [{"n": 0}]})", 0, 0, 0},
        {R"({"f": "sin", "a": [{"c": [1, 1]}]})", 1.2984575814159773, 0.6349639147847361, 2},
        {R"({"f": "cos", "a": [{"c": [1, 1]}]})", 0.8337300251311491, -0.9888977057628651, 2},
        {R"({"f": "tan", "a": [{"s": "half"}]})", 0.5463024898437905, 0, 2},
        {R"({"f": "tan", "a": [{"c": [1, 1]}]})", 0.2717525853195118, 1.0839233273386946, 2},
        {R"({"f": "asin", "a": [{"n": 0.5}]})", 0.5235987755982989, 0, 1},
        {R"({"f": "asin", "a": [{"n": 2}]})", 1.5707963267948966, -1.3169578969248168, 2},
        {R"({"f": "acos", "a": [{"n": 2}]})", 0, 1.3169578969248168, 2},
        {R"({"f": "acos", "a": [{"n": -1}]})", 3.141592653589793, 0, 0},
        {R"({"f": "asin", "a": [{"c": [0.5, 0.5]}]})", 0.45227844715119064, 0.5306375309525178, 2},
        {R"({"f": "atan", "a": [{"n": 1}]})", 0.7853981633974483, 0, 0},
        {R"({"f": "exp", "a": [{"n": 1}]})", 2.718281828459045, 0, 0},
        {R"({"f": "exp", "a": [{"c": [1, 2]}]})", -1.1312043837568135, 2.4717266720048188, 2},
        {R"({"f": "expm1", "a": [{"n": 1e-10}]})", 1.00000000005e-10, 0, 1},
        {R"({"f": "expm1", "a": [{"c": [0, 3.141592653589793]}]})", -2, 1.2246467991473532e-16, 2},
        {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5, 0, 0},
        {R"({"f": "Abs", "a": [{"s": "y"}]})", 3, 0, 0},
        // The hyperbolic functions ignore an imaginary part.
        {R"({"f": "sinh", "a": [{"c": [1, 5]}]})", 1.1752011936438014, 0, 1},
        {R"({"f": "cosh", "a": [{"c": [1, 5]}]})", 1.5430806348152437, 0, 1},
        {R"({"f": "tanh", "a": [{"c": [1, 5]}]})", 0.7615941559557649, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0, 0},
        {R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})", 0.5671432904097838, 0, 0},
        {R"({"f": "LambertW", "a": [{"n": -0.2}]})", -0.25917110181907377, 0, 0},
        {R"({"f": "LambertW", "a": [{"n": -0.2}, {"n": -1}]})", -2.5426413577735265, 0, 0},
        {R"({"f": "LambertW", "a": [{"n": 1e300}]})", 684.2472086297608, 0, 0},
    };
    const ValueMap values = values_xy();
    for (const Case& c : cases) {
        // The result holds either the complex value or an error text; ASSERT_TRUE prints that text
        // and stops the test at the first failing row.
        const auto v = eval_formula(tree(c.tree), values);
        ASSERT_TRUE(v.has_value()) << c.tree << ": " << v.error();
        expect_close(c.re, v->re, c.ulps, std::string(c.tree) + " re");
        expect_close(c.im, v->im, c.ulps, std::string(c.tree) + " im");
    }
}

// Every failure text, met in evaluation order (children in list order, base
// before exponent, argument before function); the bounded evaluation fails
// with the same text.
TEST(EvalFormula, FailuresAreMessagesInEvaluationOrder) {
    struct Case {
        const char* tree;
        const char* message;
    };
    // The atan pair traces the order: with first missing and the complex atan second, the symbol
    // fails first, and swapping them makes atan fail before second is looked up. In the power rows
    // the base is reported before the exponent, even when the exponent is a quotient.
    const Case cases[] = {
        {R"({"s": "y"})", "no value for y"},
        {R"({"+": [{"n": 1}, {"s": "first"}, {"s": "second"}]})", "no value for first"},
        {R"({"*": [{"s": "first"}, {"f": "atan", "a": [{"c": [0, 1]}]}]})", "no value for first"},
        {R"({"*": [{"f": "atan", "a": [{"c": [0, 1]}]}, {"s": "second"}]})", "complex atan"},
        {R"({"^": [{"s": "base"}, {"s": "exponent"}]})", "no value for base"},
        {R"({"^": [{"n": 2}, {"s": "exponent"}]})", "no value for exponent"},
        {R"({"^": [{"s": "base"}, {"q": [1, 3]}]})", "no value for base"},
        {R"({"f": "log", "a": [{"^": [{"n": 2}, {"s": "exponent"}]}]})", "no value for exponent"},
        {R"({"f": "sin", "a": [{"s": "argument"}]})", "no value for argument"},
        {R"({"f": "atan", "a": [{"c": [1, 1e-300]}]})", "complex atan"},
        {R"({"f": "LambertW", "a": [{"c": [1, 2e-12]}]})", "LambertW of a complex number"},
        {R"({"f": "LambertW", "a": [{"c": [1000, 2e-9]}]})", "LambertW of a complex number"},
        {R"({"f": "LambertW", "a": [{"q": [0, 0]}]})", "LambertW of NaN"},
        {R"({"f": "LambertW", "a": [{"n": -0.4}]})", "LambertW below -1/e has no real value"},
        {R"({"f": "LambertW", "a": [{"n": -0.4}, {"n": -1}]})", "LambertW below -1/e has no real value"},
        {R"({"f": "LambertW", "a": [{"n": 0.5}, {"n": -1}]})",
         "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {R"({"f": "LambertW", "a": [{"n": 0}, {"n": -1}]})",
         "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {R"({"f": "LambertW", "a": [{"n": 1.7976931348623157e308}]})", "LambertW did not converge"},
    };
    // An empty ValueMap makes every symbol a failure, so the first symbol or failing call met
    // decides the message.
    for (const Case& c : cases) {
        const FormulaExpr expr = tree(c.tree);
        // The same parsed tree goes to both evaluators, so a differing message can only come from
        // the evaluators.
        const auto v = eval_formula(expr, ValueMap{});
        ASSERT_FALSE(v.has_value()) << c.tree;
        EXPECT_EQ(v.error(), c.message) << c.tree;
        const auto bounded = eval_formula_bounded(expr, ValueMap{});
        ASSERT_FALSE(bounded.has_value()) << c.tree;
        EXPECT_EQ(bounded.error(), c.message) << c.tree;
    }
}

// Exact equality: these inputs must give the listed doubles bit for bit, including 0 → 0 and +inf
// → +inf on the principal branch.
TEST(LambertW, BothBranchesAgreeWithTheWorkedExamples) {
    struct Case {
        double x;
        bool lower;
        double w;
    };
    // The documented values, pinned to the last bit.
    const Case cases[] = {
        {1.0, false, 0.5671432904097838},
        {-0.2, false, -0.25917110181907377},
        {-0.2, true, -2.5426413577735265},
        {-0.1, true, -3.577152063957297},
        {1e300, false, 684.2472086297608},
        {-0.36787944117144233, false, -1.0},
        {-0.36787944117144233, true, -1.0},
        {0.0, false, 0.0},
        {kInf, false, kInf},
    };
    // At the double nearest -1/e both branches must give exactly -1, the point where they meet.
    for (const Case& c : cases) {
        const auto w = lambert_w(c.x, c.lower);
        ASSERT_TRUE(w.has_value()) << c.x << (c.lower ? " lower" : "") << ": " << w.error();
        EXPECT_EQ(*w, c.w) << c.x << (c.lower ? " lower" : "");
    }
}

// Away from the worked examples the result must solve w·e^w = x on the right
// branch: w >= -1 on branch 0, w <= -1 on the lower one.
TEST(LambertW, SolvesTheDefiningEquationAcrossTheRange) {
    // The samples span the domain: just inside -1/e, tiny magnitudes of both signs, the
    // neighbourhood of 3, and 1.7e308 near the top of the double range, where the maximum itself
    // fails to converge.
    const double xs[] = {-0.3678794411714, -0.36, -0.3, -0.05, -1e-5, -1e-300, 1e-300, 1e-10,
                         0.1,             2.9,   3.0,  3.1,   10.0,  1e10,   1e100,  1.7e308};
    for (const double x : xs) {
        for (const bool lower : {false, true}) {
            // The lower branch is real only for -1/e <= x < 0, so non-negative inputs are skipped
            // here; their failure is pinned in FailuresOutsideTheRealDomain.
            if (lower && x >= 0.0) continue;
            const auto w = lambert_w(x, lower);
            ASSERT_TRUE(w.has_value()) << x << (lower ? " lower" : "") << ": " << w.error();
            // The branches split at w = -1; for example, x = -0.2 gives about -0.259 on branch 0
            // and about -2.54 on the lower one.
            EXPECT_TRUE(lower ? *w <= -1.0 : *w >= -1.0) << x << " gives " << *w;
            const double product = *w * std::exp(*w);
            // The residual of w·e^w against x may be at most 1e-13 of |x|; for x = 1e10 the
            // product may miss by up to 1e-3.
            EXPECT_LE(std::fabs(product - x), std::max(std::fabs(x), 1e-300) * 1e-13) << x << " gives " << *w;
        }
    }
}

// NaN is rejected on both branches, and -inf counts as below -1/e even on the lower branch. +inf
// is valid on branch 0 but out of range on the lower one.
TEST(LambertW, FailuresOutsideTheRealDomain) {
    struct Case {
        double x;
        bool lower;
        const char* message;
    };
    const Case cases[] = {
        {kNaN, false, "LambertW of NaN"},
        {kNaN, true, "LambertW of NaN"},
        {-0.4, false, "LambertW below -1/e has no real value"},
        {-kInf, true, "LambertW below -1/e has no real value"},
        // Just past -1/e by more than the rounding slack.
        {-0.3678794411714433, false, "LambertW below -1/e has no real value"},
        {0.5, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {0.0, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {kInf, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
        // At the top of the double range the iteration's slope overflows.
        {std::numeric_limits<double>::max(), false, "LambertW did not converge"},
    };
    for (const Case& c : cases) {
        const auto w = lambert_w(c.x, c.lower);
        ASSERT_FALSE(w.has_value()) << c.x;
        EXPECT_EQ(w.error(), c.message) << c.x;
    }
}

// A real base with a real exponent stays real where a real result exists: (-2)^3 = -8 and (-2)^-2
// = 0.25. A zero base goes by the exponent's real part: positive gives 0, negative gives inf, and
// a purely imaginary exponent gives NaN. The double 1/3 is not a rational exponent, so (-8)^(1/3)
// takes the principal value 1 + 1.732i, and i^i is the real e^(-π/2) ≈ 0.2079.
TEST(ComplexKernels, PowerStaysRealWhereItCanAndTakesThePrincipalValueElsewhere) {
    struct Case {
        ComplexParts z;
        ComplexParts w;
        ComplexParts expected;
        int ulps;
    };
    const Case cases[] = {
        {{2, 0}, {0.5, 0}, {1.4142135623730951, 0}, 0},
        {{-2, 0}, {3, 0}, {-8, 0}, 0},
        {{-2, 0}, {-2, 0}, {0.25, 0}, 0},
        {{0, 0}, {0.5, 0}, {0, 0}, 0},
        {{0, 0}, {-0.5, 0}, {kInf, 0}, 0},
        {{0, 0}, {kNaN, 0}, {kInf, 0}, 0},
        {{0, 0}, {1, 1}, {0, 0}, 0},
        {{0, 0}, {0, 1}, {kNaN, 0}, 0},
        {{-8, 0}, {1.0 / 3.0, 0}, {1.0000000000000002, 1.7320508075688772}, 2},
        {{0, 1}, {0, 1}, {0.20787957635076193, 0}, 2},
        {{1, 1}, {2, 0}, {1.2246467991473532e-16, 2.0}, 2},
    };
    for (const Case& c : cases) {
        const ComplexParts v = principal_power(c.z, c.w);
        const std::string what = "(" + std::to_string(c.z.re) + ", " + std::to_string(c.z.im) + ")^(" +
                                 std::to_string(c.w.re) + ", " + std::to_string(c.w.im) + ")";
        expect_close(c.expected.re, v.re, c.ulps, what + " re");
        expect_close(c.expected.im, v.im, c.ulps, what + " im");
    }

    // log 0 is -inf with a zero imaginary part, and log(-1) lands at +iπ. log(-2i) is ln 2 - iπ/2,
    // with the angle taken in (-π, π].
    EXPECT_EQ(principal_log({0, 0}), (ComplexParts{-kInf, 0}));
    EXPECT_EQ(principal_log({1, 0}), (ComplexParts{0, 0}));
    EXPECT_EQ(principal_log({-1, 0}), (ComplexParts{0, 3.141592653589793}));
    EXPECT_EQ(principal_log({0, -2}), (ComplexParts{0.6931471805599453, -1.5707963267948966}));
}

// Bounds on simple trees, from the propagation rules worked out by hand and
// with CPython's math (x = 2, y = -3, half = 0.5).
TEST(EvalFormulaBounded, ValuesAndBoundsOfSimpleTrees) {
    struct Case {
        const char* tree;
        double re;
        double im;
        double err;
    };
    // Leaves carry ε times their size: -3 gives 3ε ≈ 6.66e-16, 1/3 gives ε/3, and 3+4i gives 5ε
    // because |3+4i| = 5. An exact 0 and the empty sum give 0, and the empty product's 1 gets ε.
    const Case cases[] = {
        {R"({"n": -3})", -3, 0, 6.661338147750939e-16},
        {R"({"n": 0})", 0, 0, 0},
        {R"({"q": [1, 3]})", 0.3333333333333333, 0, 7.401486830834377e-17},
        {R"({"c": [3, 4]})", 3, 4, 1.1102230246251565e-15},
        {R"({"s": "y"})", -3, 0, 6.661338147750939e-16},
        {R"({"+": []})", 0, 0, 0},
        {R"({"*": []})", 1, 0, eps},
        // Each term's own bound 1e16·ε, plus ε times the sum of the sizes.
        {R"({"+": [{"n": 1e16}, {"n": -1e16}]})", 0, 0, 8.881784197001252},
        {R"({"+": [{"n": 1}, {"n": -1}]})", 0, 0, 8.881784197001252e-16},
        {R"({"+": [{"s": "x"}, {"s": "half"}, {"c": [0, 1]}]})", 2.5, 1, 1.5543122344752192e-15},
        {R"({"*": [{"n": 3}, {"n": -2}]})", -6, 0, 3.9968028886505635e-15},
        // A factor that is exactly 0 carries its absolute bound times the others.
        {R"({"*": [{"+": [{"n": 1}, {"n": -1}]}, {"n": 5}]})", 0, 0, 4.440892098500626e-15},
        {R"({"^": [{"n": 2}, {"n": 10}]})", 1024, 0, 4.077144650545837e-12},
        // No real cube-root rule here: 1/3 is the rounded double.
        {R"({"^": [{"n": 1000}, {"q": [1, 3]}]})", 9.999999999999998, 0, 8.073360705135043e-15},
        {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2, 0, 8.999381301914149e-16},
        // A base that may be zero within its bound: a pole for a negative exponent,
        // e_b to the exponent otherwise.
        {R"({"^": [{"+": [{"n": 1}, {"n": -1}]}, {"n": -1}]})", kInf, 0, kInf},
        {R"({"^": [{"+": [{"n": 1}, {"n": -1}]}, {"n": 2}]})", 0, 0, 7.888609052210118e-31},
        {R"({"^": [{"n": 0}, {"n": 2}]})", 0, 0, 0},
        {R"({"^": [{"n": 10}, {"n": 400}]})", kInf, 0, kInf},
        // Calls: the argument's bound through the slope, plus 2ε·|value|.
        {R"({"f": "sin", "a": [{"s": "half"}]})", 0.479425538604203, 0, 3.2393001108319686e-16},
        {R"({"f": "tan", "a": [{"s": "half"}]})", 0.5463024898437905, 0, 3.8676355116170477e-16},
        {R"({"f": "asin", "a": [{"s": "half"}]})", 0.5235987755982989, 0, 3.6072207895947974e-16},
        {R"({"f": "asin", "a": [{"n": 1}]})", 1.5707963267948966, 0, 2.1073424953020716e-08},
        {R"({"f": "atan", "a": [{"s": "half"}]})", 0.4636476090008061, 0, 2.947187423000513e-16},
        {R"({"f": "exp", "a": [{"s": "half"}]})", 1.6487212707001282, 0, 9.15224157960264e-16},
        {R"({"f": "expm1", "a": [{"s": "half"}]})", 0.6487212707001282, 0, 4.711349481102013e-16},
        {R"({"f": "log", "a": [{"s": "half"}]})", -0.6931471805599453, 0, 5.298637886496961e-16},
        {R"({"f": "log1p", "a": [{"s": "half"}]})", 0.4054651081081644, 0, 2.540775477898687e-16},
        {R"({"f": "sinh", "a": [{"s": "half"}]})", 0.5210953054937474, 0, 3.566044334470242e-16},
        {R"({"f": "cosh", "a": [{"s": "half"}]})", 1.1276259652063807, 0, 6.259581548686448e-16},
        {R"({"f": "tanh", "a": [{"s": "half"}]})", 0.46211715726000974, 0, 3.1624354568827053e-16},
        {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0, 3.3221932703818724e-16},
        // The value of a call comes from the plain evaluation, cube roots included.
        {R"({"f": "Abs", "a": [{"^": [{"n": 1000}, {"q": [1, 3]}]}]})", 10, 0, 1.2514252803635669e-14},
    };
    const ValueMap values = values_xy();
    for (const Case& c : cases) {
        const auto v = eval_formula_bounded(tree(c.tree), values);
        ASSERT_TRUE(v.has_value()) << c.tree << ": " << v.error();
        // Values get a fixed 2-ulp allowance; bounds go through expect_bound, whose relative slack
        // absorbs libm's last bits.
        expect_close(c.re, v->re, 2, std::string(c.tree) + " re");
        expect_close(c.im, v->im, 2, std::string(c.tree) + " im");
        expect_bound(c.err, v->err, std::string(c.tree) + " err");
    }
}

// The bound must cover the distance to the exact value: 0.1 + 0.2 is not 0.3
// in doubles, and the bound says by how much it may be off.
TEST(EvalFormulaBounded, BoundCoversTheRoundingOfItsOperations) {
    // In doubles 0.1 + 0.2 rounds just above 0.3, so the result is 2^-54 ≈ 5.55e-17 where the
    // exact sum is 0. The bound must reach at least that far and stay below 1e-15.
    const auto v = eval_formula_bounded(tree(R"({"+": [{"n": 0.1}, {"n": 0.2}, {"n": -0.3}]})"), ValueMap{});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->re, 5.551115123125783e-17);
    EXPECT_GE(v->err, std::fabs(v->re));
    EXPECT_LT(v->err, 1e-15);
}

}  // namespace
}  // namespace zv
