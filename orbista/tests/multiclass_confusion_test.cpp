// The multi-class confusion matrix and the averaged precision, recall and F1
// through solve on the built-in model: classes from the union of both lists,
// exact averages from exact per-class fractions (expected values from CPython
// fractions), the documented questions and the rejections in order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace multiclass_confusion_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using zv::RuntimeValue;
using zv_test::kNaN;

// Procedure keys for solve; each test passes one of them with JSON inputs whose list values are
// themselves quoted text.
constexpr const char* kMatrix = "ml_multiclass_confusion_matrix";
constexpr const char* kAveraged = "ml_precision_recall_f1_averaged";

// Trace of the first case: rows follow the sorted classes of y_true and columns the same classes
// in y_pred. True class 1 sits at positions 1, 4 and 7, which were predicted 2, 1 and 1, so its
// row is [0, 2, 1]. The diagonal 2 + 2 + 2 gives n_correct 6, and the accuracy is 6 / 8.
// Accuracies print to twelve significant digits, so 4 / 6 reads 0.666666666667.
TEST(MulticlassConfusionMatrix, RowsAreTrueClassesColumnsPredicted) {
    expect_answers(kMatrix, {
        {R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]"})",
         R"({"classes":[0,1,2],"matrix":[[2,0,0],[0,2,1],[0,1,2]],"n_correct":6,"accuracy":0.75})"},
        {R"({"y_true": "[3, 1, 2, 3, 3, 1]", "y_pred": "[3, 3, 2, 3, 1, 1]"})",
         R"({"classes":[1,2,3],"matrix":[[1,0,1],[0,1,0],[1,0,2]],"n_correct":4,"accuracy":0.666666666667})"},
        // Floats are the classes they equal, answered as ints.
        {R"({"y_true": "[2.0]", "y_pred": "[2]"})", R"({"classes":[2],"matrix":[[1]],"n_correct":1,"accuracy":1.0})"},
        {R"({"y_true": "[-1, 0]", "y_pred": "[0, -1]"})",
         R"({"classes":[-1,0],"matrix":[[0,1],[1,0]],"n_correct":0,"accuracy":0.0})"},
        {R"({"y_true": "[4]", "y_pred": "[7]"})", R"({"classes":[4,7],"matrix":[[0,1],[0,0]],"n_correct":0,"accuracy":0.0})"},
        // A class only predicted has an all-zero row ...
        {R"({"y_true": "[0, 0, 1]", "y_pred": "[0, 5, 1]"})",
         R"({"classes":[0,1,5],"matrix":[[1,0,1],[0,1,0],[0,0,0]],"n_correct":2,"accuracy":0.666666666667})"},
        // ... and one never predicted an all-zero column.
        {R"({"y_true": "[1, 1, 2, 3]", "y_pred": "[2, 2, 2, 2]"})",
         R"({"classes":[1,2,3],"matrix":[[0,2,0],[0,1,0],[0,1,0]],"n_correct":1,"accuracy":0.25})"},
    });
}

// Each case breaks exactly one rule, so the message names that rule; the length case has only
// whole labels.
TEST(MulticlassConfusionMatrix, RejectsLabelsThenLengths) {
    // Answers through solve carry the outcome and the procedure's title before the message and end
    // it with a period.
    const std::string name = "INVALID_INPUT: Multi-class confusion matrix: ";
    expect_answers(kMatrix, {
        {R"({"y_true": "[0, 1.5, 2]", "y_pred": "[0, 1, 2]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[0, 1, 2]", "y_pred": "[0, 1, -0.5]"})", name + "every label in y_pred must be a whole number."},
        {R"({"y_true": "[0, 1, 2]", "y_pred": "[0, 1, 2, 2]"})", name + "y_true and y_pred must have the same length."},
    });
    // A NaN label is given here as a runtime value straight to the entry, past solve's reading.
    // Its error is of Value kind, and the message has neither the prefix nor the closing period.
    const zv::Result<RuntimeValue> direct = orbista::ml_multiclass_confusion_matrix(
        {zv::float_list_value(std::vector<double>{1, kNaN}), zv::float_list_value(std::vector<double>{1, 2})});
    ASSERT_FALSE(direct.has_value());
    EXPECT_EQ(direct.error().kind, zv::ErrorKind::Value);
    EXPECT_EQ(direct.error().message, "every label in y_true must be a finite number");
}

