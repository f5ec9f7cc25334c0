// Standard and robust scalers through solve on the built-in model.
#include "procedure_solve_support.hpp"

#include <orbista/procedures/scalers.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

struct Case {
    const char* inputs;
    std::string expected;
};

TEST(StandardScaler, ExactMeansAndVariancesOneRootPerColumn) {
    const std::vector<Case> cases = {
        {R"({"X": "[[1, 10], [2, 20], [3, 30], [4, 40]]"})",
         R"({"means":[2.5,25.0],"stds":[1.11803398875,11.1803398875],"scaled":[[-1.3416407865,-1.3416407865],[-0.4472135955,-0.4472135955],[0.4472135955,0.4472135955],[1.3416407865,1.3416407865]]})"},
        // A constant column scales to 0.
        {R"({"X": "[[0, 5], [0, 5], [1, 5], [1, 5]]"})",
         R"({"means":[0.5,5.0],"stds":[0.5,0.0],"scaled":[[-1.0,0.0],[-1.0,0.0],[1.0,0.0],[1.0,0.0]]})"},
        {R"({"X": "[[1, 2], [3, 4], [5, 7]]"})",
         R"({"means":[3.0,4.33333333333],"stds":[1.63299316186,2.05480466766],"scaled":[[-1.22474487139,-1.13554994792],[0.0,-0.162221421131],[1.22474487139,1.29777136905]]})"},
        // The exact mean of three 0.1s is 0.1 itself: no spurious spread.
        {R"({"X": "[[0.1], [0.1], [0.1]]"})", R"({"means":[0.1],"stds":[0.0],"scaled":[[0.0],[0.0],[0.0]]})"},
        {R"({"X": "[[7]]"})", R"({"means":[7.0],"stds":[0.0],"scaled":[[0.0]]})"},
        // Variances beyond the double range (2.5e-401, 1e400) still have
        // ordinary roots.
        {R"({"X": "[[0], [1e-200]]"})", R"({"means":[5e-201],"stds":[5e-201],"scaled":[[-1.0],[1.0]]})"},
        {R"({"X": "[[-1e200], [1e200]]"})", R"({"means":[0.0],"stds":[1e+200],"scaled":[[-1.0],[1.0]]})"},
        // A difference beyond the largest double is divided exactly.
        {R"({"X": "[[-1.7e308], [1.7e308], [1.7e308]]"})",
         R"({"means":[5.66666666667e+307],"stds":[1.60277537069e+308],"scaled":[[-1.41421356237],[0.707106781187],[0.707106781187]]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json("ml_standard_scaler", c.inputs)), c.expected) << c.inputs;
}

TEST(StandardScaler, RefusesAColumnWhoseDeviationRoundsToZero) {
    // Two values one subnormal step apart: the root of the variance is half
    // the smallest double and rounds to 0.0.
    EXPECT_EQ(answer_text(solve_json("ml_standard_scaler", R"({"X": "[[1, 0], [2, 5e-324]]"})")),
              "INVALID_INPUT: Standardisation (z-scores of features): the standard deviation of column 2 of X is too small to "
              "represent.");
}

TEST(RobustScaler, MediansAndInterquartileRanges) {
    const std::vector<Case> cases = {
        {R"({"X": "[[1], [2], [3], [4], [100]]"})", R"({"medians":[3.0],"iqr":[2.0],"scaled":[[-1.0],[-0.5],[0.0],[0.5],[48.5]]})"},
        // Q1 = 2.25, median 3.5, Q3 = 4.75 for the first column.
        {R"({"X": "[[1, 5], [4, 2], [2, 8], [8, 1], [3, 3], [5, 9]]"})",
         R"({"medians":[3.5,4.0],"iqr":[2.5,5.0],"scaled":[[-1.0,0.2],[0.2,-0.4],[-0.6,0.8],[1.8,-0.6],[-0.2,-0.2],[0.6,1.0]]})"},
        // A zero interquartile range only centres.
        {R"({"X": "[[5], [5], [5], [5], [20]]"})", R"({"medians":[5.0],"iqr":[0.0],"scaled":[[0.0],[0.0],[0.0],[0.0],[15.0]]})"},
        {R"({"X": "[[1], [2]]"})", R"({"medians":[1.5],"iqr":[0.5],"scaled":[[-1.0],[1.0]]})"},
        {R"({"X": "[[7]]"})", R"({"medians":[7.0],"iqr":[0.0],"scaled":[[0.0]]})"},
        // Row order changes only the order of the scaled rows.
        {R"({"X": "[[100], [4], [1], [3], [2]]"})", R"({"medians":[3.0],"iqr":[2.0],"scaled":[[48.5],[0.5],[-1.0],[0.0],[-0.5]]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json("ml_robust_scaler", c.inputs)), c.expected) << c.inputs;
}

TEST(Scalers, DirectCallsPassTheMatrixReadersRejections) {
    const std::vector<std::pair<zv::RuntimeValue, std::string>> cases = {
        {zv::list_value({}), "X needs at least 1 rows"},
        {zv::list_value({zv::list_value({})}), "X needs at least 1 columns"},
        {zv::list_value({zv::float_list_value(std::vector<double>{1, 2}), zv::float_list_value(std::vector<double>{3})}),
         "X must be rectangular"},
    };
    for (const auto& [x, message] : cases) {
        for (auto computation : {&orbista::ml_standard_scaler, &orbista::ml_robust_scaler}) {
            const auto result = computation({x});
            ASSERT_FALSE(result.has_value()) << message;
            EXPECT_EQ(result.error().message, message);
        }
    }
}

}  // namespace
