// k-means: the exact kernels called directly (ties decided on the exact
// values of the doubles, empty clusters, the order of the input checks), and
// one iteration and the run to convergence through solve on the built-in
// model, with their documented answers and rejections.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/classical_algorithms/kmeans_kernels.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kmeans_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;
using zv_test::kNaN;
using zv_test::rows;

constexpr const char* kStep = "ml_kmeans_step";
constexpr const char* kRun = "ml_kmeans";
const std::string kStepName = "INVALID_INPUT: One k-means iteration (assignment and update): ";
const std::string kRunName = "INVALID_INPUT: k-means clustering from given initial centroids: ";
const std::string kTie = "a point is exactly equidistant from two centroids (the assignment is ambiguous)";
const std::string kEmpty = "a cluster became empty (no point is nearest to one of the centroids)";

std::string repr_or_error(const zv::Result<zv::RuntimeValue>& result) {
    if (!result) return "error: " + result.error().message;
    return zv::value_repr(*result);
}

// The kernels one after the other, as one iteration uses them, written as the
// runtime's repr so that exact Fractions show.
std::string one_iteration(const zv::RuntimeValue& x, const zv::RuntimeValue& c) {
    const auto checked = orbista::kmeans_check(x, c);
    if (!checked) return "check: " + checked.error().message;
    const auto& xf = checked->tuple_cell().items[0];
    const auto& cf = checked->tuple_cell().items[1];
    const auto assigned = orbista::kmeans_assign(xf, cf);
    if (!assigned) return "assign: " + assigned.error().message;
    const auto& labels = assigned->tuple_cell().items[0];
    const auto means = orbista::kmeans_update(xf, labels, zv::int_value(static_cast<std::int64_t>(cf.list_cell().items.size())));
    return zv::value_repr(*assigned) + " " + repr_or_error(means);
}

TEST(KmeansKernels, AssignAndUpdateAreExact) {
    struct Case {
        std::vector<std::vector<double>> x, c;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The worked example: inertia 77/4 against the given centroids, means 39/10 and 51/10
        // of the exact doubles (3.9 is not 39/10 as a double, but the mean of 3, 5, 3.5, 4.5, 3.5 is).
        {{{1, 1}, {1.5, 2}, {3, 4}, {5, 7}, {3.5, 5}, {4.5, 5}, {3.5, 4.5}},
         {{1, 1}, {5, 6}},
         "([0, 0, 1, 1, 1, 1, 1], Fraction(77, 4)) [[Fraction(5, 4), Fraction(3, 2)], [Fraction(39, 10), Fraction(51, 10)]]"},
        // 0.3 is nearer to 0.1 than to 0.5 by 2^-55 once both are doubles.
        {{{0.3}, {0.1}, {0.5}},
         {{0.1}, {0.5}},
         "([0, 0, 1], Fraction(51922968585348267638393678740849, 1298074214633706907132624082305024)) "
         "[[Fraction(14411518807585587, 72057594037927936)], [Fraction(1, 2)]]"},
        // Equally far from two centroids that are not the nearest is no tie.
        {{{0}, {5}, {-5}}, {{0}, {5}, {-5}}, "([0, 1, 2], Fraction(0, 1)) [[Fraction(0, 1)], [Fraction(5, 1)], [Fraction(-5, 1)]]"},
        // As many centroids as points.
        {{{0}, {1}}, {{0}, {1}}, "([0, 1], Fraction(0, 1)) [[Fraction(0, 1)], [Fraction(1, 1)]]"},
        // Labels are rows of C, not values: the first row is label 0 wherever it lies.
        {{{0}, {10}, {9}}, {{10}, {0}}, "([1, 0, 0], Fraction(1, 1)) [[Fraction(19, 2)], [Fraction(0, 1)]]"},
        // The update reports an empty cluster after a successful assignment.
        {{{0}, {1}, {2}}, {{0}, {1}, {100}}, "([0, 1, 1], Fraction(1, 1)) error: " + kEmpty},
        // The tie at the point 2 ends the assignment.
        {{{0}, {2}, {4}}, {{1}, {3}}, "assign: " + kTie},
    };
    for (const Case& c : cases) EXPECT_EQ(one_iteration(rows(c.x), rows(c.c)), c.expected);
}

