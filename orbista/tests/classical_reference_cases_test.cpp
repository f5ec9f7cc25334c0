// The classical algorithms on cases of their own beyond the worked examples,
// each answer checked against an independent oracle and rounded to 12
// significant digits as the answers are: scikit-learn 1.2 (GaussianNB with
// var_smoothing=0, MultinomialNB and BernoulliNB with force_alpha and no
// binarising, KNeighborsClassifier and KNeighborsRegressor with brute force,
// DecisionTreeRegressor and DecisionTreeClassifier of depth 1 for the split,
// its threshold and its impurity decrease, KMeans with the given initial
// centroids, rbf_kernel, polynomial_kernel), SciPy 1.10 (linkage for each
// linkage, spatial.distance) and NumPy for a single k-means step. Three
// classes, gapped and negative labels, several features and points in space
// are the point.
#include "procedure_solve_support.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace classical_reference_cases_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

// One reference check: the procedure to solve, its inputs and the exact answer text expected back,
// all held as string literals so the vector below stores only pointers.
struct Case {
    // Procedure key handed to solve_json. The same key recurs across several cases with different
    // inputs, so the key alone does not identify a case.
    const char* key;
    // Inputs as JSON object text. Matrices and vectors are themselves JSON strings holding array
    // text (for example "X": "[[...]]"). Numeric settings such as alpha, k and gamma are bare JSON
    // numbers, and choices such as metric, weights, criterion and method are plain strings.
    const char* inputs;
    // Answer text compared by plain string equality, so field order, spacing and number form all
    // count. Integers print without a decimal point (prediction -2), the kernel diagonal prints as
    // 1.0, and other values carry 12 significant digits.
    const char* expected;
};

