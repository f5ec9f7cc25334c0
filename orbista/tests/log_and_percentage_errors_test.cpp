// The mean squared logarithmic error and the mean absolute percentage error
// through solve on the built-in model: worked values (CPython with
// math.fsum and fractions), the documented questions, and the rejections in
// the order they are tested.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace log_and_percentage_errors_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kMsle = "ml_mean_squared_log_error";
constexpr const char* kMape = "ml_mape";

TEST(LogAndPercentageErrors, ComputeTheWorkedValues) {
    const std::vector<KeyedCase> cases = {
        {kMsle, R"({"y_true": "[3, 5, 2.5, 7]", "y_pred": "[2.5, 5, 4, 8]"})",
         R"({"msle":0.0397301229846,"rmsle":0.199324165581})"},
        {kMsle, R"({"y_true": "[100, 200]", "y_pred": "[110, 150]"})", R"({"msle":0.0453617649511,"rmsle":0.21298301564})"},
        // ln 2 squared, and its root.
        {kMsle, R"({"y_true": "[0]", "y_pred": "[1]"})", R"({"msle":0.480453013918,"rmsle":0.69314718056})"},
        {kMsle, R"({"y_true": "[1, 2]", "y_pred": "[1, 2]"})", R"({"msle":0.0,"rmsle":0.0})"},
        // Zero of either sign is allowed; the largest terms stay in range.
        {kMsle, R"({"y_true": "[0, -0.0]", "y_pred": "[1e308, 0.5]"})", R"({"msle":251479.713377,"rmsle":501.477530281})"},
        {kMsle, R"({"y_true": "[0.1, 0.2, 0.3]", "y_pred": "[0.3, 0.2, 0.1]"})",
         R"({"msle":0.0186047114684,"rmsle":0.136399088957})"},
        // Exact terms 1/10, 1/20, 1/10: mape 1/12.
        {kMape, R"({"y_true": "[100, 200, 300]", "y_pred": "[110, 190, 330]"})",
         R"({"mape":0.0833333333333,"mape_percent":8.33333333333})"},
        // Terms 1/6, 1, 0, 1/7: mape 55/168; a negative true value is allowed.
        {kMape, R"({"y_true": "[3, -0.5, 2, 7]", "y_pred": "[2.5, 0, 2, 8]"})",
         R"({"mape":0.327380952381,"mape_percent":32.7380952381})"},
        // The denominator is |y|.
        {kMape, R"({"y_true": "[-2]", "y_pred": "[-1]"})", R"({"mape":0.5,"mape_percent":50.0})"},
        // 2/3 and 200/3 rounded independently.
        {kMape, R"({"y_true": "[3]", "y_pred": "[1]"})", R"({"mape":0.666666666667,"mape_percent":66.6666666667})"},
        // A predicted 0 is fine.
        {kMape, R"({"y_true": "[5]", "y_pred": "[0]"})", R"({"mape":1.0,"mape_percent":100.0})"},
        // Exact terms of doubles that are not decimal fractions, values of
        // both signs, parts too small for a machine word (1e-20), and a sum
        // whose common denominator outgrows one (values from CPython's
        // fractions.Fraction).
        {kMape, R"({"y_true": "[0.1, 0.7, 3]", "y_pred": "[0.2, 0.5, 2.9]"})",
         R"({"mape":0.439682539683,"mape_percent":43.9682539683})"},
        {kMape, R"({"y_true": "[-2.5, 1e-3, 7]", "y_pred": "[2.5, -1e-3, 7.25]"})",
         R"({"mape":1.34523809524,"mape_percent":134.523809524})"},
        {kMape, R"({"y_true": "[1e-20, 5e15]", "y_pred": "[3e-20, 1]"})", R"({"mape":1.5,"mape_percent":150.0})"},
        {kMape, R"({"y_true": "[9.2e18, 3]", "y_pred": "[1, 9.2e18]"})",
         R"({"mape":1.53333333333e+18,"mape_percent":1.53333333333e+20})"},
    };
    expect_answers(cases);
}

