// k-nearest-neighbour classification and regression through solve on the
// built-in model (answers computed once with CPython's fractions and math),
// their rejections in the order they are tested, and the neighbour search
// called directly.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/classical_algorithms/knn_neighbours.hpp>

#include <zv/native/native_result.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace knn_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::integer_arg;
using native_runs::matrix_arg;
using native_runs::text_arg;
using native_runs::vector_arg;
using procedure_test::KeyedCase;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;
using zv_test::rows;

// Procedure key for kNN classification, shared by solve_json, expect_answers, the
// documented-answer check and the residual cases, so the name is spelled once.
constexpr const char* kClassify = "ml_knn_classify";
// Procedure key for kNN regression; only its cases pass a "weights" argument, either "uniform" or
// "distance".
constexpr const char* kRegress = "ml_knn_regress";

// Each entry is a procedure key, JSON arguments whose matrices and vectors travel as strings, and
// the expected answer text. Classification answers carry prediction, votes, neighbours and
// distances; regression answers carry no votes. In the first case, query [3, 2.2] lies sqrt(1 +
// 1.44) ≈ 1.2806 from row 1, sqrt(1 + 0.64) ≈ 1.5620 from row 2 and sqrt(4 + 0.04) ≈ 2.0100 from
// row 4. Their labels 0, 1, 0 give prediction 0 with 2 votes.
TEST(KnnAnswers, ClassifyByMajorityVote) {
    // Indices are sorted by index and distances by size, so they need not pair up by position. In
    // the 14.5 case, rows 1 and 2 are at Manhattan distance 2 and row 0 is at 3. The weights 1/2,
    // 1/2 and 1/3 give (6 + 10 + 10/3) / (4/3) = 14.5. In the 3e200 case, weights 1/3 and 1/5 on
    // targets 1 and 2 give (1/3 + 2/5) / (8/15) = 11/8 = 1.375.
    expect_answers({
        // Rows 2, 1, 4 are nearest (labels 1, 0, 0); the neighbours are listed
        // by index, their distances nearest first.
        {kClassify, R"({"X": "[[1, 1], [2, 1], [4, 3], [5, 4], [1, 2], [6, 5]]", "y": "[0, 0, 1, 1, 0, 1]", "x": "[3, 2.2]", "k": 3, "metric": "euclidean"})",
         R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})"},
        {kClassify, R"({"X": "[[0], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1, 2, 2, 2]", "x": "[5.5]", "k": 5, "metric": "manhattan"})",
         R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,4.5]})"},
        // Labels 1.0 and 1 are one class.
        {kClassify, R"({"X": "[[0], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1.0, 2, 2, 2]", "x": "[0.2]", "k": 3, "metric": "manhattan"})",
         R"({"prediction":1,"votes":3,"neighbors":[0,1,2],"neighbor_distances":[0.2,0.8,1.8]})"},
        // The metric can change the neighbour: squared distances 9 and 8,
        // Manhattan distances 3 and 4.
        {kClassify, R"({"X": "[[0, 3], [2, 2]]", "y": "[4, 5]", "x": "[0, 0]", "k": 1, "metric": "euclidean"})",
         R"({"prediction":5,"votes":1,"neighbors":[1],"neighbor_distances":[2.82842712475]})"},
        {kClassify, R"({"X": "[[0, 3], [2, 2]]", "y": "[4, 5]", "x": "[0, 0]", "k": 1, "metric": "manhattan"})",
         R"({"prediction":4,"votes":1,"neighbors":[0],"neighbor_distances":[3.0]})"},
        // The stored doubles decide: 0.1 lies just nearer 0.3 than 0.5 does.
        {kClassify, R"({"X": "[[0.1], [0.5]]", "y": "[4, 5]", "x": "[0.3]", "k": 1, "metric": "manhattan"})",
         R"({"prediction":4,"votes":1,"neighbors":[0],"neighbor_distances":[0.2]})"},
        // k = n skips the tie test and votes over every point.
        {kClassify, R"({"X": "[[0], [2], [3]]", "y": "[0, 1, 1]", "x": "[1]", "k": 3, "metric": "euclidean"})",
         R"({"prediction":1,"votes":2,"neighbors":[0,1,2],"neighbor_distances":[1.0,1.0,2.0]})"},

        {kRegress, R"({"X": "[[1], [2], [3], [10]]", "y": "[1.5, 2.5, 3, 9]", "x": "[2.4]", "k": 2, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})"},
        {kRegress, R"({"X": "[[1], [2], [3], [10]]", "y": "[1.5, 2.5, 3, 9]", "x": "[2.4]", "k": 3, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":2.33333333333,"neighbors":[0,1,2],"neighbor_distances":[0.4,0.6,1.4]})"},
        // Rows 1 and 2 tie inside the set and keep index order: 14.5.
        {kRegress, R"({"X": "[[1, 1], [2, 1], [4, 3], [5, 4]]", "y": "[10, 12, 20, 24]", "x": "[3, 2]", "k": 3, "metric": "manhattan", "weights": "distance"})",
         R"({"prediction":14.5,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})"},
        // A query on a training point is fine for the uniform mean.
        {kRegress, R"({"X": "[[0], [1], [5]]", "y": "[1, 3, 9]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":2.0,"neighbors":[0,1],"neighbor_distances":[0.0,1.0]})"},
        // The uniform mean is exact: 1/3, where doubles would give 0.
        {kRegress, R"({"X": "[[0], [1], [2]]", "y": "[1e17, 1, -1e17]", "x": "[0]", "k": 3, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":0.333333333333,"neighbors":[0,1,2],"neighbor_distances":[0.0,1.0,2.0]})"},
        {kRegress, R"({"X": "[[0, 0], [3, 4]]", "y": "[1, 2]", "x": "[0, 0]", "k": 2, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":1.5,"neighbors":[0,1],"neighbor_distances":[0.0,5.0]})"},
        {kRegress, R"({"X": "[[1], [1], [5]]", "y": "[1, 2, 3]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":1.5,"neighbors":[0,1],"neighbor_distances":[1.0,1.0]})"},
        {kRegress, R"({"X": "[[1, 2], [2, 0], [3, 3], [0, 1]]", "y": "[0.5, -1.5, 2.25, 4]", "x": "[1.5, 1.25]", "k": 4, "metric": "euclidean", "weights": "distance"})",
         R"({"prediction":1.03514711822,"neighbors":[0,1,2,3],"neighbor_distances":[0.901387818866,1.34629120178,1.52069063257,2.30488611432]})"},
        {kRegress, R"({"X": "[[1, 2], [2, 0], [3, 3], [0, 1]]", "y": "[0.5, -1.5, 2.25, 4]", "x": "[1.5, 1.25]", "k": 3, "metric": "euclidean", "weights": "distance"})",
         R"({"prediction":0.825137608277,"neighbors":[0,1,3],"neighbor_distances":[0.901387818866,1.34629120178,1.52069063257]})"},
        // Distances beyond the double range of their square are still exact
        // roots; so are those whose square is below it.
        {kRegress, R"({"X": "[[3e200], [-5e200]]", "y": "[1, 2]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "distance"})",
         R"({"prediction":1.375,"neighbors":[0,1],"neighbor_distances":[3e+200,5e+200]})"},
        {kRegress, R"({"X": "[[3e-200], [-5e-200]]", "y": "[1, 2]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "distance"})",
         R"({"prediction":1.375,"neighbors":[0,1],"neighbor_distances":[3e-200,5e-200]})"},
    });
}

