// The binary confusion matrix, the metrics from confusion counts and the
// metrics at a score threshold through solve on the built-in model: exact
// rates (CPython fractions) rounded once, the documented questions, and every
// rejection in the order the checks are made; direct calls for the checks the
// engine's typed reading never lets a value reach.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace binary_confusion_metrics_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;

// Three solve keys: a matrix from two label vectors, ratios from four given counts, and counts and
// ratios from scores cut at a threshold.
constexpr const char* kMatrix = "ml_binary_confusion_matrix";
constexpr const char* kCounts = "ml_binary_metrics_from_counts";
constexpr const char* kThreshold = "ml_threshold_metrics";

TEST(BinaryConfusionMatrix, CountsAndExactRates) {
    expect_answers(kMatrix, {
        {R"({"y_true": "[1, 0, 1, 1, 0, 0, 1, 0]", "y_pred": "[1, 0, 0, 1, 0, 1, 1, 0]"})",
         R"({"TP":3,"FP":1,"FN":1,"TN":3,"accuracy":0.75,"error_rate":0.25})"},
        {R"({"y_true": "[1, 1, 1, 0, 0, 0, 0, 0, 0, 0]", "y_pred": "[1, 1, 0, 0, 0, 0, 0, 0, 1, 1]"})",
         R"({"TP":2,"FP":2,"FN":1,"TN":5,"accuracy":0.7,"error_rate":0.3})"},
        // One sample: the rates are floats, not the ints 1 and 0.
        {R"({"y_true": "[1]", "y_pred": "[1]"})", R"({"TP":1,"FP":0,"FN":0,"TN":0,"accuracy":1.0,"error_rate":0.0})"},
        {R"({"y_true": "[0]", "y_pred": "[1]"})", R"({"TP":0,"FP":1,"FN":0,"TN":0,"accuracy":0.0,"error_rate":1.0})"},
        // Only negatives is a valid matrix.
        {R"({"y_true": "[0, 0, 0]", "y_pred": "[0, 0, 0]"})", R"({"TP":0,"FP":0,"FN":0,"TN":3,"accuracy":1.0,"error_rate":0.0})"},
        // Thirds have no short decimal form: twelve significant digits.
        {R"({"y_true": "[1, 1, 0]", "y_pred": "[0, 1, 1]"})",
         R"({"TP":1,"FP":1,"FN":1,"TN":0,"accuracy":0.333333333333,"error_rate":0.666666666667})"},
        // Labels written as floats are the labels 1 and 0.
        {R"({"y_true": "[1.0, 0.0, 1]", "y_pred": "[1, 0.0, 0]"})",
         R"({"TP":1,"FP":0,"FN":1,"TN":1,"accuracy":0.666666666667,"error_rate":0.333333333333})"},
    });
}

// The cases fix the order of the checks. All of y_true is read for whole numbers, then tested for
// 0 or 1. Then y_pred gets the same two steps. Only after both does the length test run.
TEST(BinaryConfusionMatrix, RejectsLabelsThenLengths) {
    const std::string name = "INVALID_INPUT: Binary confusion matrix from labels: ";
    expect_answers(kMatrix, {
        {R"({"y_true": "[1, 0, 2]", "y_pred": "[1, 0, 1]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[1, 0.5]", "y_pred": "[1, 0]"})", name + "every label in y_true must be a whole number."},
        // Every entry is read before the 0-or-1 test: the fraction decides.
        {R"({"y_true": "[2, 0.5]", "y_pred": "[1, 0]"})", name + "every label in y_true must be a whole number."},
        // Both vectors bad: y_true is named.
        {R"({"y_true": "[1, 3]", "y_pred": "[1, 0.5]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[1, 0]", "y_pred": "[-1, 0]"})", name + "every label in y_pred must be 0 or 1."},
        {R"({"y_true": "[1, 0]", "y_pred": "[1, 0.25]"})", name + "every label in y_pred must be a whole number."},
        // Labels are checked before lengths.
        {R"({"y_true": "[1, 0, 1]", "y_pred": "[1, 2]"})", name + "every label in y_pred must be 0 or 1."},
        {R"({"y_true": "[1, 0, 1]", "y_pred": "[1, 0]"})", name + "y_true and y_pred must have the same length."},
    });
}

