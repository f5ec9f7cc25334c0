// The classification report through solve on the built-in model: exact
// per-class scores over the sorted union of the labels and the macro F1 of
// the exact values (CPython fractions), the documented questions and the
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

namespace classification_report_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

// The procedure key that solve, the documented questions and the rejection checks in this file
// look up.
constexpr const char* kKey = "ml_classification_report";

TEST(ClassificationReport, ScoresEveryClassOfEitherList) {
    // Each case pairs an inputs JSON with the full expected answer text. The classes are the
    // sorted union of both lists, so a label that is only predicted still gets a row with support
    // 0. Worked on the first case: the F1s 1, 2/3 and 2/3 average to 7/9 = 0.777777777778.
    const std::vector<Case> cases = {
        {R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]"})",
         R"({"classes":[0,1,2],"precision":[1.0,0.666666666667,0.666666666667],)"
         R"("recall":[1.0,0.666666666667,0.666666666667],"f1":[1.0,0.666666666667,0.666666666667],)"
         R"("support":[2,3,3],"macro_f1":0.777777777778})"},
        {R"({"y_true": "[1, 1, 2, 2, 3, 3, 3]", "y_pred": "[1, 2, 2, 2, 3, 1, 3]"})",
         R"({"classes":[1,2,3],"precision":[0.5,0.666666666667,1.0],"recall":[0.5,1.0,0.666666666667],)"
         R"("f1":[0.5,0.8,0.8],"support":[2,2,3],"macro_f1":0.7})"},
        // A class never predicted and a class only predicted both score 0
        // and still count in the macro F1.
        {R"({"y_true": "[0, 0]", "y_pred": "[1, 1]"})",
         R"({"classes":[0,1],"precision":[0.0,0.0],"recall":[0.0,0.0],"f1":[0.0,0.0],"support":[2,0],"macro_f1":0.0})"},
        {R"({"y_true": "[0, 0]", "y_pred": "[0, 1]"})",
         R"({"classes":[0,1],"precision":[1.0,0.0],"recall":[0.5,0.0],"f1":[0.666666666667,0.0],)"
         R"("support":[2,0],"macro_f1":0.333333333333})"},
        // precision + recall = 0 for class 1: its F1 is 0.
        {R"({"y_true": "[0, 1, 2, 2]", "y_pred": "[0, 2, 1, 2]"})",
         R"({"classes":[0,1,2],"precision":[1.0,0.0,0.5],"recall":[1.0,0.0,0.5],"f1":[1.0,0.0,0.5],)"
         R"("support":[1,1,2],"macro_f1":0.5})"},
        {R"({"y_true": "[0, 1, 2]", "y_pred": "[0, 1, 2]"})",
         R"({"classes":[0,1,2],"precision":[1.0,1.0,1.0],"recall":[1.0,1.0,1.0],"f1":[1.0,1.0,1.0],)"
         R"("support":[1,1,1],"macro_f1":1.0})"},
        {R"({"y_true": "[3, 3]", "y_pred": "[3, 3]"})",
         R"({"classes":[3],"precision":[1.0],"recall":[1.0],"f1":[1.0],"support":[2],"macro_f1":1.0})"},
        // 2.0 and 2 are one class; negative labels sort first.
        {R"({"y_true": "[2.0, -1, 2]", "y_pred": "[2, -1, -1]"})",
         R"({"classes":[-1,2],"precision":[0.5,1.0],"recall":[1.0,0.5],"f1":[0.666666666667,0.666666666667],)"
         R"("support":[1,2],"macro_f1":0.666666666667})"},
        // The macro F1 is 13/24 of the exact F1s, not a mean of rounded ones.
        {R"({"y_true": "[5, 1, 5, 1, 9]", "y_pred": "[1, 1, 5, 7, 9]"})",
         R"({"classes":[1,5,7,9],"precision":[0.5,1.0,0.0,1.0],"recall":[0.5,0.5,0.0,1.0],)"
         R"("f1":[0.5,0.666666666667,0.0,1.0],"support":[2,2,0,1],"macro_f1":0.541666666667})"},
    };
    // Runs every case under kKey. The second field of a Case holds either answer JSON or, as in
    // the rejection test below, the rejection text.
    expect_answers(kKey, cases);
}

