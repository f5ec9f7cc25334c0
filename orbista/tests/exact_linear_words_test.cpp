// The exact linear models compute on 128-bit words while the values fit and
// on big integers otherwise, and a fit that stops fitting words part-way runs
// again on big integers. Either road must give the same answer and count the
// same work, also when the work limit ends the computation. Each case is
// checked as answered and with half its steps as the limit; the answers and
// step counts were taken from the computation on Fractions and big integers
// alone.
#include "rejections_support.hpp"
#include "support/number_lists.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace exact_linear_words_test {

namespace {

using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::rows;

using Call = std::function<zv::Result<RuntimeValue>()>;

// One call with its expected answer text, its step count when run freely, and its step count when
// limited to half of that.
struct WordCase {
    const char* label;
    Call call;
    const char* answer;
    std::uint64_t steps;
    std::uint64_t steps_at_half_limit;
};

// The answer (or rejection) and the steps counted; with a limit, that many
// steps are allowed beyond the current count.
struct Outcome {
    std::string answer;
    std::uint64_t steps = 0;
};

// Runs the call once and returns its answer text and the work it counted; the maximum value of
// limit means no limit is set.
Outcome run(const Call& call, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) {
    const std::uint64_t before = zv::work_counter();
    // The limit is absolute on the work counter, so it is placed limit steps past the count taken
    // before the call.
    if (limit != std::numeric_limits<std::uint64_t>::max()) zv::set_work_limit(before + limit);
    const zv::Result<RuntimeValue> answer = call();
    // Steps are a difference of the global counter, so work done by earlier tests does not enter.
    const std::uint64_t steps = zv::work_counter() - before;
    // Lifting the limit and taking the hit flag afterwards leave no limit and no stale hit for the
    // next run or test.
    zv::set_work_limit(std::numeric_limits<std::uint64_t>::max());
    zv::take_work_limit_hit();
    // Success is shown by its repr and failure by its rejection text, so both compare as plain
    // strings.
    return {answer ? zv::value_repr(*answer) : rejections::rejection_of(answer), steps};
}

// Each case runs twice: once freely and once limited to half its steps by integer division. The
// limited count is one more than that half: 243 steps give a limit of 121 and 122 counted steps,
// and 1233 give 616 and 617.
void expect_same_answers_and_work(const std::vector<WordCase>& cases) {
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome answered = run(c.call);
        EXPECT_EQ(answered.answer, c.answer);
        EXPECT_EQ(answered.steps, c.steps);
        const Outcome limited = run(c.call, c.steps / 2);
        // A limited run must end with the work-limit error, whichever road the computation was on
        // when it stopped.
        EXPECT_EQ(limited.answer, R"(not a rejection: Unsupported("work limit"))");
        EXPECT_EQ(limited.steps, c.steps_at_half_limit);
    }
}

// The builders capture their arguments by value, so the returned call can run again for the
// limited pass; kfold also wraps k as an integer value.
Call kfold(RuntimeValue X, RuntimeValue y, std::int64_t k) {
    return [=] { return orbista::ml_kfold_cv_linear_regression({X, y, zv::int_value(k)}); };
}
Call loocv(RuntimeValue X, RuntimeValue y) {
    return [=] { return orbista::ml_loocv_linear_regression({X, y}); };
}
Call ridge(RuntimeValue X, RuntimeValue y, RuntimeValue alpha) {
    return [=] { return orbista::ml_ridge_regression({X, y, alpha}); };
}
Call perceptron(RuntimeValue X, RuntimeValue y, RuntimeValue w, RuntimeValue b, RuntimeValue lr) {
    return [=] { return orbista::ml_perceptron_epoch({X, y, w, b, lr}); };
}
Call svm(RuntimeValue w, RuntimeValue b, RuntimeValue X) {
    return [=] { return orbista::ml_linear_svm_decision({w, b, X}); };
}
Call mse(RuntimeValue X, RuntimeValue y, RuntimeValue w, RuntimeValue b) {
    return [=] { return orbista::ml_mse_gradient({X, y, w, b}); };
}
Call step(RuntimeValue X, RuntimeValue y, RuntimeValue w, RuntimeValue b, RuntimeValue lr) {
    return [=] { return orbista::ml_gradient_descent_step_linear({X, y, w, b, lr}); };
}

// 2^61 + 2^9: next to 1 its digit takes 62 bits, the most a word road takes,
// so the digits fit and their squares do not.
const double kBig = std::ldexp(4503599627370497.0, 9);

