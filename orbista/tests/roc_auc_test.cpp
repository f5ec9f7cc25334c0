// ROC AUC by pair counting through solve on the built-in model: exact
// Mann-Whitney counts with ties one half (expected values from CPython
// fractions), agreement with the trapezoidal area of the ROC curve, the
// documented questions and the rejections in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/json/json.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roc_auc_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kInf;
using zv_test::kNaN;

// Procedure key shared by every test here. It is passed to solve and to the documented-answer
// check, so all of them run the same built-in procedure.
constexpr const char* kKey = "ml_roc_auc";

// Each answer is the share of positive–negative pairs where the positive scores higher, with ties
// counting one half, and gini is 2·auc − 1. In the first case the positives 0.9, 0.8 and 0.2 beat
// 2, 2 and 1 of the negatives 0.1 and 0.3, giving 5/6 and gini 2/3. In the last case the labels
// are written as floats but still read as 0 and 1. Only 0.9 of the positives beats the negative
// 0.7, giving 1/2.
TEST(RocAuc, CountsEveryPositiveNegativePairExactly) {
    const std::vector<Case> cases = {
        {R"({"y_true": "[0, 1, 1, 0, 1]", "scores": "[0.1, 0.9, 0.8, 0.3, 0.2]"})",
         R"({"auc":0.833333333333,"gini":0.666666666667,"n_pos":3,"n_neg":2})"},
        {R"({"y_true": "[0, 0, 1, 1]", "scores": "[0.1, 0.4, 0.35, 0.8]"})", R"({"auc":0.75,"gini":0.5,"n_pos":2,"n_neg":2})"},
        // The positive and the negative tied at 0.5 count one half: 7/8.
        {R"({"y_true": "[1, 0, 1, 0]", "scores": "[0.5, 0.5, 0.7, 0.2]"})",
         R"({"auc":0.875,"gini":0.75,"n_pos":2,"n_neg":2})"},
        {R"({"y_true": "[1, 0]", "scores": "[0.3, 0.3]"})", R"({"auc":0.5,"gini":0.0,"n_pos":1,"n_neg":1})"},
        {R"({"y_true": "[0, 0, 1, 1]", "scores": "[0.1, 0.2, 0.3, 0.4]"})", R"({"auc":1.0,"gini":1.0,"n_pos":2,"n_neg":2})"},
        {R"({"y_true": "[1, 1, 0, 0]", "scores": "[0.1, 0.2, 0.3, 0.4]"})", R"({"auc":0.0,"gini":-1.0,"n_pos":2,"n_neg":2})"},
        {R"({"y_true": "[1.0, 0.0, 1]", "scores": "[0.2, 0.7, 0.9]"})", R"({"auc":0.5,"gini":0.0,"n_pos":2,"n_neg":1})"},
    };
    expect_answers(kKey, cases);
}

// The pair count and the trapezoids under the curve are two ways to the same
// exact area, ties included.
TEST(RocAuc, AgreesWithTheAreaUnderTheRocCurve) {
    // In the second input the positives 4 and 3 each beat all three negatives. The positive at 2
    // beats 1 and 0 and ties the negative at 2, scoring 2.5. That gives 8.5/9 = 17/18.
    const std::vector<const char*> inputs = {
        R"({"y_true": "[0, 1, 1, 0, 1]", "scores": "[0.1, 0.9, 0.8, 0.3, 0.2]"})",
        R"({"y_true": "[1, 0, 1, 0, 0, 1]", "scores": "[3, 1, 2, 2, 0, 4]"})",
        R"({"y_true": "[1, 0, 1, 0, 0, 0]", "scores": "[0.3, 0.1, 0.2, 0.1, 0.1, 0.4]"})",
        R"({"y_true": "[1, 0, 0, 0, 1, 0, 0, 0, 0]", "scores": "[0.4, 0.1, 0.2, 0.1, 0.2, 0.3, 0.4, 0.2, 0.1]"})",
        R"({"y_true": "[1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1]",)"
        R"( "scores": "[0.4, 0.4, 0.3, 0.3, 0.2, 0.2, 0.2, 0.1, 0.3, 0.4, 0.3, 0.4]"})",
    };
    // CPython fractions give 5/6, 17/18, 3/4, 3/4 and 26/35.
    const std::vector<const char*> expected = {"0.833333333333", "0.944444444444", "0.75", "0.75", "0.742857142857"};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i]);
        // Both procedures are solved on the same inputs, so any disagreement between pair counting
        // and the curve's trapezoids shows up as a mismatch against one expected string.
        const zv::SolveResult pairs = solve_json(kKey, inputs[i]);
        const zv::SolveResult curve = solve_json("ml_roc_curve", inputs[i]);
        ASSERT_EQ(pairs.outcome, "SOLVED");
        ASSERT_EQ(curve.outcome, "SOLVED");
        // The pair-count answer lists auc first, while the curve answer lists it last, after
        // thresholds, fpr and tpr. That is why front() and back() are used.
        EXPECT_EQ(zv::write_json(pairs.values.front().value), expected[i]);
        EXPECT_EQ(zv::write_json(curve.values.back().value), expected[i]);
    }
}