TEST(KmeansKernels, ChecksShapesInOrder) {
    const std::string coordinates = "check: centroids and points must have the same number of coordinates";
    const std::string counts = "check: need at least 2 centroids and no more centroids than points";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {one_iteration(zv::list_value({}), zv::list_value({})), "check: X needs at least 1 rows"},
        {one_iteration(rows({{0}}), zv::list_value({})), "check: C needs at least 1 rows"},
        {one_iteration(rows({{}, {}}), rows({{0}})), "check: X needs at least 1 columns"},
        {one_iteration(zv::list_value({zv::float_list_value(std::vector<double>{1, 2}), zv::float_list_value(std::vector<double>{3})}),
                       rows({{0}})),
         "check: X must be rectangular"},
        {one_iteration(rows({{0}, {kNaN}}), rows({{0}})), "check: every entry of X must be a finite number"},
        {one_iteration(rows({{0}, {1}}), rows({{0}, {INFINITY}})), "check: every entry of C must be a finite number"},
        // The coordinate test comes before the count test.
        {one_iteration(rows({{0, 1}, {1, 2}}), rows({{0}})), coordinates},
        {one_iteration(rows({{0, 1}, {1, 2}}), rows({{0}, {1}})), coordinates},
        {one_iteration(rows({{0}, {1}}), rows({{0}})), counts},
        {one_iteration(rows({{0}, {1}}), rows({{0}, {1}, {2}})), counts},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

// An assignment costs points x centroids x coordinates exact differences, and
// a run makes up to 101 of them: beyond 100000 per assignment the input is
// refused before any distance is computed.
TEST(KmeansKernels, RefusesAClusteringTooLargeToRun) {
    const auto column = [](int count) {
        std::vector<std::vector<double>> values;
        for (int i = 0; i < count; ++i) values.push_back({static_cast<double>(i)});
        return rows(values);
    };
    const std::string too_large = "k-means is too large (more than 100000 coordinate differences per assignment)";
    EXPECT_TRUE(orbista::kmeans_check(column(1000), column(100)).has_value());
    EXPECT_EQ(repr_or_error(orbista::kmeans_check(column(1001), column(100))), "error: " + too_large);
    const auto wide = [](int count, int width) {
        return rows(std::vector<std::vector<double>>(static_cast<std::size_t>(count),
                                                     std::vector<double>(static_cast<std::size_t>(width), 1.0)));
    };
    EXPECT_TRUE(orbista::kmeans_check(wide(100, 500), wide(2, 500)).has_value());
    EXPECT_EQ(repr_or_error(orbista::kmeans_check(wide(101, 500), wide(2, 500))), "error: " + too_large);
    // The shape checks still come first.
    EXPECT_EQ(repr_or_error(orbista::kmeans_check(column(2000), column(3000))),
              "error: need at least 2 centroids and no more centroids than points");
}

TEST(KmeansKernels, UpdateTakesKAsA64BitCount) {
    const zv::RuntimeValue xf = rows({{1}, {3}});
    const zv::RuntimeValue labels = zv::list_value({zv::int_value(0), zv::int_value(0)});
    EXPECT_EQ(repr_or_error(orbista::kmeans_update(xf, labels, zv::int_value(0))), "[]");
    EXPECT_EQ(repr_or_error(orbista::kmeans_update(xf, labels, zv::bool_value(true))), "[[2.0]]");
    const auto not_count = orbista::kmeans_update(xf, labels, zv::float_value(1.0));
    ASSERT_FALSE(not_count.has_value());
    EXPECT_EQ(not_count.error().kind, zv::ErrorKind::Type);
    const auto huge = orbista::kmeans_update(xf, labels, zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")));
    ASSERT_FALSE(huge.has_value());
    EXPECT_EQ(huge.error().kind, zv::ErrorKind::Unsupported);
    // Cluster 1 has no label 1 among the points.
    EXPECT_EQ(repr_or_error(orbista::kmeans_update(xf, labels, zv::int_value(2))),
              "error: " + kEmpty);
}

struct SolveCase {
    const char* key;
    const char* inputs;
    std::string expected;
};

TEST(KmeansProcedures, StepAndRunThroughSolve) {
    const std::vector<SolveCase> cases = {
        {kStep, R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]]", "C": "[[1, 1], [5, 6]]"})",
         R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.1]],"inertia":19.25})"},
        // The run converges in its first iteration; its inertia is measured against the new centroids.
        {kRun, R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]]", "C": "[[1, 1], [5, 6]]"})",
         R"({"centroids":[[1.25,1.5],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":8.525})"},
        {kRun, R"({"X": "[[0], [1], [5], [6], [11], [12]]", "C": "[[0], [1], [12]]"})",
         R"({"centroids":[[0.5],[5.5],[11.5]],"labels":[0,0,1,1,2,2],"inertia":1.5})"},
        {kStep, R"({"X": "[[0], [1], [5], [6], [11]]", "C": "[[0], [6]]"})",
         R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.33333333333]],"inertia":27.0})"},
        {kStep, R"({"X": "[[0.3], [0.1], [0.5]]", "C": "[[0.1], [0.5]]"})",
         R"({"labels":[0,0,1],"new_centroids":[[0.2],[0.5]],"inertia":0.04})"},
        {kStep, R"({"X": "[[0], [5], [-5]]", "C": "[[0], [5], [-5]]"})",
         R"({"labels":[0,1,2],"new_centroids":[[0.0],[5.0],[-5.0]],"inertia":0.0})"},
        {kRun, R"({"X": "[[0], [1]]", "C": "[[0], [1]]"})", R"({"centroids":[[0.0],[1.0]],"labels":[0,1],"inertia":0.0})"},
        // Given centroids that already are the means are still replaced by the means.
        {kStep, R"({"X": "[[0], [10]]", "C": "[[5], [6]]"})", R"({"labels":[0,1],"new_centroids":[[0.0],[10.0]],"inertia":41.0})"},
        {kRun, R"({"X": "[[0, 0], [0, 1], [1, 0], [5, 5], [5, 6], [6, 5], [0.5, 0.4]]", "C": "[[0, 0], [0, 1]]"})",
         R"({"centroids":[[0.375,0.35],[5.33333333333,5.33333333333]],"labels":[0,0,0,1,1,1,0],"inertia":2.69083333333})"},
    };
    for (const SolveCase& c : cases) EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;

    const zv::SolveResult answer = solve_json(kStep, R"({"X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]]", "C": "[[1, 1], [5, 6]]"})");
    EXPECT_EQ(answer.solved_for, "inertia");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 19.25);
}