// Entries of about 2^31 digits: the normal equations fit words, the
// fraction-free elimination leaves them after its first columns.
const std::vector<std::vector<double>> kWide = {
    {1e9 + 0.5, 3, 7e8 + 0.25}, {2, 1e9 + 0.75, 5}, {3e9 + 0.5, 4, 1}, {1, 2e9 + 0.25, 3},
    {5, 6, 7e9 + 0.5},          {2e9 + 0.5, 1, 2},  {4, 3e9 + 0.75, 9}, {8, 7, 6e9 + 0.25}};
// Eight rows, matched by eight targets in the kfold case with four folds.
const RuntimeValue kWideRows = rows(kWide);
// The first rows of kWide without the last dropped ones: 1 leaves seven rows for the seven-target
// loocv case, and 3 leaves five for ridge. dropped must not exceed eight.
RuntimeValue kWideRowsBut(std::size_t dropped) {
    return rows(std::vector<std::vector<double>>(kWide.begin(), kWide.end() - static_cast<std::ptrdiff_t>(dropped)));
}
// Small integer features, used by the cases labelled words.
const RuntimeValue kTwoFeatures = rows({{1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 2}, {6, 5}, {7, 4}, {8, 6}});

// The labels name the road each case takes: kBig and kWide feed the cases beyond words, and small
// values the ones on words. The singular and leverage rejections must count the same work as
// answers do.
TEST(ExactLeastSquaresOnWords, SameAnswersAndWorkOnEitherRoad) {
    // Expected answers are reprs with at most twelve significant digits; the two trailing numbers
    // are the free and the half-limit step counts.
    expect_same_answers_and_work({
        {"kfold normal equations beyond words", kfold(rows({{1}, {kBig}, {3}, {-kBig}, {5}, {7}}), floats({1, 2, 3, 4, 5, 6}), 2),
         "{'fold_mse': [17.1666666667, 9.66666666667], 'mean_mse': 13.4166666667}", 243, 122},
        {"kfold elimination beyond words", kfold(kWideRows, floats({1.5, 2, 3, 4, 5.5, 6, 7, 8}), 4),
         "{'fold_mse': [16.4603973751, 15.3736903065, 16.8043077613, 7.04823246323], 'mean_mse': 13.9216569766}", 1233, 617},
        {"kfold words", kfold(kTwoFeatures, floats({2, 4, 5, 9, 9, 14, 13, 17}), 4),
         "{'fold_mse': [0.0537764003673, 0.0391984182789, 0.326697530864, 0.411248852158], 'mean_mse': 0.207730300417}", 709, 355},
        {"loocv normal equations beyond words", loocv(rows({{1}, {kBig}, {3}, {-kBig}, {5}}), floats({1, 2, 3, 4, 5})),
         "{'press': 12.5, 'loocv_mse': 2.5}", 243, 122},
        {"loocv elimination beyond words", loocv(kWideRowsBut(1), floats({1.5, 2, 3, 4, 5.5, 6, 7})),
         "{'press': 232.968365144, 'loocv_mse': 33.2811950205}", 1423, 712},
        {"loocv words", loocv(kTwoFeatures, floats({2, 4, 5, 9, 9, 14, 13, 17})),
         "{'press': 1.4709567242, 'loocv_mse': 0.183869590525}", 810, 406},
        {"loocv words singular", loocv(rows({{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}}), floats({1, 2, 3, 4, 5})),
         "the linear system is singular (the columns are linearly dependent)", 127, 64},
        {"loocv words leverage", loocv(rows({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}), floats({1, 3, 2, 5, 4})),
         "a sample has leverage 1: leaving it out makes the fit undetermined", 562, 282},
        {"ridge words", ridge(rows({{1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 2}, {6, 5}}), floats({2, 4, 5, 9, 9, 14}), zv::float_value(0.5)),
         "{'w': [1.13541666667, 1.27083333333], 'b': 0.651041666667, 'train_mse': 0.0401023582176}", 181, 91},
        {"ridge words singular", ridge(rows({{1, 2}, {2, 4}, {3, 6}}), floats({1, 2, 3}), zv::int_value(0)),
         "the linear system is singular (the columns are linearly dependent)", 72, 37},
        {"ridge beyond words", ridge(rows({{1, kBig}, {2, 1}, {3, -kBig}, {4, 3}}), floats({2, 4, 5, 9}), zv::float_value(1e-300)),
         "{'w': [2.66666666667, 5.05961013827e-19], 'b': -1.66666666667, 'train_mse': 0.0416666666667}", 131, 66},
        {"ridge elimination beyond words", ridge(kWideRowsBut(3), floats({1.5, 2, 3, 4, 5.5}), zv::float_value(0.1)),
         "{'w': [1.01528117283e-09, 2.03117359502e-09, 7.92874605499e-10], 'b': -0.0519559968065, 'train_mse': 0.000183374050723}", 275, 138},
    });
}