// The cells sum to the number of samples and the row sums are the class
// counts of y_true, for a matrix with many classes.
TEST(MulticlassConfusionMatrix, CellsAccountForEverySample) {
    // Two 200-label lists: y_true cycles through 0..6, and y_pred takes 3i mod 11. That reaches
    // every value 0..10 because 3 and 11 share no factor, so the union has 11 classes.
    std::string y_true = "[", y_pred = "[";
    for (int i = 0; i < 200; ++i) {
        y_true += (i ? ", " : "") + std::to_string(i % 7);
        y_pred += (i ? ", " : "") + std::to_string((i * 3) % 11);
    }
    const zv::SolveResult answer = solve_json(kMatrix, R"({"y_true": ")" + y_true + R"(]", "y_pred": ")" + y_pred + R"(]"})");
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    // Index 1 is the matrix, after classes, in the answer's order; since the classes are 0..10,
    // row i belongs to class i.
    const zv::JsonValue& matrix = answer.values.at(1).value;
    ASSERT_EQ(matrix.items().size(), 11u);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < matrix.items().size(); ++i) {
        std::int64_t row_sum = 0;
        // Cells are counts, read as 64-bit integers; rows 7 to 10 belong to classes found only in
        // y_pred.
        for (const zv::JsonValue& cell : matrix.items()[i].items()) row_sum += *cell.number_as_int64();
        // Class i occurs 29 times among i % 7 for i < 4 and 28 times for 4..6.
        EXPECT_EQ(row_sum, i < 4 ? 29 : (i < 7 ? 28 : 0)) << i;
        total += row_sum;
    }
    // Every sample lands in exactly one cell, so the cells must total 200 whatever the split.
    EXPECT_EQ(total, 200);
}

// For the second data set, classes 1, 2 and 3 have precision 1/2, 2/3, 1, recall 1/2, 1, 2/3 and
// F1 1/2, 4/5, 4/5. Macro precision and recall are therefore 13/18, while the mean of the F1
// values is 2.1 / 3 = 0.7. Weighted precision uses supports 2, 2, 3: (1 + 4/3 + 3) / 7 = 16/21. In
// the third set class 3 has precision 0 and recall 0/0 taken as 0, so macro recall is (2/3 + 1 +
// 0) / 3 = 5/9.
TEST(PrecisionRecallF1Averaged, MacroWeightedAndMicroAverages) {
    // Fourth set: classes -2, 0 and 1 have precision 1, 1, 1/2 and recall 1, 1/2, 1. Macro
    // precision is 5/6, and weighted precision with supports 1, 2, 1 is 3.5 / 4 = 0.875.
    expect_answers(kAveraged, {
        // Per class 1, 2/3, 2/3 (supports 2, 3, 3): macro 7/9, weighted and micro 3/4.
        {R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]", "average": "macro"})",
         R"({"precision":0.777777777778,"recall":0.777777777778,"f1":0.777777777778})"},
        {R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]", "average": "weighted"})",
         R"({"precision":0.75,"recall":0.75,"f1":0.75})"},
        {R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]", "average": "micro"})",
         R"({"precision":0.75,"recall":0.75,"f1":0.75})"},
        // Macro F1 is the mean of the per-class F1 (7/10), not the F1 of the means.
        {R"({"y_true": "[1, 1, 2, 2, 3, 3, 3]", "y_pred": "[1, 2, 2, 2, 3, 1, 3]", "average": "macro"})",
         R"({"precision":0.722222222222,"recall":0.722222222222,"f1":0.7})"},
        // 16/21, 5/7, 5/7: the weighted recall equals the micro value.
        {R"({"y_true": "[1, 1, 2, 2, 3, 3, 3]", "y_pred": "[1, 2, 2, 2, 3, 1, 3]", "average": "weighted"})",
         R"({"precision":0.761904761905,"recall":0.714285714286,"f1":0.714285714286})"},
        {R"({"y_true": "[1, 1, 2, 2, 3, 3, 3]", "y_pred": "[1, 2, 2, 2, 3, 1, 3]", "average": "micro"})",
         R"({"precision":0.714285714286,"recall":0.714285714286,"f1":0.714285714286})"},
        // A class only predicted (3) lowers the macro means and weighs 0 otherwise.
        {R"({"y_true": "[0, 0, 0, 1]", "y_pred": "[0, 0, 3, 1]", "average": "macro"})",
         R"({"precision":0.666666666667,"recall":0.555555555556,"f1":0.6})"},
        {R"({"y_true": "[0, 0, 0, 1]", "y_pred": "[0, 0, 3, 1]", "average": "weighted"})",
         R"({"precision":1.0,"recall":0.75,"f1":0.85})"},
        {R"({"y_true": "[0, 0, 0, 1]", "y_pred": "[0, 0, 3, 1]", "average": "micro"})",
         R"({"precision":0.75,"recall":0.75,"f1":0.75})"},
        // Negative labels; -2.0 is the class -2.
        {R"({"y_true": "[0, 0, 1, -2]", "y_pred": "[0, 1, 1, -2.0]", "average": "macro"})",
         R"({"precision":0.833333333333,"recall":0.833333333333,"f1":0.777777777778})"},
        {R"({"y_true": "[0, 0, 1, -2]", "y_pred": "[0, 1, 1, -2.0]", "average": "weighted"})",
         R"({"precision":0.875,"recall":0.75,"f1":0.75})"},
    });
}

