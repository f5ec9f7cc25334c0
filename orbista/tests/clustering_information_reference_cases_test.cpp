// The clustering-metric, information-theory and dimensionality-reduction
// procedures on cases of their own beyond the worked examples, each answer
// checked against scikit-learn 1.2 (rand_score, adjusted_rand_score,
// fowlkes_mallows_score, normalized_mutual_info_score and
// adjusted_mutual_info_score with each average method, its
// expected_mutual_information, mutual_info_score,
// homogeneity_completeness_v_measure, silhouette_samples,
// davies_bouldin_score, calinski_harabasz_score, PCA), SciPy 1.10
// (stats.entropy, spatial.distance.jensenshannon squared) or exact fractions,
// and rounded to 12 significant digits as the answers are. Coincident points,
// points alone in their cluster, nested and one-cluster labellings, labels far
// from 0..k-1, zero cells and counts, and repeated smaller variances are the
// point.
#include "procedure_solve_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clustering_information_reference_cases_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;

TEST(ClusteringInformationReferenceCases, AgreeWithScikitLearnAndScipy) {
    expect_answers(std::vector<KeyedCase>{
        // one cluster against two
        {"ml_rand_index", R"({"labels_true": "[0, 0, 0, 0]", "labels_pred": "[0, 0, 1, 1]"})",
         R"({"rand_index":0.333333333333,"adjusted_rand_index":0.0,"fowlkes_mallows":0.57735026919})"},
        // uneven clusters, labels far from 0..k-1
        {"ml_rand_index", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]"})",
         R"({"rand_index":0.644444444444,"adjusted_rand_index":0.04,"fowlkes_mallows":0.273861278753})"},
        // a clustering nested in the classes
        {"ml_rand_index", R"({"labels_true": "[0, 0, 0, 0, 1, 1, 1, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2, 3, 3]"})",
         R"({"rand_index":0.714285714286,"adjusted_rand_index":0.363636363636,"fowlkes_mallows":0.57735026919})"},
        // uneven clusters, arithmetic
        {"ml_normalized_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "arithmetic"})",
         R"({"nmi":0.407013455665,"mutual_information":0.482057416521})"},
        // uneven clusters, geometric
        {"ml_normalized_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "geometric"})",
         R"({"nmi":0.408342441924,"mutual_information":0.482057416521})"},
        // uneven clusters, min
        {"ml_normalized_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "min"})",
         R"({"nmi":0.442701283346,"mutual_information":0.482057416521})"},
        // uneven clusters, max
        {"ml_normalized_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "max"})",
         R"({"nmi":0.376650251873,"mutual_information":0.482057416521})"},
        // every item its own cluster in both
        {"ml_normalized_mutual_information", R"({"labels_true": "[0, 1, 2, 3, 4, 5]", "labels_pred": "[10, 11, 12, 13, 14, 15]", "method": "geometric"})",
         R"({"nmi":1.0,"mutual_information":1.79175946923})"},
        // uneven clusters, arithmetic
        {"ml_adjusted_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "arithmetic"})",
         R"({"ami":0.087638249855,"expected_mi":0.414595066263,"mutual_information":0.482057416521})"},
        // uneven clusters, geometric
        {"ml_adjusted_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "geometric"})",
         R"({"ami":0.08807930417,"expected_mi":0.414595066263,"mutual_information":0.482057416521})"},
        // uneven clusters, min
        {"ml_adjusted_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "min"})",
         R"({"ami":0.100047247691,"expected_mi":0.414595066263,"mutual_information":0.482057416521})"},
        // uneven clusters, max
        {"ml_adjusted_mutual_information", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "method": "max"})",
         R"({"ami":0.0779677967139,"expected_mi":0.414595066263,"mutual_information":0.482057416521})"},
        // a clustering nested in the classes
        {"ml_adjusted_mutual_information", R"({"labels_true": "[0, 0, 0, 0, 1, 1, 1, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2, 3, 3]", "method": "min"})",
         R"({"ami":1.0,"expected_mi":0.297063077383,"mutual_information":0.69314718056})"},
        // uneven clusters
        {"ml_homogeneity_completeness_v_measure", R"({"labels_true": "[3, 3, 3, -1, -1, 8, 8, 8, 8, 2]", "labels_pred": "[1, 1, 2, 2, 2, 2, 5, 5, 1, 5]", "beta": 2.5})",
         R"({"homogeneity":0.376650251873,"completeness":0.442701283346,"v_measure":0.421578471874})"},
        // singletons predicted
        {"ml_homogeneity_completeness_v_measure", R"({"labels_true": "[0, 0, 1, 1, 2]", "labels_pred": "[0, 1, 2, 3, 4]", "beta": 1.0})",
         R"({"homogeneity":1.0,"completeness":0.655458753541,"v_measure":0.791875668469})"},
        // uneven lists in bans
        {"ml_mutual_information_labels", R"({"x": "[2, 2, 7, 7, 7, 1, 1, 2, 7, 1]", "y": "[0, 1, 1, 1, 0, 0, 1, 0, 1, 1]", "unit": "bans"})",
         R"({"mutual_information":0.0287368785571,"H_x":0.472903250637,"H_y":0.292285253239,"H_x_given_y":0.44416637208})"},
        // coincident points and a point alone
        {"ml_silhouette_score", R"({"X": "[[0, 0], [0, 0], [1, 0], [5, 5], [5, 5], [6, 4], [0, 0.5]]", "labels": "[0, 0, 0, 1, 1, 1, 2]"})",
         R"({"silhouette":0.384516064866,"samples":[0.0,0.0,0.105572809,0.894882333754,0.894882333754,0.796274977553,0.0]})"},
        // all points coincide
        {"ml_silhouette_score", R"({"X": "[[1, 1], [1, 1], [1, 1], [1, 1]]", "labels": "[0, 0, 1, 1]"})",
         R"({"silhouette":0.0,"samples":[0.0,0.0,0.0,0.0]})"},
        // three dimensions, three clusters
        {"ml_silhouette_score", R"({"X": "[[0.5, -1.25, 3], [1.5, -0.75, 2], [4, 4, 4], [4.5, 3, 5], [-2, 0, 0], [-3, 1, 0.5], [-2.5, 0.25, -1]]", "labels": "[1, 1, 5, 5, 9, 9, 9]"})",
         R"({"silhouette":0.704934125423,"samples":[0.682530277841,0.684327081272,0.752407543414,0.746447243413,0.677384486064,0.672050390509,0.719391855449]})"},
        // three dimensions, three clusters
        {"ml_davies_bouldin_index", R"({"X": "[[0.5, -1.25, 3], [1.5, -0.75, 2], [4, 4, 4], [4.5, 3, 5], [-2, 0, 0], [-3, 1, 0.5], [-2.5, 0.25, -1]]", "labels": "[1, 1, 5, 5, 9, 9, 9]"})",
         R"({"davies_bouldin":0.314961711931})"},
        // three dimensions, three clusters
        {"ml_calinski_harabasz_index", R"({"X": "[[0.5, -1.25, 3], [1.5, -0.75, 2], [4, 4, 4], [4.5, 3, 5], [-2, 0, 0], [-3, 1, 0.5], [-2.5, 0.25, -1]]", "labels": "[1, 1, 5, 5, 9, 9, 9]"})",
         R"({"calinski_harabasz":46.6889185581,"between":104.077380952,"within":4.45833333333})"},
        // zeros among seven outcomes, in bans
        {"ml_entropy", R"({"p": "[0.05, 0.0, 0.15, 0.3, 0.0, 0.25, 0.25]", "unit": "bans"})",
         R"({"entropy":0.646531430173,"perplexity":4.43130282954,"max_entropy":0.845098040014,"normalized_entropy":0.765037190433})"},
        // three outcomes in bits
        {"ml_kl_divergence_discrete", R"({"p": "[0.2, 0.5, 0.3]", "q": "[0.6, 0.1, 0.3]", "unit": "bits"})",
         R"({"kl_pq":0.843971547299,"kl_qp":0.718784690944,"js_divergence":0.180482023722,"cross_entropy":2.32944684453,"entropy_p":1.48547529723})"},
        // a 3 x 3 table with zero cells, in bits
        {"ml_joint_conditional_entropy", R"({"P": "[[0.1, 0.0, 0.2], [0.05, 0.15, 0.0], [0.0, 0.3, 0.2]]", "unit": "bits"})",
         R"({"H_XY":2.40869496956,"H_X":1.48547529723,"H_Y":1.45771746913,"H_Y_given_X":0.923219672336,"H_X_given_Y":0.950977500433,"mutual_information":0.534497796795})"},
        // three classes, three branches
        {"ml_information_gain", R"({"y": "[1, 0, 1, 1, 2, 2, 0, 1]", "x": "[5, 5, -1, -1, -1, 3, 3, 3]"})",
         R"({"parent_entropy":1.5,"conditional_entropy":1.18872187554,"information_gain":0.311278124459,"split_info":1.56127812446,"gain_ratio":0.199373910121})"},
        // a zero count among four
        {"ml_impurity_from_counts", R"({"counts": "[3, 0, 12, 5]"})",
         R"({"entropy_bits":1.35272419562,"gini":0.555,"misclassification":0.4})"},
        // three groups of unequal size
        {"ml_gini_split", R"({"y": "[0, 1, 1, 2, 2, 2, 0, 1, 2]", "g": "[7, 7, -2, -2, 4, 4, 4, 7, 4]"})",
         R"({"gini_parent":0.641975308642,"gini_children":0.425925925926,"gini_decrease":0.216049382716})"},
        // three features
        {"ml_pca", R"({"X": "[[2, 0.5, -1], [1, 1.5, 0], [4, -1, 2], [3, 0, 1.5], [0, 2, -2], [5, -2, 3]]"})",
         R"({"explained_variance":[9.07543038728,0.323858394289,0.00904455176729],"explained_variance_ratio":[0.964616161624,0.0344225042646,0.00096133411167],"component_1":[0.616432405106,-0.490286780224,0.616141187613],"scores_1":[-1.44720200968,-1.9377800074,2.36951653371,0.954726754569,-4.03163817784,4.09237690665]})"},
        // two equal smaller variances
        {"ml_pca", R"({"X": "[[3, 0, 0], [-3, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]]"})",
         R"({"explained_variance":[3.6,0.4,0.4],"explained_variance_ratio":[0.818181818182,0.0909090909091,0.0909090909091],"component_1":[1.0,0.0,0.0],"scores_1":[3.0,-3.0,0.0,0.0,0.0,0.0]})"},
        // a first entry negative beside a larger positive one
        {"ml_pca", R"({"X": "[[1, 5], [2, 3], [3, 2], [4, -1], [5, -3]]"})",
         R"({"explained_variance":[12.6605071112,0.0394928888401],"explained_variance_ratio":[0.996890323713,0.00310967628662],"component_1":[-0.441535049686,0.897244002431],"scores_1":[4.29259730861,2.05657425406,0.717795201945,-2.41547185503,-4.65149490958]})"},
    });
}

