/*
 * Tests the formula evaluator through JSON-written trees: tree() parses the text and converts it
 * to a FormulaExpr, then each table of cases is checked against evaluate_formula,
 * estimate_formula_magnitude or condition_holds. Value cases compare the real and imaginary parts
 * separately with a per-case tolerance in units of the last place. Failure cases compare the exact
 * error message. Magnitude cases check both whether an estimate exists and its value. Condition
 * cases test each operator against one symbol x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "zv/engine/condition_eval.hpp"
#include "zv/json/json.hpp"

namespace zv {
namespace {

constexpr double inf_value = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

FormulaExpr tree(std::string_view text) {
    auto value = parse_json(text);
    EXPECT_TRUE(value.has_value()) << text;
    // On a parse or conversion failure, the non-fatal failure is recorded and a default
    // FormulaExpr is returned, so the test goes on.
    if (!value) return FormulaExpr();
    auto node = formula_from_json(*value);
    EXPECT_TRUE(node.has_value()) << text << ": " << (node ? "" : node.error());
    return node ? std::move(*node) : FormulaExpr();
}

// Equal doubles, NaN equal to NaN; `ulps` allows a few units in the last place
// where a libm function stands between the formula and the expected value.
void expect_close(double expected, double actual, int ulps, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
        return;
    }
    // ulps 0 means exact equality. Infinities are always compared exactly, since a tolerance
    // around inf is meaningless.
    if (ulps == 0 || std::isinf(expected)) {
        EXPECT_EQ(expected, actual) << what;
        return;
    }
    // The tolerance is ulps machine epsilons scaled by max(1, |expected|), so values below 1 get
    // an absolute bound.
    EXPECT_NEAR(expected, actual, ulps * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(expected)))
        << what;
}

// Expected values from the documented examples and from Python's math module
// following the same formulas.
TEST(EvaluateFormula, ValuesOfNodesPowersAndFunctions) {
    struct Case {
        const char* tree;
        double re;
        double im;
        int ulps;
    };
    const Case cases[] = {
        {R"({"n": 2.5})", 2.5, 0, 0},
        {R"({"q": [1, 4]})", 0.25, 0, 0},
        {R"({"c": [3, -4]})", 3, -4, 0},
        {R"({"s": "x"})", 2, 0, 0},
        {R"({"+": []})", 0, 0, 0},
        {R"({"*": []})", 1, 0, 0},
        {R"({"+": [{"s": "x"}, {"c": [0, 1]}, {"n": -0.5}]})", 1.5, 1, 0},
        {R"({"*": [{"c": [1, 2]}, {"c": [3, -1]}]})", 5, 5, 0},
        {R"({"*": [{"s": "x"}, {"n": 3}]})", 6, 0, 0},
        // Cube roots: real for a non-negative base, the principal value otherwise.
        {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2, 0, 0},
        {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0, 0},
        {R"({"^": [{"n": -8}, {"q": [1, 3]}]})", 1.0, 1.732050807568877, 2},
        {R"({"^": [{"n": -2}, {"n": 3}]})", -8, 0, 0},
        {R"({"^": [{"n": 0}, {"n": -0.5}]})", inf_value, 0, 0},
        {R"({"^": [{"n": 0}, {"n": 2}]})", 0, 0, 0},
        {R"({"^": [{"n": 0}, {"c": [-1, 1]}]})", nan_value, 0, 0},
        {R"({"^": [{"n": 0}, {"c": [1, 1]}]})", 0, 0, 0},
        {R"({"^": [{"n": 2}, {"n": 10}]})", 1024, 0, 0},
        // The logarithm of a power that overflows stays finite.
        {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183, 0, 2},
        {R"({"f": "log", "a": [{"n": -1}]})", 0, 3.141592653589793, 0},
        {R"({"f": "log", "a": [{"n": 0}]})", -inf_value, 0, 0},
        {R"({"f": "log1p", "a": [{"n": -2}]})", 0, 3.141592653589793, 0},
        {R"({"f": "log1p", "a": [{"n": 1e-20}]})", 1e-20, 0, 0},
        {R"({"f": "asin", "a": [{"n": 2}]})", 1.5707963267948966, -1.3169578969248168, 2},
        {R"({"f": "acos", "a": [{"n": 2}]})", 0, 1.3169578969248168, 2},
        {R"({"f": "asin", "a": [{"n": 0.5}]})", 0.5235987755982989, 0, 1},
        {R"({"f": "tan", "a": [{"c": [1, 1]}]})", 0.2717525853195117, 1.0839233273386946, 2},
        {R"({"f": "exp", "a": [{"c": [1, 2]}]})", -1.1312043837568135, 2.4717266720048188, 2},
        {R"({"f": "expm1", "a": [{"n": 1e-10}]})", 1.00000000005e-10, 0, 1},
        {R"({"f": "sinh", "a": [{"c": [1, 5]}]})", 1.1752011936438014, 0, 1},
        {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5, 0, 0},
        {R"({"f": "sin", "a": [{"n": 0}]})", 0, 0, 0},
        {R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})", 0.5671432904097838, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": -0.2}]})", -0.25917110181907377, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": -0.2}, {"n": -1}]})", -2.5426413577735265, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", -3.577152063957297, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": 1e300}]})", 684.2472086297608, 0, 1},
        {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})", -1, 0, 0},
        {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}, {"n": -1}]})", -1, 0, 0},
        {R"({"f": "LambertW", "a": [{"n": 0}]})", 0, 0, 0},
        // Division by zero is no failure.
        {R"({"q": [1, 0]})", inf_value, 0, 0},
    };
    ValueMap values;
    // Every case that reads the symbol x sees 2.0, e.g. x + i - 0.5 = 1.5 + i.
    insert_si_value(values, "x", 2.0);
    for (const Case& c : cases) {
        const auto v = evaluate_formula(tree(c.tree), values);
        // A failed evaluation stops the test and shows the tree together with its message.
        ASSERT_TRUE(v.has_value()) << c.tree << ": " << v.error();
        expect_close(c.re, v->re, c.ulps, std::string(c.tree) + " re");
        expect_close(c.im, v->im, c.ulps, std::string(c.tree) + " im");
    }
}

TEST(EvaluateFormula, FailuresAreMessages) {
    struct Case {
        const char* tree;
        const char* message;
    };
    const Case cases[] = {
        {R"({"s": "y"})", "no value for y"},
        {R"({"+": [{"n": 1}, {"s": "first"}, {"s": "second"}]})", "no value for first"},
        {R"({"^": [{"s": "base"}, {"s": "exponent"}]})", "no value for base"},
        {R"({"f": "atan", "a": [{"c": [1, 1e-300]}]})", "complex atan"},
        {R"({"f": "LambertW", "a": [{"c": [1, 2e-12]}]})", "LambertW of a complex number"},
        {R"({"f": "LambertW", "a": [{"q": [0, 0]}]})", "LambertW of NaN"},
        {R"({"f": "LambertW", "a": [{"n": -0.4}]})", "LambertW below -1/e has no real value"},
        {R"({"f": "LambertW", "a": [{"n": 0.5}, {"n": -1}]})",
         "the lower branch of LambertW is real only for -1/e <= x < 0"},
        {R"({"f": "LambertW", "a": [{"n": 0}, {"n": -1}]})",
         "the lower branch of LambertW is real only for -1/e <= x < 0"},
    };
    for (const Case& c : cases) {
        // An empty map makes every symbol fail. Only the first failure's message is expected, e.g.
        // "first" before "second".
        const auto v = evaluate_formula(tree(c.tree), ValueMap{});
        ASSERT_FALSE(v.has_value()) << c.tree;
        EXPECT_EQ(v.error(), c.message) << c.tree;
    }
}

TEST(EstimateFormulaMagnitude, StructureTellsTheDecadesOfValuesBeyondTheRange) {
    struct Case {
        const char* tree;
        std::optional<double> estimate;
    };
    const Case cases[] = {
        {R"({"^": [{"n": 10}, {"n": 400}]})", 400.0},
        {R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"n": 1}]})", 400.0},
        {R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 390}]}]})", std::nullopt},
        {R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 400}]}]})", std::nullopt},
        {R"({"f": "exp", "a": [{"n": 1000}]})", 434.2944819032518},
        {R"({"*": [{"^": [{"n": 10}, {"n": -200}]}, {"^": [{"n": 10}, {"n": -200}]}]})", -400.0},
        {R"({"*": []})", 0.0},
        {R"({"+": []})", std::nullopt},
        {R"({"n": 0})", std::nullopt},
        {R"({"c": [3, 4]})", 0.6989700043360189},
        {R"({"^": [{"n": 0}, {"n": 3}]})", std::nullopt},
        {R"({"^": [{"n": 10}, {"c": [400, 1]}]})", std::nullopt},
        {R"({"s": "missing"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto estimate = estimate_formula_magnitude(tree(c.tree), ValueMap{});
        // Presence is asserted first, so the value comparison only runs when both sides have an
        // estimate.
        ASSERT_EQ(estimate.has_value(), c.estimate.has_value()) << c.tree;
        if (estimate) {
            EXPECT_DOUBLE_EQ(*c.estimate, *estimate) << c.tree;
        }
    }
}

TEST(ConditionHolds, OperatorsAgainstZero) {
    struct Case {
        const char* op;
        double x;
        bool holds;
    };
    // The boundary cases pin the strictness of each comparison, the treatment of -0.0 as zero, the
    // 1e-12 band for != and the NaN rule.
    const Case cases[] = {
        {">", 1e-300, true},  {">", 0.0, false},   {">", -0.0, false},  {"<", -1e-300, true},
        {"<", 0.0, false},    {">=", 0.0, true},   {">=", -0.0, true},  {">=", -1e-300, false},
        {"<=", 0.0, true},    {"<=", 1e-300, false}, {"!=", 1e-12, false}, {"!=", 1.0000001e-12, true},
        {"!=", -2e-12, true}, {"==", 0.0, false},  {"", 1.0, false},    {" >", 1.0, false},
        {">=", nan_value, false}, {"<=", nan_value, false},
    };
    for (const Case& c : cases) {
        ValueMap values;
        insert_si_value(values, "x", c.x);
        // The condition's diff is just x, so condition_holds compares the value of x itself with
        // zero.
        const Condition condition{"x test", tree(R"({"s": "x"})"), c.op};
        EXPECT_EQ(condition_holds(condition, values), c.holds) << "'" << c.op << "' " << c.x;
    }
}

}  // namespace
}  // namespace zv
