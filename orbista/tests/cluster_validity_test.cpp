// The procedures that score a clustering of points, through solve on the
// built-in model: the silhouette, the Davies-Bouldin index and the
// Calinski-Harabasz index. Expected values are the stated worked examples,
// recomputed in plain Python (math.fsum, math.sqrt, fractions) and rounded to
// 12 significant digits.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/arg_map.hpp>
#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cluster_validity_test {

namespace {

using native_runs::matrix_arg;
using native_runs::vector_arg;
using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;
using zv_test::rows;

TEST(SilhouetteScore, SamplesAndTheirMean) {
    expect_answers("ml_silhouette_score", {
        // worked example
        {R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]]", "labels": "[0, 0, 1, 1, 1, 1]"})",
         R"({"silhouette":0.6138149056,"samples":[0.785495870518,0.728161920035,0.287385025256,0.591063503361,0.630078239981,0.660704874448]})"},
        // a point alone in its cluster scores 0 and still counts
        {R"({"X": "[[0], [1], [5], [6], [11]]", "labels": "[0, 0, 1, 1, 2]"})",
         R"({"silhouette":0.634747474747,"samples":[0.818181818182,0.777777777778,0.777777777778,0.8,0.0]})"},
        // samples 9/11, 7/9, 7/9, 9/11; mean 79/99
        {R"({"X": "[[0], [2], [10], [12]]", "labels": "[0, 0, 1, 1]"})",
         R"({"silhouette":0.79797979798,"samples":[0.818181818182,0.777777777778,0.777777777778,0.818181818182]})"},
        // b = 0 for the second point, a = b for the third
        {R"({"X": "[[0], [0], [1]]", "labels": "[0, 1, 1]"})",
         R"({"silhouette":-0.333333333333,"samples":[0.0,-1.0,0.0]})"},
        // renamed labels change nothing
        {R"({"X": "[[0], [2], [10], [12]]", "labels": "[7, 7, -3, -3]"})",
         R"({"silhouette":0.79797979798,"samples":[0.818181818182,0.777777777778,0.777777777778,0.818181818182]})"},
        {R"({"X": "[[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10], [9, 9.5]]", "labels": "[1, 1, 2, 2, 3, 3]"})",
         R"({"silhouette":0.761687379416,"samples":[0.758220557637,0.754728662751,0.630683123147,0.638690502236,0.898665608197,0.88913582253]})"},
        // A point whose mates and a whole other cluster sit on it has
        // a = b = 0: it scores 0 like any point with a = b.
        {R"({"X": "[[0], [0], [0], [0], [5]]", "labels": "[0, 0, 1, 1, 2]"})",
         R"({"silhouette":0.0,"samples":[0.0,0.0,0.0,0.0,0.0]})"},
    });
}

TEST(SilhouetteScore, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Silhouette score: ";
    const std::string count = name + "the silhouette needs between 2 and n - 1 clusters.";
    expect_answers("ml_silhouette_score", {
        {R"({"X": "[[0], [1], [5]]", "labels": "[0, 1, 2]"})", count},
        {R"({"X": "[[0], [1], [5]]", "labels": "[4, 4, 4]"})", count},
        {R"({"X": "[[0], [1]]", "labels": "[0, 1]"})", count},
        {R"({"X": "[[0]]", "labels": "[0]"})", count},
        {R"({"X": "[[0], [1], [2], [3], [4]]", "labels": "[0, 0, 1, 1]"})", name + "labels needs one label per row of X."},
        {R"({"X": "[[0], [1], [2]]", "labels": "[0, 0.5, 1]"})", name + "every label in labels must be a whole number."},
        {R"({"X": "[[1e200], [-1e200], [0], [1]]", "labels": "[0, 0, 1, 1]"})",
         name + "the coordinates of X are too large to compute distances with."},
    });
}

