// Ridge and lasso regression through solve on the built-in model: exact
// coefficients on the binary values of the inputs, the lasso's exact checks
// of the active set its descent finds, and the rejections in the order they
// are tested. Expected values come from the worked examples and from an
// exact python3 (fractions) recomputation.
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace penalised_regression_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv_test::floats;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::rows;

// --- ridge ---

TEST(RidgeRegression, SolvesThePenalisedSystemExactly) {
    expect_answers(
        "ml_ridge_regression",
        {
            // The centred system is 11·w = 10 up to the binary targets.
            {R"({"X": "[[1], [2], [3], [4], [5]]", "y": "[1.2, 1.9, 3.1, 3.9, 5.2]", "alpha": 1})",
             R"({"w":[0.909090909091],"b":0.332727272727,"train_mse":0.0349289256198})"},
            {R"({"X": "[[1, 0], [2, 1], [3, 1], [4, 3], [5, 2], [6, 5]]", "y": "[2, 4, 5, 9, 9, 14]", "alpha": 0.5})",
             R"({"w":[1.13541666667,1.27083333333],"b":0.651041666667,"train_mse":0.0401023582176})"},
            {R"({"X": "[[1], [2], [3], [4], [5]]", "y": "[1.2, 1.9, 3.1, 3.9, 5.2]", "alpha": 2})",
             R"({"w":[0.833333333333],"b":0.56,"train_mse":0.0739555555556})"},
            // alpha = 0 is least squares; -0.0 passes 0 <= alpha and acts as 0.
            {R"({"X": "[[1], [2], [3], [4], [5]]", "y": "[1.2, 1.9, 3.1, 3.9, 5.2]", "alpha": 0})",
             R"({"w":[1.0],"b":0.06,"train_mse":0.0184})"},
            {R"({"X": "[[1], [2], [3], [4], [5]]", "y": "[1.2, 1.9, 3.1, 3.9, 5.2]", "alpha": -0.0})",
             R"({"w":[1.0],"b":0.06,"train_mse":0.0184})"},
            // Dependent columns are fine with a penalty; a constant feature
            // gets the weight 0 and the intercept the mean of y.
            {R"({"X": "[[1, 2], [2, 4], [3, 6]]", "y": "[1, 2, 3]", "alpha": 1})",
             R"({"w":[0.181818181818,0.363636363636],"b":0.181818181818,"train_mse":0.00550964187328})"},
            {R"({"X": "[[5], [5], [5]]", "y": "[1, 2, 3]", "alpha": 1})", R"({"w":[0.0],"b":2.0,"train_mse":0.666666666667})"},
            // Exact on the binary values: the tiny intercept and error are the
            // exact ones, not rounding noise of a float evaluation.
            {R"({"X": "[[0.1], [0.2], [0.3]]", "y": "[1, 2, 3]", "alpha": 0})",
             R"({"w":[10.0],"b":-1.85037170771e-16,"train_mse":4.27984432086e-33})"},
            {R"({"X": "[[1], [2]]", "y": "[1, 2]", "alpha": 0})", R"({"w":[1.0],"b":0.0,"train_mse":0.0})"},
        });
}

// Three correlated features: the exact solution agrees with scikit-learn's
// Ridge (Cholesky) and LinearRegression to 1e-13 and more.
TEST(RidgeRegression, AgreesWithScikitLearn) {
    const std::string X3 =
        "[[0.5, 1.2, -0.3], [1.5, -0.7, 2.2], [2.1, 0.4, 1.1], [-1.3, 2.2, 0.5], [0.9, -1.8, -2.4], [3.3, 0.6, 0.2], "
        "[-0.4, 1.1, 1.9]]";
    const std::string y3 = "[1.7, -0.2, 2.5, 0.3, -3.1, 4.4, 0.9]";
    expect_answers(
        "ml_ridge_regression",
        {
            {R"({"X": ")" + X3 + R"(", "y": ")" + y3 + R"(", "alpha": 0.7})",
             R"({"w":[1.2372632914,1.44027838369,0.177910887846],"b":-0.93658395935,"train_mse":0.129100024469})"},
            {R"({"X": ")" + X3 + R"(", "y": ")" + y3 + R"(", "alpha": 0})",
             R"({"w":[1.36658173616,1.62583444649,0.128706090271],"b":-1.11554318385,"train_mse":0.0872500963104})"},
            // Features on different scales.
            {R"({"X": "[[10, 200], [12, 180], [15, 240], [9, 150], [20, 260]]", "y": "[3.1, 2.9, 4.2, 2.2, 5.0]", "alpha": 25})",
             R"({"w":[0.0338557296877,0.0215767160482],"b":-1.41169913781,"train_mse":0.00934996151545})"},
        });
}

