// The model-selection procedures through solve on the built-in model: split
// sizes, k-fold layouts, k-fold and leave-one-out cross-validation of least
// squares, and the bias-variance decomposition; then their rejections in the
// order they are tested, and direct calls for values the engine's typed
// reading never lets through. Expected values come from the worked examples
// and from exact refits in python3 (fractions).
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace model_selection_test {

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

// --- train/test split sizes ---

TEST(TrainTestSplitSizes, RoundsTheWrittenFractionUpExactly) {
    // n_test is the written fraction times n, rounded up exactly, and n_train is n minus n_test.
    // For example, 101 × 0.2 = 20.2 gives 21 and 80, 47 × 0.443 = 20.821 gives 21 and 26, and 3 ×
    // 1e-05 gives 1 and 2, so any positive fraction takes at least one test sample.
    expect_answers("ml_train_test_split_sizes",
                   {
                       {R"({"n": "100", "test_size": 0.2})", R"({"n_test":20,"n_train":80})"},
                       {R"({"n": "101", "test_size": 0.2})", R"({"n_test":21,"n_train":80})"},
                       {R"({"n": "100", "test_size": 0.37})", R"({"n_test":37,"n_train":63})"},
                       {R"({"n": "47", "test_size": 0.25})", R"({"n_test":12,"n_train":35})"},
                       {R"({"n": "48", "test_size": 0.25})", R"({"n_test":12,"n_train":36})"},
                       {R"({"n": "47", "test_size": 0.443})", R"({"n_test":21,"n_train":26})"},
                       // 0.07 is 7/100 as written; its binary value times 100
                       // lies above 7 and would round up to 8.
                       {R"({"n": "100", "test_size": 0.07})", R"({"n_test":7,"n_train":93})"},
                       {R"({"n": "2", "test_size": 0.5})", R"({"n_test":1,"n_train":1})"},
                       // Read from "1e-05" exactly: 200000 / 100000.
                       {R"({"n": "200000", "test_size": 1e-05})", R"({"n_test":2,"n_train":199998})"},
                       {R"({"n": "3", "test_size": 1e-05})", R"({"n_test":1,"n_train":2})"},
                   });
}

// Where the product of the double and n is not pushed across a whole number
// by rounding, scikit-learn's train_test_split gives the same sizes.
TEST(TrainTestSplitSizes, AgreeWithScikitLearnWhereFloatsDoNotMislead) {
    // Each product here lands on or clearly between whole numbers: 37 × 0.1 = 3.7 rounds up to 4,
    // and 10 × 0.25 = 2.5 rounds up to 3.
    expect_answers("ml_train_test_split_sizes",
                   {
                       {R"({"n": "1000", "test_size": 0.33})", R"({"n_test":330,"n_train":670})"},
                       {R"({"n": "150", "test_size": 0.3})", R"({"n_test":45,"n_train":105})"},
                       {R"({"n": "37", "test_size": 0.1})", R"({"n_test":4,"n_train":33})"},
                       {R"({"n": "10", "test_size": 0.25})", R"({"n_test":3,"n_train":7})"},
                       {R"({"n": "1000", "test_size": 0.001})", R"({"n_test":1,"n_train":999})"},
                   });
}

TEST(TrainTestSplitSizes, RejectsFractionsOutsideTheOpenIntervalAndEmptyTrainingSets) {
    // The range check covers 0, 1, negatives and values above 1. The empty-training check fires
    // when the rounded-up test size reaches n.
    const std::string outside = "INVALID_INPUT: Train/test split sizes: test_size must be a fraction strictly between 0 and 1.";
    // For example, 10 × 0.95 = 9.5 rounds up to 10, and 2 × 0.9 = 1.8 rounds up to 2; both leave
    // no training sample.
    const std::string empty = "INVALID_INPUT: Train/test split sizes: the training set would be empty.";
    expect_answers("ml_train_test_split_sizes", {
                                                    {R"({"n": "100", "test_size": 1.5})", outside},
                                                    {R"({"n": "100", "test_size": 1})", outside},
                                                    {R"({"n": "100", "test_size": 0})", outside},
                                                    {R"({"n": "100", "test_size": 20})", outside},
                                                    {R"({"n": "100", "test_size": -0.2})", outside},
                                                    {R"({"n": "10", "test_size": 0.95})", empty},
                                                    {R"({"n": "2", "test_size": 0.9})", empty},
                                                });
}

TEST(TrainTestSplitSizes, DirectCallsCheckTheKindOfN) {
    // Builds the argument list directly, so values the typed reading never produces, such as a
    // float n or a boolean, reach the procedure.
    const auto call = [](zv::RuntimeValue n, zv::RuntimeValue t) { return orbista::ml_train_test_split_sizes({n, t}); };
    const std::string whole = "n must be a whole number >= 2";
    const std::string finite = "test_size must be a finite number";
    // n = 1 is below the bound. A float n is refused even when it is whole (100.0), and true is
    // refused rather than read as 1.
    expect_rejection(call(zv::int_value(1), zv::float_value(0.5)), whole);
    expect_rejection(call(zv::float_value(100.0), zv::float_value(0.5)), whole);
    expect_rejection(call(zv::bool_value(true), zv::float_value(0.5)), whole);
    // n is tested before test_size.
    expect_rejection(call(zv::str_value("100"), zv::float_value(kNaN)), whole);
    // NaN, infinity and a boolean all fail as test_size once n has passed.
    expect_rejection(call(zv::int_value(100), zv::float_value(kNaN)), finite);
    expect_rejection(call(zv::int_value(100), zv::float_value(kInf)), finite);
    expect_rejection(call(zv::int_value(100), zv::bool_value(true)), finite);
    // A big n stays exact.
    const zv::RuntimeValue big = zv::int_value_from_bigint(zv::BigInteger(1) << 70);
    // With n = 2^70 and half as the fraction, both sizes are 2^69 = 590295810358705651712, with no
    // rounding through doubles.
    const auto split = call(big, zv::float_value(0.5));
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(zv::value_repr(*split), "{'n_test': 590295810358705651712, 'n_train': 590295810358705651712}");
}

// --- k-fold sizes ---

TEST(KfoldSizes, GivesTheFirstNModKFoldsOneMoreSample) {
    // The first n mod k folds hold floor(n/k) + 1 samples and the rest floor(n/k); each train size
    // is n minus its fold. first_test_fold gives the first and last index of fold one. For n = 10
    // and k = 3, 10 mod 3 = 1 gives [4, 3, 3], [6, 7, 7] and [0, 3]. The last case has k = 5 > n =
    // 3.
    expect_answers("ml_kfold_sizes",
                   {
                       {R"({"n": "10", "k": "3"})", R"({"test_sizes":[4,3,3],"train_sizes":[6,7,7],"first_test_fold":[0,3]})"},
                       {R"({"n": "100", "k": "5"})",
                        R"({"test_sizes":[20,20,20,20,20],"train_sizes":[80,80,80,80,80],"first_test_fold":[0,19]})"},
                       {R"({"n": "11", "k": "3"})", R"({"test_sizes":[4,4,3],"train_sizes":[7,7,8],"first_test_fold":[0,3]})"},
                       {R"({"n": "10", "k": "4"})",
                        R"({"test_sizes":[3,3,2,2],"train_sizes":[7,7,8,8],"first_test_fold":[0,2]})"},
                       {R"({"n": "4", "k": "4"})", R"({"test_sizes":[1,1,1,1],"train_sizes":[3,3,3,3],"first_test_fold":[0,0]})"},
                       // As scikit-learn's KFold lays them out.
                       {R"({"n": "13", "k": "4"})",
                        R"({"test_sizes":[4,3,3,3],"train_sizes":[9,10,10,10],"first_test_fold":[0,3]})"},
                       {R"({"n": "50", "k": "7"})",
                        R"({"test_sizes":[8,7,7,7,7,7,7],"train_sizes":[42,43,43,43,43,43,43],"first_test_fold":[0,7]})"},
                       {R"({"n": "3", "k": "5"})",
                        "INVALID_INPUT: k-fold cross-validation fold sizes: k must be at least 2 and at most n."},
                   });
}

TEST(KfoldSizes, DirectCallsCheckKindsAndBoundTheNumberOfFolds) {
    const auto call = [](zv::RuntimeValue n, zv::RuntimeValue k) { return orbista::ml_kfold_sizes({n, k}); };
    const std::string range = "k must be at least 2 and at most n";
    // A float n or a float k is refused with the same range message, not a separate kind message,
    // as are k = 1 and n below k.
    expect_rejection(call(zv::float_value(10), zv::int_value(3)), range);
    expect_rejection(call(zv::int_value(10), zv::float_value(3)), range);
    expect_rejection(call(zv::int_value(10), zv::int_value(1)), range);
    expect_rejection(call(zv::int_value(1), zv::int_value(2)), range);
    // One list entry per fold: a k beyond the bound is refused before any
    // list is built.
    expect_rejection(call(zv::int_value(1000000000), zv::int_value(100001)), "k must be at most 100000");
    // The bound itself is accepted: 100000 folds of one sample each.
    const auto most = call(zv::int_value(100000), zv::int_value(100000));
    ASSERT_TRUE(most.has_value());
    // With n = 2^64 and k = 2, each fold holds 2^63, which is past the largest signed 64-bit
    // value, and the first fold ends at 2^63 - 1, all exact.
    const auto big = call(zv::int_value_from_bigint(zv::BigInteger(1) << 64), zv::int_value(2));
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(zv::value_repr(*big),
              "{'test_sizes': [9223372036854775808, 9223372036854775808], 'train_sizes': [9223372036854775808, "
              "9223372036854775808], 'first_test_fold': [0, 9223372036854775807]}");
}

// --- k-fold cross-validated linear regression ---

TEST(KfoldCvLinearRegression, FitsEachFoldExactlyAndTakesThePlainMean) {
    // Each fold is held out in turn and the least-squares fit on the rest is scored by its mean
    // squared error. The last case lies on y = 2x + 1, so every fold error is exactly 0.
    expect_answers(
        "ml_kfold_cv_linear_regression",
        {
            // The first fold's error is 37/400 on the binary targets.
            {R"({"X": "[[1], [2], [3], [4], [5], [6]]", "y": "[1.1, 1.9, 3.2, 3.9, 5.1, 5.8]", "k": "3"})",
             R"({"fold_mse":[0.0925,0.0243295847751,0.01845],"mean_mse":0.045093194925})"},
            {R"({"X": "[[1, 0], [2, 1], [3, 1], [4, 3], [5, 2], [6, 5], [7, 4], [8, 6]]", "y": "[2, 4, 5, 9, 9, 14, 13, 17]", "k": "4"})",
             R"({"fold_mse":[0.0537764003673,0.0391984182789,0.326697530864,0.411248852158],"mean_mse":0.207730300417})"},
            // Folds of 3, 2 and 2: 3/4 and 9/5 at the ends, the mean unweighted
            // (221461/179560).
            {R"({"X": "[[1], [2], [3], [4], [5], [6], [7]]", "y": "[1, 3, 2, 5, 4, 6, 8]", "k": "3"})",
             R"({"fold_mse":[0.75,1.15006126086,1.8],"mean_mse":1.23335375362})"},
            {R"({"X": "[[1], [2], [3], [4], [5], [6]]", "y": "[3, 5, 7, 9, 11, 13]", "k": "3"})",
             R"({"fold_mse":[0.0,0.0,0.0],"mean_mse":0.0})"},
        });
}

// Thirteen samples, two features, four folds (4, 3, 3, 3): the fold errors
// of exact refits agree with scikit-learn's cross_val_score of
// LinearRegression over KFold(4) to 1e-15, and so does the leave-one-out
// error with LeaveOneOut.
TEST(KfoldCvLinearRegression, AgreesWithScikitLearn) {
    // Thirteen rows with k = 4 give folds of 4, 3, 3 and 3, since 13 mod 4 = 1. The same X and y
    // also feed the leave-one-out procedure.
    const std::string X =
        "[[0.3, 1.0], [1.1, 0.2], [2.4, 1.9], [3.2, 0.8], [4.1, 2.7], [5.5, 1.4], [6.2, 3.3], [7.4, 2.1], [8.0, 4.6], "
        "[9.3, 3.0], [10.1, 5.2], [11.6, 4.4], [12.2, 6.1]]";
    const std::string y = "[1.4, 2.2, 4.6, 4.9, 7.8, 7.7, 10.9, 10.6, 14.1, 13.5, 17.0, 16.8, 20.3]";
    expect_answers({
        {"ml_kfold_cv_linear_regression", R"({"X": ")" + X + R"(", "y": ")" + y + R"(", "k": "4"})",
         R"({"fold_mse":[0.348415407446,0.0409838787541,0.0134319829587,0.281714342163],"mean_mse":0.171136402831})"},
        {"ml_loocv_linear_regression", R"({"X": ")" + X + R"(", "y": ")" + y + R"("})",
         R"({"press":2.43705159756,"loocv_mse":0.187465507505})"},
    });
}

TEST(KfoldCvLinearRegression, RejectsInTheOrderTested) {
    // In the first case, n = 4 and k = 2 leave training sets of 2 samples, fewer than d + 2 = 3
    // for one column. In the third case, k = 5 exceeds n = 4.
    const std::string prefix = "INVALID_INPUT: k-fold cross-validated MSE of linear regression: ";
    expect_answers("ml_kfold_cv_linear_regression",
                   {
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, 2, 3, 4]", "k": "2"})",
                        prefix + "every training set needs at least d + 2 samples."},
                       // The second fold trains on three equal rows.
                       {R"({"X": "[[1], [1], [1], [2], [3], [4]]", "y": "[1, 2, 3, 4, 5, 6]", "k": "2"})",
                        prefix + "the linear system is singular (the columns are linearly dependent)."},
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, 2, 3, 4]", "k": "5"})", prefix + "k must be between 2 and n."},
                       // The length of y is tested before k.
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, 2, 3]", "k": "5"})", prefix + "y needs one value per row of X."},
                   });
}