TEST(BinaryConfusionMatrix, DirectCallsReadEachVectorEntryByEntry) {
    // Values are moved into the argument list, so each case builds fresh values or copies ok.
    auto call = [](RuntimeValue y_true, RuntimeValue y_pred) {
        return orbista::ml_binary_confusion_matrix({std::move(y_true), std::move(y_pred)});
    };
    const RuntimeValue ok = floats({1, 0});
    // Each entry pairs a label for the trace with the call's result and the expected message. A
    // value that is not a list gets the same message as an empty one. Within one vector, the first
    // bad entry decides which finiteness or wholeness message appears.
    expect_rejections({
        {"empty", call(zv::list_value({}), ok), "y_true needs at least 1 labels"},
        {"not a list", call(zv::int_value(1), ok), "y_true needs at least 1 labels"},
        {"NaN", call(floats({1, kNaN}), ok), "every label in y_true must be a finite number"},
        {"a bool is not a number", call(zv::list_value({zv::bool_value(true)}), ok),
         "every label in y_true must be a finite number"},
        {"first bad entry decides: fraction first", call(floats({0.5, kNaN}), ok),
         "every label in y_true must be a whole number"},
        {"first bad entry decides: NaN first", call(floats({kNaN, 0.5}), ok),
         "every label in y_true must be a finite number"},
        {"y_pred empty", call(ok, zv::list_value({})), "y_pred needs at least 1 labels"},
        {"y_pred infinite", call(ok, floats({std::numeric_limits<double>::infinity(), 0})),
         "every label in y_pred must be a finite number"},
    });
    // A tuple of ints is read like the list of floats the dispatcher passes.
    const zv::Result<RuntimeValue> from_tuple =
        call(zv::tuple_value({zv::int_value(1), zv::int_value(0)}), zv::tuple_value({zv::int_value(1), zv::int_value(1)}));
    // Pairs (1,1) and (0,1) give TP = 1 and FP = 1, so accuracy and error_rate are both 1/2.
    ASSERT_TRUE(from_tuple.has_value());
    EXPECT_EQ(zv::value_repr(*from_tuple),
              "{'TP': 1, 'FP': 1, 'FN': 0, 'TN': 0, 'accuracy': 0.5, 'error_rate': 0.5}");
}

// The expected rates follow from the counts. With 40, 10, 5, 45: precision 40/50, recall 40/45,
// specificity 45/55, f1 = 2TP / (2TP + FP + FN) = 80/95, npv 45/50, jaccard TP / (TP + FP + FN) =
// 40/55, and balanced accuracy is the mean of recall and specificity, 169/198.
TEST(BinaryMetricsFromCounts, TenExactRates) {
    expect_answers(kCounts, {
        // 17/20, 4/5, 8/9, 9/11, 16/19, 9/10, 169/198, 2/11, 1/9, 8/11.
        {R"({"TP": 40, "FP": 10, "FN": 5, "TN": 45})",
         R"({"accuracy":0.85,"precision":0.8,"recall":0.888888888889,"specificity":0.818181818182,"f1":0.842105263158,"npv":0.9,"balanced_accuracy":0.853535353535,"fpr":0.181818181818,"fnr":0.111111111111,"jaccard":0.727272727273})"},
        // 24/25, 3/4, 9/10, 29/30, 9/11, 87/88, 14/15, 1/30, 1/10, 9/13.
        {R"({"TP": 90, "FP": 30, "FN": 10, "TN": 870})",
         R"({"accuracy":0.96,"precision":0.75,"recall":0.9,"specificity":0.966666666667,"f1":0.818181818182,"npv":0.988636363636,"balanced_accuracy":0.933333333333,"fpr":0.0333333333333,"fnr":0.1,"jaccard":0.692307692308})"},
        {R"({"TP": 1, "FP": 0, "FN": 0, "TN": 1})",
         R"({"accuracy":1.0,"precision":1.0,"recall":1.0,"specificity":1.0,"f1":1.0,"npv":1.0,"balanced_accuracy":1.0,"fpr":0.0,"fnr":0.0,"jaccard":1.0})"},
        // One empty cell is answered, not refused.
        {R"({"TP": 3, "FP": 0, "FN": 2, "TN": 4})",
         R"({"accuracy":0.777777777778,"precision":1.0,"recall":0.6,"specificity":1.0,"f1":0.75,"npv":0.666666666667,"balanced_accuracy":0.8,"fpr":0.0,"fnr":0.4,"jaccard":0.6})"},
        // Sums beyond 64 bits stay exact: fpr = 1/(2^63) is not lost.
        {R"({"TP": 9223372036854775807, "FP": 1, "FN": 1, "TN": 9223372036854775807})",
         R"({"accuracy":1.0,"precision":1.0,"recall":1.0,"specificity":1.0,"f1":1.0,"npv":1.0,"balanced_accuracy":1.0,"fpr":1.08420217249e-19,"fnr":1.08420217249e-19,"jaccard":1.0})"},
    });
}

