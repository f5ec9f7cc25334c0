// Mean reciprocal rank and mean average precision through solve on the
// built-in model: exact values (CPython fractions), also of rows whose answer
// shows a mean rounded twice and of rows of 100k flags, the documented
// questions, the rejections row by row, and the work the computations count.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "ranking_rows_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/json/json.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ranking_mrr_map_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kMrr = "ml_mean_reciprocal_rank";
constexpr const char* kMap = "ml_mean_average_precision";

TEST(RankingMrrMap, ExactMeansOfExactTerms) {
    const std::vector<KeyedCase> cases = {
        // 1/3, 1/2, 1: the mean 11/18 is rounded once.
        {kMrr, R"({"R": "[[0, 0, 1], [0, 1, 0], [1, 0, 0]]"})",
         R"({"reciprocal_ranks":[0.333333333333,0.5,1.0],"mrr":0.611111111111})"},
        // A query without a relevant item counts 0 and still takes part in the mean.
        {kMrr, R"({"R": "[[0, 0, 0, 1], [0, 0, 0, 0]]"})", R"({"reciprocal_ranks":[0.25,0.0],"mrr":0.125})"},
        // Only the first relevant item counts; 1.0 reads as 1.
        {kMrr, R"({"R": "[[0, 1, 1]]"})", R"({"reciprocal_ranks":[0.5],"mrr":0.5})"},
        {kMrr, R"({"R": "[[0, 1.0, 0]]"})", R"({"reciprocal_ranks":[0.5],"mrr":0.5})"},
        {kMrr, R"({"R": "[[1]]"})", R"({"reciprocal_ranks":[1.0],"mrr":1.0})"},
        // (1/1 + 2/3) / 2 = 5/6 and (1/2 + 2/5) / 2 = 9/20; mean 77/120.
        {kMap, R"({"R": "[[1, 0, 1, 0, 0], [0, 1, 0, 0, 1]]"})",
         R"({"average_precision":[0.833333333333,0.45],"map":0.641666666667})"},
        // (1/3 + 2/4 + 3/6) / 3 = 4/9.
        {kMap, R"({"R": "[[0, 0, 1, 1, 0, 1]]"})", R"({"average_precision":[0.444444444444],"map":0.444444444444})"},
        {kMap, R"({"R": "[[1, 1]]"})", R"({"average_precision":[1.0],"map":1.0})"},
        {kMap, R"({"R": "[[1]]"})", R"({"average_precision":[1.0],"map":1.0})"},
    };
    expect_answers(cases);
}

// {"R": "<matrix text>"} for solve_json.
std::string inputs_of(const std::vector<ranking_rows::Flags>& rows) {
    return R"({"R": ")" + ranking_rows::matrix_text(rows) + R"("})";
}

// MRR rows of 30 flags whose first hits are at the given ranks (0: none);
// later hits, which must not count, where (i + j) mod 4 = 0.
std::vector<ranking_rows::Flags> first_hits_at(const std::vector<int>& ranks) {
    std::vector<ranking_rows::Flags> rows;
    for (int i = 0; i < static_cast<int>(ranks.size()); ++i) {
        const int first = ranks[static_cast<std::size_t>(i)] - 1;
        rows.push_back(ranking_rows::row_by_rule(
            30, [&](int j) { return first >= 0 && (j == first || (j > first && (i + j) % 4 == 0)); }));
    }
    return rows;
}