TEST(KfoldCvLinearRegression, DirectCallsCheckTheReadersAndTheKindOfK) {
    // Direct calls skip the typed reading, so the matrix reader, the y reader and the k check each
    // give their own message here.
    const auto call = [](zv::RuntimeValue X, zv::RuntimeValue y, zv::RuntimeValue k) {
        return orbista::ml_kfold_cv_linear_regression({X, y, k});
    };
    // Six rows and six finite targets are valid, so each call below breaks exactly one argument.
    const zv::RuntimeValue X = rows({{1}, {2}, {3}, {4}, {5}, {6}});
    const zv::RuntimeValue y = floats({1, 2, 3, 4, 5, 7});
    expect_rejection(call(zv::list_value({}), y, zv::int_value(2)), "X needs at least 1 rows");
    expect_rejection(call(rows({{1}, {kNaN}}), y, zv::int_value(2)), "every entry of X must be a finite number");
    expect_rejection(call(X, floats({1, 2, 3, 4, 5, kInf}), zv::int_value(2)), "every value in y must be a finite number");
    // A float 2.0, k = 1 and true are all refused with the range message.
    expect_rejection(call(X, y, zv::float_value(2)), "k must be between 2 and n");
    expect_rejection(call(X, y, zv::int_value(1)), "k must be between 2 and n");
    expect_rejection(call(X, y, zv::bool_value(true)), "k must be between 2 and n");
}

