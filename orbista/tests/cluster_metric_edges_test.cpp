// The clustering scores, the labelling agreements, the information measures
// and PCA at the edges of their arithmetic, through solve: the answers and the
// work steps each solve counts are pinned to the values of the plain
// runtime-value computations (the work steps decide how many evaluations a
// figure may make, so a faster path must count the same). Huge and tiny
// magnitudes, coordinates whose exact sums need more than 64 bits,
// subnormals, ties, clusters of one point and labels far from 0..k-1.
#include "procedure_solve_support.hpp"

#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cluster_metric_edges_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

// One pinned solve: the procedure key, the inputs JSON, the expected answer or rejection text, and
// the exact number of work steps.
struct PinnedCase {
    std::string key;
    std::string inputs;
    std::string expected;
    // The count is compared for equality, so a path that counts more or fewer steps fails even
    // when its answer text matches.
    std::uint64_t steps;
};

// Solves each case once and checks both the answer text and the work steps spent on it, whether
// the answer is JSON or a rejection.
void expect_pinned(const std::vector<PinnedCase>& cases) {
    for (const PinnedCase& c : cases) {
        // Tags any failure with the key and inputs, because many cases share one test body.
        SCOPED_TRACE(c.key + " " + c.inputs);
        // The counter is read around both solve_json and answer_text, so the difference includes
        // any steps either of them counts.
        const std::uint64_t before = zv::work_counter();
        const std::string answer = answer_text(solve_json(c.key, c.inputs));
        const std::uint64_t steps = zv::work_counter() - before;
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

// Every input runs through both the silhouette score and the Calinski-Harabasz index, giving 12
// inputs × 2 keys = 24 pinned cases.
TEST(ClusterMetricEdges, PointScoresKeepTheirValuesAndSteps) {
    // Six 2-D points, two in cluster 0 and four in cluster 1. The first input only wraps this
    // fragment in braces.
    const std::string pts = R"("X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5]]", "labels": "[0, 0, 1, 1, 1, 1]")";
    // Order matters, because expected row k holds one entry per input at the same index. Worked on
    // the second input: point 0 lies at mean distance 1 from its own cluster and (5+6)/2 = 5.5
    // from the nearest other, so its silhouette is (5.5−1)/5.5 = 0.818181818182. The lone point at
    // 11 scores 0.
    const std::vector<std::string> inputs = {
        "{" + pts + "}",
        R"({"X": "[[0], [1], [5], [6], [11]]", "labels": "[0, 0, 1, 1, 2]"})",
        R"({"X": "[[0], [0], [0], [0], [5]]", "labels": "[0, 0, 1, 1, 2]"})",
        R"({"X": "[[1, 2, 3], [1.25, 2, 3.5], [-7, 0.1, 3], [-6.5, 0.3, 2.75], [40, 41, 42], [41, 40.5, 42.25], [0.2, 0.3, 0.4]]", "labels": "[5, 5, -2, -2, 9, 9, 5]"})",
        // far beyond 64 bits between the smallest and the largest bit
        R"({"X": "[[1e20, 1e-20], [3e20, 2e-20], [-1e20, 5e-21], [7e19, 1e-19], [2e20, 3e-20]]", "labels": "[0, 0, 1, 1, 1]"})",
        R"({"X": "[[5e-324, 1e-310], [1e-323, 2e-310], [0, 1e-300], [2.5e-323, 3e-300]]", "labels": "[0, 0, 1, 1]"})",
        R"({"X": "[[1e150, -1e150], [9e149, -1.1e150], [-1e150, 1e150], [-8e149, 1.2e150]]", "labels": "[0, 0, 1, 1]"})",
        R"({"X": "[[1e200], [-1e200], [0], [1]]", "labels": "[0, 0, 1, 1]"})",
        R"({"X": "[[1e300, 1], [1e300, 2], [1e300, 3], [1e300, 4]]", "labels": "[0, 0, 1, 1]"})",
        R"({"X": "[[0.1, 0.2], [0.3, 0.7], [0.1, 0.2], [0.3, 0.7]]", "labels": "[0, 0, 1, 1]"})",
        R"({"X": "[[1, 1], [1, 1], [2, 2], [2, 2], [9007199254740993, 3]]", "labels": "[4, 4, 8, 8, 8]"})",
        R"({"X": "[[123456789.123, -0.000123], [123456790.5, -0.000124], [-5.5, 1e-10], [-5.25, 2e-10], [1e-5, 3]]", "labels": "[0, 0, 1, 1, 2]"})",
    };
    std::vector<PinnedCase> cases;
    // Row k of expected belongs to keys[k].
    const std::vector<std::string> keys = {"ml_silhouette_score", "ml_calinski_harabasz_index"};
    // Rows follow keys and columns follow inputs. In the third input clusters 0 and 1 sit on the
    // same point, so every silhouette is 0 and the within dispersion is 0, which the
    // Calinski-Harabasz index rejects. The eighth input's 1e200 squares past the double range, so
    // both keys reject it, each after its own pinned number of steps. Worked for Calinski-Harabasz
    // on the second input: between 76.2 / (k−1 = 2) divided by within 1.0 / (n−k = 2) gives 76.2.
    const std::vector<std::vector<std::pair<std::string, std::uint64_t>>> expected = {
        // silhouette
        {{R"x({"silhouette":0.6138149056,"samples":[0.785495870518,0.728161920035,0.287385025256,0.591063503361,0.630078239981,0.660704874448]})x", 173},
         {R"x({"silhouette":0.634747474747,"samples":[0.818181818182,0.777777777778,0.777777777778,0.8,0.0]})x", 77},
         {R"x({"silhouette":0.0,"samples":[0.0,0.0,0.0,0.0,0.0]})x", 77},
         {R"x({"silhouette":0.836161892175,"samples":[0.763343821054,0.741818535536,0.926884889307,0.921756204183,0.983248684173,0.983355056723,0.532726054249]})x", 325},
         {R"x({"silhouette":-0.144693639163,"samples":[-0.45,0.178082191781,0.216666666667,-0.133333333333,-0.53488372093]})x", 127},
         {R"x({"silhouette":0.0,"samples":[0.0,0.0,0.0,0.0]})x", 89},
         {R"x({"silhouette":0.925324514083,"samples":[0.950124378879,0.950308994586,0.900062421997,0.900802260868]})x", 89},
         {R"x(INVALID_INPUT: Silhouette score: the coordinates of X are too large to compute distances with.)x", 22},
         {R"x({"silhouette":0.466666666667,"samples":[0.6,0.333333333333,0.333333333333,0.6]})x", 89},
         {R"x({"silhouette":-0.5,"samples":[-0.5,-0.5,-0.5,-0.5]})x", 89},
         {R"x({"silhouette":1.33226762955e-16,"samples":[1.0,1.0,-1.0,-1.0,0.0]})x", 127},
         {R"x({"silhouette":0.783750167444,"samples":[0.999999988846,0.999999988846,0.960095711693,0.958655147837,0.0]})x", 127}},
        // Calinski-Harabasz
        {{R"x({"calinski_harabasz":14.6455026455,"between":28.8333333333,"within":7.875})x", 176},
         {R"x({"calinski_harabasz":76.2,"between":76.2,"within":1.0})x", 116},
         {R"x(INVALID_INPUT: Calinski-Harabasz index: the within-cluster dispersion is 0.)x", 51},
         {R"x({"calinski_harabasz":1613.45837067,"between":7180.56202381,"within":8.90083333333})x", 288},
         {R"x({"calinski_harabasz":1.13319713994,"between":2.46533333333e+40,"within":6.52666666667e+40})x", 158},
         {R"x({"calinski_harabasz":3.9999999994,"between":0.0,"within":0.0})x", 140},
         {R"x({"calinski_harabasz":321.8,"between":8.045e+300,"within":5e+298})x", 140},
         {R"x(INVALID_INPUT: Calinski-Harabasz index: within is too large to represent.)x", 93},
         {R"x({"calinski_harabasz":8.0,"between":4.0,"within":1.0})x", 140},
         {R"x({"calinski_harabasz":0.0,"between":0.0,"within":0.29})x", 140},
         {R"x({"calinski_harabasz":0.6,"between":1.08172851219e+31,"within":5.40864256097e+31})x", 158},
         {R"x({"calinski_harabasz":1.86762227029e+16,"between":1.82898958024e+16,"within":0.979314505582})x", 176}},
    };
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Stops before indexing if a row has a different count from the inputs.
        ASSERT_EQ(expected[k].size(), inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i)
            cases.push_back({keys[k], inputs[i], expected[k][i].first, expected[k][i].second});
    }
    // All 24 cases are solved in key-major order.
    expect_pinned(cases);
}