TEST(KmeansProcedures, RejectionsThroughSolve) {
    const std::vector<SolveCase> cases = {
        {kStep, R"({"X": "[[0], [2], [4]]", "C": "[[1], [3]]"})", kStepName + kTie + "."},
        {kStep, R"({"X": "[[0], [1], [2]]", "C": "[[0], [1], [100]]"})", kStepName + kEmpty + "."},
        {kRun, R"({"X": "[[0], [1], [2]]", "C": "[[0], [1], [100]]"})", kRunName + kEmpty + "."},
        // Every point is nearest to the first centroid: the first update finds cluster 1 empty.
        {kRun, R"({"X": "[[0], [1], [2]]", "C": "[[0], [100]]"})", kRunName + kEmpty + "."},
        // No tie against C, but 4 is halfway between the means 3 and 5 of the first iteration.
        {kRun, R"({"X": "[[5], [2], [3], [4]]", "C": "[[3], [6]]"})", kRunName + kTie + "."},
        {kStep, R"({"X": "[[0, 1], [1, 2]]", "C": "[[0], [1]]"})",
         kStepName + "centroids and points must have the same number of coordinates."},
        {kRun, R"({"X": "[[0], [1]]", "C": "[[0]]"})", kRunName + "need at least 2 centroids and no more centroids than points."},
        {kStep, R"({"X": "[[0], [1]]", "C": "[[0], [1], [2]]"})",
         kStepName + "need at least 2 centroids and no more centroids than points."},
        // An exact inertia beyond the double range cannot be answered as a number.
        {kStep, R"({"X": "[[1e308], [-1e308], [-5e307]]", "C": "[[1e308], [-1e308]]"})",
         kStepName + "inertia is too large to represent."},
        {kRun, R"({"X": "[[1e308], [-1e308], [-5e307]]", "C": "[[1e308], [-1e308]]"})",
         kRunName + "inertia is too large to represent."},
    };
    for (const SolveCase& c : cases) EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
    EXPECT_EQ(solve_json(kStep, R"({"C": "[[1, 1], [5, 6]]"})").outcome, "NEEDS_INPUT");
    EXPECT_EQ(solve_json(kRun, R"({"C": "[[1, 1], [5, 6]]"})").outcome, "NEEDS_INPUT");
}