// --- leave-one-out cross-validation ---

TEST(LoocvLinearRegression, EqualsTheExactRefitsOnEveryLeftOutSample) {
    // The expected values come from n separate exact refits, not from the
    // leverage identity the procedure uses.
    expect_answers("ml_loocv_linear_regression",
                   {
                       {R"({"X": "[[1], [2], [3], [4], [5], [6]]", "y": "[1.1, 1.9, 3.2, 3.9, 5.1, 5.8]"})",
                        R"({"press":0.210910888993,"loocv_mse":0.0351518148321})"},
                       {R"({"X": "[[1, 0], [2, 1], [3, 1], [4, 3], [5, 2], [6, 5], [7, 4], [8, 6]]", "y": "[2, 4, 5, 9, 9, 14, 13, 17]"})",
                        R"({"press":1.4709567242,"loocv_mse":0.183869590525})"},
                       {R"({"X": "[[1, 0], [2, 1], [3, 1], [4, 3], [5, 2], [6, 5], [7, 4], [8, 6]]", "y": "[2.5, 4, 5, 9, 9, 14, 13, 17.25]"})",
                        R"({"press":2.17173625741,"loocv_mse":0.271467032176})"},
                       {R"({"X": "[[2], [2], [3], [4], [5], [6]]", "y": "[1.1, 1.9, 3.2, 3.9, 5.1, 5.8]"})",
                        R"({"press":1.64169478257,"loocv_mse":0.273615797096})"},
                       // n = d + 3: 1/9 + 64/49 + 169/49 + 4.
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, 3, 2, 5]"})",
                        R"({"press":8.86621315193,"loocv_mse":2.21655328798})"},
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[2, 4, 6, 8]"})", R"({"press":0.0,"loocv_mse":0.0})"},
                   });
}