// The denominators are tested in a fixed order: precision, then recall, then specificity, then
// npv. The first one that is zero names the error, even when later ones are zero too.
TEST(BinaryMetricsFromCounts, RejectsTheFirstUndefinedRatio) {
    const std::string name = "INVALID_INPUT: Binary classification metrics from confusion counts: ";
    // This message is shared by two cases whose counts differ but whose TP + FP is 0 in both.
    const std::string precision = name + "precision is undefined: there are no predicted positives (TP + FP = 0).";
    expect_answers(kCounts, {
        {R"({"TP": 0, "FP": 0, "FN": 5, "TN": 45})", precision},
        // Fails the precision and the recall test: precision is named.
        {R"({"TP": 0, "FP": 0, "FN": 0, "TN": 7})", precision},
        {R"({"TP": 0, "FP": 3, "FN": 0, "TN": 7})", name + "recall is undefined: there are no actual positives (TP + FN = 0)."},
        {R"({"TP": 5, "FP": 0, "FN": 0, "TN": 0})", name + "specificity is undefined: there are no actual negatives (TN + FP = 0)."},
        {R"({"TP": 1, "FP": 1, "FN": 0, "TN": 0})",
         name + "the negative predictive value is undefined: there are no predicted negatives (TN + FN = 0)."},
    });
}

// The four counts are read in argument order, and each must be an int of at least 0. A float of
// 3.0, a negative int and a string are all refused, and a bad TN is reported even though the
// ratios would already fail on TP + FP = 0.
TEST(BinaryMetricsFromCounts, DirectCallsCheckEveryCountFirst) {
    auto call = [](RuntimeValue tp, RuntimeValue fp, RuntimeValue fn, RuntimeValue tn) {
        return orbista::ml_binary_metrics_from_counts({std::move(tp), std::move(fp), std::move(fn), std::move(tn)});
    };
    const RuntimeValue zero = zv::int_value(0);
    const RuntimeValue one = zv::int_value(1);
    expect_rejections({
        {"a float count", call(zv::float_value(3.0), one, one, one), "TP must be a whole number >= 0"},
        {"a negative count", call(one, zv::int_value(-1), one, one), "FP must be a whole number >= 0"},
        {"a text", call(one, one, zv::str_value("2"), one), "FN must be a whole number >= 0"},
        // Counts are all checked before any ratio.
        {"TN last", call(zero, zero, one, zv::float_value(kNaN)), "TN must be a whole number >= 0"},
    });
    // A bool counts as the int it equals.
    const zv::Result<RuntimeValue> with_bools = call(zv::bool_value(true), zero, zero, zv::bool_value(true));
    ASSERT_TRUE(with_bools.has_value());
    EXPECT_EQ(zv::value_repr(*with_bools),
              "{'accuracy': 1.0, 'precision': 1.0, 'recall': 1.0, 'specificity': 1.0, 'f1': 1.0, 'npv': 1.0, "
              "'balanced_accuracy': 1.0, 'fpr': 0.0, 'fnr': 0.0, 'jaccard': 1.0}");
}