// Labels, ties and means must not depend on how far apart the magnitudes of
// the inputs lie: a spread of hundreds of decades needs integers of a
// thousand bits, digits near 2^60 keep distances at the edge of 128 bits.
// Expected values: Python's Fractions of the same doubles.
TEST(KmeansProcedures, ExactAtAnySpreadOfMagnitudes) {
    const std::vector<SolveCase> cases = {
        {kStep, R"({"X": "[[1e-200], [3e-200], [1e100], [3.5e100]]", "C": "[[0], [2.5e100]]"})",
         R"({"labels":[0,0,0,1],"new_centroids":[[3.33333333333e+99],[3.5e+100]],"inertia":2e+200})"},
        {kRun, R"({"X": "[[1e-200], [3e-200], [1e100], [3.5e100]]", "C": "[[0], [2.5e100]]"})",
         R"({"centroids":[[3.33333333333e+99],[3.5e+100]],"labels":[0,0,0,1],"inertia":6.66666666667e+199})"},
        // 1 lies exactly halfway between 0 and 2, however small the other point.
        {kStep, R"({"X": "[[1e-200], [1], [2]]", "C": "[[0], [2]]"})", kStepName + kTie + "."},
        {kRun, R"({"X": "[[1e-200], [1], [2]]", "C": "[[0], [2]]"})", kRunName + kTie + "."},
        // ... and is nearer to 1e-200 than to 2 by 1e-200.
        {kStep, R"({"X": "[[1e-200], [1], [2]]", "C": "[[1e-200], [2]]"})",
         R"({"labels":[0,0,1],"new_centroids":[[0.5],[2.0]],"inertia":1.0})"},
        {kRun, R"({"X": "[[1e-200], [1], [2]]", "C": "[[1e-200], [2]]"})",
         R"({"centroids":[[0.5],[2.0]],"labels":[0,0,1],"inertia":0.5})"},
        {kStep, R"({"X": "[[0.1], [0.2], [3.0], [5.5]]", "C": "[[0.1], [5.5]]"})",
         R"({"labels":[0,0,1,1],"new_centroids":[[0.15],[4.25]],"inertia":6.26})"},
        {kRun, R"({"X": "[[0.1], [0.2], [3.0], [5.5]]", "C": "[[0.1], [5.5]]"})",
         R"({"centroids":[[0.15],[4.25]],"labels":[0,0,1,1],"inertia":3.13})"},
        {kStep, R"({"X": "[[0.1, 0.2], [0.2, 0.1], [3.0, 5.5], [5.5, 3.0]]", "C": "[[0.1, 0.1], [5.5, 5.5]]"})",
         R"({"labels":[0,0,1,1],"new_centroids":[[0.15,0.15],[4.25,4.25]],"inertia":12.52})"},
        {kRun, R"({"X": "[[0.1, 0.2], [0.2, 0.1], [3.0, 5.5], [5.5, 3.0]]", "C": "[[0.1, 0.1], [5.5, 5.5]]"})",
         R"({"centroids":[[0.15,0.15],[4.25,4.25]],"labels":[0,0,1,1],"inertia":6.26})"},
        {kStep, R"({"X": "[[1e-300, 1], [2, 3e-300], [7, 8], [9, 1e10]]", "C": "[[0, 0], [8, 8]]"})",
         R"({"labels":[0,0,1,1],"new_centroids":[[1.0,0.5],[8.0,5000000004.0]],"inertia":9.999999984e+19})"},
        {kRun, R"({"X": "[[1e-300, 1], [2, 3e-300], [7, 8], [9, 1e10]]", "C": "[[0, 0], [8, 8]]"})",
         R"({"centroids":[[3.0,3.0],[9.0,10000000000.0]],"labels":[0,0,0,1],"inertia":64.0})"},
    };
    for (const SolveCase& c : cases) EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
}