// Random features and targets with two decimals: the press and its mean
// agree with scikit-learn's cross_val_score of LinearRegression under
// LeaveOneOut (negated mean squared errors, summed).
TEST(LoocvLinearRegression, AgreesWithScikitLearn) {
    // Eight samples with two features, then nine samples with three.
    expect_answers("ml_loocv_linear_regression",
                   {
                       {R"({"X": "[[1.11, 0.44], [-0.12, -4.64], [0.86, -4.25], [1.82, 1.21], [1.66, 1.66], [0.6, -1.07], [-0.61, 3.02], [-1.16, -0.46]]", "y": "[-0.19, 3.62, 2.43, -1.12, -1.37, 1.16, -0.79, 2.1]"})",
                        R"({"press":0.776185068019,"loocv_mse":0.0970231335024})"},
                       {R"({"X": "[[2.62, -1.53, -0.09], [5.63, -1.99, -3.24], [-0.85, 3.61, 4.07], [-2.43, 1.14, 0.01], [-1.18, -3.89, 2.05], [-1.72, 0.6, 0.16], [3.74, 2.35, -2.31], [-0.52, 2.07, -2.67], [-0.78, 0.46, -3.23]]", "y": "[0.06, -3.03, -2.88, 2.35, 9.63, 2.52, -8.34, -3.14, 0.84]"})",
                        R"({"press":3.42928834648,"loocv_mse":0.381032038498})"},
                   });
}

