// The min-max scaler through solve on the built-in model: exact minima,
// maxima and quotients (CPython fractions), constant columns, the documented
// questions, and the reader's rejections.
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

namespace minmax_scaler_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kInf;

constexpr const char* kKey = "ml_minmax_scaler";

TEST(MinmaxScaler, ScalesEachColumnExactly) {
    const std::vector<Case> cases = {
        // Exact 1/4, 1/3, 1/2, 2/3 before rounding.
        {R"({"X": "[[1, 10], [2, 20], [3, 40], [5, 30]]"})",
         R"({"mins":[1.0,10.0],"maxs":[5.0,40.0],"scaled":[[0.0,0.0],[0.25,0.333333333333],[0.5,1.0],[1.0,0.666666666667]]})"},
        // A constant column scales to 0.
        {R"({"X": "[[-3, 7], [0, 7], [9, 7]]"})", R"({"mins":[-3.0,7.0],"maxs":[9.0,7.0],"scaled":[[0.0,0.0],[0.25,0.0],[1.0,0.0]]})"},
        // One row: every column is constant.
        {R"({"X": "[[5, 3]]"})", R"({"mins":[5.0,3.0],"maxs":[5.0,3.0],"scaled":[[0.0,0.0]]})"},
        // In doubles (0.2 - 0.1) / (0.3 - 0.1) is 0.5000000000000001.
        {R"({"X": "[[0.1], [0.2], [0.3]]"})", R"({"mins":[0.1],"maxs":[0.3],"scaled":[[0.0],[0.5],[1.0]]})"},
        // Minima and maxima are rounded like every output.
        {R"({"X": "[[1.23456789012345, 2], [3, 4]]"})", R"({"mins":[1.23456789012,2.0],"maxs":[3.0,4.0],"scaled":[[0.0,0.0],[1.0,1.0]]})"},
        // Extreme magnitudes do not overflow.
        {R"({"X": "[[2.5, -1e300], [2.5, 1e300]]"})",
         R"({"mins":[2.5,-1e+300],"maxs":[2.5,1e+300],"scaled":[[0.0,0.0],[0.0,1.0]]})"},
    };
    expect_answers(kKey, cases);
}

// Every operation of the scaler counts on the work budget, as on Fractions.
// Steps for n rows and d columns: 2 for the matrix reader's row and column
// tests; per column n - 1 comparisons for the minimum and as many for the
// maximum; per entry the test low < high and, where the column spreads, two
// subtractions and a division.
TEST(MinmaxScaler, CountsTheStepsOfTheExactArithmetic) {
    struct StepCase {
        const char* label;
        RuntimeValue X;
        std::uint64_t steps;
    };
    auto row = [](std::vector<double> xs) { return zv::float_list_value(xs); };
    const std::vector<StepCase> cases = {
        {"one entry", zv::list_value({row({7})}), 2 + 0 + 1},
        {"a spread and a constant column", zv::list_value({row({1, 5}), row({2, 5}), row({3, 5})}),
         2 + 2 * (2 * 2) + 6 + 3 * 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_minmax_scaler({c.X}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

TEST(MinmaxScaler, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Min-max scaler: X = [[1, 10], [2, 20], [3, 40], [5, 30]]",
             R"({"mins":[1.0,10.0],"maxs":[5.0,40.0],"scaled":[[0.0,0.0],[0.25,0.333333333333],[0.5,1.0],[1.0,0.666666666667]]})"},
            {"Min-max scaler: X = [[-3, 7], [0, 7], [9, 7]]",
             R"({"mins":[-3.0,7.0],"maxs":[9.0,7.0],"scaled":[[0.0,0.0],[0.25,0.0],[1.0,0.0]]})"},
        });
}

TEST(MinmaxScaler, DirectCallsRejectOnlyThroughTheMatrixReader) {
    auto row = [](std::vector<double> xs) { return zv::float_list_value(xs); };
    struct DirectCase {
        RuntimeValue X;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), "X needs at least 1 rows"},
        {zv::str_value("[[1]]"), "X needs at least 1 rows"},
        {zv::list_value({zv::list_value({}), zv::list_value({})}), "X needs at least 1 columns"},
        {zv::list_value({row({1, 2}), row({3})}), "X must be rectangular"},
        {zv::list_value({row({1, 2}), row({3, kInf})}), "every entry of X must be a finite number"},
        {zv::list_value({zv::list_value({zv::bool_value(true), zv::int_value(1)})}), "every entry of X must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_minmax_scaler({c.X}), c.message);
    }
}

}  // namespace

}  // namespace minmax_scaler_test