// The questions restate the first two classification and first two regression cases of
// ClassifyByMajorityVote and expect the same answer text, so the documented form and the JSON form
// must agree.
TEST(KnnAnswers, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kClassify, kRegress},
        {
            {"kNN classification: X = [[1, 1], [2, 1], [4, 3], [5, 4], [1, 2], [6, 5]], y = [0, 0, 1, 1, 0, 1], x = [3, 2.2], k = 3, metric = euclidean",
             R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})"},
            {"kNN classification: X = [[0], [1], [2], [6], [7], [8]], y = [1, 1, 1, 2, 2, 2], x = [5.5], k = 5, metric = manhattan",
             R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,4.5]})"},
            {"kNN regression: X = [[1], [2], [3], [10]], y = [1.5, 2.5, 3, 9], x = [2.4], k = 2, metric = euclidean, weights = uniform",
             R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})"},
            {"kNN regression: X = [[1, 1], [2, 1], [4, 3], [5, 4]], y = [10, 12, 20, 24], x = [3, 2], k = 3, metric = manhattan, weights = distance",
             R"({"prediction":14.5,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})"},
        });
}

// Each procedure reports one primary output. Classification solves for "votes", the 3 neighbours
// labelled 2 among the five, not for the prediction. Regression solves for "prediction", the
// uniform mean (2.5 + 3) / 2 = 2.75.
TEST(KnnAnswers, AnswerWithTheirPrimaryOutputs) {
    const zv::SolveResult votes = solve_json(
        kClassify, R"({"X": "[[0], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1, 2, 2, 2]", "x": "[5.5]", "k": 5, "metric": "manhattan"})");
    // ASSERT ends the test on any other outcome and prints the procedure's message, so value is
    // read only after a solve.
    ASSERT_EQ(votes.outcome, "SOLVED") << votes.message;
    EXPECT_EQ(votes.solved_for, "votes");
    // Checked before the dereference on the next line, because reading an empty optional is
    // undefined behaviour.
    ASSERT_TRUE(votes.value.has_value());
    EXPECT_EQ(*votes.value, 3.0);
    const zv::SolveResult mean = solve_json(
        kRegress, R"({"X": "[[1], [2], [3], [10]]", "y": "[1.5, 2.5, 3, 9]", "x": "[2.4]", "k": 2, "metric": "euclidean", "weights": "uniform"})");
    ASSERT_EQ(mean.outcome, "SOLVED") << mean.message;
    EXPECT_EQ(mean.solved_for, "prediction");
    ASSERT_TRUE(mean.value.has_value());
    EXPECT_EQ(*mean.value, 2.75);
}