TEST(RidgeRegression, RejectsInTheOrderTested) {
    const std::string prefix = "INVALID_INPUT: Ridge regression coefficients (stated alpha): ";
    const std::string singular = prefix + "the linear system is singular (the columns are linearly dependent).";
    expect_answers("ml_ridge_regression",
                   {
                       {R"({"X": "[[1], [2]]", "y": "[1, 2]", "alpha": -1})", prefix + "alpha must be >= 0."},
                       {R"({"X": "[[1, 2], [2, 4], [3, 6]]", "y": "[1, 2, 3]", "alpha": 0})", singular},
                       {R"({"X": "[[5], [5], [5]]", "y": "[1, 2, 3]", "alpha": 0})", singular},
                       {R"({"X": "[[1, 2, 3], [4, 5, 7]]", "y": "[1, 2]", "alpha": 0})", singular},
                       {R"({"X": "[[1]]", "y": "[1]", "alpha": 1})", prefix + "X needs at least 2 rows."},
                       // The length of y is tested before alpha.
                       {R"({"X": "[[1], [2], [3]]", "y": "[1, 2]", "alpha": -1})", prefix + "y needs one value per row of X."},
                   });
    const auto call = [](zv::RuntimeValue alpha) {
        return orbista::ml_ridge_regression({rows({{1}, {2}, {3}}), floats({1, 2, 4}), alpha});
    };
    expect_rejection(call(zv::float_value(kNaN)), "alpha must be a finite number");
    expect_rejection(call(zv::float_value(kInf)), "alpha must be a finite number");
    expect_rejection(call(zv::bool_value(false)), "alpha must be a finite number");
    expect_rejection(orbista::ml_ridge_regression({rows({{1}, {2}}), floats({1, kNaN}), zv::float_value(1)}),
                     "every value in y must be a finite number");
}

// --- lasso ---

TEST(LassoRegression, ReportsTheExactSolutionOnTheActiveSet) {
    expect_answers(
        "ml_lasso_regression",
        {
            {R"({"X": "[[1, 0.5], [2, 1.5], [3, 1], [4, 3], [5, 2], [6, 3.5]]", "y": "[1.1, 2.3, 2.9, 4.2, 5.1, 5.8]", "alpha": 0.1})",
             R"({"w":[0.914285714286,0.0],"b":0.366666666667,"n_nonzero":1})"},
            // 57/56, 1/2 and 0 with b = 3/2: the exact phase removes the last
            // bits the descent leaves.
            {R"({"X": "[[1, 2, 0], [2, 1, 1], [3, 3, 0], [4, 1, 1], [5, 4, 0], [6, 2, 1], [7, 5, 1]]", "y": "[3, 4, 6, 6, 9, 8, 12]", "alpha": 0.5})",
             R"({"w":[1.01785714286,0.5,0.0],"b":1.5,"n_nonzero":2})"},
            // A penalty above every correlation: b is the mean of y.
            {R"({"X": "[[1, 0.5], [2, 1.5], [3, 1], [4, 3], [5, 2], [6, 3.5]]", "y": "[1.1, 2.3, 2.9, 4.2, 5.1, 5.8]", "alpha": 100})",
             R"({"w":[0.0,0.0],"b":3.56666666667,"n_nonzero":0})"},
            {R"({"X": "[[1, 0.5], [2, 1.5], [3, 1], [4, 3], [5, 2], [6, 3.5]]", "y": "[1.1, 2.3, 2.9, 4.2, 5.1, 5.8]", "alpha": 1e-09})",
             R"({"w":[0.88782722561,0.114921464414],"b":0.239005236906,"n_nonzero":2})"},
            // w = 2.35 and b = -11/30.
            {R"({"X": "[[1], [2], [3]]", "y": "[2, 4, 7]", "alpha": 0.1})", R"({"w":[2.35],"b":-0.366666666667,"n_nonzero":1})"},
            // Three entries 0.1 have a float mean one unit above 0.1: not
            // constant for the float test, and inactive.
            {R"({"X": "[[0.1, 1], [0.1, 2], [0.1, 4]]", "y": "[1, 2, 3]", "alpha": 0.1})",
             R"({"w":[0.0,0.578571428571],"b":0.65,"n_nonzero":1})"},
            // A column twice another: the second takes the weight.
            {R"({"X": "[[1, 2], [2, 4], [3, 6], [4, 8]]", "y": "[1, 2, 4, 3]", "alpha": 0.1})",
             R"({"w":[0.0,0.38],"b":0.6,"n_nonzero":1})"},
        });
}