TEST(SilhouetteScore, DirectCallsReadPointsBeforeLabels) {
    const std::vector<std::pair<std::vector<RuntimeValue>, std::string>> cases = {
        {{zv::list_value({}), floats({0})}, "X needs at least 1 rows"},
        {{rows({{1, 2}, {3}}), floats({0, 1})}, "X must be rectangular"},
        {{rows({{1, kNaN}}), floats({kNaN})}, "every entry of X must be a finite number"},
        {{rows({{1}}), floats({})}, "labels needs at least 1 labels"},
        {{rows({{1}, {2}}), floats({0, kNaN})}, "every label in labels must be a finite number"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(rejection_of(orbista::ml_silhouette_score(args)), message);
}

// The distance table grows with the square of the points times the features,
// and the features have no declared bound: beyond 2^24 coordinate
// differences the silhouette is refused before any distance is formed.
TEST(SilhouetteScore, RefusesDistanceTablesBeyondItsWorkBound) {
    const std::string message = "X has too many points and features: the silhouette takes at most 16777216 "
                                "coordinate differences (points x points x features)";
    const RuntimeValue labels = floats({0, 0, 0, 0, 1, 1, 1, 1});
    auto points = [](std::size_t features) {
        std::vector<std::vector<double>> xs(8, std::vector<double>(features, 0.0));
        for (std::size_t i = 0; i < 8; ++i) xs[i][0] = static_cast<double>(i);
        return rows(xs);
    };
    EXPECT_EQ(rejection_of(orbista::ml_silhouette_score({points(262145), labels})), message);
}

TEST(DaviesBouldinIndex, WorstScatterRatiosAveraged) {
    expect_answers("ml_davies_bouldin_index", {
        // 9/55
        {R"({"X": "[[0], [1], [5], [6], [11]]", "labels": "[0, 0, 1, 1, 2]"})",
         R"({"davies_bouldin":0.163636363636})"},
        {R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]]", "labels": "[0, 0, 1, 1, 1, 1]"})",
         R"({"davies_bouldin":0.37473357715})"},
        // 5/37: the scatter is a mean distance, not a root mean square
        {R"({"X": "[[0], [1], [5], [20], [21]]", "labels": "[0, 0, 0, 1, 1]"})",
         R"({"davies_bouldin":0.135135135135})"},
        // renamed labels
        {R"({"X": "[[0], [1], [5], [20], [21]]", "labels": "[7, 7, 7, -3, -3]"})",
         R"({"davies_bouldin":0.135135135135})"},
        // points on their centroids
        {R"({"X": "[[0], [0], [3], [3], [7]]", "labels": "[0, 0, 1, 1, 2]"})",
         R"({"davies_bouldin":0.0})"},
        // three points at 0.1 have a tiny positive scatter
        {R"({"X": "[[0.1], [0.1], [0.1], [2]]", "labels": "[0, 0, 0, 1]"})",
         R"({"davies_bouldin":7.30409884622e-18})"},
    });
}

TEST(DaviesBouldinIndex, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Davies-Bouldin index: ";
    const std::string count = name + "the Davies-Bouldin index needs between 2 and n - 1 clusters.";
    expect_answers("ml_davies_bouldin_index", {
        {R"({"X": "[[0], [1]]", "labels": "[0, 1]"})", count},
        {R"({"X": "[[0], [1]]", "labels": "[0, 0]"})", count},
        // Each point its own cluster: rejected before the equal centroids.
        {R"({"X": "[[1], [1], [2]]", "labels": "[0, 1, 2]"})", count},
        {R"({"X": "[[0], [2], [1], [1], [5]]", "labels": "[0, 0, 1, 1, 2]"})", name + "two clusters have the same centroid."},
        {R"({"X": "[[0], [1], [2]]", "labels": "[0, 0.5, 1]"})", name + "every label in labels must be a whole number."},
        {R"({"X": "[[0], [1], [2], [3], [4]]", "labels": "[0, 0, 1, 1]"})", name + "labels needs one label per row of X."},
        // A centroid sum beyond the double range, and squared differences
        // beyond it.
        {R"({"X": "[[1e308], [1e308], [0], [1]]", "labels": "[0, 0, 1, 1]"})",
         name + "the coordinates of X are too large to compute distances with."},
        {R"({"X": "[[1e200], [-1e200], [0], [1]]", "labels": "[0, 0, 1, 1]"})",
         name + "the coordinates of X are too large to compute distances with."},
    });
}