// The ranking compares the exact distances of the stored doubles, however
// far apart their magnitudes lie: 0.30000000000000004 is nearer to 0.2 than
// 0.1 is, 0.3 nearer still, and a coordinate of 1e-300 breaks a tie.
// Expected values: Python's Fractions of the same doubles.
TEST(KnnAnswers, RankOnExactDistancesAtAnySpread) {
    // Same reason text as the direct search gives, here with the regression prefix and a final
    // period.
    const std::string ambiguous = "INVALID_INPUT: k-nearest-neighbour regression of a query point: "
                                  "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is ambiguous).";
    // Row 0 wins the k = 1 query at 0.2 against 0.30000000000000004, but row 1 wins once that
    // entry is 0.3. With k = 2, row 2 at about 0.2 is the third-nearest and is not tied, so rows 0
    // and 1 average to 15. In the last case, row 0's extra 1e-300 makes its exact distance exceed
    // 1, so row 1 alone is nearest even though both print as 1.0.
    expect_answers({
        {kRegress, R"({"X": "[[0.1], [0.30000000000000004], [5]]", "y": "[10, 20, 40]", "x": "[0.2]", "k": 1, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":10.0,"neighbors":[0],"neighbor_distances":[0.1]})"},
        {kRegress, R"({"X": "[[0.1], [0.30000000000000004], [1e-300]]", "y": "[10, 20, 40]", "x": "[0.2]", "k": 2, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":15.0,"neighbors":[0,1],"neighbor_distances":[0.1,0.1]})"},
        {kRegress, R"({"X": "[[0.1, 1e-300], [0.30000000000000004, 0], [5, 5]]", "y": "[10, 20, 40]", "x": "[0.2, 0]", "k": 1, "metric": "manhattan", "weights": "uniform"})",
         R"({"prediction":10.0,"neighbors":[0],"neighbor_distances":[0.1]})"},
        {kRegress, R"({"X": "[[0.1], [0.3], [5]]", "y": "[10, 20, 40]", "x": "[0.2]", "k": 1, "metric": "manhattan", "weights": "uniform"})",
         R"({"prediction":20.0,"neighbors":[1],"neighbor_distances":[0.1]})"},
        {kRegress, R"({"X": "[[1], [3], [5]]", "y": "[10, 20, 40]", "x": "[2]", "k": 1, "metric": "manhattan", "weights": "uniform"})", ambiguous},
        {kRegress, R"({"X": "[[1, 1e-300], [3, 0], [5, 0]]", "y": "[10, 20, 40]", "x": "[2, 0]", "k": 1, "metric": "euclidean", "weights": "uniform"})",
         R"({"prediction":20.0,"neighbors":[1],"neighbor_distances":[1.0]})"},
    });
}