TEST(RocAuc, DocumentedQuestionsGiveTheirWorkedAnswers) {
    // Each question is written in plain text and must reach this procedure key and yield the same
    // JSON as the structured inputs in the first test.
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"ROC AUC: y_true = [0, 1, 1, 0, 1], scores = [0.1, 0.9, 0.8, 0.3, 0.2]",
             R"({"auc":0.833333333333,"gini":0.666666666667,"n_pos":3,"n_neg":2})"},
            {"ROC AUC: y_true = [0, 0, 1, 1], scores = [0.1, 0.4, 0.35, 0.8]",
             R"({"auc":0.75,"gini":0.5,"n_pos":2,"n_neg":2})"},
            {"ROC AUC: y_true = [1, 0, 1, 0], scores = [0.5, 0.5, 0.7, 0.2]",
             R"({"auc":0.875,"gini":0.75,"n_pos":2,"n_neg":2})"},
        });
}

// The same-length check runs before the one-class check: [1, 1, 1] is all positive, yet with two
// scores the length message wins. The two label messages use equal lengths, so they fix no order
// against the length test.
TEST(RocAuc, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: ROC AUC from scores: ";
    const std::string one_class = "ROC AUC needs at least one positive and one negative sample.";
    const std::vector<Case> cases = {
        // The documented question.
        {R"({"y_true": "[1, 1, 1]", "scores": "[0.2, 0.5, 0.7]"})", name + one_class},
        {R"({"y_true": "[0, 0]", "scores": "[0.2, 0.5]"})", name + one_class},
        {R"({"y_true": "[1, 1, 1]", "scores": "[0.2, 0.5]"})", name + "y_true and scores must have the same length."},
        {R"({"y_true": "[1, 0.5]", "scores": "[0.2, 0.5]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[1, 2]", "scores": "[0.2, 0.5]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[-1, 0]", "scores": "[0.2, 0.5]"})", name + "every label in y_true must be 0 or 1."},
    };
    expect_answers(kKey, cases);
    // A missing y_true is not a rejection. It asks for more input instead.
    EXPECT_EQ(solve_json(kKey, R"({"scores": "[0.1, 0.9]"})").outcome, "NEEDS_INPUT");
}

// These inputs are given straight to the computation, skipping the engine's typed reading, so the
// procedure's own checks are the ones exercised. A bool label is refused as not finite rather than
// being read as 1.
TEST(RocAuc, DirectCallsRejectWhatTheEngineNeverPasses) {
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue scores;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), zv::float_list_value(std::vector<double>{0.5}), "y_true needs at least 1 labels"},
        {zv::float_list_value(std::vector<double>{kInf, 0}), zv::float_list_value(std::vector<double>{0.5, 0.2}),
         "every label in y_true must be a finite number"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::float_list_value(std::vector<double>{kNaN, 0.2}),
         "every value in scores must be a finite number"},
        {zv::list_value({zv::bool_value(true), zv::int_value(0)}), zv::float_list_value(std::vector<double>{0.5, 0.2}),
         "every label in y_true must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_roc_auc({c.y_true, c.scores}), c.message);
    }
}

}  // namespace

}  // namespace roc_auc_test