// 8 forms × 7 label pairs give 56 cases, and every form sees the same pairs.
TEST(ClusterMetricEdges, LabellingMeasuresKeepTheirValuesAndSteps) {
    // The sixth pair gives each point its own label in both lists, which the adjusted scores
    // reject as undefined. In the fifth pair the predicted clusters split the true classes evenly,
    // so the mutual information is 0.
    const std::vector<std::string> pairs = {
        R"("labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]")",
        R"("labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]")",
        R"("labels_true": "[0, 0, 0, 0, 1, 1, 1, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2, 3, 3]")",
        R"("labels_true": "[100000000000, 100000000000, -7, -7, 5, 5, 5]", "labels_pred": "[1, 2, 1, 2, 1, 2, 3]")",
        R"("labels_true": "[0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5]")",
        R"("labels_true": "[0, 1, 2, 3, 4, 5, 6, 7]", "labels_pred": "[0, 1, 2, 3, 4, 5, 6, 7]")",
        R"("labels_true": "[1, 1, 2, 2]", "labels_pred": "[1, 2, 1, 2]")",
    };
    std::vector<PinnedCase> cases;
    // Each extra begins with a comma and is spliced in after the pair. The Rand index, with an
    // empty extra, gets only the two labellings.
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"ml_adjusted_mutual_information", R"(, "method": "arithmetic")"},
        {"ml_adjusted_mutual_information", R"(, "method": "geometric")"},
        {"ml_adjusted_mutual_information", R"(, "method": "max")"},
        {"ml_normalized_mutual_information", R"(, "method": "min")"},
        {"ml_normalized_mutual_information", R"(, "method": "arithmetic")"},
        {"ml_homogeneity_completeness_v_measure", R"(, "beta": 0.5)"},
        {"ml_homogeneity_completeness_v_measure", R"(, "beta": 1.0)"},
        {"ml_rand_index", ""},
    };
    // Flattened form by form: entries 0–20 are AMI (arithmetic, geometric, max), 21–34 NMI, 35–48
    // V-measure and 49–55 Rand. For one pair, expected_mi, mutual_information and the step count
    // repeat across the AMI methods, and only ami changes. Homogeneity h and completeness c repeat
    // across beta, and only v_measure changes: on the third pair h = 1 and c = 0.5 give
    // 1.5·0.5/(0.5·1+0.5) = 0.75 at beta 0.5, and 0.666666666667 at beta 1.
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {R"x({"ami":0.615384615385,"expected_mi":0.266835671996,"mutual_information":0.636514168295})x", 768},
        {R"x({"ami":0.087638249855,"expected_mi":0.414595066263,"mutual_information":0.482057416521})x", 1602},
        {R"x({"ami":0.533333333333,"expected_mi":0.297063077383,"mutual_information":0.69314718056})x", 1002},
        {R"x({"ami":-0.438992330898,"expected_mi":0.413196473188,"mutual_information":0.137324531876})x", 1106},
        {R"x({"ami":-0.339736372976,"expected_mi":0.315066900255,"mutual_information":0.0})x", 1534},
        {R"x(INVALID_INPUT: Adjusted mutual information of two clusterings: the adjusted mutual information is undefined (normaliser equals the expected MI).)x", 2516},
        {R"x({"ami":-0.5,"expected_mi":0.231049060187,"mutual_information":0.0})x", 550},
        {R"x({"ami":0.649247504156,"expected_mi":0.266835671996,"mutual_information":0.636514168295})x", 768},
        {R"x({"ami":0.08807930417,"expected_mi":0.414595066263,"mutual_information":0.482057416521})x", 1602},
        {R"x({"ami":0.579752581421,"expected_mi":0.297063077383,"mutual_information":0.69314718056})x", 1002},
        {R"x({"ami":-0.439461393826,"expected_mi":0.413196473188,"mutual_information":0.137324531876})x", 1106},
        {R"x({"ami":-0.394147681648,"expected_mi":0.315066900255,"mutual_information":0.0})x", 1534},
        {R"x(INVALID_INPUT: Adjusted mutual information of two clusterings: the adjusted mutual information is undefined (normaliser equals the expected MI).)x", 2516},
        {R"x({"ami":-0.5,"expected_mi":0.231049060187,"mutual_information":0.0})x", 550},
        {R"x({"ami":0.444444444444,"expected_mi":0.266835671996,"mutual_information":0.636514168295})x", 768},
        {R"x({"ami":0.0779677967139,"expected_mi":0.414595066263,"mutual_information":0.482057416521})x", 1602},
        {R"x({"ami":0.363636363636,"expected_mi":0.297063077383,"mutual_information":0.69314718056})x", 1002},
        {R"x({"ami":-0.414349216941,"expected_mi":0.413196473188,"mutual_information":0.137324531876})x", 1106},
        {R"x({"ami":-0.213359846778,"expected_mi":0.315066900255,"mutual_information":0.0})x", 1534},
        {R"x(INVALID_INPUT: Adjusted mutual information of two clusterings: the adjusted mutual information is undefined (normaliser equals the expected MI).)x", 2516},
        {R"x({"ami":-0.5,"expected_mi":0.231049060187,"mutual_information":0.0})x", 550},
        {R"x({"nmi":1.0,"mutual_information":0.636514168295})x", 152},
        {R"x({"nmi":0.442701283346,"mutual_information":0.482057416521})x", 256},
        {R"x({"nmi":1.0,"mutual_information":0.69314718056})x", 188},
        {R"x({"nmi":0.136744397455,"mutual_information":0.137324531876})x", 222},
        {R"x({"nmi":0.0,"mutual_information":0.0})x", 320},
        {R"x({"nmi":1.0,"mutual_information":2.07944154168})x", 664},
        {R"x({"nmi":0.0,"mutual_information":0.0})x", 136},
        {R"x({"nmi":0.733680436651,"mutual_information":0.636514168295})x", 152},
        {R"x({"nmi":0.407013455665,"mutual_information":0.482057416521})x", 256},
        {R"x({"nmi":0.666666666667,"mutual_information":0.69314718056})x", 188},
        {R"x({"nmi":0.131837793536,"mutual_information":0.137324531876})x", 222},
        {R"x({"nmi":0.0,"mutual_information":0.0})x", 320},
        {R"x({"nmi":1.0,"mutual_information":2.07944154168})x", 664},
        {R"x({"nmi":0.0,"mutual_information":0.0})x", 136},
        {R"x({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.67385975783})x", 164},
        {R"x({"homogeneity":0.376650251873,"completeness":0.442701283346,"v_measure":0.396362689637})x", 268},
        {R"x({"homogeneity":1.0,"completeness":0.5,"v_measure":0.75})x", 200},
        {R"x({"homogeneity":0.127271106199,"completeness":0.136744397455,"v_measure":0.130279581483})x", 234},
        {R"x({"homogeneity":0.0,"completeness":0.0,"v_measure":0.0})x", 320},
        {R"x({"homogeneity":1.0,"completeness":1.0,"v_measure":1.0})x", 676},
        {R"x({"homogeneity":0.0,"completeness":0.0,"v_measure":0.0})x", 136},
        {R"x({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.733680436651})x", 164},
        {R"x({"homogeneity":0.376650251873,"completeness":0.442701283346,"v_measure":0.407013455665})x", 268},
        {R"x({"homogeneity":1.0,"completeness":0.5,"v_measure":0.666666666667})x", 200},
        {R"x({"homogeneity":0.127271106199,"completeness":0.136744397455,"v_measure":0.131837793536})x", 234},
        {R"x({"homogeneity":0.0,"completeness":0.0,"v_measure":0.0})x", 320},
        {R"x({"homogeneity":1.0,"completeness":1.0,"v_measure":1.0})x", 676},
        {R"x({"homogeneity":0.0,"completeness":0.0,"v_measure":0.0})x", 136},
        {R"x({"rand_index":0.733333333333,"adjusted_rand_index":0.444444444444,"fowlkes_mallows":0.654653670708})x", 142},
        {R"x({"rand_index":0.644444444444,"adjusted_rand_index":0.04,"fowlkes_mallows":0.273861278753})x", 222},
        {R"x({"rand_index":0.714285714286,"adjusted_rand_index":0.363636363636,"fowlkes_mallows":0.57735026919})x", 172},
        {R"x({"rand_index":0.47619047619,"adjusted_rand_index":-0.350877192982,"fowlkes_mallows":0.0})x", 180},
        {R"x({"rand_index":0.454545454545,"adjusted_rand_index":-0.178571428571,"fowlkes_mallows":0.0})x", 232},
        {R"x(INVALID_INPUT: Rand index, adjusted Rand index and Fowlkes-Mallows index: the adjusted Rand index is undefined (both labellings trivial).)x", 386},
        {R"x({"rand_index":0.333333333333,"adjusted_rand_index":-0.5,"fowlkes_mallows":0.0})x", 112},
    };
    // Guards the flat index against a form or pair added without its expected entries.
    ASSERT_EQ(expected.size(), forms.size() * pairs.size());
    // at walks expected in the same nesting as the loops, with form outer and pair inner, so at =
    // form·7 + pair; at = 7 is the geometric AMI on the first pair.
    std::size_t at = 0;
    for (const auto& [key, extra] : forms)
        for (const std::string& pair : pairs) {
            // Wraps pair and extra in braces to form one JSON object.
            cases.push_back({key, "{" + pair + extra + "}", expected[at].first, expected[at].second});
            ++at;
        }
    expect_pinned(cases);
}

