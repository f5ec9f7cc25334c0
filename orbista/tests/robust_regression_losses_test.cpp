// The robust regression losses (Huber with smooth L1 and pseudo-Huber, the
// quantile or pinball loss) through solve on the built-in model: the
// documented questions and their checks, the exact branch at |r| = delta, the
// cancellation-free pseudo-Huber term, the rejections in the order they are
// tested, and direct calls for values the engine's typed reading never lets
// through. Expected values: fractions.Fraction on the exact binary values of
// the inputs for the Huber, smooth L1 and pinball means (also checked against
// scipy.special.huber and sklearn's mean_pinball_loss), mpmath at 60 digits
// for the pseudo-Huber mean, each rounded as the answers are.
#include "loss_and_gradient_checks_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace robust_regression_losses_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::expect_answers;
using rejections::rejection_of;
using zv_test::floats;
using zv_test::kInf;
using zv_test::kNaN;

// Wraps a double as a float runtime value, so that NaN, the infinities and -0.0 reach the
// procedures in direct calls as delta or alpha, past the engine's typed reading.
zv::RuntimeValue number(double x) { return zv::float_value(x); }

// Each row pairs a question in its documented wording with its expected answer, and most rows
// change one input of a base example. For example, y_true[0] = 4 instead of 3 makes the first
// residual 1.5, which takes the linear branch 1·(1.5 − 0.5) = 1. The sum 1 + 0.125 + 0 + 0.5 over
// 4 gives 0.40625 in place of 0.1875.
TEST(MlRobustLossesDocumented, QuestionsAndChecksAnswerAsDocumented) {
    // Both procedure keys are listed because the table mixes Huber and pinball questions. The last
    // row expects the rejection text in place of an answer, since alpha 1.33 is out of range.
    // Across the Huber rows smooth_l1 is huber/delta: 0.1875/2 = 0.09375 with delta 2, and
    // 1.1666…/1.5 = 0.7777… with delta 1.5.
    loss_and_gradient_checks::expect_documented_questions_and_checks(
        {"ml_huber_loss", "ml_quantile_loss"},
        {
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 0, 2, 8], delta = 1)", R"({"huber":0.1875,"smooth_l1":0.1875,"pseudo_huber":0.162570384968})"},
            {R"(Huber loss: y_true = [4, -0.5, 2, 7], y_pred = [2.5, 0, 2, 8], delta = 1)", R"({"huber":0.40625,"smooth_l1":0.40625,"pseudo_huber":0.333755797214})"},
            {R"(Huber loss: y_true = [3, -0.79, 2, 7], y_pred = [2.5, 0, 2, 8], delta = 1)", R"({"huber":0.2342625,"smooth_l1":0.2342625,"pseudo_huber":0.201662342897})"},
            {R"(Huber loss: y_true = [3, -0.5, 3, 7], y_pred = [2.5, 0, 2, 8], delta = 1)", R"({"huber":0.3125,"smooth_l1":0.3125,"pseudo_huber":0.266123775561})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 8], y_pred = [2.5, 0, 2, 8], delta = 1)", R"({"huber":0.0625,"smooth_l1":0.0625,"pseudo_huber":0.0590169943749})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [3.53, 0, 2, 8], delta = 1)", R"({"huber":0.1913625,"smooth_l1":0.1913625,"pseudo_huber":0.166004019673})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 1, 2, 8], delta = 1)", R"({"huber":0.40625,"smooth_l1":0.40625,"pseudo_huber":0.333755797214})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 0, 3, 8], delta = 1)", R"({"huber":0.3125,"smooth_l1":0.3125,"pseudo_huber":0.266123775561})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 0, 2, 9], delta = 1)", R"({"huber":0.4375,"smooth_l1":0.4375,"pseudo_huber":0.36803398875})"},
            {R"(Huber loss: y_true = [3, -0.5, 2, 7], y_pred = [2.5, 0, 2, 8], delta = 2)", R"({"huber":0.1875,"smooth_l1":0.09375,"pseudo_huber":0.179586801559})"},
            {R"(Huber loss: y_true = [1, 2, 3], y_pred = [4, 2, 2.5], delta = 1.5)", R"({"huber":1.16666666667,"smooth_l1":0.777777777778,"pseudo_huber":0.967620398167})"},
            {R"(Huber loss: y_true = [2, 2, 3], y_pred = [4, 2, 2.5], delta = 1.5)", R"({"huber":0.666666666667,"smooth_l1":0.444444444444,"pseudo_huber":0.540569415042})"},
            {R"(Huber loss: y_true = [1, 3, 3], y_pred = [4, 2, 2.5], delta = 1.5)", R"({"huber":1.33333333333,"smooth_l1":0.888888888889,"pseudo_huber":1.11900821703})"},
            {R"(Huber loss: y_true = [1, 2, 4], y_pred = [4, 2, 2.5], delta = 1.5)", R"({"huber":1.5,"smooth_l1":1.0,"pseudo_huber":1.2377111549})"},
            {R"(Huber loss: y_true = [1, 2, 3], y_pred = [5, 2, 2.5], delta = 1.5)", R"({"huber":1.66666666667,"smooth_l1":1.11111111111,"pseudo_huber":1.42657035137})"},
            {R"(Huber loss: y_true = [1, 2, 3], y_pred = [4, 3, 2.5], delta = 1.5)", R"({"huber":1.33333333333,"smooth_l1":0.888888888889,"pseudo_huber":1.11900821703})"},
            {R"(Huber loss: y_true = [1, 2, 3], y_pred = [4, 2, 3.53], delta = 1.5)", R"({"huber":1.17181666667,"smooth_l1":0.781211111111,"pseudo_huber":0.972491112864})"},
            {R"(Huber loss: y_true = [1, 2, 3], y_pred = [4, 2, 2.5], delta = 2.16)", R"({"huber":1.42406666667,"smooth_l1":0.659290123457,"pseudo_huber":1.14754786201})"},
            {R"(Pinball loss: y_true = [1, 2, 3], y_pred = [0, 2, 3], alpha = 0.1)", R"({"pinball":0.0333333333333})"},
            {R"(Pinball loss: y_true = [2, 2, 3], y_pred = [0, 2, 3], alpha = 0.1)", R"({"pinball":0.0666666666667})"},
            {R"(Pinball loss: y_true = [1, 3, 3], y_pred = [0, 2, 3], alpha = 0.1)", R"({"pinball":0.0666666666667})"},
            {R"(Pinball loss: y_true = [1, 2, 4], y_pred = [0, 2, 3], alpha = 0.1)", R"({"pinball":0.0666666666667})"},
            {R"(Pinball loss: y_true = [1, 2, 3], y_pred = [1, 2, 3], alpha = 0.1)", R"({"pinball":0.0})"},
            {R"(Pinball loss: y_true = [1, 2, 3], y_pred = [0, 3, 3], alpha = 0.1)", R"({"pinball":0.333333333333})"},
            {R"(Pinball loss: y_true = [1, 2, 3], y_pred = [0, 2, 4], alpha = 0.1)", R"({"pinball":0.333333333333})"},
            {R"(Pinball loss: y_true = [1, 2, 3], y_pred = [0, 2, 3], alpha = 0.24)", R"({"pinball":0.08})"},
            {R"(Pinball loss: y_true = [10, 20, 30], y_pred = [12, 15, 33], alpha = 0.9)", R"({"pinball":1.66666666667})"},
            {R"(Pinball loss: y_true = [11, 20, 30], y_pred = [12, 15, 33], alpha = 0.9)", R"({"pinball":1.63333333333})"},
            {R"(Pinball loss: y_true = [10, 21, 30], y_pred = [12, 15, 33], alpha = 0.9)", R"({"pinball":1.96666666667})"},
            {R"(Pinball loss: y_true = [10, 20, 31], y_pred = [12, 15, 33], alpha = 0.9)", R"({"pinball":1.63333333333})"},
            {R"(Pinball loss: y_true = [10, 20, 30], y_pred = [13, 15, 33], alpha = 0.9)", R"({"pinball":1.7})"},
            {R"(Pinball loss: y_true = [10, 20, 30], y_pred = [12, 16, 33], alpha = 0.9)", R"({"pinball":1.36666666667})"},
            {R"(Pinball loss: y_true = [10, 20, 30], y_pred = [12, 15, 34], alpha = 0.9)", R"({"pinball":1.7})"},
            {R"(Pinball loss: y_true = [10, 20, 30], y_pred = [12, 15, 33], alpha = 1.33)", R"(INVALID_INPUT: Quantile (pinball) loss: alpha (the quantile level) must lie strictly between 0 and 1.)"},
        });
}