TEST(LoocvLinearRegression, RejectsInTheOrderTested) {
    // Three samples with one column need d + 3 = 4, and four samples with two columns need 5. Four
    // equal rows make the system singular. In the leverage case only the last row is nonzero, so
    // the rows left without it cannot determine the fit.
    const std::string prefix = "INVALID_INPUT: Leave-one-out cross-validation of linear regression (PRESS): ";
    expect_answers("ml_loocv_linear_regression",
                   {
                       {R"({"X": "[[1], [2], [3]]", "y": "[1, 2, 3]"})", prefix + "LOOCV needs at least d + 3 samples."},
                       {R"({"X": "[[1, 0], [2, 1], [3, 1], [4, 3]]", "y": "[1, 2, 3, 4]"})",
                        prefix + "LOOCV needs at least d + 3 samples."},
                       // The length of y is tested before the sample count.
                       {R"({"X": "[[1], [2], [3]]", "y": "[1, 2]"})", prefix + "y needs one value per row of X."},
                       {R"({"X": "[[1], [1], [1], [1]]", "y": "[1, 2, 3, 4]"})",
                        prefix + "the linear system is singular (the columns are linearly dependent)."},
                       {R"({"X": "[[0], [0], [0], [5]]", "y": "[1, 2, 3, 4]"})",
                        prefix + "a sample has leverage 1: leaving it out makes the fit undetermined."},
                   });
    // Direct calls reach the readers: an empty X, then a NaN inside y.
    expect_rejection(orbista::ml_loocv_linear_regression({zv::list_value({}), floats({1})}), "X needs at least 1 rows");
    expect_rejection(orbista::ml_loocv_linear_regression({rows({{1}, {2}, {3}, {4}}), floats({1, kNaN, 3, 4})}),
                     "every value in y must be a finite number");
}

// Exact sums of many left-out errors with different denominators (40 and 64
// samples, 12 folds of 4 or 3): the same values as separate exact refits in
// python3 (fractions), rounded once. The 40 samples mix magnitudes from 1e-3
// to 1e4; the 64 samples are small whole numbers.
TEST(CrossValidatedLeastSquares, ManyErrorsAddUpExactly) {
    // Forty rows. The third column runs from 0.125 to 12000.125 while the second stays below 0.4,
    // which mixes magnitudes within each row.
    const std::string mixed_X =
        "[[-4.07, 0.0, 0.125], [1.11, 0.021, 1000.125], [-2.22, 0.025, 4000.125], [2.96, 0.046, 9000.125], [-0.37, "
        "0.05, 3000.125], [-3.7, 0.054, 12000.125], [1.48, 0.075, 10000.125], [-1.85, 0.079, 10000.125], [3.33, 0.083, "
        "12000.125], [0.0, 0.104, 3000.125], [-3.33, 0.108, 9000.125], [1.85, 0.112, 4000.125], [-1.48, 0.133, "
        "1000.125], [3.7, 0.137, 0.125], [0.37, 0.141, 1000.125], [-2.96, 0.162, 4000.125], [2.22, 0.166, 9000.125], "
        "[-1.11, 0.17, 3000.125], [4.07, 0.191, 12000.125], [0.74, 0.195, 10000.125], [-2.59, 0.216, 10000.125], "
        "[2.59, 0.22, 12000.125], [-0.74, 0.224, 3000.125], [-4.07, 0.245, 9000.125], [1.11, 0.249, 4000.125], [-2.22, "
        "0.253, 1000.125], [2.96, 0.274, 0.125], [-0.37, 0.278, 1000.125], [-3.7, 0.282, 4000.125], [1.48, 0.303, "
        "9000.125], [-1.85, 0.307, 3000.125], [3.33, 0.311, 12000.125], [0.0, 0.332, 10000.125], [-3.33, 0.336, "
        "10000.125], [1.85, 0.34, 12000.125], [-1.48, 0.361, 3000.125], [3.7, 0.365, 9000.125], [0.37, 0.386, "
        "4000.125], [-2.96, 0.39, 1000.125], [2.22, 0.394, 0.125]]";
    const std::string mixed_y =
        "[-2.184875, 1.392125, 2.765125, 10.342125, 2.715125, 10.088125, 10.665125, 8.688125, 13.316125, 2.638125, "
        "7.011125, 4.639125, -0.038875, 1.589125, 0.612125, 1.934125, 9.562125, 1.935125, 13.512125, 9.885125, "
        "8.207125, 12.485125, 1.858125, 6.180125, 3.808125, -0.818875, 0.758125, 0.131125, 1.154125, 8.731125, "
        "1.104125, 12.732125, 9.054125, 7.427125, 12.055125, 1.027125, 9.655125, 2.977125, -1.649875, -0.021875]";
    // Sixty-four rows of one whole-number column with half-integer targets, so the left-out errors
    // carry many different denominators.
    const std::string whole_X =
        "[[0.0], [1.0], [2.0], [3.0], [4.0], [5.0], [6.0], [7.0], [8.0], [1.0], [2.0], [3.0], [4.0], [5.0], [6.0], "
        "[7.0], [8.0], [9.0], [2.0], [3.0], [4.0], [5.0], [6.0], [7.0], [8.0], [9.0], [10.0], [3.0], [4.0], [5.0], "
        "[6.0], [7.0], [8.0], [9.0], [10.0], [11.0], [4.0], [5.0], [6.0], [7.0], [8.0], [9.0], [10.0], [11.0], [12.0], "
        "[5.0], [6.0], [7.0], [8.0], [9.0], [10.0], [11.0], [12.0], [13.0], [6.0], [7.0], [8.0], [9.0], [10.0], "
        "[11.0], [12.0], [13.0], [14.0], [7.0]]";
    const std::string whole_y =
        "[0.0, 7.5, 4.0, 11.5, 8.0, 4.5, 12.0, 8.5, 5.0, 8.5, 5.0, 1.5, 9.0, 5.5, 13.0, 9.5, 6.0, 13.5, 6.0, 2.5, "
        "10.0, 6.5, 3.0, 10.5, 7.0, 14.5, 11.0, 3.5, 11.0, 7.5, 4.0, 11.5, 8.0, 4.5, 12.0, 8.5, 12.0, 8.5, 5.0, 12.5, "
        "9.0, 5.5, 13.0, 9.5, 6.0, 9.5, 6.0, 13.5, 10.0, 6.5, 14.0, 10.5, 7.0, 14.5, 7.0, 3.5, 11.0, 7.5, 15.0, 11.5, "
        "8.0, 15.5, 12.0, 4.5]";
    // Twelve folds over 40 samples: 40 mod 12 = 4 gives four folds of 4 and eight of 3, each with
    // its own fit.
    expect_answers({
        {"ml_loocv_linear_regression", R"({"X": ")" + mixed_X + R"(", "y": ")" + mixed_y + R"("})",
         R"({"press":0.470452479256,"loocv_mse":0.0117613119814})"},
        {"ml_loocv_linear_regression", R"({"X": ")" + whole_X + R"(", "y": ")" + whole_y + R"("})",
         R"({"press":692.742680047,"loocv_mse":10.8241043757})"},
        {"ml_kfold_cv_linear_regression", R"({"X": ")" + mixed_X + R"(", "y": ")" + mixed_y + R"(", "k": "12"})",
         R"({"fold_mse":[0.0110026685297,0.0183742689084,0.00502900587614,0.0172728594334,0.00145510717825,0.0230445471619,0.00334354710123,0.0205634141835,0.0133585770271,0.00717121229108,0.0197286493021,0.00171158511495],"mean_mse":0.011837953509})"},
    });
}