// Cases follow the order in which checks fire, and each case repairs the failure before it. The
// first case has a wrong y length, a wrong x length and k above n, yet only the y message appears.
// The second fixes y and reports x. The third fixes x and meets k = 3 over 2 rows. The fourth
// passes the bound and meets the tie.
TEST(KnnAnswers, RejectInTheOrderOfTheirChecks) {
    // Every classification rejection is this prefix followed by a reason ending in a period.
    const std::string classify = "INVALID_INPUT: k-nearest-neighbour classification of a query point: ";
    // The regression prefix is identical except for the procedure's noun.
    const std::string regress = "INVALID_INPUT: k-nearest-neighbour regression of a query point: ";
    // In the first boundary variant, row 0 becomes [1, 2], a copy of row 4, so the third and
    // fourth nearest are both sqrt(4.04) away. In the second variant, row 0 becomes [1], which
    // matches row 1's distance 4.5 at the fifth and sixth places.
    const std::string ambiguous =
        "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is ambiguous).";
    // With labels 1, 1, 1, 3, 2, 2 and x = 5.5, the five neighbours vote 3 once, 2 twice and 1
    // twice. In the two-neighbour case, rows 1 and 2 are both at distance 1 with labels 1 and 0,
    // and the third-nearest is at 2, so only the vote ties.
    const std::string tied_vote = "the vote among the k neighbours is tied.";
    // Label checks come after the tie test. The 0.5 label is first on neighbour row 1 (x = 0, k =
    // 2), then on row 5, which is not among the three neighbours of 0.5, and both are still
    // rejected. For regression, the tie is tested before the coincident-query check, and the
    // 1e-309 rows are subnormal doubles whose inverse exceeds the double range. For the euclidean
    // overflow, [1e308, 1e308] lies 2e308·sqrt(2) from the query, beyond the largest double. The
    // point [0, 0] lies at 1e308·sqrt(2), within it, so k = 1 succeeds.
    expect_answers({
        {kClassify, R"({"X": "[[0], [2]]", "y": "[0, 1, 1]", "x": "[1, 2]", "k": 5, "metric": "euclidean"})",
         classify + "y needs one value per row of X."},
        {kClassify, R"({"X": "[[0], [2]]", "y": "[0, 1]", "x": "[1, 2]", "k": 5, "metric": "euclidean"})",
         classify + "the query x needs one coordinate per column of X."},
        {kClassify, R"({"X": "[[0], [2]]", "y": "[0, 1]", "x": "[1]", "k": 3, "metric": "euclidean"})",
         classify + "k must be between 1 and the number of training points."},
        // The documented question: both points at distance 1.
        {kClassify, R"({"X": "[[0], [2]]", "y": "[0, 1]", "x": "[1]", "k": 1, "metric": "euclidean"})", classify + ambiguous},
        // Check variants of the documented forms that tie at the boundary.
        {kClassify, R"({"X": "[[1, 2], [2, 1], [4, 3], [5, 4], [1, 2], [6, 5]]", "y": "[0, 0, 1, 1, 0, 1]", "x": "[3, 2.2]", "k": 3, "metric": "euclidean"})",
         classify + ambiguous},
        {kClassify, R"({"X": "[[1], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1, 2, 2, 2]", "x": "[5.5]", "k": 5, "metric": "manhattan"})",
         classify + ambiguous},
        // Labels: a neighbour's first, then any label of y.
        {kClassify, R"({"X": "[[0], [1], [2], [6]]", "y": "[1, 0.5, 1, 2]", "x": "[0]", "k": 2, "metric": "euclidean"})",
         classify + "every label in y must be a whole number."},
        {kClassify, R"({"X": "[[0], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1, 2, 2, 0.5]", "x": "[0.5]", "k": 3, "metric": "manhattan"})",
         classify + "every label in y must be a whole number."},
        // Votes 3: 1, 2: 2, 1: 2; and a tie of two neighbours.
        {kClassify, R"({"X": "[[0], [1], [2], [6], [7], [8]]", "y": "[1, 1, 1, 3, 2, 2]", "x": "[5.5]", "k": 5, "metric": "manhattan"})",
         classify + tied_vote},
        {kClassify, R"({"X": "[[0], [1], [3], [4]]", "y": "[0, 1, 0, 1]", "x": "[2]", "k": 2, "metric": "euclidean"})",
         classify + tied_vote},

        {kRegress, R"({"X": "[[1], [1], [5]]", "y": "[1, 2, 3]", "x": "[0]", "k": 1, "metric": "euclidean", "weights": "uniform"})",
         regress + ambiguous},
        {kRegress, R"({"X": "[[0], [1], [5]]", "y": "[1, 3, 9]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "distance"})",
         regress + "distance weighting is undefined: the query coincides with a training point."},
        // Weights of points closer than about 1e-308 do not fit in a double.
        {kRegress, R"({"X": "[[1e-309], [2e-309], [5]]", "y": "[1, 3, 9]", "x": "[0]", "k": 2, "metric": "euclidean", "weights": "distance"})",
         regress + "the inverse-distance weighted mean is too large to represent (a neighbour lies extremely close to the "
                   "query or a target is of extreme magnitude)."},
        {kRegress, R"({"X": "[[1e-300], [2e-300], [5]]", "y": "[1e300, -1e300, 9]", "x": "[0]", "k": 2, "metric": "manhattan", "weights": "distance"})",
         regress + "the inverse-distance weighted mean is too large to represent (a neighbour lies extremely close to the "
                   "query or a target is of extreme magnitude)."},
        // Distances beyond the double range: a reported neighbour distance
        // would be inf (and every inverse-distance weight 0).
        {kClassify, R"({"X": "[[1e308, 1e308], [0, 0]]", "y": "[0, 1]", "x": "[-1e308, -1e308]", "k": 2, "metric": "euclidean"})",
         classify + "a neighbour's distance is too large to represent in floating point."},
        {kClassify, R"({"X": "[[1e308, 1e308]]", "y": "[0]", "x": "[-1e308, 0]", "k": 1, "metric": "manhattan"})",
         classify + "a neighbour's distance is too large to represent in floating point."},
        {kRegress, R"({"X": "[[1e308], [1.7e308]]", "y": "[1, 2]", "x": "[-1e308]", "k": 2, "metric": "manhattan", "weights": "distance"})",
         regress + "a neighbour's distance is too large to represent in floating point."},
        // Only the reported distances matter, and a root taken exactly stays in range.
        {kClassify, R"({"X": "[[1e308, 1e308], [0, 0]]", "y": "[0, 1]", "x": "[-1e308, -1e308]", "k": 1, "metric": "euclidean"})",
         R"({"prediction":1,"votes":1,"neighbors":[1],"neighbor_distances":[1.41421356237e+308]})"},
    });
    // With X omitted, the outcome is NEEDS_INPUT rather than INVALID_INPUT: a missing argument is
    // not one of the rejections above.
    EXPECT_EQ(solve_json(kClassify, R"({"y": "[0, 0, 1, 1, 0, 1]", "x": "[3, 2.2]", "k": 3, "metric": "euclidean"})").outcome,
              "NEEDS_INPUT");
    // The same holds for regression when X is missing but weights is given.
    EXPECT_EQ(
        solve_json(kRegress, R"({"y": "[1.5, 2.5, 3, 9]", "x": "[2.4]", "k": 2, "metric": "euclidean", "weights": "uniform"})").outcome,
        "NEEDS_INPUT");
}