// Same check for the single-pass kernels. Values such as 1e300, 1e-300 and 1e150 appear in the
// cases labelled beyond words, and ties at zero are covered too.
TEST(LinearModelKernelsOnWords, SameAnswersAndWorkOnEitherRoad) {
    // Tie example: w (2, -1), b 0 and x (0.1, 0.2) score exactly 0, which counts as a miss for
    // label 1 and gives w (2.1, -0.8). The second sample then scores 0.63 against label -1, giving
    // w (1.8, -0.8), b back to 0 and two updates. In the hyperplane case a decision of 0.0 gets
    // class -1.
    expect_same_answers_and_work({
        {"perceptron words", perceptron(rows({{2, 1}, {-1, -2}, {1, -1}, {-2, 1}, {0.5, 0.25}}), ints({1, -1, 1, -1, -1}), floats({0.1, -0.3}), zv::float_value(0.2), zv::float_value(0.1)),
         "{'w_new': [0.15, -0.125], 'b_new': 0.0, 'n_updates': 2}", 54, 28},
        {"perceptron beyond words", perceptron(rows({{2, 1e300}, {-1, -2}, {1e-300, -1}}), ints({1, -1, 1}), floats({0.1, -0.3}), zv::float_value(0.2), zv::float_value(0.1)),
         "{'w_new': [0.3, 1e+299], 'b_new': 0.4, 'n_updates': 2}", 40, 21},
        {"perceptron tie at zero", perceptron(rows({{0.1, 0.2}, {0.3, 0}}), ints({1, -1}), floats({2, -1}), zv::int_value(0), zv::int_value(1)),
         "{'w_new': [1.8, -0.8], 'b_new': 0.0, 'n_updates': 2}", 33, 17},
        {"svm words", svm(floats({0.1, 0.2, -0.3}), zv::float_value(0.5), rows({{1, 2, 3}, {0.3, 0.6, 1}, {0, 0, 0}})),
         "{'decision': [0.1, 0.35, 0.5], 'classes': [1, 1, 1], 'margin_width': 5.34522483825, 'distances': [0.267261241912, 0.935414346693, 1.33630620956]}", 35, 18},
        {"svm beyond words", svm(floats({1e150, 1e-300}), zv::float_value(1e-300), rows({{1, 2}, {-1e-10, 3}})),
         "{'decision': [1e+150, -1e+140], 'classes': [1, -1], 'margin_width': 2e-150, 'distances': [1.0, 1e-10]}", 21, 11},
        {"svm on the hyperplane", svm(floats({0.5, 0.25}), zv::int_value(-1), rows({{1, 2}, {3, 1}, {1, 1.5}})),
         "{'decision': [0.0, 0.75, -0.125], 'classes': [-1, 1, -1], 'margin_width': 3.577708764, 'distances': [0.0, 1.3416407865, 0.22360679775]}", 28, 15},
        {"mse words", mse(rows({{1, 2}, {3, 4}, {5, 6}}), floats({1, 2, 3}), floats({0.1, 0.2}), zv::float_value(0.3)),
         "{'loss': 0.466666666667, 'grad_w': [-4.66666666667, -5.86666666667], 'grad_b': -1.2}", 50, 26},
        {"gd words squares beyond", step(rows({{1, 2}, {3, 4}, {5, 6}}), floats({1, 2, 3}), floats({0.1, 0.2}), zv::int_value(0), zv::float_value(0.01)),
         "{'w_new': [0.164666666667, 0.282666666667], 'b_new': 0.018, 'loss_before': 0.916666666667, 'loss_after': 0.135083851852}", 82, 42},
        {"gd beyond words", step(rows({{1, 2}, {3, 4}, {5, 6}}), floats({1, 2, 3}), floats({0.1, 0.2}), zv::float_value(1e-30), zv::float_value(1e-20)),
         "{'w_new': [0.1, 0.2], 'b_new': 1.8000000001e-20, 'loss_before': 0.916666666667, 'loss_after': 0.916666666667}", 82, 42},
    });
}

}  // namespace

}  // namespace exact_linear_words_test
