// The Matthews correlation coefficient and the F-beta score through solve on
// the built-in model: exact integers and fractions up to the last step
// (expected values from CPython), counts at the 64-bit limit, extreme
// weights, the documented questions and the rejections in order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace confusion_count_scores_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::kInf;
using zv_test::kNaN;

// Procedure names handed to expect_answers and the documented-answer check; the direct calls below
// use orbista's entry functions instead.
constexpr const char* kMcc = "ml_matthews_correlation";
constexpr const char* kFbeta = "ml_fbeta_score";

TEST(MatthewsCorrelation, ExactProductUnderOneRoot) {
    // Each case pairs JSON inputs with the exact answer text: TP·TN − FP·FN over the square root
    // of the four margins TP + FP, TP + FN, TN + FP and TN + FN. Worked example: TP 3, FP 1, FN 1,
    // TN 1 gives 3·1 − 1·1 = 2 over sqrt(4·4·2·2) = 8, which is 0.25 exactly.
    expect_answers(kMcc, {
        // 1750 / sqrt(50·45·55·50) and 16 / sqrt(7·8·4·5).
        {R"({"TP": 40, "FP": 10, "FN": 5, "TN": 45})", R"({"mcc":0.703526470681})"},
        {R"({"TP": 6, "FP": 1, "FN": 2, "TN": 3})", R"({"mcc":0.478091443734})"},
        {R"({"TP": 3, "FP": 1, "FN": 1, "TN": 1})", R"({"mcc":0.25})"},
        {R"({"TP": 1, "FP": 2, "FN": 3, "TN": 4})", R"({"mcc":-0.0890870806375})"},
        // Perfect and perfectly inverted classifiers.
        {R"({"TP": 5, "FP": 0, "FN": 0, "TN": 7})", R"({"mcc":1.0})"},
        {R"({"TP": 0, "FP": 4, "FN": 6, "TN": 0})", R"({"mcc":-1.0})"},
        // TP·TN = FP·FN: exactly zero.
        {R"({"TP": 5, "FP": 5, "FN": 5, "TN": 5})", R"({"mcc":0.0})"},
        // Margins near 2^64 and a product near 2^256 stay exact.
        {R"({"TP": 9223372036854775807, "FP": 0, "FN": 0, "TN": 9223372036854775807})", R"({"mcc":1.0})"},
        {R"({"TP": 9223372036854775807, "FP": 1, "FN": 9223372036854775806, "TN": 2})", R"({"mcc":1.34424834789e-10})"},
    });
}

TEST(MatthewsCorrelation, RejectsAnEmptyRowOrColumn) {
    // An empty row or column makes one margin, and so the product under the root, zero. The first
    // case has TP + FP = 0, the second TN + FP = 0, and the third both TN margins at 0.
    const std::string undefined =
        "INVALID_INPUT: Matthews correlation coefficient: the MCC is undefined when a row or column of the confusion "
        "matrix is empty.";
    expect_answers(kMcc, {
        {R"({"TP": 0, "FP": 0, "FN": 5, "TN": 45})", undefined},
        {R"({"TP": 5, "FP": 0, "FN": 3, "TN": 0})", undefined},
        {R"({"TP": 3, "FP": 0, "FN": 0, "TN": 0})", undefined},
        {R"({"TP": 0, "FP": 0, "FN": 0, "TN": 0})", undefined},
    });
    // Builds the argument list in TP, FP, FN, TN order and calls the entry function directly, so
    // values that the engine's typed reading never lets through, such as a float or NaN count,
    // reach the checks.
    auto call = [](RuntimeValue tp, RuntimeValue fp, RuntimeValue fn, RuntimeValue tn) {
        return orbista::ml_matthews_correlation({std::move(tp), std::move(fp), std::move(fn), std::move(tn)});
    };
    const RuntimeValue zero = zv::int_value(0);
    // Each row names a case, the direct call's result and the expected message. In the second and
    // third rows the matrix is otherwise all zero and would be undefined, yet the bad TN or the
    // NaN FN is reported, so every count is checked before any margin. A float 1.0 is refused even
    // though it is whole.
    expect_rejections({
        {"a float count", call(zv::float_value(1.0), zero, zero, zero), "TP must be a whole number >= 0"},
        {"a negative count after an empty matrix", call(zero, zero, zero, zv::int_value(-1)), "TN must be a whole number >= 0"},
        {"counts before margins", call(zero, zero, zv::float_value(kNaN), zero), "FN must be a whole number >= 0"},
    });
}

