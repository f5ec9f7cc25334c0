// Mean reciprocal rank and mean average precision through solve on the
// built-in model: exact values (CPython fractions), the documented questions,
// and the rejections row by row.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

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
