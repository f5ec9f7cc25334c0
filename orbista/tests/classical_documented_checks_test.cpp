// The check variants of every documented classical-algorithm question, each
// solved with the inputs its check states: answers worked out from the
// definitions with CPython's fractions and math.fsum (an implementation that
// agrees with scikit-learn and SciPy on the cases of
// classical_reference_cases_test) and rounded to 12 significant digits as the
// answers are. A variant that moves a Bernoulli feature to 2, leaves a class
// with one row, or ties a neighbour, a vote or a centroid is a rejection.
#include "documented_answers_support.hpp"

#include <gtest/gtest.h>

namespace classical_documented_checks_test {

namespace {

using documented_answers::expect_documented_check_answers;

// Each call names one documented question by its text and lists the answers expected for its check
// variants. An answer is written in one of two ways: as the solved values in a JSON object, with
// numbers at 12 significant digits, or as INVALID_INPUT followed by the capability's refusal
// message.
TEST(ClassicalDocumentedChecks, EveryVariantGivesItsWorkedAnswer) {
    // Posteriors follow the order of the classes list, here [0, 1], and each pair sums to 1. The
    // last answer, [1.27160076267e-14, 1.0], shows the rounding at work: the larger posterior
    // reaches 1.0 at 12 significant digits, while the tiny one keeps its own digits instead of
    // becoming 0.
    expect_documented_check_answers(
        "Gaussian naive Bayes: X = [[6, 180, 12], [5.92, 190, 11], [5.58, 170, 12], [5.92, 165, 10], [5, 100, 6], [5.5, 150, 8], [5.42, 130, 7], [5.75, 150, 9]], y = [0, 0, 0, 0, 1, 1, 1, 1], x = [6, 130, 8]",
        {
            R"({"prediction":1,"classes":[0,1],"posteriors":[6.84705743034e-8,0.999999931529]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[1.7408466604e-7,0.999999825915]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[1.84942540736e-6,0.999998150575]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[3.29715395013e-8,0.999999967028]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[3.02345762171e-7,0.999999697654]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[9.10472117854e-8,0.999999908953]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[4.21091908812e-8,0.999999957891]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[9.40826313611e-8,0.999999905917]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[1.84942540736e-6,0.999998150575]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[3.29715395013e-8,0.999999967028]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[6.73086216347e-8,0.999999932691]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[1.27160076267e-14,1.0]})",
        });
    // With one feature per row, each class is a single normal curve. Class 0 is centred at 1 and
    // class 1 at 9.2/3 ≈ 3.07, and the query 2 lies between them. The last three answers refuse
    // for zero variance within a class. A class whose values for a feature are all equal has no
    // Gaussian likelihood, so it is reported as bad input instead of being solved.
    expect_documented_check_answers(
        "Gaussian naive Bayes: X = [[1], [1.2], [0.8], [3], [3.3], [2.9]], y = [0, 0, 0, 1, 1, 1], x = [2]",
        {
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.999999979903,2.00973913752e-8]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.999999947845,5.21551291939e-8]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[2.87912411205e-10,0.999999999712]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[2.29627941444e-6,0.999997703721]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[2.15735912017e-7,0.999999784264]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[3.68633983954e-6,0.99999631366]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.0000101551230689,0.999989844877]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[2.84850900969e-26,1.0]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[1.45169411227e-17,1.0]})",
            R"(INVALID_INPUT: Gaussian naive Bayes prediction: a feature has zero variance within a class (the Gaussian likelihood is undefined).)",
            R"(INVALID_INPUT: Gaussian naive Bayes prediction: a feature has zero variance within a class (the Gaussian likelihood is undefined).)",
            R"(INVALID_INPUT: Gaussian naive Bayes prediction: a feature has zero variance within a class (the Gaussian likelihood is undefined).)",
        });
    // With alpha = 1, each class's feature probabilities are its column counts plus 1, over its
    // total plus 4. Class 0 sums to [3, 2, 0, 1] of 6, giving [0.4, 0.3, 0.1, 0.2]. Class 1 sums
    // to [0, 1, 5, 3] of 9, giving [1, 2, 6, 4]/13. Smoothing is why feature 2, never seen in
    // class 0, still has probability 0.1, and why no answer here is a refusal.
    expect_documented_check_answers(
        "Multinomial naive Bayes: X = [[2, 1, 0, 0], [1, 1, 0, 1], [0, 0, 3, 1], [0, 1, 2, 2]], y = [0, 0, 1, 1], x = [1, 0, 1, 0], alpha = 1",
        {
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.537873965627,0.462126034373]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.482168330956,0.517831669044]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.65062560154,0.34937439846]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.482168330956,0.517831669044]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.537873965627,0.462126034373]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.482168330956,0.517831669044]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.65062560154,0.34937439846]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.482168330956,0.517831669044]})",
            R"({"prediction":1,"classes":[0,1],"posteriors":[0.395161290323,0.604838709677]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.566473988439,0.433526011561]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.528301886792,0.471698113208]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.566473988439,0.433526011561]})",
        });
    // Labels need not start at 0: the classes [1, 2] are the distinct labels of y. With alpha =
    // 0.5 over three features, each class's denominator is its total count plus 1.5. Class 1
    // (counts [5, 1, 1], total 7) therefore has probabilities [5.5, 1.5, 1.5]/8.5, and class 2
    // (counts [1, 6, 9], total 16) has [1.5, 6.5, 9.5]/17.5.
    expect_documented_check_answers(
        "Multinomial naive Bayes: X = [[3, 0, 1], [2, 1, 0], [0, 2, 3], [1, 3, 2], [0, 1, 4]], y = [1, 1, 2, 2, 2], x = [2, 1, 1], alpha = 0.5",
        {
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.840060944076,0.159939055924]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.862403652419,0.137596347581]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.862403652419,0.137596347581]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.840060944076,0.159939055924]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.862403652419,0.137596347581]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.862403652419,0.137596347581]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.725140252159,0.274859747841]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.863969052179,0.136030947821]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.868946043925,0.131053956075]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.725140252159,0.274859747841]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.863969052179,0.136030947821]})",
            R"({"prediction":1,"classes":[1,2],"posteriors":[0.868946043925,0.131053956075]})",
        });
    // Every refusal here carries the same binary-features message, so any feature value other than
    // 0 or 1 is bad input rather than a value to round. Four solved answers give the identical
    // pair [0.75442043222, 0.24557956778], so those variants all leave the posteriors unchanged.
    expect_documented_check_answers(
        "Bernoulli naive Bayes: X = [[1, 0, 1], [1, 1, 0], [0, 1, 1], [0, 0, 1], [1, 1, 1]], y = [0, 0, 1, 1, 0], x = [1, 0, 0], alpha = 1",
        {
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.75442043222,0.24557956778]})",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.75442043222,0.24557956778]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.75442043222,0.24557956778]})",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.75442043222,0.24557956778]})",
            R"({"prediction":0,"classes":[0,1],"posteriors":[0.924744130042,0.0752558699579]})",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
        });
    // With alpha = 0.5 and two rows per class, each feature probability is (count of ones +
    // 0.5)/3. Answers with three classes list them as [1, 2, 3] and give the posteriors in that
    // same order. So in the tenth answer label 3 holds 0.613636363636, and in the last answer
    // label 2 holds it.
    expect_documented_check_answers(
        "Bernoulli naive Bayes: X = [[1, 0], [0, 1], [1, 1], [0, 0]], y = [1, 2, 1, 2], x = [0, 1], alpha = 0.5",
        {
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.25,0.75]})",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.25,0.75]})",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"(INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): features must be 0 or 1.)",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.25,0.75]})",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.107142857143,0.892857142857]})",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.210526315789,0.789473684211]})",
            R"({"prediction":3,"classes":[1,2,3],"posteriors":[0.181818181818,0.204545454545,0.613636363636]})",
            R"({"prediction":2,"classes":[1,2],"posteriors":[0.0506329113924,0.949367088608]})",
            R"({"prediction":2,"classes":[1,2,3],"posteriors":[0.181818181818,0.613636363636,0.204545454545]})",
        });
    // Traced for the stated inputs, the best cut falls between 3 and 10 at their midpoint 6.5,
    // with left mean 1 and right mean 5. The overall mean is 3, and the mean squared error drops
    // from 24.4/6 to 0.4/6, a decrease of 4.0. The thresholds of 7.0 in the third and fourth
    // answers are also midpoints of the values on either side of the cut.
    expect_documented_check_answers(
        "Regression tree best split: X = [[1], [2], [3], [10], [11], [12]], y = [1, 1.2, 0.8, 5, 5.4, 4.6]",
        {
            R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":7.0,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":7.0,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":3.36111111111,"left_mean":1.33333333333,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":3.6481,"left_mean":1.18,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":3.73777777778,"left_mean":1.13333333333,"right_mean":5.0})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":4.69444444444,"left_mean":1.0,"right_mean":5.33333333333})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":5.5225,"left_mean":1.0,"right_mean":5.7})",
            R"({"feature":0,"threshold":6.5,"mse_decrease":5.29,"left_mean":1.0,"right_mean":5.6})",
        });
    // Only feature 1 gives the best cut here. Sorted, its values 1, 3, 5, 7, 8 carry targets 0.5,
    // 1, 2, 3.5, 4. The cut between 5 and 7, at 6.0, leaves means 1.16666666667 and 3.75. The
    // total squared error falls from 9.3 to 1.29167, and dividing both by 5 gives 1.86 − 0.25833 =
    // 1.60166666667.
    expect_documented_check_answers(
        "Regression tree best split: X = [[1, 5], [2, 3], [3, 8], [4, 1], [5, 7]], y = [2, 1, 4, 0.5, 3.5]",
        {
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.5,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":6.5,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})",
            R"({"feature":1,"threshold":4.0,"mse_decrease":1.815,"left_mean":0.75,"right_mean":3.5})",
            R"({"feature":1,"threshold":6.0,"mse_decrease":1.215,"left_mean":1.5,"right_mean":3.75})",
        });
    // On feature 0 the rows sort as 2, 3, 4 (class 0) then 10, 11, 12 (class 1). The cut at 7.0,
    // between 4 and 10, leaves both sides pure with three rows each. Gini falls from 0.5 to 0, a
    // decrease of 0.5, and no cut on feature 1 can exceed that.
    expect_documented_check_answers(
        "Decision tree best split: X = [[2, 7], [3, 1], [10, 8], [11, 2], [4, 9], [12, 0]], y = [0, 0, 1, 1, 0, 1], criterion = gini",
        {
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.5,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.5,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
            R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})",
        });
    // Entropy is in bits: three 0s and four 1s give 0.985228136034, which is exactly the tenth
    // answer's decrease, as a cut into two pure sides would give. The cut at 4.5 leaves [0, 0, 1,
    // 0] (entropy 0.8113) and [1, 1, 1], so the decrease is 0.9852 − 4/7·0.8113 = 0.521640636343.
    // The cut at 2.5 gives only 0.9852 − 5/7·0.7219 = 0.469565211115.
    expect_documented_check_answers(
        "Decision tree best split: X = [[1], [2], [3], [4], [5], [6], [7]], y = [0, 0, 1, 0, 1, 1, 1], criterion = entropy",
        {
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":2.5,"impurity_decrease":0.469565211115,"n_left":2,"n_right":5})",
            R"({"feature":0,"threshold":5.0,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.291691997138,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":1.5,"impurity_decrease":0.305958492868,"n_left":1,"n_right":6})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.985228136034,"n_left":4,"n_right":3})",
            R"({"feature":0,"threshold":2.5,"impurity_decrease":0.863120568567,"n_left":2,"n_right":5})",
            R"({"feature":0,"threshold":4.5,"impurity_decrease":0.591672778582,"n_left":4,"n_right":3})",
        });
    // For the stated query, the three nearest rows are 2 (distance 1.28062484749, label 1), 1
    // (1.56204993518, label 0) and 4 (2.00997512422, label 0). That gives prediction 0 with 2
    // votes. neighbors lists row numbers in increasing order and neighbor_distances lists
    // distances in increasing order, so the two lists do not pair by position.
    expect_documented_check_answers(
        "kNN classification: X = [[1, 1], [2, 1], [4, 3], [5, 4], [1, 2], [6, 5]], y = [0, 0, 1, 1, 0, 1], x = [3, 2.2], k = 3, metric = euclidean",
        {
            R"({"prediction":0,"votes":2,"neighbors":[0,1,2],"neighbor_distances":[1.28062484749,1.56204993518,1.56204993518]})",
            R"(INVALID_INPUT: k-nearest-neighbour classification of a query point: the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is ambiguous).)",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.2,1.28062484749,2.00997512422]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.01980390272,1.28062484749,2.00997512422]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.56204993518,2.00997512422,2.15406592285]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.56204993518,2.00997512422,2.0591260282]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.01980390272,1.28062484749,1.56204993518]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.15406592285]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})",
            R"({"prediction":0,"votes":2,"neighbors":[1,2,4],"neighbor_distances":[1.28062484749,1.56204993518,2.00997512422]})",
        });
    // The stated query 5.5 is 0.5, 1.5 and 2.5 from rows 3, 4 and 5 (label 2), and 3.5 and 4.5
    // from rows 2 and 1 (label 1). The five nearest therefore give label 2 with 3 votes, leaving
    // row 0 out at 5.5. A tie at the k-th place, or an even split of the vote, is refused with its
    // own message instead of being broken by index or label.
    expect_documented_check_answers(
        "kNN classification: X = [[0], [1], [2], [6], [7], [8]], y = [1, 1, 1, 2, 2, 2], x = [5.5], k = 5, metric = manhattan",
        {
            R"(INVALID_INPUT: k-nearest-neighbour classification of a query point: the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is ambiguous).)",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,3.5]})",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,2.5,4.5]})",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[1.5,1.5,2.5,3.5,4.5]})",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,2.5,2.5,3.5,4.5]})",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,3.5,3.5,4.5]})",
            R"({"prediction":2,"votes":3,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,4.5]})",
            R"({"prediction":2,"votes":4,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,4.5]})",
            R"({"prediction":2,"votes":4,"neighbors":[1,2,3,4,5],"neighbor_distances":[0.5,1.5,2.5,3.5,4.5]})",
            R"(INVALID_INPUT: k-nearest-neighbour classification of a query point: the vote among the k neighbours is tied.)",
            R"(INVALID_INPUT: k-nearest-neighbour classification of a query point: the vote among the k neighbours is tied.)",
            R"(INVALID_INPUT: k-nearest-neighbour classification of a query point: the vote among the k neighbours is tied.)",
        });
    // Uniform weights average the k targets. The stated query 2.4 is 0.4 from x = 2 and 0.6 from x
    // = 3, so the prediction is (2.5 + 3)/2 = 2.75. With three neighbours (0.4, 0.6, 1.4), the
    // mean of 1.5, 2.5 and 3 is 2.33333333333. Equal distances among the chosen neighbours, as in
    // the first answer, are solved rather than refused.
    expect_documented_check_answers(
        "kNN regression: X = [[1], [2], [3], [10]], y = [1.5, 2.5, 3, 9], x = [2.4], k = 2, metric = euclidean, weights = uniform",
        {
            R"({"prediction":2.0,"neighbors":[0,1],"neighbor_distances":[0.4,0.4]})",
            R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.6,0.6]})",
            R"({"prediction":2.0,"neighbors":[0,1],"neighbor_distances":[0.4,1.4]})",
            R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})",
            R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})",
            R"({"prediction":3.265,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})",
            R"({"prediction":3.25,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})",
            R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.4,0.6]})",
            R"({"prediction":2.75,"neighbors":[1,2],"neighbor_distances":[0.39,1.39]})",
            R"({"prediction":2.33333333333,"neighbors":[0,1,2],"neighbor_distances":[0.4,0.6,1.4]})",
        });
    // Distance weights use 1/d. The stated query [3, 2] is Manhattan distance 2 from rows 1 and 2
    // and 3 from row 0, so the prediction is (12/2 + 20/2 + 10/3)/(1/2 + 1/2 + 1/3) = 14.5. When
    // all three distances are equal, as in the first two answers, the weights cancel and the plain
    // mean (10 + 12 + 20)/3 = 14 results.
    expect_documented_check_answers(
        "kNN regression: X = [[1, 1], [2, 1], [4, 3], [5, 4]], y = [10, 12, 20, 24], x = [3, 2], k = 3, metric = manhattan, weights = distance",
        {
            R"({"prediction":14.0,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,2.0]})",
            R"({"prediction":14.0,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,2.0]})",
            R"({"prediction":13.8181818182,"neighbors":[0,1,2],"neighbor_distances":[1.0,2.0,3.0]})",
            R"({"prediction":13.8181818182,"neighbors":[0,1,2],"neighbor_distances":[1.0,2.0,3.0]})",
            R"({"prediction":13.7142857143,"neighbors":[0,1,2],"neighbor_distances":[2.0,3.0,3.0]})",
            R"({"prediction":13.7142857143,"neighbors":[0,1,2],"neighbor_distances":[2.0,3.0,3.0]})",
            R"({"prediction":14.5,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
            R"({"prediction":14.5,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
            R"({"prediction":14.75,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
            R"({"prediction":14.875,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
            R"({"prediction":14.875,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
            R"({"prediction":14.5,"neighbors":[0,1,2],"neighbor_distances":[2.0,2.0,3.0]})",
        });
    // For the stated points, the first two fall nearest [1, 1] and the other five nearest [5, 6].
    // The means of those groups, [1.25, 1.5] and [3.9, 5.1], are the new centroids. Inertia is
    // measured against the given C before the update, as the next call shows. With the stated C it
    // is 0 + 1.25 + 8 + 1 + 3.25 + 1.25 + 4.5 = 19.25.
    expect_documented_check_answers(
        "K-means step: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]], C = [[1, 1], [5, 6]]",
        {
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.75,1.5],[3.9,5.1]],"inertia":20.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,2.0],[3.9,5.1]],"inertia":20.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.58,1.5],[3.9,5.1]],"inertia":20.3456})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,2.0],[3.9,5.1]],"inertia":22.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[4.1,5.1]],"inertia":16.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.3]],"inertia":16.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[4.1,5.1]],"inertia":20.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.3]],"inertia":22.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[4.18,5.1]],"inertia":17.01})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.3]],"inertia":18.25})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[4.254,5.1]],"inertia":20.6129})",
            R"({"labels":[0,0,1,1,1,1,1],"new_centroids":[[1.25,1.5],[3.9,5.3]],"inertia":18.25})",
        });
    // The stated inputs give labels [0, 0, 1, 1, 1] and new centroids 0.5 and 22/3 =
    // 7.33333333333. Measured to the given centroids 0 and 6, the inertia is 0 + 1 + 1 + 0 + 25 =
    // 27, which is the sixth answer. Measured to the new centroids it would be about 21.17, which
    // matches no answer.
    expect_documented_check_answers(
        "K-means step: X = [[0], [1], [5], [6], [11]], C = [[0], [6]]",
        {
            R"({"labels":[0,0,1,1,1],"new_centroids":[[1.0],[7.33333333333]],"inertia":28.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[1.0],[7.33333333333]],"inertia":30.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.66666666667]],"inertia":26.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.66666666667]],"inertia":28.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.66666666667]],"inertia":38.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.33333333333]],"inertia":27.0})",
            R"({"labels":[0,0,1,1,1],"new_centroids":[[0.5],[7.33333333333]],"inertia":22.0})",
        });
    // From the stated C, one update gives [1.25, 1.5] and [3.9, 5.1], and reassigning to those
    // centroids moves no point. Unlike the single step, the inertia here is measured to the final
    // centroids: 0.625 for the first cluster plus 7.9 for the second, giving 8.525.
    expect_documented_check_answers(
        "K-means clustering: X = [[1, 1], [1.5, 2], [3, 4], [5, 7], [3.5, 5], [4.5, 5], [3.5, 4.5]], C = [[1, 1], [5, 6]]",
        {
            R"({"centroids":[[1.75,1.5],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":8.525})",
            R"({"centroids":[[1.25,2.0],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":8.025})",
            R"({"centroids":[[1.58,1.5],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":9.0728})",
            R"({"centroids":[[1.25,2.0],[3.9,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":10.025})",
            R"({"centroids":[[1.25,1.5],[4.1,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":7.525})",
            R"({"centroids":[[1.25,1.5],[3.9,5.3]],"labels":[0,0,1,1,1,1,1],"inertia":7.125})",
            R"({"centroids":[[1.25,1.5],[4.1,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":11.525})",
            R"({"centroids":[[1.25,1.5],[3.9,5.3]],"labels":[0,0,1,1,1,1,1],"inertia":13.125})",
            R"({"centroids":[[1.25,1.5],[4.18,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":8.973})",
            R"({"centroids":[[1.25,1.5],[3.9,5.3]],"labels":[0,0,1,1,1,1,1],"inertia":9.125})",
            R"({"centroids":[[1.25,1.5],[4.254,5.1]],"labels":[0,0,1,1,1,1,1],"inertia":13.15532})",
            R"({"centroids":[[1.25,1.5],[3.9,5.3]],"labels":[0,0,1,1,1,1,1],"inertia":9.125})",
        });
    // Tracing the stated start [0], [1], [12]: points 1, 5 and 6 take the middle centroid, which
    // moves to 4. Point 1 is then nearer 0, and the next pass gives 0.5, 5.5 and 11.5. Every point
    // then sits 0.5 from its centroid, so the inertia is 6 × 0.25 = 1.5, the ninth answer. A
    // cluster left with no points, or a point exactly between two centroids, is refused.
    expect_documented_check_answers(
        "K-means clustering: X = [[0], [1], [5], [6], [11], [12]], C = [[0], [1], [12]]",
        {
            R"(INVALID_INPUT: k-means clustering from given initial centroids: a cluster became empty (no point is nearest to one of the centroids).)",
            R"({"centroids":[[1.0],[5.5],[11.5]],"labels":[0,0,1,1,2,2],"inertia":3.0})",
            R"({"centroids":[[0.5],[6.0],[11.5]],"labels":[0,0,1,1,2,2],"inertia":1.0})",
            R"({"centroids":[[0.5],[6.0],[11.5]],"labels":[0,0,1,1,2,2],"inertia":3.0})",
            R"({"centroids":[[0.5],[5.5],[12.0]],"labels":[0,0,1,1,2,2],"inertia":1.0})",
            R"({"centroids":[[0.5],[5.5],[12.0]],"labels":[0,0,1,1,2,2],"inertia":3.0})",
            R"(INVALID_INPUT: k-means clustering from given initial centroids: a point is exactly equidistant from two centroids (the assignment is ambiguous).)",
            R"(INVALID_INPUT: k-means clustering from given initial centroids: a point is exactly equidistant from two centroids (the assignment is ambiguous).)",
            R"({"centroids":[[0.5],[5.5],[11.5]],"labels":[0,0,1,1,2,2],"inertia":1.5})",
        });
    // Single linkage joins clusters at their closest pair. For the stated points, [0,0]–[0,1]
    // merge at 1 and [4,0]–[4,1.5] at 1.5. The two pairs then join at 4, from [0,0] to [4,0].
    // Last, [10,10] joins at √(6² + 8.5²) = 10.4043260233, measured from [4,1.5]. The second
    // answer's first height of 0.0 shows that coinciding points are solved, not refused.
    expect_documented_check_answers(
        "Hierarchical clustering: X = [[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]], method = single",
        {
            R"({"heights":[1.41421356237,1.5,3.0,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[0.0,1.5,4.03112887415,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[1.41421356237,1.5,3.04138126515,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[1.5,2.0,4.0,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[1.0,1.80277563773,4.03112887415,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[0.5,1.0,4.0,10.4043260233],"final_height":10.4043260233})",
            R"({"heights":[1.0,1.80277563773,4.0,9.86154146166],"final_height":9.86154146166})",
            R"({"heights":[1.0,2.16,4.0,9.87246676368],"final_height":9.87246676368})",
            R"({"heights":[1.0,1.5,4.0,11.0113577728],"final_height":11.0113577728})",
            R"({"heights":[1.0,1.5,4.0,11.2361025271],"final_height":11.2361025271})",
        });
    // A Ward merge of clusters of n_a and n_b points has height √(2·n_a·n_b/(n_a + n_b)) times the
    // distance between their centroids. Two single points therefore join at their plain distance,
    // 1 and 1.5 here. The third merge, of centroids [0, 0.5] and [4, 0.75], gives √2·√16.0625 =
    // 5.66789202438, the third height in several answers.
    expect_documented_check_answers(
        "Hierarchical clustering: X = [[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]], method = ward",
        {
            R"({"heights":[1.41421356237,1.5,4.96235831032,15.3858701411],"final_height":15.3858701411})",
            R"({"heights":[0.0,1.5,5.66789202438,15.350081433],"final_height":15.350081433})",
            R"({"heights":[1.41421356237,1.5,4.96235831032,15.3858701411],"final_height":15.3858701411})",
            R"({"heights":[1.5,2.0,5.66789202438,15.350081433],"final_height":15.350081433})",
            R"({"heights":[1.0,1.80277563773,6.37377439199,15.3858701411],"final_height":15.3858701411})",
            R"({"heights":[0.5,1.0,5.75543221661,15.350081433],"final_height":15.350081433})",
            R"({"heights":[1.0,1.80277563773,6.37377439199,15.3858701411],"final_height":15.3858701411})",
            R"({"heights":[1.0,2.16,5.71601259621,15.4310906938],"final_height":15.4310906938})",
            R"({"heights":[1.0,1.5,5.66789202438,16.4385218314],"final_height":16.4385218314})",
            R"({"heights":[1.0,1.5,5.66789202438,16.5718134192],"final_height":16.5718134192})",
        });
    // For the stated pair the difference is [3, 4, 0], giving Euclidean 5, Manhattan 7 and
    // Chebyshev 4. The cosine similarity is 25/√(14·61) ≈ 0.8555, and no listed answer repeats
    // these values. In every answer cosine_distance is 1 minus cosine_similarity, for example 1 −
    // 0.900551636365 = 0.0994483636354.
    expect_documented_check_answers(
        "Distance metrics: x = [1, 2, 3], z = [4, 6, 3]",
        {
            R"({"euclidean":4.472135955,"manhattan":6.0,"chebyshev":4.0,"cosine_similarity":0.900551636365,"cosine_distance":0.0994483636354})",
            R"({"euclidean":4.24264068712,"manhattan":6.0,"chebyshev":3.0,"cosine_similarity":0.910583917941,"cosine_distance":0.0894160820586})",
            R"({"euclidean":5.09901951359,"manhattan":8.0,"chebyshev":4.0,"cosine_similarity":0.782318258718,"cosine_distance":0.217681741282})",
            R"({"euclidean":5.65685424949,"manhattan":8.0,"chebyshev":4.0,"cosine_similarity":0.8305395345,"cosine_distance":0.1694604655})",
            R"({"euclidean":5.83095189485,"manhattan":8.0,"chebyshev":5.0,"cosine_similarity":0.838849184102,"cosine_distance":0.161150815898})",
            R"({"euclidean":5.09901951359,"manhattan":8.0,"chebyshev":4.0,"cosine_similarity":0.907485212973,"cosine_distance":0.092514787027})",
        });
    // In the second answer every distance is 0.0 and the similarity is 1.0, yet cosine_distance is
    // 2.22044604925e-16 rather than 0. The expected value therefore keeps the floating-point
    // residue instead of being rounded to 0. The last answer's similarity, 0.4472135955, is 1/√5.
    expect_documented_check_answers(
        "Distance metrics: x = [1, 0], z = [1, 1]",
        {
            R"({"euclidean":1.41421356237,"manhattan":2.0,"chebyshev":1.0,"cosine_similarity":0.707106781187,"cosine_distance":0.292893218813})",
            R"({"euclidean":0.0,"manhattan":0.0,"chebyshev":0.0,"cosine_similarity":1.0,"cosine_distance":2.22044604925e-16})",
            R"({"euclidean":1.41421356237,"manhattan":2.0,"chebyshev":1.0,"cosine_similarity":0.894427191,"cosine_distance":0.105572809})",
            R"({"euclidean":2.0,"manhattan":2.0,"chebyshev":2.0,"cosine_similarity":0.4472135955,"cosine_distance":0.5527864045})",
        });
    // Each entry is exp(−gamma·‖a − b‖²), with 1.0 on the diagonal. For the stated points, squared
    // distances 1, 4 and 5 give 0.606530659713, 0.135335283237 and 0.0820849986239.
    // mean_offdiagonal averages the three pairs, as in the fifth answer: (0.606530659713 +
    // 0.0820849986239 + 0.135335283237)/3 = 0.274650313858. Two equal points give an off-diagonal
    // 1.0, as in the first answer.
    expect_documented_check_answers(
        "RBF kernel matrix: X = [[0, 0], [1, 0], [0, 2]], gamma = 0.5",
        {
            R"({"K":[[1.0,1.0,0.0820849986239],[1.0,1.0,0.0820849986239],[0.0820849986239,0.0820849986239,1.0]],"mean_offdiagonal":0.388056665749})",
            R"({"K":[[1.0,0.367879441171,0.606530659713],[0.367879441171,1.0,0.0820849986239],[0.606530659713,0.0820849986239,1.0]],"mean_offdiagonal":0.352165033169})",
            R"({"K":[[1.0,0.135335283237,0.135335283237],[0.135335283237,1.0,0.0183156388887],[0.135335283237,0.0183156388887,1.0]],"mean_offdiagonal":0.0963287351207})",
            R"({"K":[[1.0,0.367879441171,0.135335283237],[0.367879441171,1.0,0.367879441171],[0.135335283237,0.367879441171,1.0]],"mean_offdiagonal":0.29036472186})",
            R"({"K":[[1.0,0.606530659713,0.0820849986239],[0.606530659713,1.0,0.135335283237],[0.0820849986239,0.135335283237,1.0]],"mean_offdiagonal":0.274650313858})",
            R"({"K":[[1.0,0.606530659713,0.0111089965382],[0.606530659713,1.0,0.00673794699909],[0.0111089965382,0.00673794699909,1.0]],"mean_offdiagonal":0.20812586775})",
            R"({"K":[[1.0,0.453844795282,0.0424257410805],[0.453844795282,1.0,0.0192547017754],[0.0424257410805,0.0192547017754,1.0]],"mean_offdiagonal":0.171841746046})",
        });
    // Here the squared gaps 1, 9 and 4 give exp(−1) = 0.367879441171, exp(−9) = 0.000123409804087
    // and exp(−4) = 0.0183156388887. Tiny entries such as exp(−16) = 1.12535174719e-7 keep 12
    // significant digits rather than becoming 0. In the second answer the mean is (0.0183156388887
    // + 0.000123409804087 + 0.367879441171)/3 = 0.128772829955.
    expect_documented_check_answers(
        "RBF kernel matrix: X = [[1], [2], [4]], gamma = 1",
        {
            R"({"K":[[1.0,1.0,0.0183156388887],[1.0,1.0,0.0183156388887],[0.0183156388887,0.0183156388887,1.0]],"mean_offdiagonal":0.345543759259})",
            R"({"K":[[1.0,0.0183156388887,0.000123409804087],[0.0183156388887,1.0,0.367879441171],[0.000123409804087,0.367879441171,1.0]],"mean_offdiagonal":0.128772829955})",
            R"({"K":[[1.0,0.367879441171,1.12535174719e-7],[0.367879441171,1.0,0.000123409804087],[1.12535174719e-7,0.000123409804087,1.0]],"mean_offdiagonal":0.122667654504})",
            R"({"K":[[1.0,0.135335283237,1.52299797447e-8],[0.135335283237,1.0,0.000335462627903],[1.52299797447e-8,0.000335462627903,1.0]],"mean_offdiagonal":0.0452235870315})",
        });
    // The kernel is (gamma·x·z + coef0)^degree. The stated vectors give x·z = 11 and (1·11 + 1)² =
    // 144, which no answer repeats. Every listed value is a whole power, such as 225 = 15², 529 =
    // 23², and 1728 = 12³, the stated base 12 raised to the third power.
    expect_documented_check_answers(
        "Polynomial kernel: x = [1, 2], z = [3, 4], gamma = 1, coef0 = 1, degree = 2",
        {
            R"({"kernel":225.0})",
            R"({"kernel":256.0})",
            R"({"kernel":169.0})",
            R"({"kernel":196.0})",
            R"({"kernel":529.0})",
            R"({"kernel":169.0})",
            R"({"kernel":1728.0})",
        });
    // For the stated inputs x·z = 2 + 0 + 0.5 = 2.5, so the base is 0.5·2.5 + 2 = 3.25 and 3.25³ =
    // 34.328125, the second answer. The other answers are cubes of other bases, for example 42.875
    // = 3.5³ and 76.765625 = 4.25³.
    expect_documented_check_answers(
        "Polynomial kernel: x = [1, -1, 0.5], z = [2, 0, 1], gamma = 0.5, coef0 = 2, degree = 3",
        {
            R"({"kernel":76.765625})",
            R"({"kernel":34.328125})",
            R"({"kernel":39.130854875})",
            R"({"kernel":52.734375})",
            R"({"kernel":20.796875})",
            R"({"kernel":42.875})",
            R"({"kernel":62.807484375})",
            R"({"kernel":76.765625})",
            R"({"kernel":111.56640625})",
        });
}

}  // namespace

}  // namespace classical_documented_checks_test