// As the penalty grows the coefficients leave the model one by one; the
// exact solutions agree with scikit-learn's Lasso (coordinate descent to a
// tolerance of 1e-14) to its last digits.
TEST(LassoRegression, AgreesWithScikitLearnAsThePenaltyGrows) {
    const std::string X3 =
        "[[0.5, 1.2, -0.3], [1.5, -0.7, 2.2], [2.1, 0.4, 1.1], [-1.3, 2.2, 0.5], [0.9, -1.8, -2.4], [3.3, 0.6, 0.2], "
        "[-0.4, 1.1, 1.9]]";
    const std::string y3 = "[1.7, -0.2, 2.5, 0.3, -3.1, 4.4, 0.9]";
    const auto inputs = [&](const char* alpha) {
        return R"({"X": ")" + X3 + R"(", "y": ")" + y3 + R"(", "alpha": )" + alpha + "}";
    };
    expect_answers("ml_lasso_regression",
                   {
                       {inputs("0.05"), R"({"w":[1.32180200054,1.57308869623,0.120488673132],"b":-1.04696043518,"n_nonzero":3})"},
                       {inputs("0.6"), R"({"w":[0.829224908775,0.992885443344,0.0300970845933],"b":-0.292550199806,"n_nonzero":3})"},
                       {inputs("1"), R"({"w":[0.464767005861,0.551359357347,0.0],"b":0.254065669896,"n_nonzero":2})"},
                       {inputs("1.5"), R"({"w":[0.010636162954,0.0,0.0],"b":0.918543046358,"n_nonzero":1})"},
                       {inputs("2"), R"({"w":[0.0,0.0,0.0],"b":0.928571428571,"n_nonzero":0})"},
                   });
}

TEST(LassoRegression, RefusesWhatTheExactChecksCannotConfirm) {
    const std::string prefix = "INVALID_INPUT: Lasso regression coefficients (stated alpha): ";
    const std::string singular = prefix + "the linear system is singular (the columns are linearly dependent).";
    const std::string at_threshold = prefix + "the lasso solution is degenerate (an inactive feature is exactly at the threshold).";
    expect_answers(
        "ml_lasso_regression",
        {
            {R"({"X": "[[1], [2], [3]]", "y": "[2, 4, 7]", "alpha": 0})", prefix + "alpha must be positive."},
            {R"({"X": "[[1], [2], [3]]", "y": "[2, 4, 7]", "alpha": -1})", prefix + "alpha must be positive."},
            {R"({"X": "[[1], [2]]", "y": "[2, 4]", "alpha": 0.1})", prefix + "X needs at least 3 rows."},
            {R"({"X": "[[1], [2], [3]]", "y": "[2, 4, 7, 8]", "alpha": 0.1})", prefix + "y needs one value per row of X."},
            {R"({"X": "[[1, 2], [1, 3], [1, 4]]", "y": "[1, 2, 3]", "alpha": 0.1})", prefix + "a feature is constant."},
            // The tiny float-centred column becomes active; its exact
            // centred values are all zero.
            {R"({"X": "[[0.1, 1], [0.1, 2], [0.1, 4]]", "y": "[1, 2, 3]", "alpha": 1e-35})", singular},
            {R"({"X": "[[1, 0, 1], [-2, 2, 1], [0, 2, -3]]", "y": "[4, -4, -1]", "alpha": 0.05})", singular},
            // Correlation exactly n·alpha.
            {R"({"X": "[[-1], [0], [0], [1]]", "y": "[-1, 0, 0, 1]", "alpha": 0.5})", at_threshold},
            {R"({"X": "[[1, 1], [2, 2], [3, 3]]", "y": "[1, 2, 4]", "alpha": 0.1})", at_threshold},
            // The third column is the sum of the first two: the descent leaves
            // it at a rounding-sized value whose exact value is 0.
            {R"({"X": "[[1, 1, 2], [-3, 1, -2], [-2, 0, -2], [-1, 1, 0], [-1, -3, -4]]", "y": "[-4, -5, -2, 0, -3]", "alpha": 0.05})",
             prefix + "the lasso solution is degenerate (a coefficient sits exactly at zero)."},
        });
}

