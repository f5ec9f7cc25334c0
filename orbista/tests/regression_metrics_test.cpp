// Regression metrics through solve on the built-in model: exact sums make R^2
// and the explained variance exact functions of the input doubles.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace regression_metrics_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;

constexpr const char* kKey = "ml_regression_metrics";

TEST(RegressionMetrics, SevenMeasuresFromExactErrors) {
    const std::vector<Case> cases = {
        // Worked example: r2 = 443/467, explained variance 447/467, median of 0, 0.5, 0.5, 1.
        {R"({"y_true": "[3, -0.5, 2, 7]", "y_pred": "[2.5, 0, 2, 8]"})",
         R"({"mae":0.5,"mse":0.375,"rmse":0.612372435696,"r2":0.948608137045,"explained_variance":0.957173447537,"median_ae":0.5,"max_error":1.0})"},
        {R"({"y_true": "[10, 20, 30, 40, 50]", "y_pred": "[12, 18, 33, 37, 52]"})",
         R"({"mae":2.4,"mse":6.0,"rmse":2.44948974278,"r2":0.97,"explained_variance":0.9708,"median_ae":2.0,"max_error":3.0})"},
        {R"({"y_true": "[1, 2, 3, 4]", "y_pred": "[1, 2, 3, 4]"})",
         R"({"mae":0.0,"mse":0.0,"rmse":0.0,"r2":1.0,"explained_variance":1.0,"median_ae":0.0,"max_error":0.0})"},
        // A constant offset costs R^2 but not the explained variance.
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[2, 3, 4]"})",
         R"({"mae":1.0,"mse":1.0,"rmse":1.0,"r2":-0.5,"explained_variance":1.0,"median_ae":1.0,"max_error":1.0})"},
        {R"({"y_true": "[1, 2]", "y_pred": "[2, 1]"})",
         R"({"mae":1.0,"mse":1.0,"rmse":1.0,"r2":-3.0,"explained_variance":-3.0,"median_ae":1.0,"max_error":1.0})"},
        // Large, close values: the same formulas in doubles give r2 -0.285639094...,
        // wrong from the seventh digit.
        {R"({"y_true": "[1000000000000.4, 1000000000000.2, 1000000000000.1]", "y_pred": "[1000000000000.2, 1000000000000.1, 1000000000000.2]"})",
         R"({"mae":0.133341471354,"mse":0.0200065126022,"rmse":0.141444379889,"r2":-0.285639641292,"explained_variance":0.000174276714397,"median_ae":0.0999755859375,"max_error":0.200073242188})"},
        // The mean squared error is a subnormal double; its root is taken from
        // the exact value, not from the few digits the subnormal keeps.
        {R"({"y_true": "[0, 3e-160]", "y_pred": "[1e-160, 2e-160]"})",
         R"({"mae":1e-160,"mse":1e-320,"rmse":1e-160,"r2":0.555555555556,"explained_variance":0.555555555556,"median_ae":1e-160,"max_error":1e-160})"},
        // Values of both signs and an odd count; doubles whose exact squares
        // need more than a machine word; errors of 1.8e16 whose squares do
        // too (values from CPython's fractions.Fraction).
        {R"({"y_true": "[-3, 0.5, 8, -1.25, 6]", "y_pred": "[-2.5, 1, 7.75, -1, 9]"})",
         R"({"mae":0.9,"mse":1.925,"rmse":1.38744369255,"r2":0.892817371938,"explained_variance":0.928452115813,"median_ae":0.5,"max_error":3.0})"},
        {R"({"y_true": "[0.1, 0.2, 0.3, 0.4]", "y_pred": "[0.15, 0.2, 0.35, 0.3]"})",
         R"({"mae":0.05,"mse":0.00375,"rmse":0.0612372435696,"r2":0.7,"explained_variance":0.7,"median_ae":0.05,"max_error":0.1})"},
        {R"({"y_true": "[9e15, -9e15, 1]", "y_pred": "[-9e15, 9e15, 2]"})",
         R"({"mae":1.2e+16,"mse":2.16e+32,"rmse":1.46969384567e+16,"r2":-3.0,"explained_variance":-3.0,"median_ae":1.8e+16,"max_error":1.8e+16})"},
    };
    expect_answers(kKey, cases);
}

TEST(RegressionMetrics, AnswerValueIsRSquared) {
    const zv::SolveResult answer = solve_json(kKey, R"({"y_true": "[3, -0.5, 2, 7]", "y_pred": "[2.5, 0, 2, 8]"})");
    ASSERT_EQ(answer.outcome, "SOLVED");
    EXPECT_EQ(answer.solved_for, "r2");
    EXPECT_EQ(answer.value, 0.948608137045);
}

TEST(RegressionMetrics, Rejections) {
    const std::string name = "INVALID_INPUT: Regression metrics (MAE, MSE, RMSE, R^2, explained variance): ";
    const std::vector<Case> cases = {
        {R"({"y_true": "[5, 5, 5]", "y_pred": "[4, 5, 6]"})", name + "R^2 is undefined: every true value is the same."},
        {R"({"y_true": "[5, 5, 5]", "y_pred": "[5, 5, 5]"})", name + "R^2 is undefined: every true value is the same."},
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1, 2]"})", name + "y_true and y_pred must have the same length."},
        // The lengths are compared before the spread of the true values.
        {R"({"y_true": "[5, 5, 5]", "y_pred": "[1, 2]"})", name + "y_true and y_pred must have the same length."},
        // An error whose square leaves the double range cannot give an MSE.
        {R"({"y_true": "[1e200, -1e200]", "y_pred": "[0, 0]"})", name + "mse is too large to represent."},
    };
    expect_answers(kKey, cases);
}

// Every operation counts on the work budget as on Fractions, whether the
// values fit machine words or not: for n values 11 n + 9 steps, 3 more for
// the median of an even count.
TEST(RegressionMetrics, CountsTheStepsOfTheExactArithmetic) {
    struct StepCase {
        std::vector<double> truth, predicted;
        std::uint64_t steps;
    };
    const std::vector<StepCase> cases = {
        {{1, 2}, {1, 2}, 34},
        {{1, 2, 3}, {3, 2, 1}, 42},
        {{3, -0.5, 2, 7}, {2.5, 0, 2, 8}, 56},
        {{0.1, 0.2, 0.3, 0.4}, {0.15, 0.2, 0.35, 0.3}, 56},
        {{10, 20, 30, 40, 50}, {12, 18, 33, 37, 52}, 64},
        {{9e15, -9e15, 1, 2, 3}, {-9e15, 9e15, 2, 2, 3}, 64},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.truth.front());
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_regression_metrics({zv::float_list_value(c.truth), zv::float_list_value(c.predicted)})
                        .has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

}  // namespace

}  // namespace regression_metrics_test