// Information gain, label mutual information in three units, and PCA; each input carries its own
// key.
TEST(ClusterMetricEdges, InformationMeasuresKeepTheirValuesAndSteps) {
    // The fourth information-gain input has a constant feature, so its split information is 0 and
    // the gain ratio is rejected. Worked on the second input: y = [0,0,1,1] has a parent entropy
    // of 1 bit and x separates it completely, so the gain is 1, the split info is 1 and the ratio
    // is 1.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"ml_information_gain", R"({"x": "[0, 0, 1, 2, 2, 2, 1, 0, 0, 2, 0, 1, 1, 2]", "y": "[1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0]"})"},
        {"ml_information_gain", R"({"x": "[0, 0, 1, 1]", "y": "[0, 0, 1, 1]"})"},
        {"ml_information_gain", R"({"x": "[100000000000, -3, 7, 7, -3, 100000000000, 7]", "y": "[2, 2, 9, 9, -1, -1, 2]"})"},
        {"ml_information_gain", R"({"x": "[5, 5, 5, 5]", "y": "[0, 1, 0, 1]"})"},
        {"ml_mutual_information_labels", R"({"unit": "bits", "x": "[0, 0, 1, 1, 2, 2]", "y": "[0, 0, 1, 1, 1, 1]"})"},
        {"ml_mutual_information_labels", R"({"unit": "nats", "x": "[1, 1, 2, 2, 3, 3, 3, 1]", "y": "[1, 2, 2, 2, 3, 3, 1, 1]"})"},
        {"ml_mutual_information_labels", R"({"unit": "bans", "x": "[100000000000, -3, 7, 7, -3, 100000000000, 7]", "y": "[2, 2, 9, 9, -1, -1, 2]"})"},
        {"ml_mutual_information_labels", R"({"unit": "bits", "x": "[0, 1, 2, 3, 4, 5, 6, 7]", "y": "[0, 0, 0, 0, 0, 0, 0, 0]"})"},
        {"ml_pca", R"({"X": "[[2.5, 2.4], [0.5, 0.7], [2.2, 2.9], [1.9, 2.2], [3.1, 3], [2.3, 2.7], [2, 1.6], [1, 1.1], [1.5, 1.6], [1.1, 0.9]]"})"},
        {"ml_pca", R"({"X": "[[1, 2, 3], [2, 1, 3], [4, 5, 7], [3, 3, 2], [5, 6, 4]]"})"},
        {"ml_pca", R"({"X": "[[1e20, 1e-20], [3e20, 2e-20], [-1e20, 5e-21], [7e19, 1e-19], [2e20, 3e-20]]"})"},
        {"ml_pca", R"({"X": "[[1e100, 1], [2e100, 3], [-5e99, 2], [7e99, -1]]"})"},
        {"ml_pca", R"({"X": "[[1, 2], [2, 4], [3, 6], [4, 8]]"})"},
        {"ml_pca", R"({"X": "[[1, 0, 0, 2], [0, 1, 0, 1], [0, 0, 1, 3], [1, 1, 0, 0], [0, 1, 1, 2], [3, 0, 1, 1], [2, 2, 2, 5]]"})"},
        {"ml_pca", R"({"X": "[[0.1, 0.2, 0.3], [0.4, 0.5, 0.6], [0.7, 0.8, 0.95], [1.0, 1.2, 1.1], [0.3, 0.1, 0.2]]"})"},
        {"ml_pca", R"({"X": "[[1], [2], [4]]"})"},
    };
    // On the last PCA input, the single column [1,2,4] has mean 7/3, so its scores are −4/3, −1/3
    // and 5/3, and its variance is (16+1+25)/9 divided by n−1 = 2, giving 7/3 = 2.33333333333 with
    // a ratio of 1. The input [[1,2],[2,4],...] lies on one line and is rejected as
    // rank-deficient.
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {R"x({"parent_entropy":0.863120568567,"conditional_entropy":0.632482355162,"information_gain":0.230638213404,"split_info":1.57740628285,"gain_ratio":0.14621357599})x", 140},
        {R"x({"parent_entropy":1.0,"conditional_entropy":0.0,"information_gain":1.0,"split_info":1.0,"gain_ratio":1.0})x", 96},
        {R"x({"parent_entropy":1.55665670746,"conditional_entropy":0.96498392888,"information_gain":0.591672778582,"split_info":1.55665670746,"gain_ratio":0.380092011132})x", 160},
        {R"x(INVALID_INPUT: Information gain and gain ratio of a split: the gain ratio is undefined when the feature takes a single value.)x", 30},
        {R"x({"mutual_information":0.918295834054,"H_x":1.58496250072,"H_y":0.918295834054,"H_x_given_y":0.666666666667})x", 150},
        {R"x({"mutual_information":0.604809903818,"H_x":1.08219553004,"H_y":1.08219553004,"H_x_given_y":0.477385626221})x", 202},
        {R"x({"mutual_information":0.178111253971,"H_x":0.468600361898,"H_y":0.468600361898,"H_x_given_y":0.290489107927})x", 210},
        {R"x({"mutual_information":0.0,"H_x":3.0,"H_y":0.0,"H_x_given_y":3.0})x", 256},
        {R"x({"explained_variance":[1.28402771217,0.0490833989383],"explained_variance_ratio":[0.963181314349,0.0368186856514],"component_1":[0.677873398528,0.735178655544],"scores_1":[0.827970186201,-1.77758032528,0.992197494415,0.274210415975,1.67580141864,0.912949103159,-0.0991094374984,-1.1445721638,-0.438046136762,-1.22382055505]})x", 428},
        {R"x({"explained_variance":[8.2379768711,2.0120231289,0.25],"explained_variance_ratio":[0.784569225819,0.191621250371,0.0238095238095],"component_1":[0.498282977681,0.691615919337,0.522858962124],"scores_1":[-2.38311541213,-2.57644835379,3.27801712742,-1.21779249956,2.89933913806]})x", 39944},
        {R"x(INVALID_INPUT: Principal component analysis (explained variance and first component): the data are rank-deficient: a component's variance is zero to rounding.)x", 79},
        {R"x(INVALID_INPUT: Principal component analysis (explained variance and first component): the variances of X are too large to decompose.)x", 59},
        {R"x(INVALID_INPUT: Principal component analysis (explained variance and first component): the data are rank-deficient: a component's variance is zero to rounding.)x", 117},
        {R"x({"explained_variance":[3.22418103585,1.34730797808,0.457866622884,0.113501506044],"explained_variance_ratio":[0.626924090305,0.261976551293,0.0890296211164,0.0220697372864],"component_1":[0.144587826535,0.201978323384,0.373251616144,0.893858125402],"scores_1":[-0.410878528234,-1.24734615679,0.711643386777,-1.99661645565,0.0197635847591,-0.642309384423,3.56574355356]})x", 100742},
        {R"x({"explained_variance":[0.470611528872,0.00932587865745,0.00256259247071],"explained_variance_ratio":[0.9753606816,0.0193282459222,0.00531107247815],"component_1":[0.5015862669,0.654021540474,0.566274704938],"scores_1":[-0.62295291396,-0.106388160267,0.438490328674,0.935516030675,-0.644665285122]})x", 39944},
        {R"x({"explained_variance":[2.33333333333],"explained_variance_ratio":[1.0],"component_1":[1.0],"scores_1":[-1.33333333333,-0.333333333333,1.66666666667]})x", 68},
    };
    // The same guard against expected and inputs drifting apart.
    ASSERT_EQ(expected.size(), inputs.size());
    std::vector<PinnedCase> cases;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        cases.push_back({inputs[i].first, inputs[i].second, expected[i].first, expected[i].second});
    // Each information case is pinned like the others, rejections included.
    expect_pinned(cases);
}