// Each mean is the exact Fraction rounded once to a double and then to 12
// digits. In these the double sits so close to a 12-digit boundary that one
// last bit off, or the sum taken in floating point, shows in the answer: the
// comments give what such a road answers (CPython fractions for the values).
TEST(RankingMrrMap, EachMeanIsRoundedOnceFromItsExactValue) {
    using ranking_rows::flags_of;
    const std::vector<KeyedCase> cases = {
        // Summed in doubles: 0.632813651776 (also one last bit below).
        {kMap, inputs_of({flags_of("1011010100000000101")}),
         R"({"average_precision":[0.632813651777],"map":0.632813651777})"},
        // One last bit above: 0.576976281864.
        {kMap, inputs_of({flags_of("1100001000111000001")}),
         R"({"average_precision":[0.576976281863],"map":0.576976281863})"},
        // Summed in doubles: 0.787974133007.
        {kMap, inputs_of({flags_of("1111001011101000101")}),
         R"({"average_precision":[0.787974133006],"map":0.787974133006})"},
        // The rounded precisions averaged in doubles: 0.639251357108.
        {kMap, inputs_of({flags_of("001100110111"), flags_of("101011001110"), flags_of("110110000101")}),
         R"({"average_precision":[0.484384662956,0.675036075036,0.758333333333],"map":0.639251357109})"},
        // Summed in doubles: 0.0766613612575.
        {kMrr, inputs_of(first_hits_at({21, 27, 29, 19, 18, 12, 4, 19})),
         R"({"reciprocal_ranks":[0.047619047619,0.037037037037,0.0344827586207,0.0526315789474,0.0555555555556,)"
         R"(0.0833333333333,0.25,0.0526315789474],"mrr":0.0766613612576})"},
        // Summed in doubles: 0.0802621678155.
        {kMrr, inputs_of(first_hits_at({17, 5, 23, 9, 15, 28, 9, 20, 22})),
         R"({"reciprocal_ranks":[0.0588235294118,0.2,0.0434782608696,0.111111111111,0.0666666666667,)"
         R"(0.0357142857143,0.111111111111,0.05,0.0454545454545],"mrr":0.0802621678154})"},
        // One last bit above: 0.0646148045907; a query without a hit counts 0.
        {kMrr, inputs_of(first_hits_at({20, 14, 23, 0, 27, 9, 23, 10, 8})),
         R"({"reciprocal_ranks":[0.05,0.0714285714286,0.0434782608696,0.0,0.037037037037,0.111111111111,)"
         R"(0.0434782608696,0.1,0.125],"mrr":0.0646148045906})"},
    };
    expect_answers(cases);
}

// Rows of 50k and 100k flags, whose exact sums have denominators of tens of
// thousands of digits (CPython fractions over the lcm of the positions).
TEST(RankingMrrMap, LongRowsKeepTheirExactMeans) {
    const std::vector<KeyedCase> cases = {
        {kMap, inputs_of({ranking_rows::row_a(100000)}), R"({"average_precision":[0.384782420246],"map":0.384782420246})"},
        {kMap, inputs_of({ranking_rows::row_a(50000), ranking_rows::row_b(50000)}),
         R"({"average_precision":[0.384932385792,0.221086356511],"map":0.303009371152})"},
    };
    expect_answers(cases);
    // 300 queries of 300 flags with first hits at every rank (7 without): the
    // mean's denominator is the lcm of 1..300.
    const zv::SolveResult answer = procedure_test::solve_json(kMrr, inputs_of(ranking_rows::first_hit_matrix(300)));
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    ASSERT_EQ(answer.values.size(), 2u);
    EXPECT_EQ(answer.values[1].name, "mrr");
    EXPECT_EQ(zv::write_json(answer.values[1].value), "0.0199561681966");
}

// The work counted is that of the Fraction steps, after the readers' own:
// per row of MAP one step per flag for sum(row), one for 0 < n, two per hit
// and one for the division; per row of MRR with a hit one for the position
// + 1; then one per row and one for the mean. A limit one step short stops
// the computation with "work limit", before a rejection as well.
TEST(RankingMrrMap, CountTheWorkOfTheExactSteps) {
    auto matrix = [](const std::vector<std::vector<double>>& rows) {
        std::vector<RuntimeValue> values;
        for (const std::vector<double>& row : rows) values.push_back(zv::float_list_value(row));
        return zv::list_value(std::move(values));
    };
    struct StepCase {
        const char* key;
        std::vector<std::vector<double>> R;
        std::uint64_t steps;
        std::string outcome;
    };
    const std::string no_hit = R"x(Value("a query has no relevant item (its average precision is undefined)"))x";
    const std::vector<StepCase> cases = {
        {kMap, {{1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}}, 29, "{'average_precision': [0.833333333333, 0.45], 'map': 0.641666666667}"},
        {kMap, {{0, 0, 1, 1, 0, 1}}, 19, "{'average_precision': [0.444444444444], 'map': 0.444444444444}"},
        {kMap, {{1}}, 10, "{'average_precision': [1.0], 'map': 1.0}"},
        {kMap, {{1, 0}, {0, 0}, {2, 1}}, 13, no_hit},
        {kMap, {{1, 0, 1}, {0, 0, 0}}, 17, no_hit},
        {kMap, {{0, 0, 0}, {1, 0, 1}}, 7, no_hit},
        {kMap, {{1, 0.5}}, 3, R"(Value("every label in each row of R must be a whole number"))"},
        {kMrr, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, 12, "{'reciprocal_ranks': [0.333333333333, 0.5, 1.0], 'mrr': 0.611111111111}"},
        {kMrr, {{0, 0, 0, 1}, {0, 0, 0, 0}}, 8, "{'reciprocal_ranks': [0.25, 0.0], 'mrr': 0.125}"},
        {kMrr, {{0, 1, 1, 0, 1}}, 6, "{'reciprocal_ranks': [0.5], 'mrr': 0.5}"},
        {kMrr, {{0, 0}, {2, 1}}, 4, R"(Value("every relevance in each row of R must be 0 or 1"))"},
    };
    auto outcome_of = [](const zv::Result<RuntimeValue>& result) {
        return result ? zv::value_repr(*result) : zv::format_runtime_error(result.error());
    };
    constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.steps));
        auto computation = std::string(c.key) == kMap ? &orbista::ml_mean_average_precision : &orbista::ml_mean_reciprocal_rank;
        const std::uint64_t before = zv::work_counter();
        EXPECT_EQ(outcome_of(computation({matrix(c.R)})), c.outcome);
        EXPECT_EQ(zv::work_counter() - before, c.steps);

        zv::set_work_limit(zv::work_counter() + c.steps - 1);
        const std::string short_of_one = outcome_of(computation({matrix(c.R)}));
        zv::set_work_limit(zv::work_counter() + c.steps);
        const std::string just_enough = outcome_of(computation({matrix(c.R)}));
        zv::set_work_limit(kNoLimit);
        (void)zv::take_work_limit_hit();
        EXPECT_EQ(short_of_one, R"(Unsupported("work limit"))");
        EXPECT_EQ(just_enough, c.outcome);
    }
}

