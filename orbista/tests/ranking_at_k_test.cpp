// Precision/recall at k and NDCG at k through solve on the built-in model.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ranking_at_k_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;

// Leading text of every rejection answer: answer_text gives the outcome, a colon and the message,
// whose first part is the procedure's name; each row appends its reason with the closing period.
const std::string kPrecisionName = "INVALID_INPUT: Precision@k and recall@k of a ranking: ";
const std::string kNdcgName = "INVALID_INPUT: NDCG@k (normalised discounted cumulative gain): ";

// First row traced: the top 5 of [1, 0, 1, 1, 0, 0, 1] are 1, 0, 1, 1, 0, so hits = 3, precision =
// 3/5 = 0.6 and recall = 3/n_relevant = 3/5 = 0.6. hit_rate is 1 in the rows with a hit in the top
// k and 0 in those without.
TEST(PrecisionRecallAtK, CountsHitsInTheTopK) {
    const std::vector<Case> cases = {
        {R"({"rel": "[1, 0, 1, 1, 0, 0, 1]", "n_relevant": 5, "k": 5})",
         R"({"precision_at_k":0.6,"recall_at_k":0.6,"hits":3,"hit_rate":1})"},
        {R"({"rel": "[0, 0, 1, 0]", "n_relevant": 2, "k": 2})", R"({"precision_at_k":0.0,"recall_at_k":0.0,"hits":0,"hit_rate":0})"},
        {R"({"rel": "[1, 1, 1]", "n_relevant": 3, "k": 3})", R"({"precision_at_k":1.0,"recall_at_k":1.0,"hits":3,"hit_rate":1})"},
        {R"({"rel": "[1, 1, 0, 0]", "n_relevant": 4, "k": 4})", R"({"precision_at_k":0.5,"recall_at_k":0.5,"hits":2,"hit_rate":1})"},
        // n_relevant may exceed the relevant items of the list.
        {R"({"rel": "[1, 0, 0]", "n_relevant": 3, "k": 3})",
         R"({"precision_at_k":0.333333333333,"recall_at_k":0.333333333333,"hits":1,"hit_rate":1})"},
        {R"({"rel": "[0, 1]", "n_relevant": 1, "k": 1})", R"({"precision_at_k":0.0,"recall_at_k":0.0,"hits":0,"hit_rate":0})"},
    };
    // Each row's full answer text must match, so output names, their order and the printed
    // rounding are all checked.
    expect_answers("ml_precision_recall_at_k", cases);

    // The answer's single value for the first row is 0.6, which precision and recall share, so
    // this row does not tell which output it carries.
    const zv::SolveResult answer = solve_json("ml_precision_recall_at_k", cases.front().inputs);
    EXPECT_EQ(answer.value, 0.6);
}

// In the third row, grade 2 is rejected although k = 5 also exceeds the length, so the 0-or-1
// check precedes the k check. In the fourth row, 0.5 gets the whole-number message though it is
// not 0 or 1 either, so that check comes before both.
TEST(PrecisionRecallAtK, RejectionsInOrder) {
    const std::string relevant = kPrecisionName +
                                 "n_relevant must be at least the number of relevant items in the list and at least 1.";
    const std::string cut_off = kPrecisionName + "k must be between 1 and the length of the ranked list.";
    const std::vector<Case> cases = {
        // The whole list counts, not only its top k.
        {R"({"rel": "[1, 0, 1]", "n_relevant": 1, "k": 2})", relevant},
        // The k check comes first.
        {R"({"rel": "[1, 0, 1]", "n_relevant": 1, "k": 5})", cut_off},
        {R"({"rel": "[1, 0, 2]", "n_relevant": 1, "k": 5})", kPrecisionName + "every relevance in rel must be 0 or 1."},
        {R"({"rel": "[1, 0.5]", "n_relevant": 1, "k": 1})", kPrecisionName + "every label in rel must be a whole number."},
    };
    expect_answers("ml_precision_recall_at_k", cases);
}