// Labels beyond 64 bits take the runtime's sorted set and equality, labels
// that fit take machine integers: the same clusters in the same order, so
// the same answers.
TEST(ClusterMetricEdges, WideLabelsFormTheSameClusters) {
    // Seven 2-D points shared by every run; only the labels change.
    const std::string x = R"("X": "[[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [0.5, 0.25]]")";
    // Each pair writes one partition twice, once with small integers and once with labels outside
    // 64 bits whose sorted order maps onto the small ones: −1e20 < 5 < 1e20 for 0 < 1 < 2, and −7
    // < 2 < the large label for 1 < 2 < 3.
    const std::vector<std::pair<std::string, std::string>> relabelled = {
        {"[0, 0, 1, 1, 2, 2, 0]",
         "[-100000000000000000000, -100000000000000000000, 5, 5, 100000000000000000000, 100000000000000000000, "
         "-100000000000000000000]"},
        {"[3, 1, 2, 2, 1, 3, 3]", "[36893488147419103232, -7, 2, 2, -7, 36893488147419103232, 36893488147419103232]"},
    };
    // Davies-Bouldin appears only here, and it is compared against itself rather than pinned.
    for (const char* key : {"ml_silhouette_score", "ml_calinski_harabasz_index", "ml_davies_bouldin_index"}) {
        for (const auto& [small, wide] : relabelled) {
            SCOPED_TRACE(std::string(key) + " " + small);
            // The answer for the small labels becomes the reference for the wide ones.
            const std::string expected = answer_text(solve_json(key, "{" + x + R"(, "labels": ")" + small + "\"}"));
            // The reference must be a JSON answer, so two equal rejection texts cannot pass as
            // agreement.
            EXPECT_EQ(expected.rfind("{", 0), 0U) << expected;
            // Exact text equality: the wide labels must give the same answer to every printed
            // digit.
            EXPECT_EQ(answer_text(solve_json(key, "{" + x + R"(, "labels": ")" + wide + "\"}")), expected);
        }
    }
}

}  // namespace

}  // namespace cluster_metric_edges_test