TEST(ClassificationReport, DocumentedQuestionsGiveTheirWorkedAnswers) {
    // The worked answers repeat the first two cases of the test above, so any change to the report
    // must keep both in step.
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Classification report: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1]",
             R"({"classes":[0,1,2],"precision":[1.0,0.666666666667,0.666666666667],)"
             R"("recall":[1.0,0.666666666667,0.666666666667],"f1":[1.0,0.666666666667,0.666666666667],)"
             R"("support":[2,3,3],"macro_f1":0.777777777778})"},
            {"Classification report: y_true = [1, 1, 2, 2, 3, 3, 3], y_pred = [1, 2, 2, 2, 3, 1, 3]",
             R"({"classes":[1,2,3],"precision":[0.5,0.666666666667,1.0],"recall":[0.5,1.0,0.666666666667],)"
             R"("f1":[0.5,0.8,0.8],"support":[2,2,3],"macro_f1":0.7})"},
        });
}

TEST(ClassificationReport, RejectsInTheOrderOfItsChecks) {
    // Every rejection text is this prefix followed by the message of the check that failed.
    const std::string name = "INVALID_INPUT: Per-class precision, recall, F1 and support: ";
    // Each case breaks one rule. The last two also have mismatched lengths, and they show that a
    // label that is not a whole number is reported before the length check.
    const std::vector<Case> cases = {
        {R"({"y_true": "[0, 1, 2]", "y_pred": "[0, 1]"})", name + "y_true and y_pred must have the same length."},
        {R"({"y_true": "[0, 1.5]", "y_pred": "[0, 1]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[0, 1]", "y_pred": "[0.5, 1]"})", name + "every label in y_pred must be a whole number."},
        // y_true is read completely before y_pred, and both before the lengths.
        {R"({"y_true": "[0, 1.5, 2]", "y_pred": "[0.5]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[0, 1, 2]", "y_pred": "[0.5]"})", name + "every label in y_pred must be a whole number."},
    };
    expect_answers(kKey, cases);
    // With y_true absent, solve asks for the missing input instead of rejecting, so only the
    // outcome is compared here.
    EXPECT_EQ(solve_json(kKey, R"({"y_pred": "[0, 1]"})").outcome, "NEEDS_INPUT");
}

// Calls the procedure directly with runtime values, skipping the JSON parsing, to reach inputs
// that solve never builds.
TEST(ClassificationReport, DirectCallsRejectWhatTheEngineNeverPasses) {
    // A valid two-label list serves as the partner of each faulty argument, so the only fault in
    // each case is the one its message names.
    const RuntimeValue labels = zv::float_list_value(std::vector<double>{0, 1});
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue y_pred;
        std::string message;
    };
    // A bare integer gets the same message as an empty list. A string element in y_pred is
    // rejected as not a finite number.
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), labels, "y_true needs at least 1 labels"},
        {zv::int_value(3), labels, "y_true needs at least 1 labels"},
        {zv::float_list_value(std::vector<double>{0, kNaN}), labels, "every label in y_true must be a finite number"},
        {labels, zv::list_value({}), "y_pred needs at least 1 labels"},
        {labels, zv::list_value({zv::str_value("1"), zv::int_value(0)}), "every label in y_pred must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        // Each direct call must come back rejected with the message of its case.
        expect_rejection(orbista::ml_classification_report({c.y_true, c.y_pred}), c.message);
    }
    // Tuples are read like lists.
    const auto tuples = orbista::ml_classification_report(
        {zv::tuple_value({zv::int_value(1), zv::int_value(0)}), zv::tuple_value({zv::int_value(1), zv::int_value(1)})});
    // Only success is required here; the content of the answer for tuples is not compared.
    ASSERT_TRUE(tuples.has_value());
}

}  // namespace

}  // namespace classification_report_test