// Through solve, the rejection rows check the order of the checks: a non-finite delta is reported
// before its sign, and unequal lengths before either.
TEST(MlHuberLoss, ExactBranchesAndCancellationFreePseudoHuber) {
    // Shared prefix of every Huber rejection seen through solve. Direct calls return the message
    // alone, without this prefix or the closing period.
    const std::string name = "INVALID_INPUT: Huber, smooth L1 and pseudo-Huber loss: ";
    // For residual 0.1 with delta 0.1: huber 0.1²/2 = 0.005, smooth_l1 0.005/0.1 = 0.05, and
    // pseudo-Huber 0.01·(√2 − 1) = 0.00414…
    expect_answers("ml_huber_loss", {
        // The worked example: exactly 3/16.
        {R"({"y_true": "[3, -0.5, 2, 7]", "y_pred": "[2.5, 0, 2, 8]", "delta": 1})", R"({"huber":0.1875,"smooth_l1":0.1875,"pseudo_huber":0.162570384968})"},
        {R"({"y_true": "[0.5, -1.25, 3, 10]", "y_pred": "[0.25, 0.75, 2.9, -4]", "delta": 1.35})", R"({"huber":4.9534375,"smooth_l1":3.66921296296,"pseudo_huber":4.65904441305})"},
        // The linear branch: 1 · (2 − 1/2), and sqrt 5 − 1.
        {R"({"y_true": "[0]", "y_pred": "[2]", "delta": 1})", R"({"huber":1.5,"smooth_l1":1.5,"pseudo_huber":1.2360679775})"},
        // A residual of exactly delta takes the quadratic branch (both give
        // delta²/2); so does 0.2 − 0.1 against 0.1, whose exact difference is
        // the exact value of the double 0.1.
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "delta": 1})", R"({"huber":0.25,"smooth_l1":0.25,"pseudo_huber":0.207106781187})"},
        {R"({"y_true": "[0.1]", "y_pred": "[0.2]", "delta": 0.1})", R"({"huber":0.005,"smooth_l1":0.05,"pseudo_huber":0.00414213562373})"},
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1, 2, 3]", "delta": 2})", R"({"huber":0.0,"smooth_l1":0.0,"pseudo_huber":0.0})"},
        // x² = 1e-28: delta²(sqrt(1 + x²) − 1) would cancel to 0.
        {R"({"y_true": "[1e-8, 3]", "y_pred": "[0, 3]", "delta": 1e6})", R"({"huber":2.5e-17,"smooth_l1":2.5e-23,"pseudo_huber":2.5e-17})"},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "delta": 0})", name + "delta must be positive."},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "delta": -1})", name + "delta must be positive."},
        // Finiteness is tested before the sign, the lengths before both.
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "delta": -1e999})", name + "delta must be a finite number."},
        {R"({"y_true": "[1, 2]", "y_pred": "[1]", "delta": 0})", name + "y_true and y_pred must have the same length."},
    });
}