TEST(LogAndPercentageErrors, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kMsle, kMape},
        {
            {"Mean squared log error: y_true = [3, 5, 2.5, 7], y_pred = [2.5, 5, 4, 8]",
             R"({"msle":0.0397301229846,"rmsle":0.199324165581})"},
            {"Mean squared log error: y_true = [100, 200], y_pred = [110, 150]",
             R"({"msle":0.0453617649511,"rmsle":0.21298301564})"},
            {"Mean absolute percentage error: y_true = [100, 200, 300], y_pred = [110, 190, 330]",
             R"({"mape":0.0833333333333,"mape_percent":8.33333333333})"},
            {"Mean absolute percentage error: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 0, 2, 8]",
             R"({"mape":0.327380952381,"mape_percent":32.7380952381})"},
        });
}

TEST(LogAndPercentageErrors, RejectInTheOrderOfTheirChecks) {
    const std::string msle = "INVALID_INPUT: Mean squared logarithmic error: ";
    const std::string mape = "INVALID_INPUT: Mean absolute percentage error: ";
    const std::vector<KeyedCase> cases = {
        {kMsle, R"({"y_true": "[-3, 5]", "y_pred": "[2.5, 5]"})", msle + "the squared log error needs non-negative values."},
        {kMsle, R"({"y_true": "[3, 5]", "y_pred": "[2.5, -5]"})", msle + "the squared log error needs non-negative values."},
        {kMsle, R"({"y_true": "[-3, 5]", "y_pred": "[2.5]"})", msle + "y_true and y_pred must have the same length."},
        {kMape, R"({"y_true": "[0, 2]", "y_pred": "[1, 2]"})", mape + "MAPE is undefined when a true value is 0."},
        {kMape, R"({"y_true": "[2, -0.0]", "y_pred": "[1, 2]"})", mape + "MAPE is undefined when a true value is 0."},
        {kMape, R"({"y_true": "[0, 2, 3]", "y_pred": "[1, 2]"})", mape + "y_true and y_pred must have the same length."},
        // The exact mean exists but no double holds it.
        {kMape, R"({"y_true": "[1e-300]", "y_pred": "[1e300]"})", mape + "mape is too large to represent."},
    };
    expect_answers(cases);
}

TEST(LogAndPercentageErrors, DirectCallsReadThePairFirst) {
    const RuntimeValue good = zv::float_list_value(std::vector<double>{1.0, 2.0});
    struct DirectCase {
        zv::Result<RuntimeValue> (*computation)(std::vector<RuntimeValue>);
        RuntimeValue y_true;
        RuntimeValue y_pred;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {&orbista::ml_mean_squared_log_error, zv::list_value({}), good, "y_true needs at least 1 values"},
        {&orbista::ml_mape, good, zv::list_value({}), "y_pred needs at least 1 values"},
        {&orbista::ml_mean_squared_log_error, zv::float_list_value(std::vector<double>{-1.0, kNaN}), good,
         "every value in y_true must be a finite number"},
        {&orbista::ml_mape, zv::float_list_value(std::vector<double>{0.0}),
         zv::list_value({zv::str_value("1")}), "every value in y_pred must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(c.computation({c.y_true, c.y_pred}), c.message);
    }
}

// MAPE counts the steps of its Fraction road, whether the values fit machine
// words or not: 2 for the pair reader, per value a subtraction, a division
// and an addition, then the mean and the percent.
TEST(LogAndPercentageErrors, MapeCountsTheStepsOfTheExactArithmetic) {
    struct StepCase {
        std::vector<double> truth, predicted;
        std::uint64_t steps;
    };
    const std::vector<StepCase> cases = {
        {{3, -0.5, 2, 7}, {2.5, 0, 2, 8}, 2 + 3 * 4 + 2},
        {{1e-20, 5e15}, {3e-20, 1}, 2 + 3 * 2 + 2},
        {{9.2e18, 3}, {1, 9.2e18}, 2 + 3 * 2 + 2},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.truth.front());
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_mape({zv::float_list_value(c.truth), zv::float_list_value(c.predicted)}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

}  // namespace

}  // namespace log_and_percentage_errors_test