TEST(FbetaScore, ExactWeightedHarmonicMean) {
    // Precision is TP / (TP + FP) = 40/50 and recall is TP / (TP + FN) = 40/45 = 8/9. With beta 2
    // the score is (1 + 4)·P·R / (4·P + R) = (32/9) / (36.8/9) = 20/23. A large beta pulls the
    // score toward recall and a small one toward precision, and the 1e300 and 1e-300 rows reach
    // those limits.
    expect_answers(kFbeta, {
        // 4/5, 8/9, 20/23 and, with beta 0.5, 40/49.
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 2})", R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.869565217391})"},
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 0.5})", R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.816326530612})"},
        // beta 1 is F1 = 2 TP / (2 TP + FP + FN) = 2/3.
        {R"({"TP": 3, "FP": 1, "FN": 2, "beta": 1})", R"({"precision":0.75,"recall":0.6,"fbeta":0.666666666667})"},
        {R"({"TP": 5, "FP": 0, "FN": 0, "beta": 3})", R"({"precision":1.0,"recall":1.0,"fbeta":1.0})"},
        // Extreme weights do not overflow: answered as the recall, the precision.
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 1e300})", R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.888888888889})"},
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 1e-300})", R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.8})"},
        // beta at the exact value of the double nearest 0.79.
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 0.79})", R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.831970493504})"},
    });
}

TEST(FbetaScore, RejectsInTheOrderOfTheChecks) {
    const std::string name = "INVALID_INPUT: F-beta score: ";
    const std::string undefined = name + "precision or recall is undefined (no predicted or no actual positives).";
    // The checks run in order. A beta that is not above 0 is rejected even when every count is
    // zero. TP + FN = 0 or TP + FP = 0 leaves a ratio undefined. TP 0 with FP and FN both nonzero
    // makes precision and recall both 0, so the score is 0/0.
    expect_answers(kFbeta, {
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": -1})", name + "beta must be positive."},
        {R"({"TP": 40, "FP": 10, "FN": 5, "beta": 0})", name + "beta must be positive."},
        // beta is looked at before the counts' ratios.
        {R"({"TP": 0, "FP": 0, "FN": 0, "beta": 0})", name + "beta must be positive."},
        {R"({"TP": 0, "FP": 0, "FN": 4, "beta": 1})", undefined},
        {R"({"TP": 0, "FP": 4, "FN": 0, "beta": 1})", undefined},
        {R"({"TP": 0, "FP": 3, "FN": 4, "beta": 1})", name + "precision and recall are both 0: the F-beta score is undefined (0/0)."},
    });
    auto call = [](RuntimeValue tp, RuntimeValue beta) {
        // FP and FN are fixed at 1; only TP and beta vary between the direct calls.
        return orbista::ml_fbeta_score({std::move(tp), zv::int_value(1), zv::int_value(1), std::move(beta)});
    };
    // The first row pairs a negative TP with a NaN beta and reports TP, so the counts are checked
    // before beta. A bool is refused as beta, while the int beta below is accepted.
    expect_rejections({
        {"a negative count", call(zv::int_value(-2), zv::float_value(kNaN)), "TP must be a whole number >= 0"},
        {"a NaN beta", call(zv::int_value(2), zv::float_value(kNaN)), "beta must be a finite number"},
        {"an infinite beta", call(zv::int_value(2), zv::float_value(kInf)), "beta must be a finite number"},
        {"a bool beta", call(zv::int_value(2), zv::bool_value(true)), "beta must be a finite number"},
    });
    // An int beta is a number like a float.
    const zv::Result<RuntimeValue> answered = call(zv::int_value(2), zv::int_value(1));
    ASSERT_TRUE(answered.has_value());
    // TP 2, FP 1, FN 1 with beta 1 gives precision and recall both 2/3, and so F1 is 2/3.
    // value_repr shows the result as a Python-style dict with the keys in precision, recall, fbeta
    // order.
    EXPECT_EQ(zv::value_repr(*answered),
              "{'precision': 0.666666666667, 'recall': 0.666666666667, 'fbeta': 0.666666666667}");
}

TEST(ConfusionCountScoresDocumented, QuestionsGiveTheirWorkedAnswers) {
    // The question texts for both procedures must give the same answer texts as the first JSON
    // cases above.
    documented_answers::expect_documented_answers(
        {kMcc, kFbeta},
        {
            {"Matthews correlation coefficient: TP = 40, FP = 10, FN = 5, TN = 45", R"({"mcc":0.703526470681})"},
            {"Matthews correlation coefficient: TP = 6, FP = 1, FN = 2, TN = 3", R"({"mcc":0.478091443734})"},
            {"F-beta score: TP = 40, FP = 10, FN = 5, beta = 2",
             R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.869565217391})"},
            {"F-beta score: TP = 40, FP = 10, FN = 5, beta = 0.5",
             R"({"precision":0.8,"recall":0.888888888889,"fbeta":0.816326530612})"},
        });
}

}  // namespace

}  // namespace confusion_count_scores_test
