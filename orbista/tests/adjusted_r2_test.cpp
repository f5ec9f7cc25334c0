// R^2 and the adjusted R^2 through solve on the built-in model: exact values
// (CPython fractions), the documented questions, and the rejections in the
// order they are tested.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace adjusted_r2_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;

constexpr const char* kKey = "ml_adjusted_r2";

TEST(AdjustedR2, ExactFromStartToEnd) {
    const std::vector<Case> cases = {
        // mean 30, ss_tot 1000, ss_res 30: r2 97/100, adjusted 24/25.
        {R"({"y_true": "[10, 20, 30, 40, 50]", "y_pred": "[12, 18, 33, 37, 52]", "p": 1})",
         R"({"r2":0.97,"adjusted_r2":0.96})"},
        // 677/711 and 3317/3555.
        {R"({"y_true": "[3, 5, 7, 6, 9, 11, 10, 14]", "y_pred": "[3.5, 4.5, 6.5, 7, 8.5, 10.5, 11, 13]", "p": 2})",
         R"({"r2":0.952180028129,"adjusted_r2":0.933052039381})"},
        // The smallest accepted n - p - 1 = 1: the factor is n - 1 = 2.
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1.5, 2, 2.5]", "p": 1})", R"({"r2":0.75,"adjusted_r2":0.5})"},
        // Worse than the mean: ss_res 8 > ss_tot 2.
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[3, 2, 1]", "p": 1})", R"({"r2":-3.0,"adjusted_r2":-7.0})"},
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1, 2, 3]", "p": 1})", R"({"r2":1.0,"adjusted_r2":1.0})"},
        // The exact values of 0.1 ... 0.4 still round to 0.9 and 0.7.
        {R"({"y_true": "[0.1, 0.2, 0.3, 0.4]", "y_pred": "[0.1, 0.25, 0.3, 0.35]", "p": 2})",
         R"({"r2":0.9,"adjusted_r2":0.7})"},
        // Large values close together lose nothing to cancellation (doubles
        // give 0.777777777778 and 0.666666666667).
        {R"({"y_true": "[10000000000000000, 10000000000000002, 10000000000000004, 10000000000000008]", "y_pred": "[10000000000000000, 10000000000000004, 10000000000000004, 10000000000000006]", "p": 1})",
         R"({"r2":0.771428571429,"adjusted_r2":0.657142857143})"},
        // The exact values of the doubles 0.1, 0.2, 0.3, 0.4: adjusted R^2 is
        // not exactly 0 (doubles give -8.881784197e-16).
        {R"({"y_true": "[0.1, 0.2, 0.3]", "y_pred": "[0.1, 0.2, 0.4]", "p": 1})",
         R"({"r2":0.5,"adjusted_r2":-8.32667268469e-16})"},
    };
    expect_answers(kKey, cases);
}

TEST(AdjustedR2, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Adjusted R squared: y_true = [10, 20, 30, 40, 50], y_pred = [12, 18, 33, 37, 52], p = 1",
             R"({"r2":0.97,"adjusted_r2":0.96})"},
            {"Adjusted R squared: y_true = [3, 5, 7, 6, 9, 11, 10, 14], y_pred = [3.5, 4.5, 6.5, 7, 8.5, 10.5, 11, 13], p = 2",
             R"({"r2":0.952180028129,"adjusted_r2":0.933052039381})"},
        });
}

TEST(AdjustedR2, RejectsInTheOrderOfItsChecks) {
    const std::string prefix = "INVALID_INPUT: Adjusted R^2: ";
    const std::string samples = prefix + "adjusted R^2 needs more samples than predictors plus one (n - p - 1 > 0).";
    const std::vector<Case> cases = {
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1, 2, 3, 4]", "p": 1})", prefix + "y_true and y_pred must have the same length."},
        {R"({"y_true": "[1, 2, 4]", "y_pred": "[1, 2, 3]", "p": 2})", samples},
        {R"({"y_true": "[5, 5, 5]", "y_pred": "[4, 5, 6]", "p": 1})", prefix + "R^2 is undefined: every true value is the same."},
        // The sample count is checked before the spread of the true values.
        {R"({"y_true": "[5, 5, 5]", "y_pred": "[4, 5, 6]", "p": 2})", samples},
        // The exact R^2 exists but no double holds it.
        {R"({"y_true": "[0, 1e-300, 0]", "y_pred": "[1e300, 0, 0]", "p": 1})", prefix + "r2 is too large to represent."},
    };
    expect_answers(kKey, cases);
}

