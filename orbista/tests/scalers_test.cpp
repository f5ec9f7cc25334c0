// Standard and robust scalers through solve on the built-in model.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/subscript.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scalers_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;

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
    expect_answers("ml_standard_scaler", cases);
}

TEST(StandardScaler, RefusesAColumnWhoseDeviationRoundsToZero) {
    // Two values one subnormal step apart: the root of the variance is half
    // the smallest double and rounds to 0.0.
    EXPECT_EQ(answer_text(solve_json("ml_standard_scaler", R"({"X": "[[1, 0], [2, 5e-324]]"})")),
              "INVALID_INPUT: Standardisation (z-scores of features): the standard deviation of column 2 of X is too small to "
              "represent.");
}

// Every operation of the standard scaler counts on the work budget; the
// test 0 < var is made for every entry of the scaled matrix, not once per
// column. Steps for n rows and d columns: 2 for the matrix reader's row and
// column tests; per column n additions and a division for the mean and n
// subtractions, n additions and a division for the variance; per entry one
// comparison, and a subtraction and a division where the column spreads.
TEST(StandardScaler, CountsOneVarianceTestPerEntry) {
    struct Case {
        const char* label;
        std::vector<std::vector<double>> rows;
        std::uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"one entry", {{7}}, 2 + (1 + 1) + (1 + 1 + 1) + 1},
        {"two constant columns", {{5, 5}, {5, 5}}, 2 + 2 * (2 + 1) + 2 * (2 + 2 + 1) + 4},
        {"a spread and a constant column", {{1, 5}, {2, 5}, {3, 5}}, 2 + 2 * (3 + 1) + 2 * (3 + 3 + 1) + 6 + 3 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<zv::RuntimeValue> rows;
        for (const auto& row : c.rows) rows.push_back(zv::float_list_value(row));
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_standard_scaler({zv::list_value(std::move(rows))}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

// Reordering the rows of X changes none of the per-column results (exact
// sums do not depend on the order of their terms, and quartiles sort each
// column); the scaled rows follow the rows of X.
TEST(Scalers, RowOrderChangesOnlyTheOrderOfTheScaledRows) {
    // Sums of these in doubles depend on the order: (0.1 + 0.2) + 0.7 is not
    // 0.1 + (0.2 + 0.7), and 1e16 + 1 - 1e16 loses the 1.
    const std::vector<std::vector<double>> rows = {{0.1, 1e16, 3}, {0.2, 1, 3}, {0.7, -1e16, 3}, {0.3, 2.5, 3}};
    struct Scaler {
        const char* name;
        orbista::Computation computation;
        const char* location;
        const char* scale;
    };
    const Scaler scalers[] = {{"standard", &orbista::ml_standard_scaler, "means", "stds"},
                              {"robust", &orbista::ml_robust_scaler, "medians", "iqr"}};
    auto output = [](const zv::RuntimeValue& outputs, const char* name) {
        return zv::value_getitem(outputs, zv::str_value(name)).value();
    };
    for (const Scaler& scaler : scalers) {
        SCOPED_TRACE(scaler.name);
        auto run = [&](const std::vector<std::size_t>& order) {
            std::vector<zv::RuntimeValue> x;
            for (std::size_t i : order) x.push_back(zv::float_list_value(rows[i]));
            return scaler.computation({zv::list_value(std::move(x))});
        };
        std::vector<std::size_t> order = {0, 1, 2, 3};
        const auto reference = run(order);
        ASSERT_TRUE(reference.has_value());
        const std::vector<zv::RuntimeValue> reference_rows = output(*reference, "scaled").list_cell().items;
        while (std::next_permutation(order.begin(), order.end())) {
            const auto permuted = run(order);
            ASSERT_TRUE(permuted.has_value());
            EXPECT_EQ(zv::value_repr(output(*permuted, scaler.location)), zv::value_repr(output(*reference, scaler.location)));
            EXPECT_EQ(zv::value_repr(output(*permuted, scaler.scale)), zv::value_repr(output(*reference, scaler.scale)));
            const std::vector<zv::RuntimeValue> scaled = output(*permuted, "scaled").list_cell().items;
            for (std::size_t k = 0; k < order.size(); ++k)
                EXPECT_EQ(zv::value_repr(scaled[k]), zv::value_repr(reference_rows[order[k]])) << "row " << k;
        }
    }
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
        // Quarter positions between entries, negative values, a column with
        // a zero and one with a spread quartile range; an entry too small for
        // a machine-word fraction; fractions of a tenth (values from CPython's
        // fractions.Fraction).
        {R"({"X": "[[0.5, -3], [-1.25, 7], [2, 7], [10, 7]]"})",
         R"({"medians":[1.25,7.0],"iqr":[3.9375,2.5],"scaled":[[-0.190476190476,-4.0],[-0.634920634921,0.0],[0.190476190476,0.0],[2.22222222222,0.0]]})"},
        {R"({"X": "[[1e-20, 1], [3, 2], [5, 4]]"})",
         R"({"medians":[3.0,2.0],"iqr":[2.5,1.5],"scaled":[[-1.2,-0.666666666667],[0.0,0.0],[0.8,1.33333333333]]})"},
        {R"({"X": "[[0.1], [0.7], [0.2]]"})", R"({"medians":[0.2],"iqr":[0.3],"scaled":[[-0.333333333333],[1.66666666667],[0.0]]})"},
    };
    expect_answers("ml_robust_scaler", cases);
}

// The steps are those of the same work on Fractions, whether the entries fit
// machine words or not: 2 for the reader, 25 per column for three quantiles
// and their range, and per entry a subtraction and, where the range is not
// zero, a division.
TEST(RobustScaler, CountsTheStepsOfTheExactArithmetic) {
    struct Case {
        const char* label;
        std::vector<std::vector<double>> rows;
        std::uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"one entry", {{7}}, 28},
        {"one spread column", {{1}, {2}, {3}, {4}, {100}}, 37},
        {"two spread columns", {{1, 5}, {4, 2}, {2, 8}, {8, 1}, {3, 3}, {5, 9}}, 76},
        {"a spread and a constant column", {{1, 5}, {1, 5}, {2, 5}}, 61},
        {"entries beyond machine words", {{0.1, 1e-300}, {0.2, 1e300}}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<zv::RuntimeValue> rows;
        for (const auto& row : c.rows) rows.push_back(zv::float_list_value(row));
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_robust_scaler({zv::list_value(std::move(rows))}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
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

}  // namespace scalers_test