// The centroid distances grow with the square of the clusters times the
// features: beyond 2^24 coordinate differences the index is refused, after
// the cluster count and before any distance is formed.
TEST(DaviesBouldinIndex, RefusesCentroidTablesBeyondItsWorkBound) {
    std::vector<std::vector<double>> xs(65, std::vector<double>(4097, 0.0));
    std::vector<double> labels;
    for (std::size_t i = 0; i < 65; ++i) {
        xs[i][0] = static_cast<double>(i);
        labels.push_back(static_cast<double>(i % 64));
    }
    EXPECT_EQ(rejection_of(orbista::ml_davies_bouldin_index({rows(xs), floats(labels)})),
              "X has too many clusters and features: the Davies-Bouldin index takes at most 16777216 coordinate "
              "differences (clusters x clusters x features)");
}

// The work steps are those of the runtime operations the index stands for:
// three comparisons of the readers, a quotient per centroid coordinate, three for the cluster count, a
// difference per coordinate of each point's and each centroid pair's
// distance, a quotient per scatter, a comparison, a sum and a quotient per
// ordered cluster pair, the comparisons of each max() and the final quotient.
TEST(DaviesBouldinIndex, CountsTheRuntimeStepsOfItsOperations) {
    struct StepCase {
        std::vector<std::vector<double>> x;
        std::vector<double> labels;
        std::uint64_t steps;
    };
    const std::vector<StepCase> cases = {
        // k = 3, d = 1, n = 5: 3 + 3 + 3 + (5 + 3) + 6 * 3 + 3 + 3 + 1.
        {{{0}, {1}, {5}, {6}, {11}}, {0, 0, 1, 1, 2}, 42},
        // k = 2, d = 2, n = 6: 3 + 4 + 3 + (12 + 2) + 2 * 3 + 2 + 0 + 1.
        {{{1, 1}, {1.5, 2}, {3, 4}, {5, 7}, {3.5, 5}, {4.5, 5}}, {0, 0, 1, 1, 1, 1}, 33},
        // Rejected at the first equal centroids (a = 0, b = 1):
        // 3 + 3 + 3 + (5 + 3) + 1 + 1.
        {{{0}, {2}, {1}, {1}, {5}}, {0, 0, 1, 1, 2}, 19},
    };
    for (const StepCase& c : cases) {
        const std::uint64_t before = zv::work_counter();
        (void)orbista::ml_davies_bouldin_index({rows(c.x), floats(c.labels)});
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }
}

TEST(CalinskiHarabaszIndex, ExactDispersions) {
    expect_answers("ml_calinski_harabasz_index", {
        {R"({"X": "[[0], [1], [5], [6], [11]]", "labels": "[0, 0, 1, 1, 2]"})",
         R"({"calinski_harabasz":76.2,"between":76.2,"within":1.0})"},
        // 2768/189, 173/6, 63/8
        {R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]]", "labels": "[0, 0, 1, 1, 1, 1]"})",
         R"({"calinski_harabasz":14.6455026455,"between":28.8333333333,"within":7.875})"},
        {R"({"X": "[[0], [1], [5], [20], [21]]", "labels": "[0, 0, 0, 1, 1]"})",
         R"({"calinski_harabasz":84.9724137931,"between":410.7,"within":14.5})"},
        // renamed labels
        {R"({"X": "[[0], [1], [5], [20], [21]]", "labels": "[7, 7, 7, -3, -3]"})",
         R"({"calinski_harabasz":84.9724137931,"between":410.7,"within":14.5})"},
        // centroids on the overall mean: B = 0
        {R"({"X": "[[0], [2], [1], [1], [0], [2]]", "labels": "[0, 0, 1, 1, 2, 2]"})",
         R"({"calinski_harabasz":0.0,"between":0.0,"within":4.0})"},
        // exact values of the doubles
        {R"({"X": "[[0.1], [0.2], [0.3], [5]]", "labels": "[0, 0, 0, 1]"})",
         R"({"calinski_harabasz":1728.0,"between":17.28,"within":0.02})"},
    });
}

