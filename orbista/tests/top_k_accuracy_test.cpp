// Top-k accuracy through solve on the built-in model: ranks counted from
// strictly higher scores (expected values worked out in CPython), the
// documented questions, and the sample-by-sample rejections of labels and
// ties in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace top_k_accuracy_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;

constexpr const char* kKey = "ml_top_k_accuracy";

TEST(TopKAccuracy, HitsAreSamplesRankedBelowK) {
    const std::vector<Case> cases = {
        // Ranks 0, 0, 1, 2.
        {R"({"y_true": "[0, 1, 2, 2]", "S": "[[0.5, 0.2, 0.2001], [0.3, 0.4, 0.2], [0.2, 0.4, 0.3], [0.7, 0.2, 0.1]]", "k": 2})",
         R"({"top_k_accuracy":0.75,"n_hits":3})"},
        // Ranks 0, 2, 3.
        {R"({"y_true": "[3, 0, 1]", "S": "[[0.1, 0.2, 0.3, 0.4], [0.2, 0.5, 0.1, 0.25], [0.6, 0.1, 0.2, 0.15]]", "k": 2})",
         R"({"top_k_accuracy":0.333333333333,"n_hits":1})"},
        // k = K - 1 misses only a true class scored lowest.
        {R"({"y_true": "[0, 1]", "S": "[[0.1, 0.5, 0.3], [0.2, 0.6, 0.1]]", "k": 2})", R"({"top_k_accuracy":0.5,"n_hits":1})"},
        {R"({"y_true": "[2, 2]", "S": "[[0.5, 0.4, 0.1], [0.1, 0.9, 0.0]]", "k": 1})", R"({"top_k_accuracy":0.0,"n_hits":0})"},
        {R"({"y_true": "[0, 1]", "S": "[[0.9, 0.1, 0.2], [0.1, 0.9, 0.2]]", "k": 1})", R"({"top_k_accuracy":1.0,"n_hits":2})"},
        {R"({"y_true": "[2.0, 0]", "S": "[[0.1, 0.2, 0.3], [0.3, 0.2, 0.1]]", "k": 1})", R"({"top_k_accuracy":1.0,"n_hits":2})"},
    };
    expect_answers(kKey, cases);
}

// Rows of 2000 classes whose score grows with the column, so that the true
// class t has rank K - 1 - t; a tie between the first and the last column (also
// 0.0 against -0.0) is found however far apart the two entries stand.
TEST(TopKAccuracy, WideRowsAreRankedAndTiesFoundAcrossTheRow) {
    constexpr int kClasses = 2000;
    const auto row = [](const std::string& first, const std::string& last) {
        std::string text = "[" + first;
        for (int j = 1; j + 1 < kClasses; ++j) text += ", " + std::to_string(j);
        return text + ", " + last + "]";
    };
    const std::string distinct = row("0.0", std::to_string(kClasses - 1));
    const auto request = [&](const std::string& rows) {
        return R"({"y_true": "[1999, 0, 1500]", "S": ")" + rows + R"(]", "k": 600})";
    };
    // Ranks 0, 1999 and 499 (sklearn's top_k_accuracy_score gives 2/3 too).
    EXPECT_EQ(answer_text(solve_json(kKey, request("[" + distinct + ", " + distinct + ", " + distinct))),
              R"({"top_k_accuracy":0.666666666667,"n_hits":2})");
    const std::string tie = "INVALID_INPUT: Top-k accuracy: scores within a row must be distinct (a tie makes the top k "
                            "ambiguous).";
    EXPECT_EQ(answer_text(solve_json(kKey, request("[" + distinct + ", " + distinct + ", " + row("0.5", "0.5")))), tie);
    EXPECT_EQ(answer_text(solve_json(kKey, request("[" + distinct + ", " + row("0.0", "-0.0") + ", " + distinct))), tie);
}

