// The linear classifiers through solve on the built-in model: logistic
// regression prediction and fit, the perceptron epoch and the linear SVM
// decision values, with their rejections in the order they are tested and
// direct calls for values the engine's typed reading never lets through.
// Expected values come from the worked examples and from python3 (math.fsum,
// fractions) following the same order of operations.
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/base/result.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace linear_classifiers_test {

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

// --- logistic regression prediction ---

TEST(LogisticRegressionPredict, ClassifiesByTheSignOfTheLogit) {
    expect_answers(
        "ml_logistic_regression_predict",
        {
            {R"({"w": "[0.8, -0.4]", "b": -0.2, "X": "[[1, 2], [3, 1], [0, 0]]"})",
             R"({"probabilities":[0.450166002688,0.8581489351,0.450166002688],"classes":[0,1,0],"logits":[-0.2,1.8,-0.2]})"},
            // A logit of exactly 0 is class 0.
            {R"({"w": "[2]", "b": -3, "X": "[[1], [1.5], [2]]"})",
             R"({"probabilities":[0.26894142137,0.5,0.73105857863],"classes":[0,0,1],"logits":[-1.0,0.0,1.0]})"},
            {R"({"w": "[3]", "b": -3, "X": "[[1], [1.5], [2]]"})",
             R"({"probabilities":[0.5,0.817574476194,0.952574126822],"classes":[0,1,1],"logits":[0.0,1.5,3.0]})"},
            {R"({"w": "[2]", "b": -4, "X": "[[1], [1.5], [2]]"})",
             R"({"probabilities":[0.119202922022,0.26894142137,0.5],"classes":[0,0,0],"logits":[-2.0,-1.0,0.0]})"},
            {R"({"w": "[1.20, -0.4]", "b": -0.2, "X": "[[1, 2], [3, 1], [0, 0]]"})",
             R"({"probabilities":[0.549833997312,0.952574126822,0.450166002688],"classes":[1,1,0],"logits":[0.2,3.0,-0.2]})"},
            {R"({"w": "[0.8, -0.4]", "b": -0.37, "X": "[[1, 2], [3, 1], [0, 0]]"})",
             R"({"probabilities":[0.408541021567,0.836169638777,0.408541021567],"classes":[0,1,0],"logits":[-0.37,1.63,-0.37]})"},
            // Far out the probability saturates without an overflow.
            {R"({"w": "[1]", "b": 0, "X": "[[800], [-800]]"})",
             R"({"probabilities":[1.0,0.0],"classes":[1,0],"logits":[800.0,-800.0]})"},
        });
}

TEST(LogisticRegressionPredict, RejectsMismatchesAndLeavesOverflowToTheRuntime) {
    const std::string prefix = "INVALID_INPUT: Logistic regression prediction from given weights: ";
    expect_answers("ml_logistic_regression_predict",
                   {
                       {R"({"w": "[1, 2, 3]", "b": 0, "X": "[[1, 2], [3, 4]]"})", prefix + "w needs one weight per column of X."},
                       // Products beyond the double range are not refused by
                       // the computation: an infinite logit is not answered,
                       // infinities of both signs fail the exactly rounded sum
                       // with its own Value error, and finite products whose
                       // sum overflows are the runtime's Overflow.
                       {R"({"w": "[1e200]", "b": 0, "X": "[[1e200]]"})", prefix + "logits is too large to represent."},
                       {R"({"w": "[1e200, -1e200]", "b": 0, "X": "[[1e200, 1e200]]"})", prefix + "-inf + inf in fsum."},
                       {R"({"w": "[1e308]", "b": 1e308, "X": "[[1]]"})", prefix + "logits is too large to represent."},
                   });
    const auto overflow =
        orbista::ml_logistic_regression_predict({floats({1e308, 1e308}), zv::float_value(0), rows({{1, 1}})});
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error().kind, zv::ErrorKind::Overflow);
    const auto call = [](zv::RuntimeValue w, zv::RuntimeValue b, zv::RuntimeValue X) {
        return orbista::ml_logistic_regression_predict({w, b, X});
    };
    // w, then b, then X.
    expect_rejection(call(floats({kNaN}), zv::float_value(kNaN), zv::list_value({})), "every value in w must be a finite number");
    expect_rejection(call(zv::list_value({}), zv::float_value(0), rows({{1}})), "w needs at least 1 values");
    expect_rejection(call(floats({1}), zv::float_value(kInf), zv::list_value({})), "b must be a finite number");
    expect_rejection(call(floats({1}), zv::float_value(0), zv::list_value({})), "X needs at least 1 rows");
    expect_rejection(call(floats({1}), zv::float_value(0), zv::list_value({floats({1}), floats({1, 2})})), "X must be rectangular");
    expect_rejection(call(floats({1}), zv::float_value(0), rows({{kNaN}})), "every entry of X must be a finite number");
}

