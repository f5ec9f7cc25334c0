// The canonical builders: order, coefficients, sums, products, powers and
// function application. Expected forms come from the worked examples of the
// expression model; each is checked through its printed text (whose rules are
// pinned in sym_print_test) and, where the structure matters, its nodes.
#include "support/sym_exprs.hpp"

#include <zv/sym/canonical.hpp>
#include <zv/sym/poly.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::sym_canonical_test {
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
using zv_test::same_tree;

// One row: a label for the failure message, the built expression, and its expected printed text.
struct TextCase {
    const char* label;
    Ref<Expr> got;
    const char* expected;
};

// The label names a failing row because the built tree's own text may be the thing that came out
// wrong.
void expect_texts(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(text(c.got), c.expected) << c.label;
}

TEST(CanonicalOrder, VariantsThenContents) {
    struct Case {
        Ref<Expr> a;
        Ref<Expr> b;
        Ordering expected;
    };
    // Rows show the variant deciding first: zoo before nan, every number before pi (even 1000000),
    // pi before E, E before symbols. Within a variant the contents decide, e.g. 1/2 after 1/3, x
    // before xy before y, and x+y before the longer x+y+z.
    const std::vector<Case> cases = {
        {zoo(), nan_expr(), Ordering::Less},
        {zoo(), zoo(), Ordering::Equal},
        {num(-5), pi(), Ordering::Less},
        {num(1000000), pi(), Ordering::Less},
        {num(2), pi(), Ordering::Less},
        {pi(), E(), Ordering::Less},
        {E(), sym("a"), Ordering::Less},
        {x(), sym("xy"), Ordering::Less},
        {sym("xy"), y(), Ordering::Less},
        {x(), mul({num(2), x()}), Ordering::Less},
        {mul({num(2), y()}), mul({num(3), x()}), Ordering::Less},
        {fn(FunctionId::Sin, x()), fn(FunctionId::Cos, x()), Ordering::Less},
        {add({x(), y()}), add({x(), y(), sym("z")}), Ordering::Less},
        {pow(x(), num(2)), pow(x(), num(3)), Ordering::Less},
        {num(1, 2), num(1, 3), Ordering::Greater},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_exprs(*c.a, *c.b), c.expected) << text(c.a) << " vs " << text(c.b);
        // The reverse check negates the Ordering's integer value. It relies on Less and Greater
        // being opposite integers and Equal being zero.
        const auto reversed = static_cast<Ordering>(-static_cast<int>(c.expected));
        EXPECT_EQ(compare_exprs(*c.b, *c.a), reversed) << text(c.b) << " vs " << text(c.a);
    }
}

TEST(SplitCoefficient, LeadingNumberOfAProduct) {
    struct Case {
        Ref<Expr> e;
        ExactRational coefficient;
        const char* rest;
        ExprTag rest_tag;
    };
    // split_coefficient takes the leading rational factor. With no numeric factor the coefficient
    // is 1, a bare number splits into itself and the Number 1, and a product left with one factor
    // collapses to it, so 3*x leaves the Symbol x.
    const std::vector<Case> cases = {
        {mul({num(3), x(), y()}), 3, "x*y", ExprTag::Product},
        {mul({num(3), x()}), 3, "x", ExprTag::Symbol},
        {mul({x(), y()}), 1, "x*y", ExprTag::Product},
        {num(7), 7, "1", ExprTag::Number},
        {pi(), 1, "pi", ExprTag::Pi},
    };
    for (const auto& c : cases) {
        const CoefficientSplit split = split_coefficient(c.e);
        EXPECT_EQ(split.coefficient, c.coefficient) << text(c.e);
        EXPECT_EQ(text(split.rest), c.rest) << text(c.e);
        EXPECT_EQ(split.rest->tag, c.rest_tag) << text(c.e);
    }
}

