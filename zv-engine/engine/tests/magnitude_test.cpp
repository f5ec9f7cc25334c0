/*
 * Checks the magnitude helpers on formula trees built from JSON by tree(), where "n" holds a
 * number, "s" names a value looked up in the map, "+", "*" and "^" combine their listed operands,
 * and "f" applies a named function to "a". Three tables run through expect_estimates, which fits
 * every helper that returns an optional double from a tree and a value map. The tables go from
 * direct evaluation to structure: a decimal logarithm when the value fits a double, decades and
 * signs by structure when it overflows, whether an error bound settles the value or its exponent,
 * and sums of terms at a trial value.
 */
#include "support/formula_trees.hpp"

#include "zv/formula/symbol_values.hpp"
#include "zv/formula/magnitude.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/json/json.hpp"

namespace zv::magnitude_test {
namespace {

using zv_test::tree;

// Trees used by several tables.
#define TEN_TO(e) R"({"^": [{"n": 10}, {"n": )" #e R"(}]})"
// ONE_MINUS_ONE reaches zero by cancellation rather than as a literal zero, and the certainty,
// magnitude and sign tables treat it differently.
#define ONE_MINUS_ONE R"({"+": [{"n": 1}, {"n": -1}]})"

struct EstimateCase {
    const char* tree;
    std::optional<double> expected;
};

// Presence must match before values are compared; ASSERT_EQ stops at the first mismatch and shows
// any value that came back unexpectedly. Values then compare within four ULPs.
void expect_estimates(std::optional<double> (*estimate)(const FormulaExpr&, const ValueMap&),
                      std::span<const EstimateCase> cases, const ValueMap& values) {
    for (const EstimateCase& c : cases) {
        const auto got = estimate(tree(c.tree), values);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.tree << (got ? " gave " + std::to_string(*got) : "");
        if (got) {
            EXPECT_DOUBLE_EQ(*c.expected, *got) << c.tree;
        }
    }
}

TEST(Log10Magnitude, DecimalLogarithmOfTheEvaluatedModulus) {
    // The modulus of [3, 4] is 5, so log10 5 ≈ 0.699, and -1000 gives 3; zero has no logarithm,
    // 10^400 overflows and a missing name cannot be evaluated, so each gives nothing.
    const EstimateCase cases[] = {
        {R"({"c": [3, 4]})", 0.6989700043360189},
        {R"({"n": -1000})", 3.0},
        {R"({"n": 5e-324})", -323.3062153431158},
        {R"({"n": 0})", std::nullopt},
        {TEN_TO(400), std::nullopt},
        {R"({"q": [0, 0]})", std::nullopt},
        {R"({"s": "missing"})", std::nullopt},
    };
    expect_estimates(log10_magnitude, cases, ValueMap{});
}

TEST(MagnitudeEstimate, StructureTellsTheDecadesOfValuesBeyondTheRange) {
    // Past the double range, structure counts decades: exp(1000) gives 1000 × log10 e ≈ 434.29,
    // products add them (-200 + -200 = -400, 400 + log10 0.001 = 397, the empty product 0), and a
    // square doubles 400 to 800; terms only 10 decades apart, equal terms, zero factors, or
    // complex or missing operands give nothing.
    const EstimateCase cases[] = {
        {TEN_TO(400), 400.0},
        {R"({"f": "exp", "a": [{"n": 1000}]})", 434.2944819032518},
        // A sum that overflows is told by a term more than 17 decades above the rest.
        {R"({"+": [)" TEN_TO(400) R"(, {"n": 1}]})", 400.0},
        {R"({"+": [{"n": -1e300}, )" TEN_TO(400) R"(]})", 400.0},
        {R"({"+": [)" TEN_TO(400) R"(, )" TEN_TO(390) R"(]})", std::nullopt},
        {R"({"+": [)" TEN_TO(400) R"(, )" TEN_TO(400) R"(]})", std::nullopt},
        {R"({"+": [)" TEN_TO(400) R"(, {"^": [{"n": 0}, {"n": 3}]}]})", std::nullopt},
        // A sum that does not overflow is its direct value.
        {R"({"+": [{"n": 5}, {"n": 3}]})", 0.9030899869919435},
        {R"({"+": []})", std::nullopt},
        {R"({"*": [)" TEN_TO(-200) R"(, )" TEN_TO(-200) R"(]})", -400.0},
        {R"({"*": [)" TEN_TO(400) R"(, {"n": 0.001}]})", 397.0},
        {R"({"*": [)" TEN_TO(400) R"(, {"n": 0}]})", std::nullopt},
        {R"({"*": []})", 0.0},
        {R"({"^": [{"+": [)" TEN_TO(400) R"(, {"n": 1}]}, {"n": 2}]})", 800.0},
        {R"({"^": [{"n": 0}, {"n": 3}]})", std::nullopt},
        {R"({"^": [{"n": 10}, {"c": [400, 1]}]})", std::nullopt},
        {R"({"^": [{"n": 10}, {"s": "missing"}]})", std::nullopt},
        {R"({"f": "exp", "a": [{"c": [1000, 1]}]})", std::nullopt},
        {R"({"f": "exp", "a": [{"s": "missing"}]})", std::nullopt},
        {R"({"n": 0})", std::nullopt},
        {R"({"c": [3, 4]})", 0.6989700043360189},
        {R"({"s": "missing"})", std::nullopt},
    };
    expect_estimates(magnitude_estimate, cases, ValueMap{});
}

TEST(ValueIsCertain, BoundWithinHalfTheModulusOrAnExactZero) {
    struct Case {
        const char* tree;
        bool certain;
    };
    // The bound of about 8.9 left by 1e16 - 1e16 is below half of 100 but above half of 10, so
    // only the first sum is certain.
    const Case cases[] = {
        {R"({"n": 0})", true},
        {R"({"n": 1})", true},
        {R"({"n": 5e-324})", true},
        {ONE_MINUS_ONE, false},
        // 1e16 - 1e16 carries a bound of about 8.9: enough to know 100, not 10.
        {R"({"+": [{"n": 1e16}, {"n": -1e16}, {"n": 100}]})", true},
        {R"({"+": [{"n": 1e16}, {"n": -1e16}, {"n": 10}]})", false},
        {R"({"+": [{"n": 0.1}, {"n": 0.2}, {"n": -0.3}]})", false},
        {R"({"q": [1, 0]})", false},
        {R"({"^": [)" ONE_MINUS_ONE R"(, {"n": -1}]})", false},
        {R"({"s": "missing"})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(value_is_certain(tree(c.tree), ValueMap{}), c.certain) << c.tree;
}

TEST(MagnitudeIsDetermined, DecimalExponentKnownToHalfADecade) {
    struct Case {
        const char* tree;
        bool determined;
    };
    // 0^2 counts as determined like a literal zero, while a factor or base that cancels to zero,
    // or a complex exponent, leaves the magnitude undetermined.
    const Case cases[] = {
        {R"({"n": 0})", true},
        {TEN_TO(400), true},
        {R"({"f": "exp", "a": [{"n": 1000}]})", true},
        {R"({"+": [)" TEN_TO(400) R"(, {"n": 1}]})", true},
        {ONE_MINUS_ONE, false},
        {R"({"*": [{"n": 2}, {"n": 3}]})", true},
        {R"({"*": []})", true},
        {R"({"*": [)" ONE_MINUS_ONE R"(, {"n": 2}]})", false},
        // An exponent off by about 8.9 is off by decades...
        {R"({"^": [{"n": 10}, {"+": [{"n": 1e16}, {"n": -1e16}, {"n": 400}]}]})", false},
        {R"({"f": "exp", "a": [{"+": [{"n": 1e16}, {"n": -1e16}, {"n": 1000}]}]})", false},
        // ...unless that is within 1e-9 of the exponent itself.
        {R"({"^": [{"n": 10}, {"+": [{"n": 1e16}, {"n": -1e16}, {"n": 1e10}]}]})", true},
        {R"({"^": [)" ONE_MINUS_ONE R"(, {"n": 2}]})", false},
        {R"({"^": [{"n": 0}, {"n": 2}]})", true},
        {R"({"^": [{"n": 10}, {"c": [1, 1]}]})", false},
        {R"({"f": "exp", "a": [{"c": [1, 1]}]})", false},
        {R"({"s": "missing"})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(magnitude_is_determined(tree(c.tree), ValueMap{}), c.determined) << c.tree;
}

TEST(SignOfFormula, SignByStructureWhereTheValueCannotTellIt) {
    ValueMap values;
    // A name bound to -0.0 gives no usable sign, so its row expects nothing.
    insert_si_value(values, "negative_zero", -0.0);
    // A sum takes its dominant term's sign even past overflow; a negative base gives -1 for odd
    // and +1 for even integer exponents and nothing otherwise; a positive base and exp give +1
    // whatever the argument; a product multiplies signs, the empty one is +1, and one unknown
    // factor makes it unknown.
    const EstimateCase cases[] = {
        {R"({"+": [)" TEN_TO(400) R"(, {"n": -1}]})", 1.0},
        {R"({"+": [{"*": [{"n": -1}, )" TEN_TO(400) R"(]}, {"n": 1}]})", -1.0},
        {R"({"+": [{"n": -5}, {"n": 3}]})", -1.0},
        {R"({"+": [)" TEN_TO(400) R"(, )" TEN_TO(400) R"(]})", std::nullopt},
        {ONE_MINUS_ONE, std::nullopt},
        {R"({"^": [{"n": -2}, {"n": 3}]})", -1.0},
        {R"({"^": [{"n": -2}, {"n": 4}]})", 1.0},
        {R"({"^": [{"n": -2}, {"n": 0.5}]})", std::nullopt},
        {R"({"^": [{"n": -2}, {"s": "missing"}]})", std::nullopt},
        {R"({"^": [{"n": 2}, {"s": "missing"}]})", 1.0},
        {R"({"^": [{"*": [{"n": -1}, )" TEN_TO(400) R"(]}, {"n": 3}]})", -1.0},
        {R"({"*": []})", 1.0},
        {R"({"*": [{"n": -1}, {"n": 2}, {"n": -3}]})", 1.0},
        {R"({"*": [{"n": -1}, )" TEN_TO(400) R"(]})", -1.0},
        {R"({"*": [{"n": -1}, )" ONE_MINUS_ONE R"(]})", std::nullopt},
        {R"({"f": "exp", "a": [{"s": "missing"}]})", 1.0},
        {R"({"s": "negative_zero"})", std::nullopt},
        {R"({"n": 5e-324})", 1.0},
        {R"({"c": [1, 1]})", std::nullopt},
        {R"({"q": [-1, 0]})", std::nullopt},
    };
    expect_estimates(sign_of_formula, cases, values);
}

TEST(ContainsLog1p, SearchesEveryBranchOfTheTree) {
    struct Case {
        const char* tree;
        bool contains;
    };
    // Only the function name counts: log1p is found as base, exponent, inside an argument or a
    // nested sum, while log(1 + x) does not match.
    const Case cases[] = {
        {R"({"^": [{"n": 2}, {"f": "log1p", "a": [{"s": "x"}]}]})", true},
        {R"({"^": [{"f": "log1p", "a": [{"s": "x"}]}, {"n": 2}]})", true},
        {R"({"f": "sin", "a": [{"*": [{"n": 1}, {"f": "log1p", "a": [{"s": "x"}]}]}]})", true},
        {R"({"+": [{"n": 1}, {"+": [{"f": "log1p", "a": [{"n": 1}]}]}]})", true},
        {R"({"f": "log", "a": [{"+": [{"n": 1}, {"s": "x"}]}]})", false},
        {R"({"n": 1})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(contains_log1p(tree(c.tree)), c.contains) << c.tree;
}

TEST(EvalTermsAt, SumsOfValuesAndBoundsAtATrialValue) {
    ValueMap values;
    insert_si_value(values, "t", 7.0);
    insert_si_value(values, "s", 1.0);

    const std::vector<FormulaExpr> line = {tree(R"({"s": "t"})"), tree(R"({"n": 1})")};
    // The trial 2 replaces the map's 7 for t only inside the call, so t + 1 gives 3; the bound
    // 6.661338147750939e-16 is three times 2.220446049250313e-16.
    const auto at_two = eval_terms_at(line, values, "t", 2.0);
    ASSERT_TRUE(at_two.has_value());
    EXPECT_EQ(at_two->value, 3.0);
    EXPECT_DOUBLE_EQ(at_two->err, 6.661338147750939e-16);
    EXPECT_EQ(values.at("t"), 7.0) << "the caller's map keeps its own value";

    // A name not in the map is bound too.
    const std::vector<FormulaExpr> square = {tree(R"({"*": [{"s": "u"}, {"s": "u"}]})"), tree(R"({"s": "s"})")};
    // u is bound although the map lacks it: (-3)(-3) + s = 9 + 1 = 10, the bound adds the two
    // terms' bounds, and u does not stay in the map afterwards.
    const auto at_minus_three = eval_terms_at(square, values, "u", -3.0);
    ASSERT_TRUE(at_minus_three.has_value());
    EXPECT_EQ(at_minus_three->value, 10.0);
    EXPECT_DOUBLE_EQ(at_minus_three->err, 5.995204332975845e-15 + 2.220446049250313e-16);
    EXPECT_FALSE(values.contains("u"));

    // No terms sum to 0 with a zero bound instead of failing.
    const auto empty = eval_terms_at({}, values, "t", 2.0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->value, 0.0);
    EXPECT_EQ(empty->err, 0.0);

    // A term that fails, is not real or not finite gives nothing.
    for (const char* bad : {R"({"c": [0, 1]})", R"({"s": "missing"})", R"({"q": [1, 0]})"}) {
        // One bad term fails the whole sum even though the other term evaluates.
        const std::vector<FormulaExpr> terms = {tree(R"({"s": "t"})"), tree(bad)};
        EXPECT_FALSE(eval_terms_at(terms, values, "t", 2.0).has_value()) << bad;
    }
}

}  // namespace
}  // namespace zv