// --- logistic regression fit ---

TEST(LogisticRegressionFit, ConvergesByFullNewtonSteps) {
    expect_answers(
        "ml_logistic_regression_fit",
        {
            // Six Newton steps; the samples at 1.5 and 3 are misclassified.
            {R"({"X": "[[0.5], [1], [1.5], [2], [2.5], [3], [3.5], [4]]", "y": "[0, 0, 1, 0, 1, 0, 1, 1]", "C": 1})",
             R"({"w":[0.73877634783],"b":-1.66224678262,"objective":4.65311431474,"train_accuracy":0.75})"},
            {R"({"X": "[[1, 2], [2, 1], [3, 3], [4, 5], [5, 4], [6, 6], [1, 4], [5, 1]]", "y": "[0, 0, 1, 1, 1, 1, 0, 1]", "C": 0.5})",
             R"({"w":[0.893826419271,0.274742800239],"b":-2.98571624633,"objective":1.28269804032,"train_accuracy":1.0})"},
            // Separable data: the penalty keeps the optimum finite.
            {R"({"X": "[[0], [1]]", "y": "[0, 1]", "C": 1})",
             R"({"w":[0.444646942557],"b":-0.222323471278,"objective":1.27515790766,"train_accuracy":1.0})"},
            // Identical columns share the weight.
            {R"({"X": "[[1, 1], [2, 2], [3, 3]]", "y": "[0, 1, 1]", "C": 1})",
             R"({"w":[0.555501107515,0.555501107515],"b":-1.3938142734,"objective":1.36710659736,"train_accuracy":1.0})"},
            {R"({"X": "[[0.5], [1], [1.5], [2], [2.5], [3], [3.5], [4]]", "y": "[0, 0, 1, 0, 1, 0, 1, 1]", "C": 1e-11})",
             R"({"w":[2.49999999993e-11],"b":-5.62499999985e-11,"objective":5.54517744445e-11,"train_accuracy":0.75})"},
            // Every sample predicted 1: the exact count 2/3.
            {R"({"X": "[[5], [5], [5]]", "y": "[0, 1, 1]", "C": 1})",
             R"({"w":[3.33066907388e-16],"b":0.69314718056,"objective":1.90954250488,"train_accuracy":0.666666666667})"},
        });
}

// Three features: the fitted parameters agree with a trust-region Newton
// minimisation of the same objective in SciPy (gradient tolerance 1e-14) to
// 1e-15, and with scikit-learn's LogisticRegression to its tolerance.
TEST(LogisticRegressionFit, AgreesWithAnIndependentMinimisation) {
    const std::string X3 =
        "[[0.2, 1.1, -0.5], [1.4, -0.3, 0.8], [-0.7, 0.9, 1.6], [2.2, 0.1, -1.2], [0.3, -1.5, 0.4], [-1.1, 0.6, -0.9], "
        "[1.8, 1.7, 0.2], [-0.2, -0.8, -1.7], [0.9, 0.3, 1.1], [-1.6, -1.2, 0.7]]";
    expect_answers(
        "ml_logistic_regression_fit",
        {
            {R"({"X": ")" + X3 + R"(", "y": "[1, 1, 0, 1, 0, 0, 1, 0, 1, 0]", "C": 2})",
             R"({"w":[1.78588205912,0.949723857731,0.018506119757],"b":-0.602854094411,"objective":5.3687037026,"train_accuracy":1.0})"},
            {R"({"X": ")" + X3 + R"(", "y": "[1, 0, 0, 1, 0, 1, 1, 0, 0, 1]", "C": 1})",
             R"({"w":[-0.187998911897,0.64324815299,-0.601335626599],"b":0.0297365099299,"objective":5.77147041732,"train_accuracy":0.8})"},
        });
}