TEST(PrecisionRecallF1Averaged, DegenerateInputsAnswerUnderEveryChoice) {
    struct Degenerate {
        const char* y_true;
        const char* y_pred;
        const char* expected;
    };
    // In the first case class 0 has precision 0/0 and recall 0/2, and class 1 has precision 0/2
    // and recall 0/0. Every average therefore comes out 0.
    const std::vector<Degenerate> cases = {
        // Nothing right: every undefined ratio counts 0.
        {"[0, 0]", "[1, 1]", R"({"precision":0.0,"recall":0.0,"f1":0.0})"},
        {"[5, 5]", "[5, 5]", R"({"precision":1.0,"recall":1.0,"f1":1.0})"},
        {"[0, 1, 2]", "[0, 1, 2]", R"({"precision":1.0,"recall":1.0,"f1":1.0})"},
    };
    // Each case runs under all three averages and must give the same answer under each.
    for (const Degenerate& c : cases) {
        for (const char* average : {"macro", "weighted", "micro"}) {
            const std::string inputs = std::string(R"({"y_true": ")") + c.y_true + R"(", "y_pred": ")" + c.y_pred +
                                       R"(", "average": ")" + average + R"("})";
            EXPECT_EQ(answer_text(solve_json(kAveraged, inputs)), c.expected) << inputs;
        }
    }
}

// The same rules as for the matrix, under this procedure's own title; the average named in each
// case does not change the message.
TEST(PrecisionRecallF1Averaged, RejectsLabelsThenLengths) {
    const std::string name = "INVALID_INPUT: Averaged precision, recall and F1 (multi-class): ";
    expect_answers(kAveraged, {
        {R"({"y_true": "[0, 0.5]", "y_pred": "[0, 1]", "average": "macro"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[0, 1]", "y_pred": "[0, 1.25]", "average": "micro"})", name + "every label in y_pred must be a whole number."},
        {R"({"y_true": "[0, 1]", "y_pred": "[0, 1, 1]", "average": "weighted"})", name + "y_true and y_pred must have the same length."},
    });
    // "samples" is not one of the choices: the engine refuses it first.
    const zv::SolveResult samples = solve_json(kAveraged, R"({"y_true": "[0, 1, 2]", "y_pred": "[0, 1, 2]", "average": "samples"})");
    EXPECT_EQ(samples.outcome, "INVALID_INPUT");
    // Called directly, any other text takes the micro branch.
    const zv::Result<RuntimeValue> direct = orbista::ml_precision_recall_f1_averaged(
        {zv::float_list_value(std::vector<double>{0, 0, 1}), zv::float_list_value(std::vector<double>{0, 1, 1}),
         zv::str_value("samples")});
    ASSERT_TRUE(direct.has_value());
    // Micro precision here equals the accuracy, 2/3. Macro would give (1 + 1/2) / 2 = 3/4 and
    // weighted (2·1 + 1·1/2) / 3 = 5/6, so the value shows which branch ran.
    EXPECT_EQ(zv::value_repr(*direct), "{'precision': 0.666666666667, 'recall': 0.666666666667, 'f1': 0.666666666667}");
}