// Direct calls skip solve's request reading, so their messages lack the closing period. The k slot
// refuses a float even when it is whole (1.0). n_relevant 0 is refused even for a list with no
// relevant items.
TEST(PrecisionRecallAtK, DirectCallsRefuseCountsBelowOne) {
    const zv::RuntimeValue rel = zv::float_list_value(std::vector<double>{1.0, 0.0});
    const std::vector<std::pair<std::vector<zv::RuntimeValue>, std::string>> cases = {
        {{rel, zv::int_value(1), zv::int_value(0)}, "k must be between 1 and the length of the ranked list"},
        {{rel, zv::int_value(1), zv::float_value(1.0)}, "k must be between 1 and the length of the ranked list"},
        {{rel, zv::int_value(0), zv::int_value(1)},
         "n_relevant must be at least the number of relevant items in the list and at least 1"},
        {{zv::float_list_value(std::vector<double>{0.0, 0.0}), zv::int_value(0), zv::int_value(1)},
         "n_relevant must be at least the number of relevant items in the list and at least 1"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = orbista::ml_precision_recall_at_k(args);
        ASSERT_FALSE(result.has_value()) << message;
        EXPECT_EQ(result.error().message, message);
    }
}

// Linear first row traced with discount log2(position + 1): DCG = 3 + 2/log2 3 + 3/2 + 0 + 1/log2
// 6 + 2/log2 7 ≈ 6.8611. The ideal order 3, 3, 2, 2, 1, 0 gives IDCG ≈ 7.1410, and the quotient is
// ≈ 0.9608. The exponential gain is 2^grade − 1, so grade 0.5 gives √2 − 1 ≈ 0.4142.
TEST(NdcgAtK, DiscountedGainsOverTheIdealOrder) {
    const std::vector<Case> cases = {
        {R"({"rel": "[3, 2, 3, 0, 1, 2]", "k": 6, "gain": "linear"})",
         R"({"dcg":6.86112668859,"idcg":7.1409951841,"ndcg":0.960808194336})"},
        // Gains 7, 3, 7, 0, 1, 3; the ideal order puts both 7s first.
        {R"({"rel": "[3, 2, 3, 0, 1, 2]", "k": 3, "gain": "exponential"})",
         R"({"dcg":12.3927892607,"idcg":12.916508275,"ndcg":0.959453514593})"},
        // The only relevant item lies below the cut-off: a zero score, not a rejection.
        {R"({"rel": "[0, 0, 1]", "k": 2, "gain": "linear"})", R"({"dcg":0.0,"idcg":1.0,"ndcg":0.0})"},
        {R"({"rel": "[1, 0]", "k": 1, "gain": "linear"})", R"({"dcg":1.0,"idcg":1.0,"ndcg":1.0})"},
        {R"({"rel": "[1, 0]", "k": 1, "gain": "exponential"})", R"({"dcg":1.0,"idcg":1.0,"ndcg":1.0})"},
        {R"({"rel": "[0.5]", "k": 1, "gain": "exponential"})", R"({"dcg":0.414213562373,"idcg":0.414213562373,"ndcg":1.0})"},
        {R"({"rel": "[2000, 1]", "k": 1, "gain": "linear"})", R"({"dcg":2000.0,"idcg":2000.0,"ndcg":1.0})"},
        {R"({"rel": "[2, 3, 2, 3]", "k": 2, "gain": "linear"})", R"({"dcg":3.89278926071,"idcg":4.89278926071,"ndcg":0.795617602412})"},
        {R"({"rel": "[3, 3, 2, 2]", "k": 2, "gain": "linear"})", R"({"dcg":4.89278926071,"idcg":4.89278926071,"ndcg":1.0})"},
        // The largest exponential grade that stays within the double range.
        {R"({"rel": "[1023.5, 1]", "k": 2, "gain": "exponential"})",
         R"({"dcg":1.27116100615e+308,"idcg":1.27116100615e+308,"ndcg":1.0})"},
    };
    expect_answers("ml_ndcg_at_k", cases);
    // The answer's single value is the ndcg output.
    EXPECT_EQ(solve_json("ml_ndcg_at_k", cases.front().inputs).value, 0.960808194336);
}

// Grades are checked over the whole list before k, since [1, -1] with k = 3 reports the grade. The
// exponential bound is exclusive: 1023.5 passes and 1024 fails. In the last row, 1.5e308 +
// 1.5e308/log2 3 ≈ 2.45e308 exceeds the largest double.
TEST(NdcgAtK, RejectionsInOrder) {
    const std::vector<Case> cases = {
        {R"({"rel": "[0, 0, 0]", "k": 2, "gain": "linear"})", kNdcgName + "NDCG is undefined: no relevant item."},
        // A negative grade below the cut-off still counts.
        {R"({"rel": "[1, -1]", "k": 1, "gain": "linear"})", kNdcgName + "relevance grades must be >= 0."},
        {R"({"rel": "[1, -1]", "k": 3, "gain": "linear"})", kNdcgName + "relevance grades must be >= 0."},
        {R"({"rel": "[1, 2]", "k": 3, "gain": "linear"})", kNdcgName + "k must be between 1 and the length of the list."},
        // 2 ** 2000 leaves the double range, also below the cut-off.
        {R"({"rel": "[1, 2000]", "k": 1, "gain": "exponential"})",
         kNdcgName + "with the exponential gain every grade must be below 1024 (2 to the power of the grade overflows)."},
        {R"({"rel": "[1024]", "k": 1, "gain": "exponential"})",
         kNdcgName + "with the exponential gain every grade must be below 1024 (2 to the power of the grade overflows)."},
        // Finite gains whose discounted sum exceeds the largest double.
        {R"({"rel": "[1.5e308, 1.5e308]", "k": 2, "gain": "linear"})",
         kNdcgName + "the discounted gains are too large to add up in floating point."},
    };
    expect_answers("ml_ndcg_at_k", cases);
}

// "Exponential", differing only in case, gives the same value as "linear". The direct k message
// lacks the closing period.
TEST(NdcgAtK, DirectCallsTreatAnyOtherGainAsLinear) {
    const zv::RuntimeValue rel = zv::float_list_value(std::vector<double>{3, 2, 3, 0, 1, 2});
    const auto other = orbista::ml_ndcg_at_k({rel, zv::int_value(6), zv::str_value("Exponential")});
    const auto linear = orbista::ml_ndcg_at_k({rel, zv::int_value(6), zv::str_value("linear")});
    ASSERT_TRUE(other.has_value() && linear.has_value());
    EXPECT_TRUE(zv::values_equal(*other, *linear));
    const auto below = orbista::ml_ndcg_at_k({rel, zv::int_value(0), zv::str_value("linear")});
    ASSERT_FALSE(below.has_value());
    EXPECT_EQ(below.error().message, "k must be between 1 and the length of the list");
}

// The steps counted are those of the runtime's operators: the reader, a
// comparison per grade, two for the range of k, a subtraction per grade for
// the exponential gain, a division per discount, a product per gain in each
// of the two sums, the test of the ideal sum and the quotient.
TEST(NdcgAtK, CountsTheStepsOfTheRuntimeOperators) {
    // One timed call: the grades, the cut-off, the gain text and the exact step count expected.
    struct StepCase {
        std::vector<double> rel;
        std::int64_t k;
        const char* gain;
        std::uint64_t steps;
    };
    // First row: 1 + 6 + 2 + 6 + 12 + 2 = 29. The divisions follow the list length (6, or 2 in the
    // last row), while the products follow k, two per position.
    const std::vector<StepCase> cases = {
        {{3, 2, 3, 0, 1, 2}, 6, "linear", 1 + 6 + 2 + 6 + 2 * 6 + 2},
        {{3, 2, 3, 0, 1, 2}, 3, "exponential", 1 + 6 + 2 + 6 + 6 + 2 * 3 + 2},
        {{1, 0}, 1, "linear", 1 + 2 + 2 + 2 + 2 * 1 + 2},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.gain);
        // The counter keeps running across calls, so only the difference around this one call is
        // compared.
        const std::uint64_t before = zv::work_counter();
        // Asserting success first means a failed call never reaches the count check.
        ASSERT_TRUE(orbista::ml_ndcg_at_k({zv::float_list_value(c.rel), zv::int_value(c.k), zv::str_value(c.gain)}).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

}  // namespace

}  // namespace ranking_at_k_test
