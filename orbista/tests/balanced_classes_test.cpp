// Balanced class weights and balanced accuracy through solve on the
// built-in model: exact weights and recalls over the sorted classes
// (CPython fractions), the documented questions and the rejections.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace balanced_classes_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using zv::RuntimeValue;
using zv_test::kInf;

// Every case in this file names its procedure through one of these two solve keys, so one
// expect_answers call can check cases for both.
constexpr const char* kWeights = "ml_balanced_class_weights";
constexpr const char* kAccuracy = "ml_balanced_accuracy";

// The expected weights equal n / (K * count) over the K distinct labels. For y = [0 six times, 1,
// 1], n = 8 and K = 2, which gives 8/12 = 2/3 for class 0 and 8/4 = 2 for class 1. The case [0 six
// times, 2, 1] gives 8/18 = 4/9 and 8/3 for each singleton class.
TEST(BalancedClasses, WeightsMakeEveryClassCountEqually) {
    const std::vector<KeyedCase> cases = {
        {kWeights, R"({"y": "[0, 0, 0, 0, 0, 0, 1, 1]"})", R"({"classes":[0,1],"weights":[0.666666666667,2.0]})"},
        {kWeights, R"({"y": "[1, 2, 2, 3, 3, 3]"})", R"({"classes":[1,2,3],"weights":[2.0,1.0,0.666666666667]})"},
        {kWeights, R"({"y": "[2, 2, 2, 3, 3, 3]"})", R"({"classes":[2,3],"weights":[1.0,1.0]})"},
        {kWeights, R"({"y": "[5]"})", R"({"classes":[5],"weights":[1.0]})"},
        // Sorted by value, not by first appearance.
        {kWeights, R"({"y": "[3, 1, 2]"})", R"({"classes":[1,2,3],"weights":[1.0,1.0,1.0]})"},
        {kWeights, R"({"y": "[0, 0, 0, 0, 0, 0, 2, 1]"})",
         R"({"classes":[0,1,2],"weights":[0.444444444444,2.66666666667,2.66666666667]})"},
        {kWeights, R"({"y": "[1.0, 2.0, 2]"})", R"({"classes":[1,2],"weights":[1.5,0.75]})"},
        {kWeights, R"({"y": "[-3, 4, 4, -3, -3]"})", R"({"classes":[-3,4],"weights":[0.833333333333,1.25]})"},
    };
    // Each KeyedCase carries its own key, so this call takes no key argument. The float labels 1.0
    // and 2.0 come back as the int classes 1 and 2, with weights 3/2 and 3/4.
    expect_answers(cases);
}

// The expected numbers are the mean per-class recall over the classes found in y_true, and
// adjusted is (BA - 1/K) / (1 - 1/K). In the three-class case the recalls are 1, 2/3 and 2/3, so
// BA = 7/9 and adjusted = (7/9 - 1/3) / (2/3) = 2/3.
TEST(BalancedClasses, AccuracyAveragesTheRecallOfTheTrueClasses) {
    const std::vector<KeyedCase> cases = {
        {kAccuracy, R"({"y_true": "[0, 0, 0, 0, 0, 0, 1, 1]", "y_pred": "[0, 0, 0, 0, 0, 0, 0, 1]"})",
         R"({"balanced_accuracy":0.75,"adjusted":0.5})"},
        {kAccuracy, R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]"})",
         R"({"balanced_accuracy":0.777777777778,"adjusted":0.666666666667})"},
        // Below chance the adjusted form goes down to -1/(K - 1).
        {kAccuracy, R"({"y_true": "[0, 1]", "y_pred": "[1, 0]"})", R"({"balanced_accuracy":0.0,"adjusted":-1.0})"},
        // The predicted label 2 is no class; it only lowers the recall of 0.
        {kAccuracy, R"({"y_true": "[0, 0, 1]", "y_pred": "[2, 2, 1]"})", R"({"balanced_accuracy":0.5,"adjusted":0.0})"},
        {kAccuracy, R"({"y_true": "[0, 1]", "y_pred": "[0, 1]"})", R"({"balanced_accuracy":1.0,"adjusted":1.0})"},
        {kAccuracy, R"({"y_true": "[2.0, 5, 5]", "y_pred": "[2, 5, 2]"})", R"({"balanced_accuracy":0.75,"adjusted":0.5})"},
    };
    // A predicted label that never occurs in y_true adds no class to K.
    expect_answers(cases);
}