// Each case is checked independently with EXPECT_EQ, so one mismatch is reported and the loop goes
// on to the remaining cases rather than stopping.
TEST(ClassicalReferenceCases, AgreeWithScikitLearnAndSciPy) {
    // Sample traces against the expected texts. In the manhattan k-NN case, the query [-3.5,
    // -2.62, 2.4] is 6.12 from row 6 and 6.72 from row 8, and rows 3, 1 and 7 are at 10.02, 10.08
    // and 10.28. Neighbors are therefore listed by ascending index while distances are listed
    // ascending, not paired by position. Labels 0, 0, 1, 1, 1 give prediction 1 with 3 votes. In
    // the uniform k-NN regression, (-1.01 + 6.5 - 0.01 - 1.26) / 4 = 1.055. In the first stump
    // regression, feature 2 split at 0.5 puts rows 1, 2, 5 and 8 on the left, whose mean is -7.72
    // / 4 = -1.93. The right-hand rows average 9.6 / 5 = 1.92. In the k-means step, rows 4 and 8
    // go to centroid 0 and average to [6.3, 5.75]. In the first distance case, the absolute
    // differences sum to 28.24 with the largest at 12.2. Hierarchical clustering of seven points
    // yields six merge heights, the last equal to final_height. Posteriors follow the ascending
    // class order and sum to 1.
    const std::vector<Case> cases = {
        // 3 classes, negative and gapped labels
        {"ml_gaussian_naive_bayes", R"({"X": "[[0.11, 9.5], [-1.74, 6.3], [2.54, 9.5], [-1.96, 4.9], [1.79, 1.7], [-2.48, 6.2], [1.87, 5.9], [1.87, 6], [-2.82, 1.1]]", "y": "[-2, 7, 7, 4, -2, -2, 4, -2, -2]", "x": "[-2.6, 6.4]"})",
         R"({"prediction":-2,"classes":[-2,4,7],"posteriors":[0.590477935074,0.184987745214,0.224534319711]})"},
        // 2 classes, negative and gapped labels
        {"ml_gaussian_naive_bayes", R"({"X": "[[1.51, 4.2], [2.86, 2.1], [-0.21, 5], [1.83, 4.3], [-2.94, 3.4], [2.84, 9.4], [-1.47, 7.3], [-1.65, 9.7], [1.96, 8.5]]", "y": "[-2, -2, -2, -2, 4, 4, 4, 4, -2]", "x": "[-0.8, 4.7]"})",
         R"({"prediction":4,"classes":[-2,4],"posteriors":[0.260651375316,0.739348624684]})"},
        // 3 classes, alpha 0.25
        {"ml_multinomial_naive_bayes", R"({"X": "[[3, 3, 4, 2], [1, 0, 6, 0], [0, 2, 3, 5], [1, 4, 5, 0], [0, 5, 3, 0], [6, 2, 1, 0], [2, 4, 6, 4], [1, 1, 4, 4]]", "y": "[0, 1, 0, 2, 2, 2, 1, 1]", "x": "[1, 1, 0, 0]", "alpha": 0.25})",
         R"({"prediction":2,"classes":[0,1,2],"posteriors":[0.148461174771,0.133262378033,0.718276447196]})"},
        // 3 classes, alpha 0.25
        {"ml_multinomial_naive_bayes", R"({"X": "[[1, 3, 4, 4], [3, 3, 4, 6], [1, 6, 5, 1], [4, 6, 2, 6], [2, 4, 2, 3], [5, 0, 3, 3], [6, 2, 2, 4], [4, 1, 1, 6]]", "y": "[1, 0, 1, 1, 2, 1, 1, 2]", "x": "[1, 3, 0, 2]", "alpha": 0.25})",
         R"({"prediction":1,"classes":[0,1,2],"posteriors":[0.0766106240911,0.579757859719,0.34363151619]})"},
        // 3 classes, alpha 2
        {"ml_bernoulli_naive_bayes", R"({"X": "[[1, 0, 1, 1, 0], [1, 1, 0, 0, 0], [1, 1, 1, 0, 1], [1, 0, 1, 1, 0], [1, 0, 0, 0, 1], [1, 0, 0, 1, 0], [1, 0, 1, 0, 0], [1, 1, 0, 1, 0], [0, 1, 0, 1, 0]]", "y": "[1, 5, 1, 1, 3, 5, 1, 5, 3]", "x": "[0, 0, 1, 1, 1]", "alpha": 2.0})",
         R"({"prediction":1,"classes":[1,3,5],"posteriors":[0.599146650837,0.28403989373,0.116813455433]})"},
        // 3 classes, alpha 2
        {"ml_bernoulli_naive_bayes", R"({"X": "[[1, 0, 0, 1, 1], [0, 1, 0, 1, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 1], [1, 0, 1, 0, 1], [1, 1, 1, 1, 1], [1, 0, 1, 0, 1], [1, 1, 1, 1, 0], [0, 1, 0, 0, 1]]", "y": "[3, 3, 5, 1, 1, 5, 1, 3, 1]", "x": "[1, 0, 0, 1, 1]", "alpha": 2.0})",
         R"({"prediction":3,"classes":[1,3,5],"posteriors":[0.355201702004,0.486930874883,0.157867423113]})"},
        // three features
        {"ml_decision_stump_regression", R"({"X": "[[-7, 13, 12], [-6, 20, 0], [12, 20, -1], [11, -2, 17], [-17, -7, 14], [10, -5, -1], [0, -4, 1], [-18, -12, 19], [14, 14, -4]]", "y": "[-1.54, -3.49, -1.5, 1.21, 2.51, -3.04, 4.35, 3.07, 0.31]"})",
         R"({"feature":2,"threshold":0.5,"mse_decrease":3.65987654321,"left_mean":-1.93,"right_mean":1.92})"},
        // three features
        {"ml_decision_stump_regression", R"({"X": "[[-10, -14, 10], [20, -4, 5], [-17, 6, -8], [-12, -12, 3], [-20, 8, 3], [6, -5, -13], [1, 19, 8], [0, -20, 18], [13, 6, 20]]", "y": "[2.75, -2.98, 3.36, 0.09, 1.8, 4.58, -0.05, -1.04, -0.47]"})",
         R"({"feature":2,"threshold":-2.5,"mse_decrease":2.70453650794,"left_mean":3.97,"right_mean":0.0142857142857})"},
        // three classes
        {"ml_decision_stump_classification", R"({"X": "[[1, 2, 0], [4, 5, 1], [8, 5, 8], [2, 1, 5], [4, 0, 9], [8, 8, 6], [7, 9, 3], [0, 2, 5], [4, 8, 0], [7, 3, 5]]", "y": "[1, 0, 0, 0, 1, 0, 2, 0, 1, 0]", "criterion": "gini"})",
         R"({"feature":2,"threshold":0.5,"impurity_decrease":0.215,"n_left":2,"n_right":8})"},
        // three classes
        {"ml_decision_stump_classification", R"({"X": "[[1, 3, 0], [1, 2, 7], [3, 3, 3], [7, 6, 9], [9, 1, 6], [8, 6, 8], [4, 2, 3], [5, 3, 2], [7, 0, 2], [4, 6, 3]]", "y": "[2, 1, 1, 2, 0, 1, 1, 1, 2, 2]", "criterion": "gini"})",
         R"({"feature":0,"threshold":8.5,"impurity_decrease":0.135555555556,"n_left":9,"n_right":1})"},
        // three classes
        {"ml_decision_stump_classification", R"({"X": "[[1, 4, 8], [4, 9, 2], [5, 1, 5], [1, 5, 7], [1, 9, 3], [2, 8, 2], [7, 1, 9], [9, 6, 7], [9, 9, 6], [7, 7, 5]]", "y": "[2, 1, 2, 2, 0, 0, 0, 2, 1, 0]", "criterion": "entropy"})",
         R"({"feature":1,"threshold":6.5,"impurity_decrease":0.675488750216,"n_left":5,"n_right":5})"},
        // three classes
        {"ml_decision_stump_classification", R"({"X": "[[5, 1, 2], [3, 1, 8], [8, 0, 9], [7, 3, 2], [2, 1, 4], [6, 2, 8], [5, 4, 5], [5, 7, 2], [7, 3, 6], [7, 1, 8]]", "y": "[2, 0, 0, 1, 1, 0, 2, 0, 0, 0]", "criterion": "entropy"})",
         R"({"feature":2,"threshold":5.5,"impurity_decrease":0.609986547011,"n_left":5,"n_right":5})"},
        // three dimensions
        {"ml_knn_classify", R"({"X": "[[2.9, 2, -2.9], [1.4, -3.4, -2], [2.4, -1.6, -3.1], [0.7, 0.8, -0.0], [1.3, -0.6, -2.3], [3.9, -3.5, -2.3], [-1.5, 1, 2.9], [1, -3.9, -2.1], [0.3, -0.1, 2], [0.1, 4, 1.1]]", "y": "[1, 0, 2, 0, 1, 2, 1, 1, 1, 1]", "x": "[-3.5, -2.62, 2.4]", "k": 5, "metric": "manhattan"})",
         R"({"prediction":1,"votes":3,"neighbors":[1,3,6,7,8],"neighbor_distances":[6.12,6.72,10.02,10.08,10.28]})"},
        // three dimensions
        {"ml_knn_classify", R"({"X": "[[1.9, -3.4, -3.8], [-0.1, -3.6, 0.8], [-1.5, -1.7, -1], [0.9, -3.5, 3.4], [4, 0.3, -2], [1.9, -0.7, -3.6], [-1.3, -3.3, -3.7], [-2, 1, 1.3], [2.4, 0.6, 1.2], [0, 3, 3.4]]", "y": "[2, 0, 1, 1, 1, 0, 1, 1, 2, 0]", "x": "[-2.49, -0.96, -0.0]", "k": 5, "metric": "euclidean"})",
         R"({"prediction":1,"votes":3,"neighbors":[1,2,6,7,8],"neighbor_distances":[1.58987420886,2.40243626346,3.64989040931,4.53670585337,5.27121428136]})"},
        // inverse-distance weights
        {"ml_knn_regress", R"({"X": "[[-2.4, -2.3], [-1.6, 3.4], [-0.8, -3.8], [-0.4, 1.9], [3.2, 0.8], [2.7, -3.6], [4, 3.5], [3.1, -1.4]]", "y": "[-7.41, -5.65, -9.39, -4.02, 9.31, 9.21, 2.29, -4.63]", "x": "[3.44, -0.43]", "k": 3, "metric": "euclidean", "weights": "distance"})",
         R"({"prediction":2.76884660399,"neighbors":[4,5,7],"neighbor_distances":[1.02786185842,1.25319591445,3.25522656662]})"},
        // uniform mean
        {"ml_knn_regress", R"({"X": "[[2.9, -2.2], [2, -3.7], [2.8, -3.2], [0.8, -3.5], [-3.9, 4], [-2.1, -2], [0.8, 2.3], [-1.9, 2.5]]", "y": "[-1.01, 9.19, 1.93, 1.93, 6.5, 1.76, -0.01, -1.26]", "x": "[2.21, 3.74]", "k": 4, "metric": "manhattan", "weights": "uniform"})",
         R"({"prediction":1.055,"neighbors":[0,4,6,7],"neighbor_distances":[2.85,5.35,6.37,6.63]})"},
        // three centroids
        {"ml_kmeans_step", R"({"X": "[[8.8, 9.1], [3.9, 0.7], [9.7, 5.6], [9.7, 8.4], [2.9, 8], [9.8, 7.2], [9.1, 9.3], [3.1, 4.7], [9.7, 3.5], [4.2, 0.9]]", "C": "[[7.7, 4.6], [4.1, 0.9], [9.8, 7.7]]"})",
         R"({"labels":[2,1,2,2,0,2,2,1,0,1],"new_centroids":[[6.3,5.75],[3.73333333333,2.1],[9.42,7.92]],"inertia":66.52})"},
        // three centroids, several iterations
        {"ml_kmeans", R"({"X": "[[3.7, 7.9], [0.1, 0.8], [0.3, 7.1], [6.6, 3.4], [8.1, 6.5], [1, 8.1], [9.2, 7.3], [1.1, 3.7], [5.8, 1.9], [2.8, 8.5], [0.2, 4.3], [8.9, 1]]", "C": "[[8.8, 4.3], [3.2, 7.8], [2.4, 8.9]]"})",
         R"({"centroids":[[7.72,4.02],[0.466666666667,2.93333333333],[1.95,7.9]],"labels":[2,1,2,0,0,2,0,1,0,2,1,0],"inertia":55.6393333333})"},
        // three centroids, several iterations
        {"ml_kmeans", R"({"X": "[[6.8, 1], [0.9, 6.3], [4.7, 1.1], [0.2, 1.8], [6.6, 8.9], [1.7, 0.8], [0.4, 8.9], [9.2, 3.8], [8.5, 1.1], [7.5, 3.9], [3.5, 4.2], [3.7, 2.2]]", "C": "[[6.5, 6.6], [1.5, 8], [6.6, 1.4]]"})",
         R"({"centroids":[[5.05,6.55],[0.5,5.66666666667],[6.01428571429,1.98571428571]],"labels":[2,1,2,1,0,2,1,2,2,2,0,2],"inertia":97.7138095238})"},
        // single linkage, seven points in space
        {"ml_hierarchical_clustering", R"({"X": "[[4.1, 4.7, 0.2], [5, -0.4, 2.1], [4.2, 1.2, 1.9], [2.6, -2.5, 1.7], [-4.2, -1.1, 4.3], [4.4, -1, -4.2], [4.4, -0.4, -4.6]]", "method": "single"})",
         R"({"heights":[0.721110255093,1.8,3.214031736,3.89230009121,6.34822809924,7.41350119714],"final_height":7.41350119714})"},
        // complete linkage, seven points in space
        {"ml_hierarchical_clustering", R"({"X": "[[-1, 4, -1.2], [4.6, -3.6, -2], [-4.1, -0.5, -4.6], [2.3, 0.5, 2.2], [-1.6, -0.5, -3.6], [-1.4, 3.2, 4.4], [-1.1, -0.5, 1.6]]", "method": "complete"})",
         R"({"heights":[2.69258240357,3.59444015112,5.08133840637,5.89067059001,9.59479025305,11.0995495404],"final_height":11.0995495404})"},
        // average linkage, seven points in space
        {"ml_hierarchical_clustering", R"({"X": "[[4.1, -3.8, 2.5], [-2.9, 1.9, 3.8], [-1.5, 1.7, 3.4], [-1.3, -2.9, 2.5], [-3.2, -0.3, 1.3], [-1.4, -1.3, 1.3], [2.1, -0.4, 4.9]]", "method": "average"})",
         R"({"heights":[1.46969384567,2.00249843945,2.74784704184,4.1021611234,4.61735855225,6.32447180709],"final_height":6.32447180709})"},
        // ward linkage, seven points in space
        {"ml_hierarchical_clustering", R"({"X": "[[-1.5, -2.5, -1.9], [-4.6, -0.1, 4.5], [-0.4, -4.8, 4.3], [2.8, 5, -4.9], [-1.4, -3.2, -4.5], [-1.5, 2, 4.1], [-3.3, -1.8, 1.4]]", "method": "ward"})",
         R"({"heights":[2.69443871706,3.76563407675,4.62385120868,6.90289794217,10.4928547117,14.4174992878],"final_height":14.4174992878})"},
        // five coordinates
        {"ml_distance_metrics", R"({"x": "[3.68, 5.22, -6.14, -0.56, 6.6]", "z": "[-8.52, 1.96, -7.44, -2.46, -2.98]"})",
         R"({"euclidean":16.0169909783,"manhattan":28.24,"chebyshev":12.2,"cosine_similarity":0.0467860601177,"cosine_distance":0.953213939882})"},
        // five coordinates
        {"ml_distance_metrics", R"({"x": "[6.06, 4.45, -6.82, -2.47, -6.3]", "z": "[8.25, 1.75, -8.26, 0.09, 1.77]"})",
         R"({"euclidean":9.26489071711,"manhattan":16.96,"chebyshev":8.07,"cosine_similarity":0.705517290196,"cosine_distance":0.294482709804})"},
        // four points in space
        {"ml_rbf_kernel_matrix", R"({"X": "[[-1.7, 0.7, -0.6], [0.2, 0.7, -1.1], [0.7, -1.6, -1.3], [-1.5, -0.3, 0.6]]", "gamma": 0.3})",
         R"({"K":[[1.0,0.314113780635,0.031366965312,0.475209271686],[0.314113780635,1.0,0.187495581347,0.130811228349],[0.031366965312,0.187495581347,1.0,0.0477393153212],[0.475209271686,0.130811228349,0.0477393153212,1.0]],"mean_offdiagonal":0.197789357108})"},
        // four coordinates
        {"ml_polynomial_kernel", R"({"x": "[-0.76, 1.59, -1.57, 1.74]", "z": "[-1.04, 0.6, 0.73, 0.77]", "gamma": 1.57, "coef0": 0.9, "degree": 2})",
         R"({"kernel":15.5458058955})"},
        // four coordinates
        {"ml_polynomial_kernel", R"({"x": "[-1.67, -1.54, 0.69, -0.83]", "z": "[-1.63, -1.78, -0.02, -0.09]", "gamma": 1.06, "coef0": 1.6, "degree": 2})",
         R"({"kernel":55.5867467451})"},
    };
    // The failure message streams both key and inputs, because keys repeat across cases and only
    // the inputs tell which case of a procedure disagreed.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
}

}  // namespace

}  // namespace classical_reference_cases_test