TEST(CollectSymbols, FirstSeenOrderDepthFirst) {
    // x occurs twice but is listed once; the pi and sin(2) product gives no symbols, and pi**(1/2)
    // counts as symbol-free.
    EXPECT_EQ(collect_symbols(*add({mul({x(), y()}), pow(x(), sym("z"))})), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(collect_symbols(*mul({fn(FunctionId::Sin, num(2)), pi()})).empty());
    EXPECT_TRUE(has_no_symbols(*pow(pi(), half())));
    EXPECT_FALSE(has_no_symbols(*fn(FunctionId::Exp, y())));
}

TEST(PolynomialTerms, SkipZeroCoefficients) {
    // Coefficients {0, 0, 3} give only the term 3*x**2, after which next_poly_term returns an
    // empty optional.
    const Coefficients squares{0, 0, 3};
    PolyTerms walk(squares, x());
    const std::optional<Ref<Expr>> first = walk.next_poly_term();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(text(*first), "3*x**2");
    EXPECT_FALSE(walk.next_poly_term().has_value());

    // A constant polynomial gives the bare Number 5, not 5 times a power of x.
    const Coefficients constant{5};
    PolyTerms only(constant, x());
    const std::optional<Ref<Expr>> five = only.next_poly_term();
    ASSERT_TRUE(five.has_value());
    EXPECT_TRUE(same_tree(*five, num(5)));
}

TEST(MakeSum, FoldsCollectsAndSorts) {
    // Like terms combine by coefficient (x*y + 3*x*y = 4*x*y), numbers fold, and a nested sum is
    // flattened so its 1 cancels the -1. zoo absorbs finite terms, but zoo + zoo and nan + zoo are
    // nan, and the empty sum is 0. Terms sort canonically, so 2*y comes before 3*x.
    expect_texts({
        {"[x, x]", add({x(), x()}), "2*x"},
        {"[x, -x]", add({x(), neg(x())}), "0"},
        {"[2, 3]", add({num(2), num(3)}), "5"},
        {"[x + 1, -1]", add({add({x(), num(1)}), num(-1)}), "x"},
        {"[x, 1, y]", add({x(), num(1), y()}), "x + y + 1"},
        {"[3x, 2y]", add({mul({num(3), x()}), mul({num(2), y()})}), "2*y + 3*x"},
        {"[2x, 3y]", add({mul({num(2), x()}), mul({num(3), y()})}), "2*x + 3*y"},
        {"[xy, 3xy]", add({mul({x(), y()}), mul({num(3), x(), y()})}), "4*x*y"},
        {"[zoo, x]", add({zoo(), x()}), "zoo"},
        {"[zoo, zoo]", add({zoo(), zoo()}), "nan"},
        {"[nan, zoo]", add({nan_expr(), zoo()}), "nan"},
        {"[]", add({}), "0"},
    });
    // The constant leads the canonical terms.
    const Ref<Expr> s = add({x(), num(1), y()});
    // The printer writes the constant last, though it is args[0] of the tree.
    ASSERT_EQ(s->tag, ExprTag::Sum);
    EXPECT_TRUE(same_tree(s->args[0], num(1)));
}

TEST(MakeProduct, FoldsMergesAndSorts) {
    // Equal bases add exponents (x*x**-1 = 1, 2**(1/3)*2**(2/3) = 2) and 0 absorbs finite factors,
    // but 0*zoo and nan*0 are nan. A number distributes over a sum only when they are the only two
    // factors; with y as well, the sum stays. E and exp merge into one exp. Roots of different
    // radicands stay apart. x/0 is zoo and 0/0 is nan.
    expect_texts({
        {"[2, x, x]", mul({num(2), x(), x()}), "2*x**2"},
        {"[x, x**-1]", mul({x(), pow(x(), num(-1))}), "1"},
        {"[y, x]", mul({y(), x()}), "x*y"},
        {"[]", mul({}), "1"},
        {"[0, x]", mul({num(0), x()}), "0"},
        {"[0, zoo]", mul({num(0), zoo()}), "nan"},
        {"[zoo, x]", mul({zoo(), x()}), "zoo"},
        {"[nan, 0]", mul({nan_expr(), num(0)}), "nan"},
        {"[2, x + 1]", mul({num(2), add({x(), num(1)})}), "2*x + 2"},
        {"[1, x + 1]", mul({num(1), add({x(), num(1)})}), "x + 1"},
        {"[-1, x + y]", mul({num(-1), add({x(), y()})}), "-x - y"},
        {"[2, x + 1, y]", mul({num(2), add({x(), num(1)}), y()}), "2*y*(x + 1)"},
        {"[E, exp(x)]", mul({E(), fn(FunctionId::Exp, x())}), "exp(x + 1)"},
        {"[exp(x), exp(-x)]", mul({fn(FunctionId::Exp, x()), fn(FunctionId::Exp, neg(x()))}), "1"},
        {"[E, E]", mul({E(), E()}), "exp(2)"},
        {"[2, 2**(1/2)]", mul({num(2), pow(num(2), half())}), "2*sqrt(2)"},
        {"[2**(1/2), 2**(1/2)]", mul({pow(num(2), half()), pow(num(2), half())}), "2"},
        {"[2**(1/3), 2**(2/3)]", mul({pow(num(2), num(1, 3)), pow(num(2), num(2, 3))}), "2"},
        {"[sqrt 2, sqrt 3]", mul({pow(num(2), half()), pow(num(3), half())}), "sqrt(2)*sqrt(3)"},
        {"[x + 1, x + 1]", mul({add({x(), num(1)}), add({x(), num(1)})}), "(x + 1)**2"},
        {"x / 0", divide_exprs(x(), num(0)), "zoo"},
        {"0 / 0", divide_exprs(num(0), num(0)), "nan"},
    });
    // The coefficient comes first, then the symbol, then the sum, though the printer writes 2*y*(x
    // + 1).
    const Ref<Expr> p = mul({num(2), add({x(), num(1)}), y()});
    ASSERT_EQ(p->tag, ExprTag::Product);
    ASSERT_EQ(p->args.size(), 3u);
    EXPECT_EQ(p->args[1]->tag, ExprTag::Symbol);
    EXPECT_EQ(p->args[2]->tag, ExprTag::Sum);
}

TEST(MakePower, SpecialValuesAndTrivialExponents) {
    // 2**64, one past the largest uint64, as an exact number. 2 to this power stays unevaluated,
    // while 0 to it is 0.
    const Ref<Expr> two_to_64 = number_expr(ExactRational(BigInteger("18446744073709551616", 10)));
    // 0**0 and zoo**0 are 1 but nan**0 is nan. 0 to a negative power is zoo, to a positive one 0,
    // and to a symbol it stays. Powers of E become exp, exp cancels a log exponent, and a negative
    // base keeps a fractional power while integer powers evaluate: (-8)**-1 = -1/8.
    expect_texts({
        {"0**0", pow(num(0), num(0)), "1"},
        {"zoo**0", pow(zoo(), num(0)), "1"},
        {"nan**0", pow(nan_expr(), num(0)), "nan"},
        {"1**zoo", pow(num(1), zoo()), "1"},
        {"1**x", pow(num(1), x()), "1"},
        {"0**-1", pow(num(0), num(-1)), "zoo"},
        {"0**(-1/2)", pow(num(0), num(-1, 2)), "zoo"},
        {"0**2", pow(num(0), num(2)), "0"},
        {"0**(1/2)", pow(num(0), half()), "0"},
        {"0**x", pow(num(0), x()), "0**x"},
        {"zoo**2", pow(zoo(), num(2)), "zoo"},
        {"zoo**-1", pow(zoo(), num(-1)), "0"},
        {"zoo**x", pow(zoo(), x()), "nan"},
        {"E**1", pow(E(), num(1)), "E"},
        {"E**0", pow(E(), num(0)), "1"},
        {"E**x", pow(E(), x()), "exp(x)"},
        {"E**(1/2)", pow(E(), half()), "exp(1/2)"},
        {"E**log(y)", pow(E(), fn(FunctionId::Log, y())), "y"},
        {"2**(2**64)", pow(num(2), two_to_64), "2**18446744073709551616"},
        {"0**(2**64)", pow(num(0), two_to_64), "0"},
        {"(-8)**(1/3)", pow(num(-8), num(1, 3)), "(-8)**(1/3)"},
        {"(-1)**(1/2)", pow(num(-1), half()), "sqrt(-1)"},
        {"(-8)**-1", pow(num(-8), num(-1)), "-1/8"},
        {"(-2)**3", pow(num(-2), num(3)), "-8"},
        {"(2/3)**-2", pow(num(2, 3), num(-2)), "9/4"},
    });
}

TEST(MakePower, NestedPowersProductsExpAndAbs) {
    // Rows: (x**2)**(1/2) becomes Abs(x) and (x**4)**(1/2) becomes x**2, while (x**3)**(1/3)
    // stays. Even integer powers drop Abs and odd ones keep it. (x**y)**2 multiplies exponents.
    // Integer powers distribute over a product, (2x)**2 = 4*x**2, but half powers and sums stay.
    expect_texts({
        {"(x**2)**(1/2)", pow(pow(x(), num(2)), half()), "Abs(x)"},
        {"(x**4)**(1/2)", pow(pow(x(), num(4)), half()), "x**2"},
        {"(x**3)**(1/3)", pow(pow(x(), num(3)), num(1, 3)), "(x**3)**(1/3)"},
        {"(pi**2)**(1/2)", pow(pow(pi(), num(2)), half()), "sqrt(pi**2)"},
        {"Abs(x)**3", pow(fn(FunctionId::Abs, x()), num(3)), "Abs(x)**3"},
        {"Abs(x)**2", pow(fn(FunctionId::Abs, x()), num(2)), "x**2"},
        {"Abs(x)**-2", pow(fn(FunctionId::Abs, x()), num(-2)), "x**(-2)"},
        {"(x**y)**2", pow(pow(x(), y()), num(2)), "x**(2*y)"},
        {"(x**(1/2))**2", pow(pow(x(), half()), num(2)), "x"},
        {"exp(x)**2", pow(fn(FunctionId::Exp, x()), num(2)), "exp(2*x)"},
        {"(2x)**2", pow(mul({num(2), x()}), num(2)), "4*x**2"},
        {"(xy)**-1", pow(mul({x(), y()}), num(-1)), "1/(x*y)"},
        {"(x + 1)**3", pow(add({x(), num(1)}), num(3)), "(x + 1)**3"},
        {"(xy)**(1/2)", pow(mul({x(), y()}), half()), "sqrt(x*y)"},
    });
}

TEST(ExactPower, RationalAndRootParts) {
    // A rational base with a rational exponent splits into an exact part and a root: 12**(1/2) =
    // 2*sqrt(3), and 72**(3/2) = 72*sqrt(72) = 72*6*sqrt(2) = 432*sqrt(2). A negative exponent
    // moves the root up, so 2**(-1/2) is sqrt(2)/2.
    expect_texts({
        {"4**(1/2)", pow(num(4), half()), "2"},
        {"8**(2/3)", pow(num(8), num(2, 3)), "4"},
        {"12**(1/2)", pow(num(12), half()), "2*sqrt(3)"},
        {"2**(-1/2)", pow(num(2), num(-1, 2)), "sqrt(2)/2"},
        {"(1/4)**(1/2)", pow(num(1, 4), half()), "1/2"},
        {"8**(-1/3)", pow(num(8), num(-1, 3)), "1/2"},
        {"2**(1/2)", pow(num(2), half()), "sqrt(2)"},
        {"(3/2)**(1/2)", pow(num(3, 2), half()), "sqrt(3)/sqrt(2)"},
        {"72**(3/2)", pow(num(72), num(3, 2)), "432*sqrt(2)"},
        {"(1/8)**(5/3)", pow(num(1, 8), num(5, 3)), "1/32"},
        // A square of a prime beyond the trial bases is found by the final root test.
        {"100003**2 ** (1/2)", pow(num(10000600009L), half()), "100003"},
        {"2 * 100003**2 ** (1/2)", pow(num(20001200018L), half()), "sqrt(20001200018)"},
    });
    // The numerator's root stays before the denominator's in the product an
    // exact power of a fraction builds.
    const Ref<Expr> p = pow(num(3, 2), half());
    ASSERT_EQ(p->tag, ExprTag::Product);
    EXPECT_EQ(text(p->args[0]), "sqrt(3)");
    EXPECT_EQ(text(p->args[1]), "1/sqrt(2)");
    // With no rational part left, sqrt(2) is a single Power node rather than a Product.
    const Ref<Expr> root = pow(num(2), half());
    ASSERT_EQ(root->tag, ExprTag::Power);
}

TEST(ExactPower, PerfectPowerSplit) {
    struct Case {
        const char* n;
        std::uint64_t d;
        const char* k;
        const char* m;
    };
    // extract_perfect_power(n, d) gives k and m with n = k**d * m. For example 72 = 6**2 * 2 =
    // 2**3 * 9, and for 2**70 * 3**5 * 7 with d = 2, k = 2**35 * 3**2 = 309237645312 and m = 3 * 7
    // = 21. 1 splits as 1 and 1, and a huge degree leaves 1024 whole.
    const std::vector<Case> cases = {
        {"72", 2, "6", "2"},
        {"72", 3, "2", "9"},
        {"1", 2, "1", "1"},
        {"10000600009", 2, "100003", "1"},
        {"20001200018", 2, "1", "20001200018"},
        // Beyond one machine word: 2**70 * 3**5 * 7.
        {"2008186346840316627124224", 2, "309237645312", "21"},
        // A degree beyond every trial base's power.
        {"1024", 4294967291, "1", "1024"},
    };
    for (const auto& c : cases) {
        const PerfectPowerSplit split = extract_perfect_power(BigInteger(c.n, 10), c.d);
        EXPECT_EQ(split.k.get_str(), c.k) << c.n << " degree " << c.d;
        EXPECT_EQ(split.m.get_str(), c.m) << c.n << " degree " << c.d;
    }
}

// Exact powers stop at the size limit: (9**64)**64 is computed (12985 bits),
// the next power would take 831000 bits and one more 53 million, far past
// it, and stays an unevaluated power of numbers.
TEST(ExactPower, ResultsBeyondTheSizeLimitStayUnevaluated) {
    // (9**64)**64 = 9**4096, whose bit length is floor(4096 * log2 9) + 1 = 12985.
    const Ref<Expr> two_levels = pow(pow(num(9), num(64)), num(64));
    ASSERT_EQ(two_levels->tag, ExprTag::Number);
    EXPECT_EQ(bigint_bit_length(two_levels->number.get_num()), 12985u);
    EXPECT_FALSE(has_unevaluated_number_power(*two_levels));

    // A third power of 64 still gives a Number. The fourth is kept as a Power, which
    // has_unevaluated_number_power detects.
    const Ref<Expr> three_levels = pow(two_levels, num(64));
    ASSERT_EQ(three_levels->tag, ExprTag::Number);
    const Ref<Expr> four_levels = pow(three_levels, num(64));
    ASSERT_EQ(four_levels->tag, ExprTag::Power);
    EXPECT_TRUE(has_unevaluated_number_power(*four_levels));
    // Still the same value: the exponents of the unevaluated power multiply.
    const Ref<Expr> six_levels = pow(pow(four_levels, num(64)), num(64));
    ASSERT_EQ(six_levels->tag, ExprTag::Power);
    EXPECT_TRUE(same_tree(six_levels->args[0], three_levels));
    EXPECT_EQ(text(six_levels->args[1]), "262144");
}

TEST(ApplyFunction, ExactCircularValues) {
    const auto at = [](long n, long d) { return mul({num(n, d), pi()}); };
    // Rational multiples of pi give exact values with the right sign per quadrant: sin(5pi/6) =
    // 1/2 and sin(7pi/6) = -1/2. tan and sec at pi/2, csc(0) and cot(pi) are zoo, while cot(pi/2)
    // is 0.
    expect_texts({
        {"sin(pi)", fn(FunctionId::Sin, pi()), "0"},
        {"cos(pi)", fn(FunctionId::Cos, pi()), "-1"},
        {"sin(-pi/2)", fn(FunctionId::Sin, at(-1, 2)), "-1"},
        {"cos(pi/3)", fn(FunctionId::Cos, at(1, 3)), "1/2"},
        {"sin(pi/4)", fn(FunctionId::Sin, at(1, 4)), "sqrt(2)/2"},
        {"sin(pi/3)", fn(FunctionId::Sin, at(1, 3)), "sqrt(3)/2"},
        {"sin(5pi/6)", fn(FunctionId::Sin, at(5, 6)), "1/2"},
        {"sin(7pi/6)", fn(FunctionId::Sin, at(7, 6)), "-1/2"},
        {"cos(-7pi/4)", fn(FunctionId::Cos, at(-7, 4)), "sqrt(2)/2"},
        {"sin(0)", fn(FunctionId::Sin, num(0)), "0"},
        {"tan(pi/4)", fn(FunctionId::Tan, at(1, 4)), "1"},
        {"tan(pi/3)", fn(FunctionId::Tan, at(1, 3)), "sqrt(3)"},
        {"tan(pi/2)", fn(FunctionId::Tan, at(1, 2)), "zoo"},
        {"sec(pi/2)", fn(FunctionId::Sec, at(1, 2)), "zoo"},
        {"csc(0)", fn(FunctionId::Csc, num(0)), "zoo"},
        {"cot(pi)", fn(FunctionId::Cot, pi()), "zoo"},
        {"sec(pi/4)", fn(FunctionId::Sec, at(1, 4)), "sqrt(2)"},
        {"cot(pi/2)", fn(FunctionId::Cot, at(1, 2)), "0"},
        {"csc(pi/6)", fn(FunctionId::Csc, at(1, 6)), "2"},
    });
    // sin(pi/4) is the product [1/2, 2**(1/2)].
    const Ref<Expr> s = fn(FunctionId::Sin, at(1, 4));
    // The half comes first and the root second among the product's args.
    ASSERT_EQ(s->tag, ExprTag::Product);
    EXPECT_TRUE(same_tree(s->args[0], half()));
    EXPECT_TRUE(same_tree(s->args[1], pow(num(2), half())));
}

TEST(ApplyFunction, SymmetryInversesAndAbs) {
    const auto at = [](long n, long d) { return mul({num(n, d), pi()}); };
    const Ref<Expr> mixed = add({mul({num(-2), x()}), mul({num(3), y()})});  // -2x + 3y
    // Odd functions pull a sign out (sin(-2) = -sin(2), tan(-x) = -tan(x)), while even ones drop
    // it (cos(-x), sec(-x), cosh(-x)). For sums, sin(1 - x) becomes -sin(x - 1). asin, acos and
    // atan are exact only at 0 and ±1 here, and acos(-x) stays. exp and log cancel, log(0) is zoo
    // and log(-1) stays. Abs drops a sign, nests to one Abs, and leaves x**2 but not x**3.
    expect_texts({
        {"sin(pi/5)", fn(FunctionId::Sin, at(1, 5)), "sin(pi/5)"},
        {"sin(-pi/5)", fn(FunctionId::Sin, at(-1, 5)), "-sin(pi/5)"},
        {"cos(-pi/5)", fn(FunctionId::Cos, at(-1, 5)), "cos(pi/5)"},
        {"sin(2)", fn(FunctionId::Sin, num(2)), "sin(2)"},
        {"sin(-2)", fn(FunctionId::Sin, num(-2)), "-sin(2)"},
        {"cos(-x)", fn(FunctionId::Cos, neg(x())), "cos(x)"},
        {"sec(-x)", fn(FunctionId::Sec, neg(x())), "sec(x)"},
        {"tan(-x)", fn(FunctionId::Tan, neg(x())), "-tan(x)"},
        {"sin(1 - x)", fn(FunctionId::Sin, add({num(1), neg(x())})), "-sin(x - 1)"},
        {"sin(pi + 1)", fn(FunctionId::Sin, add({pi(), num(1)})), "sin(pi + 1)"},
        {"sin(-2x + 3y)", fn(FunctionId::Sin, mixed), "-sin(-3*y + 2*x)"},
        {"sin(-3y + 2x)", fn(FunctionId::Sin, neg(mixed)), "sin(-3*y + 2*x)"},
        {"asin(1/2)", fn(FunctionId::Asin, half()), "asin(1/2)"},
        {"asin(-1/2)", fn(FunctionId::Asin, num(-1, 2)), "-asin(1/2)"},
        {"asin(1)", fn(FunctionId::Asin, num(1)), "pi/2"},
        {"asin(-1)", fn(FunctionId::Asin, num(-1)), "-pi/2"},
        {"acos(-1/2)", fn(FunctionId::Acos, num(-1, 2)), "acos(-1/2)"},
        {"acos(0)", fn(FunctionId::Acos, num(0)), "pi/2"},
        {"acos(-1)", fn(FunctionId::Acos, num(-1)), "pi"},
        {"acos(-x)", fn(FunctionId::Acos, neg(x())), "acos(-x)"},
        {"atan(-1)", fn(FunctionId::Atan, num(-1)), "-pi/4"},
        {"sinh(-x)", fn(FunctionId::Sinh, neg(x())), "-sinh(x)"},
        {"cosh(-x)", fn(FunctionId::Cosh, neg(x())), "cosh(x)"},
        {"cosh(0)", fn(FunctionId::Cosh, num(0)), "1"},
        {"tanh(0)", fn(FunctionId::Tanh, num(0)), "0"},
        {"exp(log(x))", fn(FunctionId::Exp, fn(FunctionId::Log, x())), "x"},
        {"log(exp(x))", fn(FunctionId::Log, fn(FunctionId::Exp, x())), "x"},
        {"exp(1)", fn(FunctionId::Exp, num(1)), "E"},
        {"log(E)", fn(FunctionId::Log, E()), "1"},
        {"log(1)", fn(FunctionId::Log, num(1)), "0"},
        {"log(0)", fn(FunctionId::Log, num(0)), "zoo"},
        {"log(-1)", fn(FunctionId::Log, num(-1)), "log(-1)"},
        {"exp(-1)", fn(FunctionId::Exp, num(-1)), "exp(-1)"},
        {"Abs(-3/4)", fn(FunctionId::Abs, num(-3, 4)), "3/4"},
        {"Abs(-x)", fn(FunctionId::Abs, neg(x())), "Abs(x)"},
        {"Abs(Abs(x))", fn(FunctionId::Abs, fn(FunctionId::Abs, x())), "Abs(x)"},
        {"Abs(x**2)", fn(FunctionId::Abs, pow(x(), num(2))), "x**2"},
        {"Abs(x**3)", fn(FunctionId::Abs, pow(x(), num(3))), "Abs(x**3)"},
    });
}

TEST(ApplyFunction, UndefinedAndInfiniteArguments) {
    // Ids 0 to 14 are cast straight to FunctionId, so the loop relies on each being a valid id.
    for (int id = 0; id <= 14; ++id) {
        const auto f = static_cast<FunctionId>(id);
        const bool keeps_infinity = f == FunctionId::Log || f == FunctionId::Abs;
        // Of all these functions only log and Abs keep zoo; every other one of zoo gives nan, and
        // every function of nan is nan.
        EXPECT_EQ(text(fn(f, zoo())), keeps_infinity ? "zoo" : "nan") << function_name(f);
        EXPECT_EQ(text(fn(f, nan_expr())), "nan") << function_name(f);
    }
}

}  // namespace
}  // namespace zv::sym_canonical_test
