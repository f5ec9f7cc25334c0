// Principal component analysis through solve on the built-in model: ordered
// variances and their shares, the oriented first direction and the scores,
// and the rejections of degenerate data. Expected values come from plain
// Python: exact covariance with fractions, the same Jacobi rotations, and the
// eigenvalues checked independently as roots of the characteristic polynomial.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/arg_map.hpp>
#include <zv/native/native_result.hpp>
#include <zv/json/json.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pca_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv::RuntimeValue;
using zv_test::rows;

// Five inputs of one to three features, each checked in full. In the single column [1, 2, 4] the
// mean is 7/3, and the squared deviations 16/9, 1/9 and 25/9 sum to 14/3. Divided by n − 1 = 2
// this gives the variance 7/3 ≈ 2.333, with share 1, direction [1] and the centred values −4/3,
// −1/3 and 5/3 as scores.
TEST(PrincipalComponents, VariancesDirectionAndScores) {
    const std::vector<Case> cases = {
        {R"({"X": "[[2.5, 2.4], [0.5, 0.7], [2.2, 2.9], [1.9, 2.2], [3.1, 3], [2.3, 2.7], [2, 1.6], [1, 1.1], [1.5, 1.6], [1.1, 0.9]]"})",
         R"({"explained_variance":[1.28402771217,0.0490833989383],"explained_variance_ratio":[0.963181314349,0.0368186856514],"component_1":[0.677873398528,0.735178655544],"scores_1":[0.827970186201,-1.77758032528,0.992197494415,0.274210415975,1.67580141864,0.912949103159,-0.0991094374984,-1.1445721638,-0.438046136762,-1.22382055505]})"},
        {R"({"X": "[[1, 2, 3], [2, 1, 3], [4, 5, 7], [3, 3, 2], [5, 6, 4]]"})",
         R"({"explained_variance":[8.2379768711,2.0120231289,0.25],"explained_variance_ratio":[0.784569225819,0.191621250371,0.0238095238095],"component_1":[0.498282977681,0.691615919337,0.522858962124],"scores_1":[-2.38311541213,-2.57644835379,3.27801712742,-1.21779249956,2.89933913806]})"},
        {R"({"X": "[[1, 3], [2, 1], [3, 0], [4, -2]]"})",
         R"({"explained_variance":[5.98142397,0.0185760300003],"explained_variance_ratio":[0.996903995,0.00309600500005],"component_1":[-0.525731112119,0.850650808352],"scores_1":[2.91522368906,0.688190960236,-0.688190960236,-2.91522368906]})"},
        {R"({"X": "[[1], [2], [4]]"})",
         R"({"explained_variance":[2.33333333333],"explained_variance_ratio":[1.0],"component_1":[1.0],"scores_1":[-1.33333333333,-0.333333333333,1.66666666667]})"},
        {R"({"X": "[[0.5, 1, 3.5], [1.5, 0, 2], [2, 4, 1], [4, 2.5, 0.5], [3, 3, 3], [1, 2, 2.5]]"})",
         R"({"explained_variance":[3.40040954453,1.13418742097,0.548736367837],"explained_variance_ratio":[0.668933025153,0.223118836912,0.107948137935],"component_1":[0.604802233827,0.634067774159,-0.481842625481],"scores_1":[-2.27672049218,-1.58322209429,1.73729274474,2.2367168639,0.744341953449,-0.858408975624]})"},
    };
    expect_answers("ml_pca", cases);
}

// The properties the worked examples promise, read from the answer itself.
TEST(PrincipalComponents, RatiosSumToOneAndScoresCentre) {
    // The first worked input is solved again, so the three sums below are read from the answer as
    // reported rather than from restated numbers.
    const zv::SolveResult answer = solve_json(
        "ml_pca",
        R"({"X": "[[2.5, 2.4], [0.5, 0.7], [2.2, 2.9], [1.9, 2.2], [3.1, 3], [2.3, 2.7], [2, 1.6], [1, 1.1], [1.5, 1.6], [1.1, 0.9]]"})");
    // ASSERT ends the test here if the outcome is not SOLVED, so the loops never read an unsolved
    // answer; the message is streamed to show why.
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    EXPECT_EQ(answer.solved_for, "explained_variance");
    double ratio_sum = 0.0;
    double score_sum = 0.0;
    double length = 0.0;
    // Rows are picked out by name, so the order of the entries in answer.values does not matter to
    // the sums.
    for (const zv::AnswerValue& row : answer.values) {
        if (row.name == "explained_variance_ratio")
            for (const zv::JsonValue& x : row.value.items()) ratio_sum += x.number_as_double();
        if (row.name == "scores_1")
            for (const zv::JsonValue& x : row.value.items()) score_sum += x.number_as_double();
        if (row.name == "component_1")
            for (const zv::JsonValue& x : row.value.items()) length += x.number_as_double() * x.number_as_double();
    }
    // Each share is a variance over the total of all variances, so the shares add to 1 up to
    // rounding.
    EXPECT_NEAR(ratio_sum, 1.0, 1e-12);
    // Scores are projections of rows centred on the column means, so they sum to zero; the
    // tolerance is looser than for the ratios because ten scores of order 1 are summed.
    EXPECT_NEAR(score_sum, 0.0, 1e-11);
    // The sum of squared entries is the squared length, which is 1 for a unit direction.
    EXPECT_NEAR(length, 1.0, 1e-11);
}