// Direct fits: the answer or refusal and the work steps counted, which the
// figures' step budgets rely on; values from the fit on the runtime's Floats,
// step counts as counted with the sigmoid computed on doubles.
TEST(LogisticRegressionFit, SameAnswersAndWorkOnDirectCalls) {
    const struct {
        const char* label;
        zv::RuntimeValue X, y;
        double C;
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"documented", rows({{0.5}, {1}, {1.5}, {2}, {2.5}, {3}, {3.5}, {4}}), floats({0, 0, 1, 0, 1, 0, 1, 1}), 1, "{'w': [0.73877634783], 'b': -1.66224678262, 'objective': 4.65311431474, 'train_accuracy': 0.75}", 980},
        {"two features", rows({{0.5, 1}, {1, -1}, {1.5, 2}, {2, 0.5}, {2.5, -2}, {3, 1}, {3.5, 0}, {4, 3}}),
         floats({0, 0, 1, 0, 1, 0, 1, 1}), 0.5, "{'w': [0.550284862539, 0.0543411913225], 'b': -1.26536094473, 'objective': 2.42495733395, 'train_accuracy': 0.75}", 1553},
        {"strong penalty", rows({{1, 2, 3}, {2, 1, 0}, {3, 3, 1}, {0, 1, 2}, {5, 4, 4}}), floats({1, 0, 1, 0, 1}), 1e-3, "{'w': [0.00238458609715, 0.0023886837511, 0.00199007646511], 'b': 0.390990763193, 'objective': 0.00335734034474, 'train_accuracy': 0.6}", 1878},
        {"weak penalty", rows({{1}, {2}, {3}, {4}, {5}, {6}}), floats({0, 1, 0, 1, 1, 1}), 1e6, "{'w': [1.14466072373], 'b': -2.76999756484, 'objective': 2440125.48345, 'train_accuracy': 0.666666666667}", 1034},
        {"separable", rows({{1}, {2}, {3}, {4}}), floats({0, 0, 1, 1}), 1e12, "Value(\"Newton's method did not converge\")", 18604},
        {"huge features", rows({{1e200}, {-1e200}, {3e200}}), floats({0, 1, 1}), 1, "Value(\"the linear system is singular (the columns are linearly dependent)\")", 65},
        {"tiny features", rows({{1e-300}, {-1e-300}, {3e-300}}), floats({0, 1, 1}), 1, "{'w': [1.331339e-317], 'b': 0.69314718056, 'objective': 1.90954250488, 'train_accuracy': 0.666666666667}", 432},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        const zv::Result<zv::RuntimeValue> fit =
            orbista::ml_logistic_regression_fit({c.X, c.y, zv::float_value(c.C)});
        const std::uint64_t steps = zv::work_counter() - before;
        EXPECT_EQ(fit ? zv::value_repr(*fit) : zv::format_runtime_error(fit.error()), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

// Inputs that take the fit's other roads: feature pairs whose Hessian
// products differ with the order of the factors (and pairs where they agree
// only on some rows), features twenty binades apart, and C as an Int, a
// BigInt and a BigInt beyond the doubles. Answers and work steps as the fit
// on the runtime's values gave them.
TEST(LogisticRegressionFit, SameAnswersAndWorkOnOtherRoads) {
    const zv::RuntimeValue odd_features = rows({{3, 5}, {5, 3}, {3, 3}, {5, 5}, {6, 7}, {7, 3}});
    const zv::RuntimeValue odd_labels = floats({0, 1, 0, 1, 1, 0});
    const struct {
        const char* label;
        zv::RuntimeValue X, y, C;
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"products differ with the order", odd_features, odd_labels, zv::float_value(1), "{'w': [0.358890928392, 0.503263360823], 'b': -3.88246456243, 'objective': 3.43621460794, 'train_accuracy': 0.666666666667}", 1507},
        // A Hessian entry taken from its mirror here would change the last
        // digit of a weight, or the number of Newton steps.
        {"order matters in one row", rows({{4, 3}, {-4, -3}, {-2, -3}, {3, 5}}), floats({0, 1, 0, 0}), zv::float_value(10),
         "{'w': [-2.12810148062, -0.00024776984226], 'b': -6.38506448438, 'objective': 4.51427656445, 'train_accuracy': 1.0}", 2103},
        {"order matters in three rows", rows({{-7, -9}, {-6, -3}, {-8, 5}, {0, -3}}), floats({0, 1, 0, 0}), zv::float_value(10),
         "{'w': [-0.127098137678, -0.0380448725131], 'b': -1.90230485998, 'objective': 21.9418796238, 'train_accuracy': 0.75}", 1172},
        {"C an Int", odd_features, odd_labels, zv::int_value(2), "{'w': [0.426489012482, 0.61075565899], 'b': -4.65415357216, 'objective': 6.64324979359, 'train_accuracy': 0.666666666667}", 1507},
        {"three mixed features", rows({{0.3, 1.7, -2.2}, {1.1, -0.6, 0.9}, {-1.3, 2.5, 0.4}, {2.9, 0.2, -1.1}, {0.7, -1.9, 1.6}, {-0.4, 0.8, -0.3}}),
         floats({1, 0, 1, 1, 0, 0}), zv::float_value(3), "{'w': [0.744049606222, 1.56928556125, -0.62833985657], 'b': -1.60018231678, 'objective': 5.11914349595, 'train_accuracy': 1.0}", 3310},
        {"far samples", rows({{-60, 1}, {-45, 2}, {1, -1}, {2, 0.5}, {40, 3}, {70, -2}}), floats({0, 0, 1, 0, 1, 1}), zv::float_value(10),
         "{'w': [0.334473788347, -2.35374070978], 'b': -1.07142643124, 'objective': 6.56351444356, 'train_accuracy': 1.0}", 3175},
        {"features far apart", rows({{1e-20, 1}, {1e20, 2}, {-3e-20, -1}, {-2e20, 0.5}, {5e-21, -2}}), floats({0, 1, 1, 0, 1}), zv::float_value(1),
         "Value(\"the linear system is singular (the columns are linearly dependent)\")", 189},
        {"C a BigInt", rows({{1}, {2}, {3}, {4}}), floats({0, 1, 0, 1}), zv::int_value_from_bigint(zv::BigInteger("100000000000000000000000000000", 10)),
         "{'w': [0.90818426256], 'b': -2.2704606564, 'objective': 2.34748653512e+29, 'train_accuracy': 0.5}", 604},
        {"C beyond the doubles", rows({{1}, {2}, {3}, {4}}), floats({0, 1, 0, 1}), zv::int_value_from_bigint(zv::BigInteger(std::string(400, '9').c_str(), 10)), "Overflow", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        const zv::Result<zv::RuntimeValue> fit = orbista::ml_logistic_regression_fit({c.X, c.y, c.C});
        const std::uint64_t steps = zv::work_counter() - before;
        EXPECT_EQ(fit ? zv::value_repr(*fit) : zv::format_runtime_error(fit.error()), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(LogisticRegressionFit, RejectsInTheOrderTested) {
    const std::string prefix = "INVALID_INPUT: Logistic regression fit (L2, stated C): ";
    const std::string labels = prefix + "labels must be 0 and 1, both present.";
    expect_answers(
        "ml_logistic_regression_fit",
        {
            {R"({"X": "[[1], [2]]", "y": "[1, 1]", "C": 1})", labels},
            {R"({"X": "[[1], [2], [3]]", "y": "[0, 2, 1]", "C": 1})", labels},
            {R"({"X": "[[1], [2], [3]]", "y": "[0, 0.5, 1]", "C": 1})", labels},
            {R"({"X": "[[1], [2], [3]]", "y": "[0, 1]", "C": 1})", prefix + "y needs one label per row of X."},
            {R"({"X": "[[1]]", "y": "[1]", "C": 1})", prefix + "X needs at least 2 rows."},
            {R"({"X": "[[1], [2]]", "y": "[0, 1]", "C": 0})", prefix + "C (inverse regularisation strength) must be positive."},
            {R"({"X": "[[1], [2]]", "y": "[0, 1]", "C": -1})", prefix + "C (inverse regularisation strength) must be positive."},
            // The intercept's curvature falls below the relative threshold.
            {R"({"X": "[[0.5], [1], [1.5], [2], [2.5], [3], [3.5], [4]]", "y": "[0, 0, 1, 0, 1, 0, 1, 1]", "C": 1e-13})",
             prefix + "the linear system is singular (the columns are linearly dependent)."},
            {R"({"X": "[[0], [1]]", "y": "[0, 1]", "C": 1000000})", prefix + "Newton's method did not converge."},
        });
    const auto call = [](zv::RuntimeValue X, zv::RuntimeValue y, zv::RuntimeValue C) {
        return orbista::ml_logistic_regression_fit({X, y, C});
    };
    expect_rejection(call(rows({{1}, {2}}), floats({0, 1}), zv::float_value(kNaN)), "C must be a finite number");
    expect_rejection(call(rows({{1}, {2}}), floats({0, kNaN}), zv::float_value(1)), "every value in y must be a finite number");
    // -0.0 counts as the label 0.
    EXPECT_TRUE(call(rows({{1}, {2}}), floats({-0.0, 1}), zv::float_value(1)).has_value());
    // Finite features whose curvatures overflow to inf: the largest Hessian
    // entry is infinite, so no pivot passes the relative test.
    expect_rejection(call(rows({{1e200}, {-1e200}, {1e200}}), floats({0, 1, 1}), zv::float_value(1)),
                     "the linear system is singular (the columns are linearly dependent)");
    // Finite gradient terms whose exact sum leaves the double range: the
    // runtime's overflow is no refusal and passes up as it is.
    const auto overflow =
        call(rows({{1e308}, {1e308}, {1e308}, {1e308}, {0}}), floats({0, 0, 0, 0, 1}), zv::float_value(1));
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error().kind, zv::ErrorKind::Overflow);
}

// --- perceptron epoch ---

TEST(PerceptronEpoch, UpdatesOnEveryNonPositiveMarginInExactArithmetic) {
    expect_answers(
        "ml_perceptron_epoch",
        {
            // Only the first sample (score exactly 0) updates.
            {R"({"X": "[[2, 1], [-1, -2], [1, -1], [-2, 1]]", "y": "[1, -1, 1, -1]", "w": "[0, 0]", "b": 0, "lr": 1})",
             R"({"w_new":[2.0,1.0],"b_new":1.0,"n_updates":1})"},
            {R"({"X": "[[3, 1], [-1, -2], [1, -1], [-2, 1]]", "y": "[1, -1, 1, -1]", "w": "[0, 0]", "b": 0, "lr": 1})",
             R"({"w_new":[3.0,1.0],"b_new":1.0,"n_updates":1})"},
            {R"({"X": "[[1], [3], [-1], [-2]]", "y": "[1, 1, -1, -1]", "w": "[-0.5]", "b": 0.5, "lr": 0.5})",
             R"({"w_new":[0.5],"b_new":0.5,"n_updates":2})"},
            {R"({"X": "[[1], [3], [-1], [-2]]", "y": "[1, 1, -1, -1]", "w": "[-0.79]", "b": 0.5, "lr": 0.5})",
             R"({"w_new":[1.21],"b_new":0.0,"n_updates":3})"},
            // b is the double of -(0.1 + 0.2): the exact score of the first
            // sample is just below zero, so no update (a float sum gives 0).
            {R"({"X": "[[0.1, 0.2], [1, 1]]", "y": "[-1, 1]", "w": "[1, 1]", "b": -0.30000000000000004, "lr": 1})",
             R"({"w_new":[1.0,1.0],"b_new":-0.3,"n_updates":0})"},
            {R"({"X": "[[0.1, 0.2], [1, 1]]", "y": "[-1, 1]", "w": "[1, 1]", "b": -0.3, "lr": 1})",
             R"({"w_new":[0.9,0.8],"b_new":-1.3,"n_updates":1})"},
        });
}

TEST(PerceptronEpoch, RejectsInTheOrderTested) {
    const std::string prefix = "INVALID_INPUT: Perceptron training epoch: ";
    const std::string labels = prefix + "labels must be -1 and +1, both present.";
    expect_answers("ml_perceptron_epoch",
                   {
                       {R"({"X": "[[2, 1], [-1, -2], [1, -1], [-2, 1]]", "y": "[2, -1, 1, -1]", "w": "[0, 0]", "b": 0, "lr": 1})", labels},
                       {R"({"X": "[[2, 1], [-1, -2], [1, -1], [-2, 1]]", "y": "[1, -1, 1, -2]", "w": "[0, 0]", "b": 0, "lr": 1})", labels},
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, 1, 1, 1]", "w": "[0]", "b": 0, "lr": 1})", labels},
                       {R"({"X": "[[1], [2]]", "y": "[0, 1]", "w": "[0]", "b": 0, "lr": 1})", labels},
                       {R"({"X": "[[1], [2]]", "y": "[0.5, 1]", "w": "[0]", "b": 0, "lr": 1})",
                        prefix + "every label in y must be a whole number."},
                       {R"({"X": "[[1], [2], [3], [4]]", "y": "[1, -1, 1]", "w": "[0]", "b": 0, "lr": 1})",
                        prefix + "y needs one label per row of X."},
                       {R"({"X": "[[1, 2, 3], [4, 5, 6]]", "y": "[1, -1]", "w": "[0, 0]", "b": 0, "lr": 1})",
                        prefix + "w needs one weight per column of X."},
                       {R"({"X": "[[1], [2]]", "y": "[1, -1]", "w": "[0]", "b": 0, "lr": 0})",
                        prefix + "the learning rate must be positive."},
                       {R"({"X": "[[1], [2]]", "y": "[1, -1]", "w": "[0]", "b": 0, "lr": -0.5})",
                        prefix + "the learning rate must be positive."},
                   });
    const auto call = [](zv::RuntimeValue y, zv::RuntimeValue w, zv::RuntimeValue b, zv::RuntimeValue lr) {
        return orbista::ml_perceptron_epoch({rows({{1}, {2}}), y, w, b, lr});
    };
    const zv::RuntimeValue y = floats({1, -1});
    expect_rejection(call(floats({kNaN, 1}), floats({0}), zv::float_value(0), zv::float_value(1)),
                     "every label in y must be a finite number");
    expect_rejection(call(zv::list_value({}), floats({0}), zv::float_value(0), zv::float_value(1)), "y needs at least 1 labels");
    // The labels are checked before the weights, the weights before b and lr.
    expect_rejection(call(floats({1, 2}), floats({kNaN}), zv::float_value(0), zv::float_value(1)),
                     "labels must be -1 and +1, both present");
    expect_rejection(call(y, floats({kNaN}), zv::float_value(kNaN), zv::float_value(1)), "every value in w must be a finite number");
    expect_rejection(call(y, floats({0}), zv::float_value(kNaN), zv::float_value(kNaN)), "b must be a finite number");
    expect_rejection(call(y, floats({0}), zv::float_value(0), zv::float_value(kInf)), "lr must be a finite number");
    expect_rejection(orbista::ml_perceptron_epoch({zv::list_value({}), y, floats({0}), zv::float_value(0), zv::float_value(1)}),
                     "X needs at least 1 rows");
}

// --- linear SVM decision values ---

TEST(LinearSvmDecision, GivesExactDecisionValuesAndFloatDistances) {
    expect_answers(
        "ml_linear_svm_decision",
        {
            // 2/√5 and 1/√5.
            {R"({"w": "[2, -1]", "b": -1, "X": "[[1, 0], [0, 1], [2, 2]]"})",
             R"({"decision":[1.0,-2.0,1.0],"classes":[1,-1,1],"margin_width":0.894427191,"distances":[0.4472135955,0.894427191,0.4472135955]})"},
            {R"({"w": "[0.5, 0.5, 1]", "b": 0.25, "X": "[[1, 1, -1], [0, 0, 0]]"})",
             R"({"decision":[0.25,0.25],"classes":[1,1],"margin_width":1.63299316186,"distances":[0.204124145232,0.204124145232]})"},
            // On the hyperplane: class -1.
            {R"({"w": "[2, -1]", "b": 0, "X": "[[1, 2]]"})",
             R"({"decision":[0.0],"classes":[-1],"margin_width":0.894427191,"distances":[0.0]})"},
            // Exactly 2^-55 (a float evaluation gives twice as much).
            {R"({"w": "[0.1]", "b": -0.3, "X": "[[3]]"})",
             R"({"decision":[2.77555756156e-17],"classes":[1],"margin_width":20.0,"distances":[2.77555756156e-16]})"},
            {R"({"w": "[3, 4]", "b": 5, "X": "[[1, 1], [-1, -1], [0, 0]]"})",
             R"({"decision":[12.0,-2.0,5.0],"classes":[1,-1,1],"margin_width":0.4,"distances":[2.4,0.4,1.0]})"},
        });
}

// Decision values exact on the binary inputs (they round to the decimals a
// NumPy dot product comes near), margin and distances by the float norm.
TEST(LinearSvmDecision, AgreesWithNumPy) {
    expect_answers(
        "ml_linear_svm_decision",
        {
            {R"({"w": "[0.7, -1.3, 2.1]", "b": -0.4, "X": "[[1.0, 0.5, 0.2], [-0.3, 1.1, 0.9], [2.2, -0.6, -0.8], [0.5, 0.3, 0.4]]"})",
             R"({"decision":[0.07,-0.15,0.24,0.4],"classes":[1,-1,1,1],"margin_width":0.779089387132,)"
             R"("distances":[0.0272681285496,0.0584317040349,0.0934907264558,0.155817877426]})"},
        });
}

TEST(LinearSvmDecision, RejectsInTheOrderTested) {
    const std::string prefix = "INVALID_INPUT: Linear SVM decision values, classes and margin: ";
    const std::string zero = prefix + "w must not be the zero vector.";
    const std::string too_large = prefix + "w is too large: the sum of its squares leaves the range of doubles.";
    expect_answers("ml_linear_svm_decision",
                   {
                       {R"({"w": "[0, 0]", "b": 1, "X": "[[1, 2]]"})", zero},
                       // Its square underflows to 0.0.
                       {R"({"w": "[1e-200]", "b": 0, "X": "[[1]]"})", zero},
                       {R"({"w": "[1, 2]", "b": 0, "X": "[[1, 2, 3]]"})", prefix + "w needs one weight per column of X."},
                       {R"({"w": "[0, 0]", "b": 0, "X": "[[1, 2, 3]]"})", prefix + "w needs one weight per column of X."},
                       // Finite weights whose norm the float sum cannot give.
                       {R"({"w": "[1e200]", "b": 0, "X": "[[1]]"})", too_large},
                       {R"({"w": "[1e154, 1e154]", "b": 0, "X": "[[1, 1]]"})", too_large},
                   });
    const auto call = [](zv::RuntimeValue w, zv::RuntimeValue b, zv::RuntimeValue X) {
        return orbista::ml_linear_svm_decision({w, b, X});
    };
    expect_rejection(call(floats({kInf}), zv::float_value(kNaN), rows({{1}})), "every value in w must be a finite number");
    expect_rejection(call(floats({1}), zv::float_value(kNaN), rows({{kNaN}})), "b must be a finite number");
    expect_rejection(call(floats({1}), zv::float_value(kInf), rows({{1}})), "b must be a finite number");
    expect_rejection(call(floats({1}), zv::float_value(0), rows({{kNaN}})), "every entry of X must be a finite number");
    expect_rejection(call(floats({1}), zv::float_value(0), zv::list_value({})), "X needs at least 1 rows");
}

}  // namespace

}  // namespace linear_classifiers_test