// Every operation counts on the work budget as on Fractions. Steps for n
// values: 2 for the pair reader, 4 for the checks of p and n - p - 1, n
// additions for the sum of y and per value a subtraction and an addition for
// each of ss_tot and ss_res, and 9 for the mean and the two scores.
TEST(AdjustedR2, CountsTheStepsOfTheExactArithmetic) {
    struct StepCase {
        std::vector<double> truth, predicted;
        RuntimeValue p;
        std::uint64_t steps;
    };
    const std::vector<StepCase> cases = {
        {{1, 2, 3}, {1.5, 2, 2.5}, zv::int_value(1), 2 + 4 + 5 * 3 + 9},
        {{10, 20, 30, 40, 50}, {12, 18, 33, 37, 52}, zv::int_value(2), 2 + 4 + 5 * 5 + 9},
        {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, zv::bool_value(true), 2 + 4 + 5 * 8 + 9},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.truth.size());
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_adjusted_r2({zv::float_list_value(c.truth), zv::float_list_value(c.predicted), c.p}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

// Values at the edges of the doubles, against CPython's fractions: sums of
// squares past the largest double, subnormals and zeros of both signs, mixed
// magnitudes, and differences below the spacing of the doubles' sums.
TEST(AdjustedR2, ExactAtTheEdgesOfTheDoubles) {
    struct EdgeCase {
        std::vector<double> truth, predicted;
        std::int64_t p;
        const char* expected;
    };
    const std::vector<EdgeCase> cases = {
        {{1e300, -1e300, 3e300}, {0.0, -1e300, 2e300}, 1, "{'r2': 0.75, 'adjusted_r2': 0.5}"},
        {{5e-324, 1e-323, 0.0, -0.0}, {0.0, 5e-324, 5e-324, -0.0}, 1,
         "{'r2': -0.0909090909091, 'adjusted_r2': -0.636363636364}"},
        {{1e-300, 1e300, 1.0}, {1e-300, 1e300, 1.0}, 1, "{'r2': 1.0, 'adjusted_r2': 1.0}"},
        {{0.1, 0.2, 0.3, 0.4}, {0.1, 0.25, 0.3, 0.35}, 2, "{'r2': 0.9, 'adjusted_r2': 0.7}"},
        {{1e16, 1e16 + 2, 1e16 + 4, 1e16 + 8}, {1e16 + 2, 1e16, 1e16 + 4, 1e16 + 6}, 1,
         "{'r2': 0.657142857143, 'adjusted_r2': 0.485714285714}"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto scores =
            orbista::ml_adjusted_r2({zv::float_list_value(c.truth), zv::float_list_value(c.predicted), zv::int_value(c.p)});
        ASSERT_TRUE(scores.has_value());
        EXPECT_EQ(zv::value_repr(*scores), c.expected);
    }
}

TEST(AdjustedR2, DirectCallsCheckTheReadersThenP) {
    const RuntimeValue three = zv::float_list_value(std::vector<double>{1.0, 2.0, 3.0});
    const RuntimeValue fitted = zv::float_list_value(std::vector<double>{1.5, 2.0, 2.5});
    struct DirectCase {
        std::vector<RuntimeValue> args;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {{zv::float_list_value(std::vector<double>{1.0, 2.0}), fitted, zv::int_value(1)}, "y_true needs at least 3 values"},
        {{three, zv::float_list_value(std::vector<double>{1.0, 2.0}), zv::float_value(1.5)}, "y_pred needs at least 3 values"},
        {{three, fitted, zv::float_value(1.0)}, "p (number of predictors) must be a whole number >= 1"},
        {{three, fitted, zv::int_value(0)}, "p (number of predictors) must be a whole number >= 1"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_adjusted_r2(c.args), c.message);
    }
    // A Bool is a whole number: True counts as one predictor.
    const auto with_true = orbista::ml_adjusted_r2({three, fitted, zv::bool_value(true)});
    ASSERT_TRUE(with_true.has_value());
    EXPECT_EQ(zv::value_repr(*with_true), "{'r2': 0.75, 'adjusted_r2': 0.5}");
}

}  // namespace

}  // namespace adjusted_r2_test