TEST(RankingMrrMap, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kMrr, kMap},
        {
            {"Mean reciprocal rank: R = [[0, 0, 1], [0, 1, 0], [1, 0, 0]]",
             R"({"reciprocal_ranks":[0.333333333333,0.5,1.0],"mrr":0.611111111111})"},
            {"Mean reciprocal rank: R = [[0, 0, 0, 1], [0, 0, 0, 0]]", R"({"reciprocal_ranks":[0.25,0.0],"mrr":0.125})"},
            {"Mean average precision: R = [[1, 0, 1, 0, 0], [0, 1, 0, 0, 1]]",
             R"({"average_precision":[0.833333333333,0.45],"map":0.641666666667})"},
            {"Mean average precision: R = [[0, 0, 1, 1, 0, 1]]",
             R"({"average_precision":[0.444444444444],"map":0.444444444444})"},
        });
}

TEST(RankingMrrMap, RejectRowByRow) {
    const std::string mrr = "INVALID_INPUT: Mean reciprocal rank (MRR): ";
    const std::string map = "INVALID_INPUT: Mean average precision (MAP) of rankings: ";
    const std::string relevance = "every relevance in each row of R must be 0 or 1.";
    const std::string whole = "every label in each row of R must be a whole number.";
    const std::string no_hit = "a query has no relevant item (its average precision is undefined).";
    const std::vector<KeyedCase> cases = {
        {kMap, R"({"R": "[[0, 0, 0], [1, 0, 1]]"})", map + no_hit},
        {kMap, R"({"R": "[[1, 0, 1], [0, 0, 0]]"})", map + no_hit},
        // The row without a hit comes before the later row's bad relevance.
        {kMap, R"({"R": "[[1, 0], [0, 0], [2, 1]]"})", map + no_hit},
        {kMap, R"({"R": "[[1, 0], [2, 1], [0, 0]]"})", map + relevance},
        {kMrr, R"({"R": "[[0, 0], [2, 1]]"})", mrr + relevance},
        {kMrr, R"({"R": "[[0, 1, -1]]"})", mrr + relevance},
        {kMrr, R"({"R": "[[1, 0.5]]"})", mrr + whole},
        {kMap, R"({"R": "[[1, 0.5]]"})", map + whole},
    };
    expect_answers(cases);
}

TEST(RankingMrrMap, DirectCallsReadTheMatrixFirst) {
    auto row = [](std::vector<double> xs) { return zv::float_list_value(xs); };
    struct DirectCase {
        RuntimeValue R;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), "R needs at least 1 rows"},
        {zv::list_value({zv::list_value({})}), "R needs at least 1 columns"},
        {row({1, 0}), "R needs at least 1 columns"},
        {zv::list_value({row({1, 0}), row({1})}), "R must be rectangular"},
        {zv::list_value({row({1, kNaN})}), "every entry of R must be a finite number"},
    };
    for (auto computation : {&orbista::ml_mean_reciprocal_rank, &orbista::ml_mean_average_precision}) {
        for (const DirectCase& c : cases) {
            expect_rejection(computation({c.R}), c.message);
        }
    }
}

}  // namespace

}  // namespace ranking_mrr_map_test