// The range for alpha is open: 0 and 1 are rejected as firmly as −0.5 and 1.5.
TEST(MlQuantileLoss, AsymmetricCostsAndStrictRange) {
    const std::string name = "INVALID_INPUT: Quantile (pinball) loss: ";
    // One message for all four out-of-range alphas: 1.5, 1, 0 and −0.5.
    const std::string range = name + "alpha (the quantile level) must lie strictly between 0 and 1.";
    // Worked check for residuals −0.2 and 0.1 with alpha 0.1: the over-prediction costs 0.9·0.2 =
    // 0.18 and the under-prediction 0.1·0.1 = 0.01, so the mean is 0.19/2 = 0.095. Alpha 1e999
    // reads as an infinity, so it gets the finiteness message rather than the range one. With
    // alpha 2 and lengths 3 and 2, the length message wins.
    expect_answers("ml_quantile_loss", {
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[0, 2, 3]", "alpha": 0.1})", R"({"pinball":0.0333333333333})"},
        {R"({"y_true": "[10, 20, 30]", "y_pred": "[12, 15, 33]", "alpha": 0.9})", R"({"pinball":1.66666666667})"},
        {R"({"y_true": "[0.5, -1.25, 3, 10]", "y_pred": "[0.25, 0.75, 2.9, -4]", "alpha": 0.3})", R"({"pinball":1.42625})"},
        // An under-prediction costs alpha per unit, an over-prediction 1 − alpha.
        {R"({"y_true": "[1]", "y_pred": "[0]", "alpha": 0.25})", R"({"pinball":0.25})"},
        {R"({"y_true": "[0]", "y_pred": "[1]", "alpha": 0.25})", R"({"pinball":0.75})"},
        // alpha 0.5: half the mean absolute error.
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": 0.5})", R"({"pinball":0.25})"},
        {R"({"y_true": "[0.1, 0.2]", "y_pred": "[0.3, 0.1]", "alpha": 0.1})", R"({"pinball":0.095})"},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": 1.5})", range},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": 1})", range},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": 0})", range},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": -0.5})", range},
        {R"({"y_true": "[1, 2]", "y_pred": "[1, 3]", "alpha": 1e999})", name + "alpha must be a finite number."},
        {R"({"y_true": "[1, 2, 3]", "y_pred": "[1, 3]", "alpha": 2})", name + "y_true and y_pred must have the same length."},
    });
}

