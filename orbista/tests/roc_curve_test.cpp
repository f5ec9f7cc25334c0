// ROC curve points through solve on the built-in model: exact rates behind
// the origin, the trapezoidal area with ties counting one half (expected
// values from CPython fractions), the documented questions and the
// rejections in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roc_curve_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kKey = "ml_roc_curve";

// fpr and tpr start at the origin, so they have one more point than there are thresholds, one per
// distinct score in descending order. In the second case the positive and the negative at 2 enter
// together. This gives a diagonal from (0, 2/3) to (1/3, 1) with area 5/18, and the flat remainder
// adds 2/3, for 17/18.
TEST(RocCurve, RatesAndAreaAreExact) {
    const std::vector<Case> cases = {
        // fpr [0, 0, 0, 1/2, 1/2, 1], tpr [0, 1/3, 2/3, 2/3, 1, 1], auc 5/6.
        {R"({"y_true": "[0, 1, 1, 0, 1]", "scores": "[0.1, 0.9, 0.8, 0.3, 0.2]"})",
         R"({"thresholds":[0.9,0.8,0.3,0.2,0.1],"fpr":[0.0,0.0,0.0,0.5,0.5,1.0],)"
         R"("tpr":[0.0,0.333333333333,0.666666666667,0.666666666667,1.0,1.0],"auc":0.833333333333})"},
        // A positive and a negative tied at 2 share one diagonal step: auc 17/18.
        {R"({"y_true": "[1, 0, 1, 0, 0, 1]", "scores": "[3, 1, 2, 2, 0, 4]"})",
         R"({"thresholds":[4.0,3.0,2.0,1.0,0.0],"fpr":[0.0,0.0,0.0,0.333333333333,0.666666666667,1.0],)"
         R"("tpr":[0.0,0.333333333333,0.666666666667,1.0,1.0,1.0],"auc":0.944444444444})"},
        {R"({"y_true": "[1, 0]", "scores": "[0.5, 0.5]"})",
         R"({"thresholds":[0.5],"fpr":[0.0,1.0],"tpr":[0.0,1.0],"auc":0.5})"},
        {R"({"y_true": "[0, 0, 1, 1]", "scores": "[0.1, 0.2, 0.3, 0.4]"})",
         R"({"thresholds":[0.4,0.3,0.2,0.1],"fpr":[0.0,0.0,0.0,0.5,1.0],"tpr":[0.0,0.5,1.0,1.0,1.0],"auc":1.0})"},
        {R"({"y_true": "[1, 1, 0, 0]", "scores": "[0.1, 0.2, 0.3, 0.4]"})",
         R"({"thresholds":[0.4,0.3,0.2,0.1],"fpr":[0.0,0.5,1.0,1.0,1.0],"tpr":[0.0,0.0,0.0,0.5,1.0],"auc":0.0})"},
        // Labels written as floats read as 0 and 1.
        {R"({"y_true": "[1.0, 0.0, 1]", "scores": "[0.2, 0.7, 0.9]"})",
         R"({"thresholds":[0.9,0.7,0.2],"fpr":[0.0,0.0,1.0,1.0],"tpr":[0.0,0.5,0.5,1.0],"auc":0.5})"},
    };
    // Each case's JSON must match exactly, so the rounding to twelve significant digits and the
    // order of the keys are both part of the contract.
    expect_answers(kKey, cases);
}

TEST(RocCurve, DocumentedQuestionsGiveTheirWorkedAnswers) {
    // The questions must route to the curve procedure and reproduce the worked answers of the
    // first two cases above.
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"ROC curve: y_true = [0, 1, 1, 0, 1], scores = [0.1, 0.9, 0.8, 0.3, 0.2]",
             R"({"thresholds":[0.9,0.8,0.3,0.2,0.1],"fpr":[0.0,0.0,0.0,0.5,0.5,1.0],)"
             R"("tpr":[0.0,0.333333333333,0.666666666667,0.666666666667,1.0,1.0],"auc":0.833333333333})"},
            {"ROC curve: y_true = [1, 0, 1, 0, 0, 1], scores = [3, 1, 2, 2, 0, 4]",
             R"({"thresholds":[4.0,3.0,2.0,1.0,0.0],"fpr":[0.0,0.0,0.0,0.333333333333,0.666666666667,1.0],)"
             R"("tpr":[0.0,0.333333333333,0.666666666667,1.0,1.0,1.0],"auc":0.944444444444})"},
        });
}

// The order here is labels, then lengths, then the one-class check. A whole-number failure and an
// out-of-range label both come before a length mismatch. Only inputs that pass both of those reach
// the positive-and-negative test.
TEST(RocCurve, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: ROC curve points: ";
    const std::vector<Case> cases = {
        {R"({"y_true": "[1, 0.5]", "scores": "[0.1, 0.2]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[1, 2]", "scores": "[0.1, 0.2]"})", name + "every label in y_true must be 0 or 1."},
        // The label test comes before the length test.
        {R"({"y_true": "[2, 0]", "scores": "[0.1]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[1, 1]", "scores": "[0.1, 0.2, 0.3]"})", name + "y_true and scores must have the same length."},
        {R"({"y_true": "[1, 1, 1]", "scores": "[0.1, 0.2, 0.3]"})",
         name + "the ROC curve needs at least one positive and one negative sample."},
        {R"({"y_true": "[0, 0]", "scores": "[0.1, 0.2]"})",
         name + "the ROC curve needs at least one positive and one negative sample."},
    };
    expect_answers(kKey, cases);
    // With y_true left out, solve reports NEEDS_INPUT rather than rejecting.
    EXPECT_EQ(solve_json(kKey, R"({"scores": "[0.1, 0.9]"})").outcome, "NEEDS_INPUT");
}

// Direct calls reach checks the engine's typed reading makes unreachable: an empty label list, a
// NaN label, an empty score list and NaN scores.
TEST(RocCurve, DirectCallsRejectWhatTheEngineNeverPasses) {
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue scores;
        std::string message;
    };
    // A plain string passed as scores gets the same message as an empty score list.
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), zv::float_list_value(std::vector<double>{0.5}), "y_true needs at least 1 labels"},
        {zv::float_list_value(std::vector<double>{1, kNaN}), zv::float_list_value(std::vector<double>{0.5, 0.2}),
         "every label in y_true must be a finite number"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::list_value({}), "scores needs at least 1 values"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::float_list_value(std::vector<double>{0.5, kNaN}),
         "every value in scores must be a finite number"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::str_value("0.5, 0.2"), "scores needs at least 1 values"},
    };
    for (const DirectCase& c : cases) {
        // Only the message text is compared, without the INVALID_INPUT prefix that solve adds.
        expect_rejection(orbista::ml_roc_curve({c.y_true, c.scores}), c.message);
    }
}

}  // namespace

}  // namespace roc_curve_test
