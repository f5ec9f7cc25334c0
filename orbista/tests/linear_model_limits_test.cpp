// The bounds on the feature matrix of the fits whose cost grows steeply with
// its size: at each bound the request is answered, one past it is refused
// with a message that names the bound, after every check the procedure's own
// rule makes.
#include "procedure_solve_support.hpp"

#include <zv/solve/solve_result.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace linear_model_limits_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

// A rows × columns matrix of small whole numbers from a fixed sequence, as
// the text of a question's matrix.
std::string whole_number_matrix(int rows, int columns, std::uint32_t seed) {
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += i == 0 ? "[" : ", [";
        for (int j = 0; j < columns; ++j) {
            seed = seed * 1103515245u + 12345u;
            text += (j == 0 ? "" : ", ") + std::to_string(static_cast<int>((seed >> 8) % 19) - 9);
        }
        text += "]";
    }
    return text + "]";
}

std::string whole_number_vector(int length, std::uint32_t seed) {
    std::string text = "[";
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += (i == 0 ? "" : ", ") + std::to_string(static_cast<int>((seed >> 8) % 19) - 9);
    }
    return text + "]";
}

std::string alternating_labels(int length) {
    std::string text = "[";
    for (int i = 0; i < length; ++i) text += (i == 0 ? "" : ", ") + std::to_string(i % 2);
    return text + "]";
}

struct LimitCase {
    const char* key;
    std::string at_limit;    // inputs with X as large as the bound allows
    std::string past_limit;  // the same with one column more
    std::string refusal;
};

std::string inputs(const std::string& X, const std::string& y, const std::string& last) {
    return R"({"X": ")" + X + R"(", "y": ")" + y + "\"" + last + "}";
}

TEST(LinearModelLimits, AnswerAtTheBoundAndRefuseBeyondIt) {
    const std::vector<LimitCase> cases = {
        {"ml_ridge_regression", inputs(whole_number_matrix(2, 40, 1), "[1, 2]", R"(, "alpha": 1)"),
         inputs(whole_number_matrix(2, 41, 1), "[1, 2]", R"(, "alpha": 1)"),
         "INVALID_INPUT: Ridge regression coefficients (stated alpha): X must have at most 40 columns."},
        {"ml_loocv_linear_regression", inputs(whole_number_matrix(13, 10, 2), whole_number_vector(13, 3), ""),
         inputs(whole_number_matrix(14, 11, 2), whole_number_vector(14, 3), ""),
         "INVALID_INPUT: Leave-one-out cross-validation of linear regression (PRESS): X must have at most 10 "
         "columns."},
        {"ml_kfold_cv_linear_regression", inputs(whole_number_matrix(20, 8, 4), whole_number_vector(20, 5), R"(, "k": "2")"),
         inputs(whole_number_matrix(22, 9, 4), whole_number_vector(22, 5), R"(, "k": "2")"),
         "INVALID_INPUT: k-fold cross-validated MSE of linear regression: X must have at most 8 columns."},
        {"ml_logistic_regression_fit", inputs(whole_number_matrix(10, 8, 6), alternating_labels(10), R"(, "C": 1)"),
         inputs(whole_number_matrix(10, 9, 6), alternating_labels(10), R"(, "C": 1)"),
         "INVALID_INPUT: Logistic regression fit (L2, stated C): X must have at most 8 columns."},
        {"ml_lasso_regression", inputs(whole_number_matrix(60, 40, 7), whole_number_vector(60, 8), R"(, "alpha": 0.5)"),
         inputs(whole_number_matrix(60, 41, 7), whole_number_vector(60, 8), R"(, "alpha": 0.5)"),
         "INVALID_INPUT: Lasso regression coefficients (stated alpha): X must have at most 40 columns."},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(solve_json(c.key, c.at_limit).outcome, "SOLVED");
        EXPECT_EQ(answer_text(solve_json(c.key, c.past_limit)), c.refusal);
    }
}

TEST(LinearModelLimits, TheProceduresOwnChecksComeFirst) {
    const std::string wide = whole_number_matrix(2, 41, 1);
    procedure_test::expect_answers(
        {
            {"ml_ridge_regression", inputs(wide, "[1, 2]", R"(, "alpha": -1)"),
             "INVALID_INPUT: Ridge regression coefficients (stated alpha): alpha must be >= 0."},
            {"ml_loocv_linear_regression", inputs(whole_number_matrix(13, 11, 2), whole_number_vector(13, 3), ""),
             "INVALID_INPUT: Leave-one-out cross-validation of linear regression (PRESS): LOOCV needs at least d + 3 "
             "samples."},
            {"ml_kfold_cv_linear_regression", inputs(whole_number_matrix(20, 9, 4), whole_number_vector(20, 5), R"(, "k": "2")"),
             "INVALID_INPUT: k-fold cross-validated MSE of linear regression: every training set needs at least d + 2 "
             "samples."},
            {"ml_logistic_regression_fit", inputs(wide, "[1, 1]", R"(, "C": 1)"),
             "INVALID_INPUT: Logistic regression fit (L2, stated C): labels must be 0 and 1, both present."},
            {"ml_lasso_regression", inputs(whole_number_matrix(60, 41, 7), whole_number_vector(60, 8), R"(, "alpha": 0)"),
             "INVALID_INPUT: Lasso regression coefficients (stated alpha): alpha must be positive."},
        });
}

// Columns that all follow the first closely, and targets near a line in the
// first two, as decimals with six places: with a tiny penalty the lasso's
// descent creeps for many thousands of sweeps.
std::string nearly_equal_columns(int rows, int columns) {
    const auto value_at = [](int i, int j) {
        return ((i + 1) * 37 + (j + 3) * 101 + i * j * 13 + i * i * 7) % 2003 / 100.15 - 10.0;
    };
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += i == 0 ? "[" : ", [";
        for (int j = 0; j < columns; ++j) {
            const double x = value_at(i, 0) / 10.0 + (j > 0 ? value_at(i, j + 2) / 300.0 : 0.0);
            text += (j == 0 ? "" : ", ") + std::to_string(x);
        }
        text += "]";
    }
    text += "]";
    return text;
}

std::string targets_near_a_line(int rows) {
    const auto value_at = [](int i, int j) {
        return ((i + 1) * 37 + (j + 3) * 101 + i * j * 13 + i * i * 7) % 2003 / 100.15 - 10.0;
    };
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += (i == 0 ? "" : ", ") +
                std::to_string(value_at(i, 0) / 10.0 * 2.0 + value_at(i, 3) / 300.0 + value_at(i, 9) / 100.0);
    }
    return text + "]";
}

// Beyond 1000 entries the descent gets 10000000 / (rows × columns) sweeps
// instead of 20000 (here 8333 for 100 × 12); one that does not settle in
// them is refused rather than run for seconds.
TEST(LinearModelLimits, LassoDescentOfALargeXThatDoesNotSettleIsRefused) {
    EXPECT_EQ(answer_text(solve_json("ml_lasso_regression",
                                     inputs(nearly_equal_columns(100, 12), targets_near_a_line(100),
                                            R"(, "alpha": 1e-06)"))),
              "INVALID_INPUT: Lasso regression coefficients (stated alpha): the coordinate descent did not settle "
              "within the sweeps allowed for an X of this size (10000000 divided by rows times columns).");
}

}  // namespace

}  // namespace linear_model_limits_test
