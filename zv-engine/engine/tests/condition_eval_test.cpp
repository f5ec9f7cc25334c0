/*
 * Tests condition_holds, which evaluates a Condition's formula tree (the diff) against a ValueMap
 * and compares the result with zero using the Condition's operator text. The first test binds x in
 * the map and uses the tree "x". The second uses trees that need no values, with an empty map.
 */
#include "support/formula_trees.hpp"
#include "support/special_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zv/formula/symbol_values.hpp"
#include "zv/solve/condition_eval.hpp"
#include "zv/json/json.hpp"

namespace zv::condition_eval_test {
namespace {

using zv_test::kNaN;
using zv_test::tree;

TEST(ConditionHolds, OperatorsAgainstZero) {
    struct Case {
        const char* op;
        double x;
        bool holds;
    };
    // The rows show that > and < are strict with no tolerance, so 1e-300 counts. -0.0 counts as
    // zero. != holds only past 1e-12, so exactly 1e-12 is not unequal. == fails even at 0. An
    // empty operator, or one with a leading space, never holds, and NaN fails both >= and <=.
    const Case cases[] = {
        {">", 1e-300, true},  {">", 0.0, false},   {">", -0.0, false},  {"<", -1e-300, true},
        {"<", 0.0, false},    {">=", 0.0, true},   {">=", -0.0, true},  {">=", -1e-300, false},
        {"<=", 0.0, true},    {"<=", 1e-300, false}, {"!=", 1e-12, false}, {"!=", 1.0000001e-12, true},
        {"!=", -2e-12, true}, {"==", 0.0, false},  {"", 1.0, false},    {" >", 1.0, false},
        {">=", kNaN, false}, {"<=", kNaN, false},
    };
    for (const Case& c : cases) {
        ValueMap values;
        insert_si_value(values, "x", c.x);
        const Condition condition{"x test", tree(R"({"s": "x"})"), c.op};
        EXPECT_EQ(condition_holds(condition, values), c.holds) << "'" << c.op << "' " << c.x;
    }
}

// The diff counts only as a real number: an imaginary part beyond rounding
// noise, or a failed evaluation, holds for no op.
TEST(ConditionHolds, ComplexOrFailedDiffNeverHolds) {
    struct Case {
        const char* diff;
        const char* op;
        bool holds;
    };
    // (-4)^0.5 has a large imaginary part, a missing symbol fails evaluation, and LambertW at -1
    // is also expected to fail. Each of these is expected to hold for no operator.
    const Case cases[] = {
        {R"({"c": [2, 1e-12]})", ">", true},
        {R"({"c": [2, 3e-12]})", ">", false},
        {R"({"c": [0.5, 1e-12]})", "!=", true},
        {R"({"c": [0.5, 2e-12]})", "!=", false},
        {R"({"^": [{"n": -4}, {"n": 0.5}]})", "!=", false},
        {R"({"s": "missing"})", "!=", false},
        {R"({"s": "missing"})", "<=", false},
        {R"({"f": "LambertW", "a": [{"n": -1}]})", "<", false},
    };
    for (const Case& c : cases) {
        const Condition condition{"test", tree(c.diff), c.op};
        EXPECT_EQ(condition_holds(condition, ValueMap{}), c.holds) << c.diff << " " << c.op;
    }
}

}  // namespace
}  // namespace zv