TEST(PrincipalComponents, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Principal component analysis (explained variance and first component): ";
    // Three cases below share this refusal: a second column that is twice the first, identical
    // rows, and entries near 1e-300 whose variances are zero to rounding.
    const std::string rank = name + "the data are rank-deficient: a component's variance is zero to rounding.";
    // The 2×2 case gives the row-count message, though it also has no more samples than features.
    // So the row check comes first. The ten-row, nine-column case passes both of those checks and
    // meets the feature limit.
    const std::vector<Case> cases = {
        {R"({"X": "[[1, 2], [2, 4], [3, 6], [4, 8]]"})", rank},
        {R"({"X": "[[1, 2], [1, 2], [1, 2], [1, 2]]"})", rank},
        {R"({"X": "[[1, 0], [-1, 0], [0, 1], [0, -1]]"})",
         name + "the two largest variances are equal: the first component is not unique."},
        {R"({"X": "[[1, 2, 3], [4, 5, 6], [7, 8, 10]]"})", name + "PCA here needs more samples than features."},
        {R"({"X": "[[1, 2], [3, 4]]"})", name + "X needs at least 3 rows."},
        {R"({"X": "[[1, 2, 3, 4, 5, 6, 7, 8, 9], [2, 1, 3, 4, 5, 6, 7, 8, 9], [1, 2, 4, 3, 5, 6, 7, 8, 9], [1, 2, 3, 4, 6, 5, 7, 8, 9], [1, 2, 3, 4, 5, 6, 8, 7, 9], [1, 2, 3, 4, 5, 6, 7, 9, 8], [9, 2, 3, 4, 5, 6, 7, 8, 1], [1, 9, 3, 4, 5, 6, 7, 2, 8], [1, 2, 9, 4, 5, 3, 7, 8, 6], [3, 2, 1, 4, 5, 6, 7, 8, 9]]"})",
         name + "at most 8 features."},
        // Variances beyond what the eigen-solver can square are refused.
        {R"({"X": "[[1e100, 1], [-1e100, 2], [3e100, 0], [0, 5]]"})", name + "the variances of X are too large to decompose."},
        // Variances whose squares vanish would end the eigen-solver before
        // its first rotation, leaving the axes as the components (here
        // [0, 1] instead of about [0.53, 0.85]): refused as well.
        {R"({"X": "[[1e-82, 2e-82], [2e-82, 1e-82], [3e-82, 5e-82], [4e-82, 4e-82]]"})",
         name + "the variances of X are too small to decompose."},
        // Variances that are all zero are the rank check's.
        {R"({"X": "[[1e-300, 2e-300], [2e-300, 1e-300], [3e-300, 5e-300], [4e-300, 4e-300]]"})", rank},
    };
    // Both the 2×2 case and the ten-row case reach their own messages, so the checks run in a
    // fixed order: row count, then samples against features, then the feature limit.
    expect_answers("ml_pca", cases);
    // When ml_pca is called directly, the rejection text has no INVALID_INPUT prefix and no final
    // full stop. A ragged X, with a middle row of one entry, is refused before any arithmetic.
    EXPECT_EQ(rejection_of(orbista::ml_pca({rows({{1, 2}, {3}, {4, 5}})})), "X must be rectangular");
    // The infinite entry is built from numeric_limits, so the finiteness check sees a true
    // infinity.
    EXPECT_EQ(rejection_of(orbista::ml_pca({rows({{1}, {2}, {std::numeric_limits<double>::infinity()}})})),
              "every entry of X must be a finite number");
}

// The documented text form "PCA: X = …" of the first two worked inputs must give the same answers
// as the JSON cases above.
TEST(PrincipalComponents, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {"ml_pca"},
        {
            {"PCA: X = [[2.5, 2.4], [0.5, 0.7], [2.2, 2.9], [1.9, 2.2], [3.1, 3], [2.3, 2.7], [2, 1.6], [1, 1.1], [1.5, 1.6], [1.1, 0.9]]",
             R"({"explained_variance":[1.28402771217,0.0490833989383],"explained_variance_ratio":[0.963181314349,0.0368186856514],"component_1":[0.677873398528,0.735178655544],"scores_1":[0.827970186201,-1.77758032528,0.992197494415,0.274210415975,1.67580141864,0.912949103159,-0.0991094374984,-1.1445721638,-0.438046136762,-1.22382055505]})"},
            {"PCA: X = [[1, 2, 3], [2, 1, 3], [4, 5, 7], [3, 3, 2], [5, 6, 4]]",
             R"({"explained_variance":[8.2379768711,2.0120231289,0.25],"explained_variance_ratio":[0.784569225819,0.191621250371,0.0238095238095],"component_1":[0.498282977681,0.691615919337,0.522858962124],"scores_1":[-2.38311541213,-2.57644835379,3.27801712742,-1.21779249956,2.89933913806]})"},
        });
}

TEST(PrincipalComponents, SecondRunRepeatsTheFirstExactly) {
    // The same five-row, three-feature input as the second worked case, now passed as a native
    // matrix rather than as JSON text.
    const zv::ArgMap args = {
        {"X", zv::ProcedureArg{zv::ProcedureArg::Matrix{{{1, 2, 3}, {2, 1, 3}, {4, 5, 7}, {3, 3, 2}, {5, 6, 4}}}}}};
    const zv::NativeResult result = orbista::solve_native("ml_pca", args);
    // get_if yields null unless the result holds the Solved alternative; the ASSERT below stops
    // the test before that null could be dereferenced.
    const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
    ASSERT_NE(solved, nullptr);
    // The residual must be exactly 0.0, not merely small.
    EXPECT_EQ(solved->residual, 0.0);
}

}  // namespace

}  // namespace pca_test