// Calls knn_neighbours itself, below solve. It returns a tuple whose first two parts are indices
// in rank order and unrounded distances, or a Value error carrying the bare reason.
TEST(KnnNeighbourSearch, RanksExactlyAndRefusesAnAmbiguousSet) {
    struct SearchCase {
        RuntimeValue X;
        RuntimeValue x;
        std::int64_t k;
        const char* metric;
        // The expected text is compared as the joined reprs of the first two tuple parts.
        std::string expected;  // repr of (neighbours, distances), or the rejection
    };
    // The same reason as solve reports, without its procedure prefix and final period.
    const std::string ambiguous =
        "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is ambiguous)";
    // Unlike solve, indices follow rank and ties keep index order. Rows 1 and 2 at distance 2
    // precede row 0 at 3, giving [1, 2, 0]. Distances print in full: 0.19999999999999998 where
    // solve shows 0.2, and [2, 1, 4] where solve lists [1, 2, 4]. With k = 2 over two equidistant
    // points there is no (k+1)-th neighbour, so no tie is reported.
    const std::vector<SearchCase> cases = {
        {rows({{0}, {2}}), floats({1}), 1, "euclidean", ambiguous},
        {rows({{0}, {2}}), floats({1}), 2, "euclidean", "[0, 1] [1.0, 1.0]"},
        {rows({{1, 1}, {2, 1}, {4, 3}, {5, 4}}), floats({3, 2}), 3, "manhattan", "[1, 2, 0] [2.0, 2.0, 3.0]"},
        {rows({{1, 1}, {2, 1}, {4, 3}, {5, 4}, {1, 2}, {6, 5}}), floats({3, 2.2}), 3, "euclidean",
         "[2, 1, 4] [1.2806248474865696, 1.562049935181331, 2.009975124224178]"},
        {rows({{0.1}, {0.5}}), floats({0.3}), 1, "manhattan", "[0] [0.19999999999999998]"},
        {rows({{1}, {1}, {5}}), floats({0}), 1, "euclidean", ambiguous},
        {rows({{1}, {1}, {5}}), floats({0}), 2, "euclidean", "[0, 1] [1.0, 1.0]"},
        {rows({{0, 0}, {3, 4}}), floats({0, 0}), 1, "euclidean", "[0] [0.0]"},
        {rows({{0, 0}, {3, 4}}), floats({0, 0}), 2, "euclidean", "[0, 1] [0.0, 5.0]"},
        // Any metric other than "euclidean" is Manhattan.
        {rows({{0, 3}, {2, 2}}), floats({0, 0}), 1, "euclidean", "[1] [2.8284271247461903]"},
        {rows({{0, 3}, {2, 2}}), floats({0, 0}), 1, "cityblock", "[0] [3.0]"},
    };
    // Each case either fails with a Value error whose message is the expected text, or succeeds
    // with indices, distances and the targets.
    for (const SearchCase& c : cases) {
        // Targets are all 1.0, one per row of X, so they pass the length check and cannot
        // influence the ranking.
        const RuntimeValue y = zv::float_list_value(std::vector<double>(c.X.list_cell().items.size(), 1.0));
        const auto found = orbista::knn_neighbours(c.X, y, c.x, zv::int_value(c.k), zv::str_value(c.metric));
        // A rejection is checked by kind and message, and the rest of the loop body is skipped for
        // that case.
        if (!found.has_value()) {
            EXPECT_EQ(found.error().kind, zv::ErrorKind::Value);
            EXPECT_EQ(found.error().message, c.expected);
            continue;
        }
        // Parts 0 and 1 are the indices and distances; part 2 is checked separately below.
        const std::vector<RuntimeValue>& parts = found->tuple_cell().items;
        EXPECT_EQ(zv::value_repr(parts[0]) + " " + zv::value_repr(parts[1]), c.expected);
        // The third part must repr the same as the y passed in.
        EXPECT_EQ(zv::value_repr(parts[2]), zv::value_repr(y)) << "the targets as read";
    }
}

