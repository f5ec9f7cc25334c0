// Average precision and the trapezoidal precision-recall area through solve
// on the built-in model: exact steps and trapezoids over the distinct scores
// (expected values from CPython fractions), the documented questions and the
// rejections in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace average_precision_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kKey = "ml_average_precision";

TEST(AveragePrecision, StepsAndTrapezoidsAreExact) {
    const std::vector<Case> cases = {
        // precision [1, 1, 2/3, 3/4, 3/5], recall [1/3, 2/3, 2/3, 1, 1]: 11/12 and 65/72.
        {R"({"y_true": "[0, 1, 1, 0, 1]", "scores": "[0.1, 0.9, 0.8, 0.3, 0.2]"})",
         R"({"average_precision":0.916666666667,"pr_auc_trapezoid":0.902777777778})"},
        // The tied pair at 2 is one threshold: 11/12 and 23/24.
        {R"({"y_true": "[1, 0, 1, 0, 0, 1]", "scores": "[3, 1, 2, 2, 0, 4]"})",
         R"({"average_precision":0.916666666667,"pr_auc_trapezoid":0.958333333333})"},
        // One threshold: from (0, 1) to (1, 1/2).
        {R"({"y_true": "[1, 0]", "scores": "[0.5, 0.5]"})", R"({"average_precision":0.5,"pr_auc_trapezoid":0.75})"},
        {R"({"y_true": "[1, 1]", "scores": "[0.2, 0.8]"})", R"({"average_precision":1.0,"pr_auc_trapezoid":1.0})"},
        // The only positive ranked last: the first trapezoid has width 0.
        {R"({"y_true": "[0, 1]", "scores": "[0.9, 0.1]"})", R"({"average_precision":0.5,"pr_auc_trapezoid":0.25})"},
        // 7/12 and 2/3; labels written as floats.
        {R"({"y_true": "[1.0, 0.0, 1]", "scores": "[0.3, 0.3, 0.1]"})",
         R"({"average_precision":0.583333333333,"pr_auc_trapezoid":0.666666666667})"},
    };
    expect_answers(kKey, cases);
}

// Direct calls, with the work steps of the runtime arithmetic the exact sums
// stand for (6 per sample, 11 per distinct score and 6 more): a hundred
// distinct scores with positives at rank 1 and the prime ranks, whose sums
// of fractions need parts of over 120 bits (scikit-learn's
// average_precision_score agrees), and zeros of both signs tied as one
// threshold (CPython fractions: 3/4 and 7/8).
TEST(AveragePrecision, ExactBeyondMachineWordsAndCountsItsSteps) {
    struct StepCase {
        std::vector<std::int64_t> labels;
        std::vector<double> scores;
        const char* expected;
        std::uint64_t steps;
    };
    StepCase primes{{}, {}, "{'average_precision': 0.464920934832, 'pr_auc_trapezoid': 0.455748999911}", 1706};
    for (std::int64_t rank = 1; rank <= 100; ++rank) {
        bool prime = rank > 1;
        for (std::int64_t d = 2; d * d <= rank; ++d) prime = prime && rank % d != 0;
        primes.labels.push_back(rank == 1 || prime ? 1 : 0);
        primes.scores.push_back(static_cast<double>(101 - rank) / 128);
    }
    const std::vector<StepCase> cases = {
        primes,
        {{1, 0, 1, 0}, {-0.0, 0.0, 0.5, 0.0}, "{'average_precision': 0.75, 'pr_auc_trapezoid': 0.875}", 52},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<RuntimeValue> labels;
        for (const std::int64_t y : c.labels) labels.push_back(zv::int_value(y));
        const std::uint64_t before = zv::work_counter();
        const auto answer = orbista::ml_average_precision({zv::list_value(std::move(labels)), zv::float_list_value(c.scores)});
        const std::uint64_t steps = zv::work_counter() - before;
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(zv::value_repr(*answer), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(AveragePrecision, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Average precision: y_true = [0, 1, 1, 0, 1], scores = [0.1, 0.9, 0.8, 0.3, 0.2]",
             R"({"average_precision":0.916666666667,"pr_auc_trapezoid":0.902777777778})"},
            {"Average precision: y_true = [1, 0, 1, 0, 0, 1], scores = [3, 1, 2, 2, 0, 4]",
             R"({"average_precision":0.916666666667,"pr_auc_trapezoid":0.958333333333})"},
        });
}

TEST(AveragePrecision, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Average precision and precision-recall AUC: ";
    const std::vector<Case> cases = {
        {R"({"y_true": "[0, 0, 0]", "scores": "[0.1, 0.2, 0.3]"})",
         name + "average precision needs at least one positive sample."},
        {R"({"y_true": "[0, 1, 2]", "scores": "[0.1, 0.2, 0.3]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[0, 1, 0.5]", "scores": "[0.1, 0.2, 0.3]"})", name + "every label in y_true must be a whole number."},
        // The length test comes before the positive count.
        {R"({"y_true": "[0, 0]", "scores": "[0.1, 0.2, 0.3]"})", name + "y_true and scores must have the same length."},
    };
    expect_answers(kKey, cases);
    EXPECT_EQ(solve_json(kKey, R"({"scores": "[0.1, 0.9]"})").outcome, "NEEDS_INPUT");
}

TEST(AveragePrecision, DirectCallsRejectWhatTheEngineNeverPasses) {
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue scores;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), zv::float_list_value(std::vector<double>{0.5}), "y_true needs at least 1 labels"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::float_list_value(std::vector<double>{0.5, kNaN}),
         "every value in scores must be a finite number"},
        {zv::float_list_value(std::vector<double>{1, 0}), zv::list_value({}), "scores needs at least 1 values"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_average_precision({c.y_true, c.scores}), c.message);
    }
}

}  // namespace

}  // namespace average_precision_test