// Cases whose reference is exact arithmetic rather than scikit-learn: its
// expected mutual information takes another order of operations and
// differs in the 12th digit on long labellings, and the dispersions of
// coordinates of very different scales need exact fractions.
TEST(ClusteringInformationReferenceCases, AgreeWithExactArithmetic) {
    // 500 labels in 23 classes against 29 clusters: mutual information,
    // expected mutual information and AMI summed with mpmath at 50 digits.
    std::string true_labels = "[";
    std::string predicted = "[";
    for (int i = 0; i < 500; ++i) {
        true_labels += (i > 0 ? ", " : "") + std::to_string(i % 23);
        predicted += (i > 0 ? ", " : "") + std::to_string((i * 7) % 29);
    }
    expect_answers(std::vector<KeyedCase>{
        {"ml_adjusted_mutual_information",
         R"({"labels_true": ")" + true_labels + R"(]", "labels_pred": ")" + predicted + R"(]", "method": "geometric"})",
         R"({"ami":-0.163110540335,"expected_mi":0.702968267588,"mutual_information":0.28767142466})"},
        // coordinates from the smallest subnormal to 1e100: B and W as fractions
        {"ml_calinski_harabasz_index",
         R"({"X": "[[5e-324, 1e100], [1e-310, -1e100], [3.0, 0.5], [-2.5e-310, 7.0]]", "labels": "[0, 0, 1, 1]"})",
         R"({"calinski_harabasz":1.63125e-199,"between":16.3125,"within":2e+200})"},
        {"ml_calinski_harabasz_index",
         R"({"X": "[[0.1, 1e-200], [0.2, 3e-200], [0.3, -1e-200], [5.0, 2e-200], [7.25, 0.0]]", "labels": "[0, 0, 0, 1, 1]"})",
         R"({"calinski_harabasz":49.536599706,"between":42.12675,"within":2.55125})"},
        // a point whose mates and a whole other cluster sit on it scores 0
        // (scikit-learn agrees)
        {"ml_silhouette_score", R"({"X": "[[0], [0], [0], [0], [7], [8]]", "labels": "[0, 0, 1, 1, 2, 2]"})",
         R"({"silhouette":0.28869047619,"samples":[0.0,0.0,0.0,0.0,0.857142857143,0.875]})"},
    });
}

}  // namespace

}  // namespace clustering_information_reference_cases_test