// Tests the reader order directly: X's shape, then X's entries, then y, then x, then the two
// length matches, then k. The NaN row with an empty y shows X's entries are read before y exists.
TEST(KnnNeighbourSearch, ReadersAndBoundsRejectInOrder) {
    // Three rows of two columns, three targets and a two-coordinate query, so replacing one
    // argument isolates one check.
    const RuntimeValue X = rows({{0, 0}, {1, 1}, {2, 2}});
    const RuntimeValue y = floats({0, 1, 1});
    const RuntimeValue x = floats({0, 0});
    const RuntimeValue euclidean = zv::str_value("euclidean");
    struct DirectCase {
        RuntimeValue X, y, x, k;
        std::string message;
    };
    // A row that is a bare float rather than a list gets the columns message. Since y is tested
    // before x, the y-length case also has a wrong x and k = 9 but reports only y. k is rejected
    // with the bound message at 0, at 4 over 3 rows, and as the float 2.0 or the string "2", so
    // only integer k passes.
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), y, x, zv::int_value(1), "X needs at least 1 rows"},
        {zv::list_value({zv::float_value(1.0)}), y, x, zv::int_value(1), "X needs at least 1 columns"},
        {zv::list_value({floats({0, 0}), floats({1})}), y, x, zv::int_value(1), "X must be rectangular"},
        {rows({{0, kNaN}}), zv::list_value({}), x, zv::int_value(1), "every entry of X must be a finite number"},
        {X, zv::list_value({}), zv::list_value({}), zv::int_value(1), "y needs at least 1 values"},
        {X, floats({0, INFINITY, 1}), x, zv::int_value(1), "every value in y must be a finite number"},
        {X, y, zv::list_value({}), zv::int_value(1), "x needs at least 1 values"},
        {X, y, floats({0, kNaN}), zv::int_value(1), "every value in x must be a finite number"},
        {X, floats({0, 1}), floats({0}), zv::int_value(9), "y needs one value per row of X"},
        {X, y, floats({0}), zv::int_value(9), "the query x needs one coordinate per column of X"},
        {X, y, x, zv::int_value(0), "k must be between 1 and the number of training points"},
        {X, y, x, zv::int_value(4), "k must be between 1 and the number of training points"},
        {X, y, x, zv::float_value(2.0), "k must be between 1 and the number of training points"},
        {X, y, x, zv::str_value("2"), "k must be between 1 and the number of training points"},
    };
    // ASSERT_FALSE stops the test before error() could be read from a successful result.
    for (const DirectCase& c : cases) {
        const auto found = orbista::knn_neighbours(c.X, c.y, c.x, c.k, euclidean);
        ASSERT_FALSE(found.has_value()) << c.message;
        EXPECT_EQ(found.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(found.error().message, c.message);
    }
    // True is the integer 1.
    const auto one = orbista::knn_neighbours(X, y, x, zv::bool_value(true), euclidean);
    ASSERT_TRUE(one.has_value());
    // Row 0 sits on the query at distance 0 and row 1 is at sqrt(2), so k = 1 is unambiguous and
    // row 0 is chosen.
    EXPECT_EQ(zv::value_repr(one->tuple_cell().items[0]), "[0]");
}

// Cases are built from typed argument helpers rather than JSON text: classification on the
// documented data, and regression once per weighting mode.
TEST(KnnNeighbourSearch, SecondRunGivesResidualZero) {
    std::vector<ResidualCase> cases;
    cases.push_back({kClassify,
                     {{"X", matrix_arg({{1, 1}, {2, 1}, {4, 3}, {5, 4}, {1, 2}, {6, 5}})},
                      {"y", vector_arg({0, 0, 1, 1, 0, 1})},
                      {"x", vector_arg({3, 2.2})},
                      {"k", integer_arg(3)},
                      {"metric", text_arg("euclidean")}}});
    // One regression case for each value of weights, so both the uniform and the distance branch
    // are run.
    for (const char* weights : {"uniform", "distance"}) {
        cases.push_back({kRegress,
                         {{"X", matrix_arg({{1, 1}, {2, 1}, {4, 3}, {5, 4}})},
                          {"y", vector_arg({10, 12, 20, 24})},
                          {"x", vector_arg({3, 2})},
                          {"k", integer_arg(3)},
                          {"metric", text_arg("manhattan")},
                          {"weights", text_arg(weights)}}});
    }
    // All three cases are checked together by expect_zero_residuals.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace knn_test