// --- what the cross-validations count and give at the edges of the doubles ---

// Direct calls of both cross-validations: the finished answer (or the
// rejection) and the work steps each counts, which the figures' step budgets
// rely on. Magnitudes near the ends of the doubles, subnormals, and
// rejections at a later column or sample pin the exact paths; the values were
// taken from the fits on Fractions, one runtime operation at a time.
TEST(CrossValidatedLeastSquares, SameAnswersAndWorkAtTheEdges) {
    // k equal to 0 selects leave-one-out; any other k goes to k-fold. The outcome holds either the
    // repr of the answer or the rejection text, and steps is the exact work count expected.
    struct CvCase {
        const char* label;
        zv::RuntimeValue X, y;
        std::int64_t k;  // 0: leave-one-out
        const char* outcome;
        std::uint64_t steps;
    };
    const std::vector<CvCase> cases = {
        {"loo documented", rows({{1}, {2}, {3}, {4}, {5}, {6}}), floats({1.1, 1.9, 3.2, 3.9, 5.1, 5.8}), 0, "{'press': 0.210910888993, 'loocv_mse': 0.0351518148321}", 282},
        {"loo two features", rows({{1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 2}, {6, 5}, {7, 4}, {8, 6}}),
         floats({2.5, 4, 5, 9, 9, 14, 13, 17.25}), 0, "{'press': 2.17173625741, 'loocv_mse': 0.271467032176}", 810},
        {"loo huge", rows({{1e300}, {2e300}, {-1e300}, {3e300}, {5e299}}), floats({1e-300, 2, 3e300, 4, 5}), 0, "{'press': inf, 'loocv_mse': inf}", 243},
        {"loo big", rows({{1e150}, {2e150}, {-1e150}, {3e150}, {5e149}}), floats({1e-150, 2, 3e150, 4, 5}), 0, "{'press': 1.44241514337e+301, 'loocv_mse': 2.88483028674e+300}", 243},
        {"loo subnormal", rows({{5e-324, 1}, {1e-323, 0}, {0, 2}, {-5e-324, 1}, {2e-323, 3}, {1.5e-323, 0.5}}),
         floats({5e-324, 1e-300, 0, -2e-323, 1, 3}), 0, "{'press': 21.8281209039, 'loocv_mse': 3.63802015065}", 654},
        {"loo mixed scales", rows({{1e200, 1e-200}, {-3e199, 4e-201}, {5e200, 0}, {1, 1}, {0.1, 0.2}}),
         floats({1e100, -1e-100, 0.3, 7, 1e16}), 0, "{'press': 2.25566334776e+201, 'loocv_mse': 4.51132669553e+200}", 576},
        {"loo singular first column", rows({{1}, {1}, {1}, {1}}), floats({1, 2, 3, 4}), 0, "the linear system is singular (the columns are linearly dependent)", 44},
        {"loo singular second column", rows({{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}}), floats({1, 2, 3, 4, 5}), 0, "the linear system is singular (the columns are linearly dependent)", 127},
        {"loo leverage 1 at the first", rows({{0}, {0}, {0}, {5}}), floats({1, 2, 3, 4}), 0, "a sample has leverage 1: leaving it out makes the fit undetermined", 193},
        {"loo leverage 1 at the last", rows({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}), floats({1, 3, 2, 5, 4}), 0, "a sample has leverage 1: leaving it out makes the fit undetermined", 562},
        {"kfold documented", rows({{1}, {2}, {3}, {4}, {5}, {6}}), floats({1.1, 1.9, 3.2, 3.9, 5.1, 5.8}), 3, "{'fold_mse': [0.0925, 0.0243295847751, 0.01845], 'mean_mse': 0.045093194925}", 268},
        {"kfold uneven folds", rows({{1}, {2}, {3}, {4}, {5}, {6}, {7}}), floats({1, 3, 2, 5, 4, 6, 8}), 3, "{'fold_mse': [0.75, 1.15006126086, 1.8], 'mean_mse': 1.23335375362}", 298},
        {"kfold two features", rows({{1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 2}, {6, 5}, {7, 4}, {8, 6}}),
         floats({2, 4, 5, 9, 9, 14, 13, 17}), 4, "{'fold_mse': [0.0537764003673, 0.0391984182789, 0.326697530864, 0.411248852158], 'mean_mse': 0.207730300417}", 709},
        {"kfold huge", rows({{1e300}, {2e300}, {-1e300}, {3e300}, {5e299}, {7e300}}), floats({1e-300, 2, 3e300, 4, 5, -1e300}), 2,
         "{'fold_mse': [inf, inf], 'mean_mse': inf}", 243},
        {"kfold subnormal", rows({{5e-324, 1}, {1e-323, 0}, {0, 2}, {-5e-324, 1}, {2e-323, 3}, {1.5e-323, 0.5}, {1, 1}, {2, 0}}),
         floats({5e-324, 1e-300, 0, -2e-323, 1, 3, 0.1, 0.2}), 2, "{'fold_mse': [6.37570888469, 1.42245389388e+45], 'mean_mse': 7.11226946942e+44}", 585},
        {"kfold one sample per fold", rows({{1e200, 1e-200}, {-3e199, 4e-201}, {5e200, 0}, {1, 1}, {0.1, 0.2}, {3, -1}}),
         floats({1e100, -1e-100, 0.3, 7, 1e16, 2}), 6, "{'fold_mse': [1e+200, 4.71749653732e+198, 1.94706336445e+201, 1.93993272134e+199, 4.33248331291e+198, 5.04416955735e+199], 'mean_mse': 3.54325727848e+200}", 721},
        {"kfold singular second fold", rows({{1}, {1}, {1}, {2}, {3}, {4}}), floats({1, 2, 3, 4, 5, 6}), 2, "the linear system is singular (the columns are linearly dependent)", 214},
        {"kfold singular second column", rows({{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 12}}), floats({1, 2, 3, 4, 5, 6}), 3,
         "the linear system is singular (the columns are linearly dependent)", 257},
        {"kfold big", rows({{1e150}, {2e150}, {-1e150}, {3e150}, {5e149}, {7e150}}), floats({1e-150, 2, 3e150, 4, 5, -1e150}), 3,
         "{'fold_mse': [7.65953988896e+299, 3.57497984413e+300, 4.48908163265e+300], 'mean_mse': 2.94333848856e+300}", 268},
    };
    for (const CvCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The counter difference must match exactly. Adding or removing any counted runtime
        // operation in either procedure changes these numbers, and with them the step budgets that
        // rely on them.
        const std::uint64_t before = zv::work_counter();
        const zv::Result<zv::RuntimeValue> answer =
            c.k == 0 ? orbista::ml_loocv_linear_regression({c.X, c.y})
                     : orbista::ml_kfold_cv_linear_regression({c.X, c.y, zv::int_value(c.k)});
        const std::uint64_t steps = zv::work_counter() - before;
        // On success the repr of the answer is compared; on failure the rejection text from
        // rejection_of is compared.
        EXPECT_EQ(answer ? zv::value_repr(*answer) : rejections::rejection_of(answer), c.outcome);
        EXPECT_EQ(steps, c.steps);
    }
}

