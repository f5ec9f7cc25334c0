// Hamming loss and subset accuracy through solve on the built-in model:
// exact fractions of the counted entries and rows (CPython fractions), the
// documented questions, the shape check before the entry checks, and the
// matrix readers' rejections of values the engine never passes.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hamming_loss_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;
using zv_test::rows;

constexpr const char* kKey = "ml_hamming_loss";

// Only row 0, column 2 differs of the first case's six entries, so its Hamming loss is 1/6 and one
// of two rows matches (0.5). The second case has three of six entries wrong (0.5), and only its
// middle row matches (1/3).
TEST(HammingLoss, CountsWrongEntriesAndExactRows) {
    // 1.0 and 1 count as the same label, and the semicolon text form reads as the same matrix as
    // the first case.
    const std::vector<Case> cases = {
        {R"({"Y_true": "[[1, 0, 1], [0, 1, 0]]", "Y_pred": "[[1, 0, 0], [0, 1, 0]]"})",
         R"({"hamming_loss":0.166666666667,"subset_accuracy":0.5,"n_mismatches":1})"},
        {R"({"Y_true": "[[1, 1], [0, 1], [1, 0]]", "Y_pred": "[[1, 0], [0, 1], [0, 1]]"})",
         R"({"hamming_loss":0.5,"subset_accuracy":0.333333333333,"n_mismatches":3})"},
        {R"({"Y_true": "[[1, 0], [0, 1]]", "Y_pred": "[[1, 0], [0, 1]]"})",
         R"({"hamming_loss":0.0,"subset_accuracy":1.0,"n_mismatches":0})"},
        {R"({"Y_true": "[[1]]", "Y_pred": "[[0]]"})", R"({"hamming_loss":1.0,"subset_accuracy":0.0,"n_mismatches":1})"},
        // Every row wrong in one entry: subset accuracy 0, Hamming loss 1/L.
        {R"({"Y_true": "[[1, 0, 0], [0, 1, 0]]", "Y_pred": "[[0, 0, 0], [0, 0, 0]]"})",
         R"({"hamming_loss":0.333333333333,"subset_accuracy":0.0,"n_mismatches":2})"},
        {R"({"Y_true": "[[1.0, 0.0], [0, 1]]", "Y_pred": "[[1, 0], [0, 1.0]]"})",
         R"({"hamming_loss":0.0,"subset_accuracy":1.0,"n_mismatches":0})"},
        {R"({"Y_true": "1 0 1; 0 1 0", "Y_pred": "1 0 0; 0 1 0"})",
         R"({"hamming_loss":0.166666666667,"subset_accuracy":0.5,"n_mismatches":1})"},
    };
    // Each request is solved under kKey, and its answer text is compared with the expected JSON or
    // rejection message.
    expect_answers(kKey, cases);
}

TEST(HammingLoss, NegativeZeroIsZero) {
    // This is a direct call with runtime values, so the -0.0 reaches the comparison as is. It
    // equals 0, so the one row matches.
    const auto result = orbista::ml_hamming_loss({rows({{-0.0, 1}}), rows({{0, 1}})});
    ASSERT_TRUE(result.has_value());
    // value_repr gives the Python dict form, so the loss prints as 0.0 and the count prints as an
    // int.
    EXPECT_EQ(zv::value_repr(*result), "{'hamming_loss': 0.0, 'subset_accuracy': 1.0, 'n_mismatches': 0}");
}

TEST(HammingLoss, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Hamming loss: Y_true = [[1, 0, 1], [0, 1, 0]], Y_pred = [[1, 0, 0], [0, 1, 0]]",
             R"({"hamming_loss":0.166666666667,"subset_accuracy":0.5,"n_mismatches":1})"},
            {"Hamming loss: Y_true = [[1, 1], [0, 1], [1, 0]], Y_pred = [[1, 0], [0, 1], [0, 1]]",
             R"({"hamming_loss":0.5,"subset_accuracy":0.333333333333,"n_mismatches":3})"},
        });
}

TEST(HammingLoss, RejectsTheShapeBeforeTheEntries) {
    // Every rejection text starts with the outcome and the procedure's name.
    const std::string name = "INVALID_INPUT: Hamming loss and subset accuracy (multi-label): ";
    const std::string shape = name + "Y_true and Y_pred must have the same shape.";
    const std::string entries = name + "entries must be 0 or 1.";
    // The fifth case has bad entries in both matrices (2 and 5) and still gets the shape message,
    // so shape is checked first. The fourth case shows that two matrices of six entries each still
    // differ in shape when their dimensions are swapped.
    const std::vector<Case> cases = {
        // The documented question.
        {R"({"Y_true": "[[1, 2], [0, 1]]", "Y_pred": "[[1, 0], [0, 1]]"})", entries},
        {R"({"Y_true": "[[1, 0], [0, 1]]", "Y_pred": "[[1, 0], [0.5, 1]]"})", entries},
        {R"({"Y_true": "[[1, 0], [-1, 1]]", "Y_pred": "[[1, 0], [3, 1]]"})", entries},
        {R"({"Y_true": "[[1, 0, 1], [0, 1, 0]]", "Y_pred": "[[1, 0], [0, 1], [1, 1]]"})", shape},
        {R"({"Y_true": "[[1, 0, 2], [0, 1, 0]]", "Y_pred": "[[1, 0], [0, 1], [1, 5]]"})", shape},
        {R"({"Y_true": "[[1, 0, 1], [0, 1, 0]]", "Y_pred": "[[1, 0], [0, 1]]"})", shape},
    };
    expect_answers(kKey, cases);
    // A missing Y_true is reported as NEEDS_INPUT, not as a rejection.
    EXPECT_EQ(solve_json(kKey, R"({"Y_pred": "[[1, 0], [0, 1]]"})").outcome, "NEEDS_INPUT");
}

TEST(HammingLoss, DirectCallsReadYTrueCompletelyBeforeYPred) {
    const RuntimeValue good = rows({{1, 0}, {0, 1}});
    struct DirectCase {
        RuntimeValue truth;
        RuntimeValue predicted;
        std::string message;
    };
    // The NaN in Y_true is reported even though the Y_pred beside it is empty. So every check on
    // Y_true, its entries included, runs before any check on Y_pred. A flat list of numbers fails
    // the column check.
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), good, "Y_true needs at least 1 rows"},
        {zv::list_value({zv::list_value({})}), good, "Y_true needs at least 1 columns"},
        {zv::float_list_value(std::vector<double>{1, 0}), good, "Y_true needs at least 1 columns"},
        {rows({{1, 0}, {1}}), good, "Y_true must be rectangular"},
        {rows({{1, kNaN}}), zv::list_value({}), "every entry of Y_true must be a finite number"},
        {good, zv::list_value({}), "Y_pred needs at least 1 rows"},
        {good, rows({{1, 0}, {1}}), "Y_pred must be rectangular"},
        {good, rows({{1, 0}, {kNaN, 1}}), "every entry of Y_pred must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_hamming_loss({c.truth, c.predicted}), c.message);
    }
}

}  // namespace

}  // namespace hamming_loss_test