// Labels beyond 64 bits (1e19 reads as the Int 10^19) are classes like any
// other, sorted by value (CPython fractions).
TEST(MulticlassConfusionMatrix, LabelsBeyondMachineWordsAreClasses) {
    // 1e19 exceeds the signed 64-bit range yet sorts after 2. Classes -3, 2 and 10^19 have
    // precision 0 (from 0/0), 1/2, 1/2 and recall 0, 1, 1/2. So macro precision is 1/3, macro F1
    // is (0 + 2/3 + 1/2) / 3 = 7/18, and weighted precision with supports 1, 1, 2 is (0 + 1/2 + 1)
    // / 4 = 0.375.
    const std::string labels = R"("y_true": "[1e19, 2, 1e19, -3]", "y_pred": "[2, 2, 1e19, 1e19]")";
    EXPECT_EQ(answer_text(solve_json(kMatrix, "{" + labels + "}")),
              R"({"classes":[-3,2,10000000000000000000],"matrix":[[0,0,1],[0,1,0],[0,1,1]],"n_correct":2,"accuracy":0.5})");
    const std::vector<std::pair<const char*, const char*>> averages = {
        {"macro", R"({"precision":0.333333333333,"recall":0.5,"f1":0.388888888889})"},
        {"weighted", R"({"precision":0.375,"recall":0.5,"f1":0.416666666667})"},
        {"micro", R"({"precision":0.5,"recall":0.5,"f1":0.5})"},
    };
    // The same labels under each average; the average is printed if its answer differs.
    for (const auto& [average, expected] : averages) {
        EXPECT_EQ(answer_text(solve_json(kAveraged, "{" + labels + R"(, "average": ")" + average + R"("})")), expected)
            << average;
    }
}

// Prose questions are routed to both procedures. Their answers repeat the first cases of the JSON
// tests above, so the prose and JSON readings must agree.
TEST(MulticlassConfusionDocumented, QuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kMatrix, kAveraged},
        {
            {"Multiclass confusion matrix: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1]",
             R"({"classes":[0,1,2],"matrix":[[2,0,0],[0,2,1],[0,1,2]],"n_correct":6,"accuracy":0.75})"},
            {"Multiclass confusion matrix: y_true = [3, 1, 2, 3, 3, 1], y_pred = [3, 3, 2, 3, 1, 1]",
             R"({"classes":[1,2,3],"matrix":[[1,0,1],[0,1,0],[1,0,2]],"n_correct":4,"accuracy":0.666666666667})"},
            {"Averaged precision recall F1: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1], average = macro",
             R"({"precision":0.777777777778,"recall":0.777777777778,"f1":0.777777777778})"},
            {"Averaged precision recall F1: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1], average = weighted",
             R"({"precision":0.75,"recall":0.75,"f1":0.75})"},
            {"Averaged precision recall F1: y_true = [0, 1, 2, 2, 1, 0, 2, 1], y_pred = [0, 2, 2, 2, 1, 0, 1, 1], average = micro",
             R"({"precision":0.75,"recall":0.75,"f1":0.75})"},
        });
}

}  // namespace

}  // namespace multiclass_confusion_test