// A score counts as positive when it is greater than or equal to the threshold. For threshold
// 0.25, the scores 0.9 and 0.8 (label 1) and 0.3 (label 0) are positive. This gives TP 2, FP 1, FN
// 1 from 0.2, and TN 1 from 0.1, so precision and recall are 2/3 and accuracy is 3/5.
TEST(ThresholdMetrics, ScoresAtOrAboveTheThresholdArePositive) {
    expect_answers(kThreshold, {
        {R"({"y_true": "[0, 1, 1, 0, 1]", "scores": "[0.1, 0.9, 0.8, 0.3, 0.2]", "threshold": 0.25})",
         R"({"TP":2,"FP":1,"FN":1,"TN":1,"precision":0.666666666667,"recall":0.666666666667,"accuracy":0.6})"},
        // Both scores equal to the threshold count as positive.
        {R"({"y_true": "[1, 0, 1, 0, 0, 1]", "scores": "[3, 1, 2, 2, 0, 4]", "threshold": 2})",
         R"({"TP":3,"FP":1,"FN":0,"TN":2,"precision":0.75,"recall":1.0,"accuracy":0.833333333333})"},
        {R"({"y_true": "[1, 0, 1]", "scores": "[0.5, 0.5, 0.4]", "threshold": 0.5})",
         R"({"TP":1,"FP":1,"FN":1,"TN":0,"precision":0.5,"recall":0.5,"accuracy":0.333333333333})"},
        // A threshold below every score: all positive, precision equals accuracy.
        {R"({"y_true": "[1, 0, 0, 1]", "scores": "[0.2, 0.3, 0.9, 0.7]", "threshold": -5})",
         R"({"TP":2,"FP":2,"FN":0,"TN":0,"precision":0.5,"recall":1.0,"accuracy":0.5})"},
        // No tolerance: a score a hair below the threshold is negative.
        {R"({"y_true": "[1, 0]", "scores": "[1e-300, -1e-300]", "threshold": 0})",
         R"({"TP":1,"FP":0,"FN":0,"TN":1,"precision":1.0,"recall":1.0,"accuracy":1.0})"},
    });
}

// The order shown here: labels, then lengths, then no predicted positives (precision), then no
// actual positives (recall).
TEST(ThresholdMetrics, RejectsInTheOrderOfTheChecks) {
    const std::string name = "INVALID_INPUT: Confusion counts, precision and recall at a score threshold: ";
    // Shared by two cases with no score at or above 0.5. The all-zero labels in the second case
    // would also fail recall, yet precision is reported.
    const std::string precision = name + "no sample reaches the threshold: precision is undefined.";
    expect_answers(kThreshold, {
        {R"({"y_true": "[0, 1, 1]", "scores": "[0.1, 0.2, 0.3]", "threshold": 0.5})", precision},
        // Every label 0 as well: the precision check comes first.
        {R"({"y_true": "[0, 0, 0]", "scores": "[0.1, 0.2, 0.3]", "threshold": 0.5})", precision},
        {R"({"y_true": "[0, 0, 0]", "scores": "[0.1, 0.2, 0.6]", "threshold": 0.5})",
         name + "there are no actual positives: recall is undefined."},
        // Labels are read before the scores are looked at.
        {R"({"y_true": "[1, 2]", "scores": "[0.5]", "threshold": 0.5})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[1, 0]", "scores": "[0.1, 0.2, 0.3]", "threshold": 0.5})",
         name + "y_true and scores must have the same length."},
    });
}