// --- bias-variance decomposition ---

TEST(BiasVarianceDecomposition, SplitsTheErrorExactly) {
    // Rows of P are models and columns are points. For the first case, the column means are 2 and
    // 8/3; bias² = ((0.5)² + (1/6)²) / 2 = 5/36, and the population variances 2/3 and 7/18 average
    // to 19/36. P with one row is refused, as is an f whose length is not the column count.
    expect_answers("ml_bias_variance_decomposition",
                   {
                       // 5/36, 19/36 and 2/3.
                       {R"({"P": "[[1, 2], [3, 2.5], [2, 3.5]]", "f": "[1.5, 2.5]"})",
                        R"({"bias_squared":0.138888888889,"variance":0.527777777778,"expected_mse":0.666666666667})"},
                       {R"({"P": "[[0.9, 2.1, 2.9], [1.2, 1.8, 3.3]]", "f": "[1, 2, 3]"})",
                        R"({"bias_squared":0.005,"variance":0.0283333333333,"expected_mse":0.0333333333333})"},
                       // The variance divides by the number of models.
                       {R"({"P": "[[1], [2], [3], [4]]", "f": "[2.5]"})",
                        R"({"bias_squared":0.0,"variance":1.25,"expected_mse":1.25})"},
                       {R"({"P": "[[1, 2], [1, 2]]", "f": "[0, 0]"})", R"({"bias_squared":2.5,"variance":0.0,"expected_mse":2.5})"},
                       {R"({"P": "[[1, 2], [1, 2]]", "f": "[1, 2]"})", R"({"bias_squared":0.0,"variance":0.0,"expected_mse":0.0})"},
                       {R"({"P": "[[0, 0], [2, 2]]", "f": "[1, 1]"})", R"({"bias_squared":0.0,"variance":1.0,"expected_mse":1.0})"},
                       // Five models at four points, as NumPy's means and
                       // (population) variances give them.
                       {R"({"P": "[[1.2, 2.9, 0.4, -1.1], [0.8, 3.3, 0.9, -0.7], [1.5, 2.4, 0.1, -1.6], [1.1, 3.1, 0.6, -0.9], [0.6, 2.7, 0.3, -1.4]]", "f": "[1.0, 3.0, 0.5, -1.0]"})",
                        R"({"bias_squared":0.0093,"variance":0.0942,"expected_mse":0.1035})"},
                       {R"({"P": "[[1, 2]]", "f": "[1, 2]"})",
                        "INVALID_INPUT: Bias-variance decomposition of predictions: P needs at least 2 rows."},
                       {R"({"P": "[[1, 2], [3, 4]]", "f": "[1, 2, 3]"})",
                        "INVALID_INPUT: Bias-variance decomposition of predictions: f needs one true value per column of P."},
                   });
    // Direct calls: a NaN in P, an infinity in f, an empty f and a ragged P, each refused by its
    // reader.
    const auto call = [](zv::RuntimeValue P, zv::RuntimeValue f) { return orbista::ml_bias_variance_decomposition({P, f}); };
    expect_rejection(call(rows({{1, kNaN}, {2, 3}}), floats({1, 2})), "every entry of P must be a finite number");
    expect_rejection(call(rows({{1, 2}, {2, 3}}), floats({1, kInf})), "every value in f must be a finite number");
    expect_rejection(call(rows({{1, 2}, {2, 3}}), zv::list_value({})), "f needs at least 1 values");
    expect_rejection(call(zv::list_value({floats({1, 2}), floats({1})}), floats({1, 2})), "P must be rectangular");
}