// A chain of points that joins the first cluster one point per iteration,
// next to one far point: with n chain points the run converges in iteration
// n, so 100 points converge in the last allowed iteration and 101 do not.
TEST(KmeansProcedures, ConvergesWithinOneHundredIterationsOrRejects) {
    const std::string hundred =
        "[[0], [1], [150.57], [152.34], [178.14], [191.65], [202.54], [211.1], [218.11], [224.02], [229.1], [233.54], "
        "[237.47], [241], [244.19], [247.11], [249.79], [252.28], [254.6], [256.77], [258.81], [260.74], [262.57], "
        "[264.31], [265.97], [267.56], [269.09], [270.56], [271.98], [273.36], [274.69], [275.98], [277.24], [278.47], "
        "[279.67], [280.84], [281.99], [283.12], [284.23], [285.33], [286.41], [287.47], [288.52], [289.56], [290.59], "
        "[291.62], [292.63], [293.64], [294.65], [295.65], [296.66], [297.66], [298.66], [299.66], [300.67], [301.68], "
        "[302.7], [303.72], [304.75], [305.79], [306.84], [307.91], [308.98], [310.08], [311.19], [312.32], [313.46], "
        "[314.64], [315.84], [317.06], [318.32], [319.61], [320.94], [322.31], [323.73], [325.2], [326.72], [328.31], "
        "[329.96], [331.69], [333.51], [335.42], [337.45], [339.6], [341.89], [344.35], [346.99], [349.86], [353], "
        "[356.45], [360.29], [364.6], [369.5], [375.17], [381.86], [389.93], [400], [413.12], [431.29], [459.06], [1000]]";
    const std::string hundred_and_one =
        "[[0], [1], [150.61], [152.36], [178.15], [191.66], [202.54], [211.09], [218.1], [224], [229.07], [233.5], "
        "[237.43], [240.95], [244.13], [247.05], [249.72], [252.2], [254.51], [256.68], [258.71], [260.63], [262.45], "
        "[264.19], [265.84], [267.43], [268.95], [270.41], [271.82], [273.19], [274.52], [275.8], [277.05], [278.27], "
        "[279.46], [280.63], [281.77], [282.89], [283.99], [285.08], [286.14], [287.2], [288.24], [289.27], [290.29], "
        "[291.3], [292.3], [293.3], [294.29], [295.29], [296.27], [297.26], [298.25], [299.24], [300.23], [301.22], "
        "[302.22], [303.22], [304.23], [305.25], [306.28], [307.32], [308.38], [309.44], [310.53], [311.63], [312.75], "
        "[313.89], [315.05], [316.24], [317.46], [318.71], [319.99], [321.31], [322.68], [324.09], [325.55], [327.06], "
        "[328.64], [330.29], [332.01], [333.82], [335.73], [337.75], [339.89], [342.17], [344.62], [347.26], [350.13], "
        "[353.25], [356.7], [360.53], [364.83], [369.73], [375.39], [382.07], [390.13], [400.19], [413.29], [431.46], "
        "[459.21], [1000]]";
    std::string labels = "[";
    for (int i = 0; i < 100; ++i) labels += "0,";
    labels += "1]";
    const zv::SolveResult converged = solve_json(kRun, R"({"X": ")" + hundred + R"(", "C": "[[0], [1]]"})");
    EXPECT_EQ(answer_text(converged), R"({"centroids":[[291.1297],[1000.0]],"labels":)" + labels + R"(,"inertia":446034.217091})");
    EXPECT_EQ(answer_text(solve_json(kRun, R"({"X": ")" + hundred_and_one + R"(", "C": "[[0], [1]]"})")),
              kRunName + "k-means did not converge in 100 iterations.");
}

TEST(KmeansProcedures, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kStep, kRun},
        {
            {"K-means step: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]], C = [[1, 1], [5, 6]]",
             R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.1]],"inertia":19.25})"},
            {"K-means step: X = [[0], [1], [5], [6], [11]], C = [[0], [6]]",
             R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.33333333333]],"inertia":27.0})"},
            {"K-means clustering: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]], C = [[1, 1], [5, 6]]",
             R"({"centroids":[[1.25,1.5],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":8.525})"},
            {"K-means clustering: X = [[0], [1], [5], [6], [11], [12]], C = [[0], [1], [12]]",
             R"({"centroids":[[0.5],[5.5],[11.5]],"labels":[0,0,1,1,2,2],"inertia":1.5})"},
        });
}

// Direct calls with values the engine's typed reading never lets through.
TEST(KmeansProcedures, DirectCallsReadTheirInputs) {
    const auto no_rows = orbista::ml_kmeans(std::vector<zv::RuntimeValue>{zv::str_value("points"), rows({{0}, {1}})});
    ASSERT_FALSE(no_rows.has_value());
    EXPECT_EQ(no_rows.error().kind, zv::ErrorKind::Value);
    EXPECT_EQ(no_rows.error().message, "X needs at least 1 rows");
    // Integer and tuple inputs are read as floats like the engine's matrices.
    const auto tuples = orbista::ml_kmeans_step(std::vector<zv::RuntimeValue>{
        zv::tuple_value({zv::tuple_value({zv::int_value(0)}), zv::tuple_value({zv::int_value(2)})}), rows({{0}, {2}})});
    EXPECT_EQ(repr_or_error(tuples), "{'labels': [0, 1], 'new_centroids': [[0.0], [2.0]], 'inertia': 0.0}");
    const auto short_args = orbista::ml_kmeans_step(std::vector<zv::RuntimeValue>{rows({{0}})});
    ASSERT_FALSE(short_args.has_value());
    EXPECT_NE(short_args.error().kind, zv::ErrorKind::Value);
}

}  // namespace

}  // namespace kmeans_test