TEST(CalinskiHarabaszIndex, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Calinski-Harabasz index: ";
    const std::string count = name + "the Calinski-Harabasz index needs between 2 and n - 1 clusters.";
    expect_answers("ml_calinski_harabasz_index", {
        {R"({"X": "[[0], [0], [3], [3], [7]]", "labels": "[0, 0, 1, 1, 2]"})", name + "the within-cluster dispersion is 0."},
        {R"({"X": "[[0], [1]]", "labels": "[0, 1]"})", count},
        {R"({"X": "[[0], [1], [2]]", "labels": "[5, 6, 7]"})", count},
        {R"({"X": "[[0], [1], [2]]", "labels": "[3, 3, 3]"})", count},
        {R"({"X": "[[0], [1], [2]]", "labels": "[0, 0.5, 1]"})", name + "every label in labels must be a whole number."},
        {R"({"X": "[[0], [1], [2], [3], [4]]", "labels": "[0, 0, 1, 1]"})", name + "labels needs one label per row of X."},
        // The exact W exists, but no double holds it.
        {R"({"X": "[[1e300], [-1e300], [0], [1]]", "labels": "[0, 0, 1, 1]"})", name + "within is too large to represent."},
    });
}

TEST(ClusterValidityProcedures, DirectCallsShareThePointReader) {
    using Computation = zv::Result<RuntimeValue> (*)(std::vector<RuntimeValue>);
    for (Computation computation : {&orbista::ml_davies_bouldin_index, &orbista::ml_calinski_harabasz_index}) {
        EXPECT_EQ(rejection_of(computation({rows({{1, 2}, {3}}), floats({0, 1})})), "X must be rectangular");
        EXPECT_EQ(rejection_of(computation({zv::list_value({zv::int_value(1)}), floats({0})})), "X needs at least 1 columns");
        EXPECT_EQ(rejection_of(computation({rows({{1}, {2}}), zv::none_value()})), "labels needs at least 1 labels");
    }
}

TEST(ClusterValidityProcedures, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {"ml_silhouette_score", "ml_davies_bouldin_index", "ml_calinski_harabasz_index"},
        {
            {"Silhouette score: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]], labels = [0, 0, 1, 1, 1, 1]",
             R"({"silhouette":0.6138149056,"samples":[0.785495870518,0.728161920035,0.287385025256,0.591063503361,0.630078239981,0.660704874448]})"},
            {"Silhouette score: X = [[0], [1], [5], [6], [11]], labels = [0, 0, 1, 1, 2]",
             R"({"silhouette":0.634747474747,"samples":[0.818181818182,0.777777777778,0.777777777778,0.8,0.0]})"},
            {"Davies-Bouldin index: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]], labels = [0, 0, 1, 1, 1, 1]",
             R"({"davies_bouldin":0.37473357715})"},
            {"Davies-Bouldin index: X = [[0], [1], [5], [6], [11]], labels = [0, 0, 1, 1, 2]",
             R"({"davies_bouldin":0.163636363636})"},
            // Scatter is the mean distance to the centroid: (2 + 1 + 3)/3 = 2 for the first cluster.
            {"Davies-Bouldin index: X = [[0], [1], [5], [20], [21]], labels = [0, 0, 0, 1, 1]",
             R"({"davies_bouldin":0.135135135135})"},
            {"Calinski-Harabasz index: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]], labels = [0, 0, 1, 1, 1, 1]",
             R"({"calinski_harabasz":14.6455026455,"between":28.8333333333,"within":7.875})"},
            {"Calinski-Harabasz index: X = [[0], [1], [5], [20], [21]], labels = [0, 0, 0, 1, 1]",
             R"({"calinski_harabasz":84.9724137931,"between":410.7,"within":14.5})"},
        });
}

TEST(ClusterValidityProcedures, SecondRunsRepeatTheFirstExactly) {
    const zv::ArgMap args = {{"X", matrix_arg({{1, 1}, {1.5, 2}, {3, 4}, {5, 7}, {3.5, 5}, {4.5, 5}})},
                             {"labels", vector_arg({0, 0, 1, 1, 1, 1})}};
    for (const char* key : {"ml_silhouette_score", "ml_davies_bouldin_index", "ml_calinski_harabasz_index"}) {
        SCOPED_TRACE(key);
        const zv::NativeResult result = orbista::solve_native(key, args);
        const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
        ASSERT_NE(solved, nullptr);
        EXPECT_EQ(solved->residual, 0.0);
    }
}

}  // namespace

}  // namespace cluster_validity_test