// Direct calls at the edges of the doubles: the finished answer and the
// work steps counted; values from the decomposition on Fractions.
TEST(BiasVarianceDecomposition, SameAnswersAndWorkAtTheEdges) {
    // The three 3×2 cases all count 50 steps whatever their magnitudes, so the count follows the
    // shape alone here.
    const struct {
        const char* label;
        zv::RuntimeValue P, f;
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"documented", rows({{1, 2}, {3, 2.5}, {2, 3.5}}), floats({1.5, 2.5}), "{'bias_squared': 0.138888888889, 'variance': 0.527777777778, 'expected_mse': 0.666666666667}", 50},
        {"huge", rows({{1e300, -1e300}, {3e300, 2}, {-2e300, 1e-300}}), floats({1e300, 5}), "{'bias_squared': inf, 'variance': inf, 'expected_mse': inf}", 50},
        {"big", rows({{1e150, -1e150}, {3e150, 2}, {-2e150, 1e-150}}), floats({1e150, 5}), "{'bias_squared': 1.11111111111e+299, 'variance': 2.22222222222e+300, 'expected_mse': 2.33333333333e+300}", 50},
        {"subnormal", rows({{5e-324, 1e-323}, {0, 2e-323}, {-5e-324, 0}, {1.5e-323, 5e-324}}), floats({5e-324, 0}), "{'bias_squared': 0.0, 'variance': 0.0, 'expected_mse': 0.0}", 60},
        {"mixed", rows({{0.1, 1e200, 3}, {0.3, -1e200, 2.5}}), floats({0.2, -1e-200, 3}), "{'bias_squared': 0.0208333333333, 'variance': inf, 'expected_mse': inf}", 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        // The counter is read around the single call, so only the decomposition's own operations
        // are counted.
        const zv::Result<zv::RuntimeValue> answer = orbista::ml_bias_variance_decomposition({c.P, c.f});
        const std::uint64_t steps = zv::work_counter() - before;
        EXPECT_EQ(answer ? zv::value_repr(*answer) : rejections::rejection_of(answer), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

}  // namespace

}  // namespace model_selection_test