// Values the engine's typed reading stops earlier (NaN, an infinity, an empty
// vector, a Bool) still get the procedures' own messages, in the order of the
// checks.
TEST(MlRobustLossesDirectCalls, RejectInTheOrderOfTheChecks) {
    // A one-element vector and a two-element vector, paired to make the lengths agree or differ as
    // each case needs.
    const zv::RuntimeValue one = floats({1.0});
    const zv::RuntimeValue two = floats({1.0, 2.0});
    // Each call also carries faults that later checks would catch, such as a NaN delta or alpha
    // throughout. The message therefore names the first check that fails. For example, empty
    // y_true with NaN y_pred reports the emptiness, not the NaN. A Bool delta gets the finiteness
    // message. -0.0 passes the finiteness check but fails "positive", because zero of either sign
    // is not positive.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {orbista::ml_huber_loss({floats({}), floats({kNaN}), number(kNaN)}), "y_true needs at least 1 values"},
        {orbista::ml_huber_loss({floats({kNaN}), floats({}), number(kNaN)}), "every value in y_true must be a finite number"},
        {orbista::ml_huber_loss({one, floats({}), number(kNaN)}), "y_pred needs at least 1 values"},
        {orbista::ml_huber_loss({one, floats({-kInf}), number(kNaN)}), "every value in y_pred must be a finite number"},
        {orbista::ml_huber_loss({two, one, number(kNaN)}), "y_true and y_pred must have the same length"},
        {orbista::ml_huber_loss({one, one, number(kNaN)}), "delta must be a finite number"},
        {orbista::ml_huber_loss({one, one, zv::bool_value(true)}), "delta must be a finite number"},
        {orbista::ml_huber_loss({one, one, number(-0.0)}), "delta must be positive"},
        {orbista::ml_quantile_loss({floats({}), floats({}), number(kNaN)}), "y_true needs at least 1 values"},
        {orbista::ml_quantile_loss({floats({kInf}), floats({}), number(kNaN)}), "every value in y_true must be a finite number"},
        {orbista::ml_quantile_loss({one, floats({}), number(kNaN)}), "y_pred needs at least 1 values"},
        {orbista::ml_quantile_loss({one, floats({kNaN}), number(kNaN)}), "every value in y_pred must be a finite number"},
        {orbista::ml_quantile_loss({one, two, number(kNaN)}), "y_true and y_pred must have the same length"},
        {orbista::ml_quantile_loss({one, one, number(kNaN)}), "alpha must be a finite number"},
        {orbista::ml_quantile_loss({one, one, zv::bool_value(true)}), "alpha must be a finite number"},
        {orbista::ml_quantile_loss({one, one, number(1.0)}), "alpha (the quantile level) must lie strictly between 0 and 1"},
    };
    // rejection_of turns a success, or an error of another kind, into a note string. A wrong
    // outcome then shows up as a message mismatch on that case instead of stopping the loop.
    for (const auto& [result, message] : cases) EXPECT_EQ(rejection_of(result), message);
}

// One base example per procedure, the same inputs as the worked examples above: Huber with delta
// 1, and pinball with alpha 0.9.
TEST(MlRobustLossesResiduals, SecondRunAgreesExactly) {
    const std::vector<ResidualCase> cases = {
        {"ml_huber_loss", {{"y_true", vector_arg({3, -0.5, 2, 7})}, {"y_pred", vector_arg({2.5, 0, 2, 8})}, {"delta", number_arg(1)}}},
        {"ml_quantile_loss", {{"y_true", vector_arg({10, 20, 30})}, {"y_pred", vector_arg({12, 15, 33})}, {"alpha", number_arg(0.9)}}},
    };
    // The test expects the helper to report a zero residual for each listed procedure and argument
    // set.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace robust_regression_losses_test