// Both keys are passed, so each written question is looked up among the two procedures and must
// reproduce the same answer as the matching solve case above.
TEST(BalancedClasses, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kWeights, kAccuracy},
        {
            {"Balanced class weights: y = [0, 0, 0, 0, 0, 0, 1, 1]", R"({"classes":[0,1],"weights":[0.666666666667,2.0]})"},
            {"Balanced class weights: y = [1, 2, 2, 3, 3, 3]",
             R"({"classes":[1,2,3],"weights":[2.0,1.0,0.666666666667]})"},
            {"Balanced accuracy: y_true = [0, 0, 0, 0, 0, 0, 1, 1], y_pred = [0, 0, 0, 0, 0, 0, 0, 1]",
             R"({"balanced_accuracy":0.75,"adjusted":0.5})"},
            {"Balanced accuracy: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1]",
             R"({"balanced_accuracy":0.777777777778,"adjusted":0.666666666667})"},
        });
}

// Each case trips a single check. The single-class case has equal lengths and whole labels, so it
// can only fail on the need for a second true class, which comes from the adjusted form's 1 - 1/K
// = 0.
TEST(BalancedClasses, RejectsInTheOrderOfItsChecks) {
    const std::string weights = "INVALID_INPUT: Balanced class weights: ";
    const std::string accuracy = "INVALID_INPUT: Balanced accuracy (multi-class): ";
    const std::vector<KeyedCase> cases = {
        {kWeights, R"({"y": "[1, 1.5]"})", weights + "every label in y must be a whole number."},
        {kAccuracy, R"({"y_true": "[1, 1, 1]", "y_pred": "[1, 0, 1]"})",
         accuracy + "the adjusted balanced accuracy needs at least two true classes."},
        {kAccuracy, R"({"y_true": "[0, 1, 1]", "y_pred": "[1, 0]"})", accuracy + "y_true and y_pred must have the same length."},
        {kAccuracy, R"({"y_true": "[0, 1.5]", "y_pred": "[1, 0]"})", accuracy + "every label in y_true must be a whole number."},
        {kAccuracy, R"({"y_true": "[0, 1]", "y_pred": "[1, 0.25]"})", accuracy + "every label in y_pred must be a whole number."},
    };
    expect_answers(cases);
    // A missing input gives the NEEDS_INPUT outcome, not an INVALID_INPUT rejection.
    EXPECT_EQ(solve_json(kWeights, "{}").outcome, "NEEDS_INPUT");
    EXPECT_EQ(solve_json(kAccuracy, R"({"y_pred": "[0, 1]"})").outcome, "NEEDS_INPUT");
}

// Called without the engine, the procedures still refuse an empty list and an infinite label; the
// solve cases above never send these.
TEST(BalancedClasses, DirectCallsRejectWhatTheEngineNeverPasses) {
    const auto empty = orbista::ml_balanced_class_weights({zv::list_value({})});
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().message, "y needs at least 1 labels");
    const auto infinite = orbista::ml_balanced_class_weights({zv::float_list_value(std::vector<double>{1, kInf})});
    ASSERT_FALSE(infinite.has_value());
    EXPECT_EQ(infinite.error().message, "every label in y must be a finite number");
    const auto no_pred = orbista::ml_balanced_accuracy({zv::float_list_value(std::vector<double>{0, 1}), zv::list_value({})});
    ASSERT_FALSE(no_pred.has_value());
    // The error kind is checked as well as the message, and a missing prediction list is a Value
    // error.
    EXPECT_EQ(no_pred.error().kind, zv::ErrorKind::Value);
    EXPECT_EQ(no_pred.error().message, "y_pred needs at least 1 labels");
}

}  // namespace

}  // namespace balanced_classes_test