TEST(LassoRegression, DirectCallsCheckAlphaAndRefuseSumsBeyondTheDoubleRange) {
    const auto call = [](zv::RuntimeValue X, zv::RuntimeValue alpha) {
        return orbista::ml_lasso_regression({X, floats({1, 2, 4}), alpha});
    };
    const zv::RuntimeValue X = rows({{1}, {2}, {3}});
    expect_rejection(call(X, zv::float_value(kNaN)), "alpha must be a finite number");
    expect_rejection(call(X, zv::float_value(kInf)), "alpha must be a finite number");
    expect_rejection(call(rows({{1}, {kInf}, {3}}), zv::float_value(0.1)), "every entry of X must be a finite number");
    // Finite entries whose float column sum, centred square or correlation
    // leaves the double range on the way.
    const char* too_large = "the inputs are too large: a square or a sum leaves the range of doubles";
    expect_rejection(call(rows({{1e308}, {1e308}, {-1e308}}), zv::float_value(0.1)), too_large);
    expect_rejection(call(rows({{1e300}, {-1e300}, {1e300}}), zv::float_value(0.1)), too_large);
    expect_rejection(call(rows({{1e200}, {-1e200}, {0}}), zv::float_value(0.1)), too_large);
}

// Direct calls of ridge and lasso at the edges of the doubles: the finished
// answer or refusal and the work steps counted, which the figures' step
// budgets rely on. Values from the fits on Fractions.
TEST(PenalisedRegressionDirectCalls, SameAnswersAndWorkAtTheEdges) {
    const struct {
        const char* label;
        zv::RuntimeValue X, y;
        double alpha;
        bool lasso;
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"ridge documented", rows({{1}, {2}, {3}, {4}, {5}}), floats({1.2, 1.9, 3.1, 3.9, 5.2}), 1, false, "{'w': [0.909090909091], 'b': 0.332727272727, 'train_mse': 0.0349289256198}", 77},
        {"ridge two features", rows({{1, 0.5}, {2, 1.5}, {3, 1}, {4, 3}, {5, 2}, {6, 3.5}}),
         floats({1.1, 2.3, 2.9, 4.2, 5.1, 5.8}), 0.1, false, "{'w': [0.873288420848, 0.132986356008], 'b': 0.255266678016, 'train_mse': 0.0173421631272}", 181},
        {"ridge huge", rows({{1e300, 1}, {-1e300, 2}, {3e300, 0}}), floats({1e300, 3e300, -1e300}), 1e-300, false, "{'w': [-1.0, 5e-301], 'b': 2e+300, 'train_mse': 0.0}", 106},
        {"ridge big", rows({{1e150, 1}, {-1e150, 2}, {3e150, 0}}), floats({1e150, 3e150, -1e150}), 1e-150, false, "{'w': [1.0, 4e+150], 'b': -4e+150, 'train_mse': 3.87662540363e+33}", 106},
        {"ridge subnormal", rows({{5e-324, 1}, {1e-323, -2e-323}, {0, 3}}), floats({5e-324, 0, -1e-323}), 5e-324, false,
         "{'w': [0.0, -5e-324], 'b': 5e-324, 'train_mse': 0.0}", 106},
        {"ridge singular", rows({{1, 2}, {2, 4}, {3, 6}}), floats({1, 2, 3}), 0, false, "the linear system is singular (the columns are linearly dependent)", 72},
        {"lasso documented", rows({{1, 0.5}, {2, 1.5}, {3, 1}, {4, 3}, {5, 2}, {6, 3.5}}),
         floats({1.1, 2.3, 2.9, 4.2, 5.1, 5.8}), 0.1, true, "{'w': [0.914285714286, 0.0], 'b': 0.366666666667, 'n_nonzero': 1}", 253},
        {"lasso one active", rows({{1, 0.5}, {2, 1.5}, {3, 1}, {4, 3}, {5, 2}, {6, 3.5}}),
         floats({1.1, 2.3, 2.9, 4.2, 5.1, 5.8}), 0.9, true, "{'w': [0.64, 0.0], 'b': 1.32666666667, 'n_nonzero': 1}", 253},
        {"lasso two active", rows({{1, 0.5}, {2, 1.5}, {3, 1}, {4, 3}, {5, 2}, {6, 3.5}}),
         floats({1.1, 2.3, 2.9, 4.2, 5.1, 5.8}), 0.001, true, "{'w': [0.888306282723, 0.113366492147], 'b': 0.240308900524, 'n_nonzero': 2}", 6490},
        {"lasso big", rows({{1e150, 2}, {-1e150, 1}, {3e150, 5}, {2e150, -1}}), floats({1e150, 3e150, -1e150, 0.5}), 1e-3, true,
         "{'w': [-1.0, 3.26145581415e+133], 'b': 2e+150, 'n_nonzero': 2}", 236},
        {"lasso none active", rows({{1, 0.5}, {2, 1.5}, {3, 1}}), floats({1, 2, 3}), 100, true, "{'w': [0.0, 0.0], 'b': 2.0, 'n_nonzero': 0}", 104},
        {"lasso tiny", rows({{1e-300, 2e-300}, {2e-300, 1e-300}, {3e-300, 5e-300}, {-1e-300, 0}}),
         floats({1e-300, 3e-300, 2e-300, 0}), 1e-310, true, "a feature is constant", 21},
        // The descent's column sums of squares by the float power, whose
        // last bit differs from x * x here: with x * x the descent would take
        // another path and count 199 steps.
        {"lasso power not product",
         rows({{4.780005295267266e-75, 9.560010590534531e-75}, {-6.981813622422055e-09, -1.396362724484411e-08},
               {-1.6266389252514156e+85, -3.253277850502831e+85}, {-3.615631850612121e-21, -7.231263701224242e-21}}),
         floats({1697440496480802.0, 3.9940277345358874e+63, -9.14896579916163e+87, -425203568.94428027}), 0.001, true,
         "the linear system is singular (the columns are linearly dependent)", 219},
        // Columns hundreds of binary orders apart, whose correlations the
        // descent sums exactly whatever the spread of their terms.
        {"lasso columns far apart", rows({{1e-100, 1e100}, {3e-100, 2e100}, {-2e-100, 5e100}, {5e-100, 3e100}}),
         floats({1e-100, 2e-99, 3e-100, 4.5e-100}), 1e-250, true,
         "{'w': [0.977272727273, -2.04545454545e-201], 'b': 5.97727272727e-100, 'n_nonzero': 2}", 1228},
        {"lasso tiny column inactive", rows({{1e-150, 1}, {3e-150, 2}, {-2e-150, 5}, {5e-150, 3}}), floats({1, 2, 3, 4.5}), 0.01,
         true, "{'w': [0.0, 0.524], 'b': 1.184, 'n_nonzero': 1}", 185},
        {"lasso tiny column active", rows({{1, 1e-150}, {2, 3e-150}, {3, 2e-150}, {4, 5e-150}}), floats({1, 2, 3, 5}), 1e-3,
         true, "{'w': [1.2992, 0.0], 'b': -0.498, 'n_nonzero': 1}", 185},
        // Four active decimal columns: thousands of sweeps, each correlation
        // rounded once.
        {"lasso four active", rows({{0.1, 1.7, -2.2, 3}, {0.4, -1.1, 0.3, 2}, {0.9, 0.2, 1.5, -1}, {-0.3, 2.4, 0.7, 0},
                                    {1.2, -0.6, -1.4, 5}, {0.5, 0.5, 2.5, 1}, {-1.0, 1.1, 0.1, 2}, {0.8, -2.0, 1.9, 4}}),
         floats({1.3, -0.2, 2.2, 0.9, -1.7, 3.1, 0.4, 1.8}), 0.001, true,
         "{'w': [0.418049032687, 0.531999021928, 0.757107815921, 0.0289801359345], 'b': 0.313103239711, 'n_nonzero': 4}", 19076},
        {"lasso four active, one negative", rows({{0.1, 1.7, -2.2, 3}, {0.4, -1.1, 0.3, 2}, {0.9, 0.2, 1.5, -1}, {-0.3, 2.4, 0.7, 0},
                                                  {1.2, -0.6, -1.4, 5}, {0.5, 0.5, 2.5, 1}, {-1.0, 1.1, 0.1, 2}, {0.8, -2.0, 1.9, 4}}),
         floats({1.3, -0.2, 2.2, 0.9, -1.7, 3.1, 0.4, 1.8}), 0.05, true,
         "{'w': [0.14173299518, 0.358304072444, 0.672006737448, -0.0252701518077], 'b': 0.595340596844, 'n_nonzero': 4}", 18668},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        const zv::Result<zv::RuntimeValue> fit = c.lasso ? orbista::ml_lasso_regression({c.X, c.y, zv::float_value(c.alpha)})
                                                         : orbista::ml_ridge_regression({c.X, c.y, zv::float_value(c.alpha)});
        const std::uint64_t steps = zv::work_counter() - before;
        EXPECT_EQ(fit ? zv::value_repr(*fit) : rejections::rejection_of(fit), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

}  // namespace

}  // namespace penalised_regression_test