TEST(ThresholdMetrics, DirectCallsCheckScoresAndThreshold) {
    auto call = [](RuntimeValue y_true, RuntimeValue scores, RuntimeValue threshold) {
        return orbista::ml_threshold_metrics({std::move(y_true), std::move(scores), std::move(threshold)});
    };
    const RuntimeValue labels = floats({1, 0});
    const RuntimeValue scores = floats({0.9, 0.1});
    // The order for direct calls: labels are validated first, then the scores, then the lengths,
    // and the threshold last. A NaN threshold is only reported once all the vector checks pass,
    // and a bool threshold is refused as not a number.
    expect_rejections({
        {"labels first", call(floats({kNaN}), floats({kNaN}), zv::float_value(kNaN)),
         "every label in y_true must be a finite number"},
        {"empty scores", call(labels, zv::list_value({}), zv::float_value(0.5)), "scores needs at least 1 values"},
        {"a NaN score", call(labels, floats({0.5, kNaN}), zv::float_value(0.5)), "every value in scores must be a finite number"},
        {"lengths before the threshold", call(labels, floats({0.5}), zv::float_value(kNaN)),
         "y_true and scores must have the same length"},
        {"a NaN threshold", call(labels, scores, zv::float_value(kNaN)), "threshold must be a finite number"},
        {"an infinite threshold", call(labels, scores, zv::float_value(-std::numeric_limits<double>::infinity())),
         "threshold must be a finite number"},
        {"a bool threshold", call(labels, scores, zv::bool_value(false)), "threshold must be a finite number"},
    });
    // An int threshold compares exactly with the float scores.
    const zv::Result<RuntimeValue> int_threshold = call(labels, floats({1.0, 0.999}), zv::int_value(1));
    // With the int threshold 1, the score 1.0 is exactly equal to it and counts as positive, while
    // 0.999 is negative. This gives one TP and one TN.
    ASSERT_TRUE(int_threshold.has_value());
    EXPECT_EQ(zv::value_repr(*int_threshold),
              "{'TP': 1, 'FP': 0, 'FN': 0, 'TN': 1, 'precision': 1.0, 'recall': 1.0, 'accuracy': 1.0}");
}

// All three keys are searched, and the six questions must each give the same answer as the
// matching solve case earlier in this file.
TEST(BinaryConfusionMetricsDocumented, QuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kMatrix, kCounts, kThreshold},
        {
            {"Binary confusion matrix: y_true = [1, 0, 1, 1, 0, 0, 1, 0], y_pred = [1, 0, 0, 1, 0, 1, 1, 0]",
             R"({"TP":3,"FP":1,"FN":1,"TN":3,"accuracy":0.75,"error_rate":0.25})"},
            {"Binary confusion matrix: y_true = [1, 1, 1, 0, 0, 0, 0, 0, 0, 0], y_pred = [1, 1, 0, 0, 0, 0, 0, 0, 1, 1]",
             R"({"TP":2,"FP":2,"FN":1,"TN":5,"accuracy":0.7,"error_rate":0.3})"},
            {"Binary metrics from counts: TP = 40, FP = 10, FN = 5, TN = 45",
             R"({"accuracy":0.85,"precision":0.8,"recall":0.888888888889,"specificity":0.818181818182,"f1":0.842105263158,"npv":0.9,"balanced_accuracy":0.853535353535,"fpr":0.181818181818,"fnr":0.111111111111,"jaccard":0.727272727273})"},
            {"Binary metrics from counts: TP = 90, FP = 30, FN = 10, TN = 870",
             R"({"accuracy":0.96,"precision":0.75,"recall":0.9,"specificity":0.966666666667,"f1":0.818181818182,"npv":0.988636363636,"balanced_accuracy":0.933333333333,"fpr":0.0333333333333,"fnr":0.1,"jaccard":0.692307692308})"},
            {"Metrics at a threshold: y_true = [0, 1, 1, 0, 1], scores = [0.1, 0.9, 0.8, 0.3, 0.2], threshold = 0.25",
             R"({"TP":2,"FP":1,"FN":1,"TN":1,"precision":0.666666666667,"recall":0.666666666667,"accuracy":0.6})"},
            {"Metrics at a threshold: y_true = [1, 0, 1, 0, 0, 1], scores = [3, 1, 2, 2, 0, 4], threshold = 2",
             R"({"TP":3,"FP":1,"FN":0,"TN":2,"precision":0.75,"recall":1.0,"accuracy":0.833333333333})"},
        });
}

}  // namespace

}  // namespace binary_confusion_metrics_test