TEST(TopKAccuracy, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Top-k accuracy: y_true = [0, 1, 2, 2], S = [[0.5, 0.2, 0.2001], [0.3, 0.4, 0.2], [0.2, 0.4, 0.3], "
             "[0.7, 0.2, 0.1]], k = 2",
             R"({"top_k_accuracy":0.75,"n_hits":3})"},
            {"Top-k accuracy: y_true = [3, 0, 1], S = [[0.1, 0.2, 0.3, 0.4], [0.2, 0.5, 0.1, 0.25], [0.6, 0.1, 0.2, 0.15]], "
             "k = 2",
             R"({"top_k_accuracy":0.333333333333,"n_hits":1})"},
        });
}

TEST(TopKAccuracy, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Top-k accuracy: ";
    const std::string column = name + "every label must be a column index of S (0 to K-1).";
    const std::string tie = name + "scores within a row must be distinct (a tie makes the top k ambiguous).";
    const std::string cut = name + "k must be at least 1 and less than the number of classes.";
    const std::vector<Case> cases = {
        // The documented question: k equal to the number of classes.
        {R"({"y_true": "[0, 1]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 3})", cut},
        {R"({"y_true": "[0, 1]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 7})", cut},
        {R"({"y_true": "[0, 1]", "S": "[[0.5, 0.2], [0.3, 0.4]]", "k": 1})", name + "S needs at least 3 columns."},
        {R"({"y_true": "[0, 1, 2]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 1})",
         name + "y_true and the rows of S must have the same length."},
        {R"({"y_true": "[0, 1.5]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 1})",
         name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[0, 3]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 1})", column},
        {R"({"y_true": "[-1, 0]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.4, 0.2]]", "k": 1})", column},
        // A tie anywhere in a row: between other classes, with the true class
        // on top, or in a later row after earlier rows were counted.
        {R"({"y_true": "[0]", "S": "[[0.5, 0.2, 0.2]]", "k": 1})", tie},
        {R"({"y_true": "[1]", "S": "[[0.5, 0.5, 0.2]]", "k": 2})", tie},
        {R"({"y_true": "[0, 1]", "S": "[[0.5, 0.2, 0.3], [0.3, 0.3, 0.3]]", "k": 1})", tie},
        // Sample by sample: the first failing sample decides, and within a
        // sample the label test comes first.
        {R"({"y_true": "[5, 0]", "S": "[[0.5, 0.5, 0.3], [0.3, 0.4, 0.2]]", "k": 1})", column},
        {R"({"y_true": "[0, 5]", "S": "[[0.5, 0.5, 0.3], [0.3, 0.4, 0.2]]", "k": 1})", tie},
    };
    expect_answers(kKey, cases);
    EXPECT_EQ(solve_json(kKey, R"({"S": "[[0.5, 0.2, 0.3]]", "k": 1})").outcome, "NEEDS_INPUT");
    EXPECT_EQ(solve_json(kKey, R"({"y_true": "[0]", "S": "[[0.5, 0.2, 0.3]]", "k": 0})").outcome, "INVALID_INPUT");
}

TEST(TopKAccuracy, DirectCallsRejectWhatTheEngineNeverPasses) {
    const RuntimeValue labels = zv::float_list_value(std::vector<double>{0});
    const RuntimeValue tied_zeros = zv::list_value({zv::float_list_value(std::vector<double>{0.0, -0.0, 0.5})});
    const RuntimeValue scores = zv::list_value({zv::float_list_value(std::vector<double>{0.1, 0.2, 0.5})});
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue S;
        RuntimeValue k;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), scores, zv::int_value(1), "y_true needs at least 1 labels"},
        {labels, zv::list_value({}), zv::int_value(1), "S needs at least 1 rows"},
        {labels, scores, zv::int_value(0), "k must be at least 1 and less than the number of classes"},
        // 0.0 and -0.0 are equal scores.
        {labels, tied_zeros, zv::int_value(1), "scores within a row must be distinct (a tie makes the top k ambiguous)"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_top_k_accuracy({c.y_true, c.S, c.k}), c.message);
    }
}

}  // namespace

}  // namespace top_k_accuracy_test
