// The classification metrics on cases of their own beyond the worked
// examples, each answer checked against scikit-learn 1.2 (confusion_matrix,
// precision_recall_fscore_support, matthews_corrcoef, fbeta_score,
// cohen_kappa_score, hamming_loss, roc_curve with drop_intermediate=False,
// roc_auc_score, top_k_accuracy_score, log_loss, brier_score_loss,
// compute_class_weight, balanced_accuracy_score, average_precision_score)
// and rounded to 12 significant digits as the answers are; the trapezoidal
// precision-recall area, which scikit-learn does not draw from (recall 0,
// precision 1), from exact fractions. Labels outside 0..k-1, ties across the
// classes, classes only one list holds and extreme scores are the point.
#include "procedure_solve_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace classification_reference_cases_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

struct Case {
    const char* key;
    const char* inputs;
    const char* expected;
};

TEST(ClassificationReferenceCases, AgreeWithScikitLearn) {
    const std::vector<Case> cases = {
        // only negatives
        {"ml_binary_confusion_matrix", R"({"y_true": "[0, 0, 0, 0]", "y_pred": "[0, 0, 0, 0]"})",
         R"({"TP":0,"FP":0,"FN":0,"TN":4,"accuracy":1.0,"error_rate":0.0})"},
        // imbalanced
        {"ml_binary_confusion_matrix", R"({"y_true": "[1, 0, 0, 0, 0, 0, 0, 1, 0]", "y_pred": "[0, 0, 1, 0, 0, 0, 0, 1, 0]"})",
         R"({"TP":1,"FP":1,"FN":1,"TN":6,"accuracy":0.777777777778,"error_rate":0.222222222222})"},
        // one sample, wrong
        {"ml_binary_confusion_matrix", R"({"y_true": "[1]", "y_pred": "[0]"})",
         R"({"TP":0,"FP":0,"FN":1,"TN":0,"accuracy":0.0,"error_rate":1.0})"},
        // more misses than hits
        {"ml_binary_metrics_from_counts", R"({"TP": 7, "FP": 3, "FN": 11, "TN": 2})",
         R"({"accuracy":0.391304347826,"precision":0.7,"recall":0.388888888889,"specificity":0.4,"f1":0.5,"npv":0.153846153846,"balanced_accuracy":0.394444444444,"fpr":0.6,"fnr":0.611111111111,"jaccard":0.333333333333})"},
        // rare positives
        {"ml_binary_metrics_from_counts", R"({"TP": 1, "FP": 999, "FN": 1, "TN": 999})",
         R"({"accuracy":0.5,"precision":0.001,"recall":0.5,"specificity":0.5,"f1":0.00199600798403,"npv":0.999,"balanced_accuracy":0.5,"fpr":0.5,"fnr":0.5,"jaccard":0.000999000999001})"},
        // negative correlation
        {"ml_matthews_correlation", R"({"TP": 7, "FP": 3, "FN": 11, "TN": 2})",
         R"({"mcc":-0.175655062138})"},
        // rare positives
        {"ml_matthews_correlation", R"({"TP": 1, "FP": 999, "FN": 1, "TN": 999})",
         R"({"mcc":0.0})"},
        // perfect
        {"ml_matthews_correlation", R"({"TP": 5, "FP": 0, "FN": 0, "TN": 5})",
         R"({"mcc":1.0})"},
        // no true negatives
        {"ml_matthews_correlation", R"({"TP": 12, "FP": 5, "FN": 3, "TN": 0})",
         R"({"mcc":-0.242535625036})"},
        // beta without an exact binary form
        {"ml_fbeta_score", R"({"TP": 7, "FP": 3, "FN": 11, "beta": 0.79})",
         R"({"precision":0.7,"recall":0.388888888889,"fbeta":0.535405815257})"},
        // F1
        {"ml_fbeta_score", R"({"TP": 7, "FP": 3, "FN": 11, "beta": 1.0})",
         R"({"precision":0.7,"recall":0.388888888889,"fbeta":0.5})"},
        // recall-heavy
        {"ml_fbeta_score", R"({"TP": 30, "FP": 1, "FN": 9, "beta": 3.0})",
         R"({"precision":0.967741935484,"recall":0.769230769231,"fbeta":0.785340314136})"},
        // scores equal to the threshold count as positive
        {"ml_threshold_metrics", R"({"y_true": "[1, 0, 1, 1, 0, 0, 1, 0, 1]", "scores": "[0.9, 0.8, 0.3, 0.6, 0.6, -0.2, 0.6, 0.1, 0.0]", "threshold": 0.6})",
         R"({"TP":3,"FP":2,"FN":2,"TN":2,"precision":0.6,"recall":0.6,"accuracy":0.555555555556})"},
        // labels not 0..k-1, none
        {"ml_cohen_kappa", R"({"y1": "[10, -3, 7, 7, 10, -3, 10]", "y2": "[10, 7, 7, -3, 10, -3, -3]", "weights": "none"})",
         R"({"kappa":0.363636363636})"},
        // labels not 0..k-1, linear
        {"ml_cohen_kappa", R"({"y1": "[10, -3, 7, 7, 10, -3, 10]", "y2": "[10, 7, 7, -3, 10, -3, -3]", "weights": "linear"})",
         R"({"kappa":0.391304347826})"},
        // labels not 0..k-1, quadratic
        {"ml_cohen_kappa", R"({"y1": "[10, -3, 7, 7, 10, -3, 10]", "y2": "[10, 7, 7, -3, 10, -3, -3]", "weights": "quadratic"})",
         R"({"kappa":0.416666666667})"},
        // a class only the second rater uses, none
        {"ml_cohen_kappa", R"({"y1": "[0, 0, 1, 1, 2]", "y2": "[0, 1, 1, 1, 3]", "weights": "none"})",
         R"({"kappa":0.411764705882})"},
        // a class only the second rater uses, linear
        {"ml_cohen_kappa", R"({"y1": "[0, 0, 1, 1, 2]", "y2": "[0, 1, 1, 1, 3]", "weights": "linear"})",
         R"({"kappa":0.583333333333})"},
        // a class only the second rater uses, quadratic
        {"ml_cohen_kappa", R"({"y1": "[0, 0, 1, 1, 2]", "y2": "[0, 1, 1, 1, 3]", "weights": "quadratic"})",
         R"({"kappa":0.761904761905})"},
        // negative labels and a label only predicted
        {"ml_multiclass_confusion_matrix", R"({"y_true": "[3, -1, 3, 0, 0, -1, 3]", "y_pred": "[3, 3, 5, 0, -1, -1, 3]"})",
         R"({"classes":[-1,0,3,5],"matrix":[[1,0,1,0],[1,1,0,0],[0,0,2,1],[0,0,0,0]],"n_correct":4,"accuracy":0.571428571429})"},
        // label 5 only predicted, macro
        {"ml_precision_recall_f1_averaged", R"({"y_true": "[3, -1, 3, 0, 0, -1, 3]", "y_pred": "[3, 3, 5, 0, -1, -1, 3]", "average": "macro"})",
         R"({"precision":0.541666666667,"recall":0.416666666667,"f1":0.458333333333})"},
        // label 5 only predicted, weighted
        {"ml_precision_recall_f1_averaged", R"({"y_true": "[3, -1, 3, 0, 0, -1, 3]", "y_pred": "[3, 3, 5, 0, -1, -1, 3]", "average": "weighted"})",
         R"({"precision":0.714285714286,"recall":0.571428571429,"f1":0.619047619048})"},
        // label 5 only predicted, micro
        {"ml_precision_recall_f1_averaged", R"({"y_true": "[3, -1, 3, 0, 0, -1, 3]", "y_pred": "[3, 3, 5, 0, -1, -1, 3]", "average": "micro"})",
         R"({"precision":0.571428571429,"recall":0.571428571429,"f1":0.571428571429})"},
        // label 5 only predicted
        {"ml_classification_report", R"({"y_true": "[3, -1, 3, 0, 0, -1, 3]", "y_pred": "[3, 3, 5, 0, -1, -1, 3]"})",
         R"({"classes":[-1,0,3,5],"precision":[0.5,1.0,0.666666666667,0.0],"recall":[0.5,0.5,0.666666666667,0.0],"f1":[0.5,0.666666666667,0.666666666667,0.0],"support":[2,2,3,0],"macro_f1":0.458333333333})"},
        // 3 x 4
        {"ml_hamming_loss", R"({"Y_true": "[[1, 0, 1, 0], [0, 1, 1, 1], [0, 0, 0, 0]]", "Y_pred": "[[1, 0, 0, 0], [0, 1, 1, 1], [1, 1, 0, 0]]"})",
         R"({"hamming_loss":0.25,"subset_accuracy":0.333333333333,"n_mismatches":3})"},
        // ties across the classes, negative scores
        {"ml_roc_curve", R"({"y_true": "[1, 0, 1, 0, 1, 0, 0]", "scores": "[0.4, 0.4, -1.5, -1.5, 2.0, 0.4, -3.0]"})",
         R"({"thresholds":[2.0,0.4,-1.5,-3.0],"fpr":[0.0,0.0,0.5,0.75,1.0],"tpr":[0.0,0.333333333333,0.666666666667,1.0,1.0],"auc":0.708333333333})"},
        // ties across the classes, negative scores
        {"ml_roc_auc", R"({"y_true": "[1, 0, 1, 0, 1, 0, 0]", "scores": "[0.4, 0.4, -1.5, -1.5, 2.0, 0.4, -3.0]"})",
         R"({"auc":0.708333333333,"gini":0.416666666667,"n_pos":3,"n_neg":4})"},
        // all scores equal
        {"ml_roc_curve", R"({"y_true": "[0, 1, 0, 1]", "scores": "[7, 7, 7, 7]"})",
         R"({"thresholds":[7.0],"fpr":[0.0,1.0],"tpr":[0.0,1.0],"auc":0.5})"},
        // all scores equal
        {"ml_roc_auc", R"({"y_true": "[0, 1, 0, 1]", "scores": "[7, 7, 7, 7]"})",
         R"({"auc":0.5,"gini":0.0,"n_pos":2,"n_neg":2})"},
        // extreme magnitudes
        {"ml_roc_auc", R"({"y_true": "[0, 1, 1, 0, 0, 1, 0, 0]", "scores": "[1e+300, -1e+300, 5e-324, 0.0, -5e-324, 1e-300, 2.5, 2.5]"})",
         R"({"auc":0.266666666667,"gini":-0.466666666667,"n_pos":3,"n_neg":5})"},
        // five classes, k = 1
        {"ml_top_k_accuracy", R"({"y_true": "[2, 4, 0, 3]", "S": "[[0.1, 0.5, 0.2, 0.15, 0.05], [0.3, 0.1, 0.25, 0.2, 0.15], [0.05, 0.1, 0.2, 0.3, 0.35], [0.4, 0.3, 0.2, 0.07, 0.03]]", "k": 1})",
         R"({"top_k_accuracy":0.0,"n_hits":0})"},
        // five classes, k = 3
        {"ml_top_k_accuracy", R"({"y_true": "[2, 4, 0, 3]", "S": "[[0.1, 0.5, 0.2, 0.15, 0.05], [0.3, 0.1, 0.25, 0.2, 0.15], [0.05, 0.1, 0.2, 0.3, 0.35], [0.4, 0.3, 0.2, 0.07, 0.03]]", "k": 3})",
         R"({"top_k_accuracy":0.25,"n_hits":1})"},
        // confident errors
        {"ml_log_loss_binary", R"({"y_true": "[1, 0, 0, 1, 1, 0]", "p": "[0.99, 0.01, 0.35, 0.05, 0.7, 0.999]"})",
         R"({"log_loss":1.78517434738,"log_loss_bits":2.57546217809})"},
        // four classes
        {"ml_log_loss_multiclass", R"({"y_true": "[3, 0, 1, 3]", "P": "[[0.1, 0.2, 0.3, 0.4], [0.7, 0.1, 0.1, 0.1], [0.25, 0.25, 0.25, 0.25], [0.05, 0.05, 0.1, 0.8]]"})",
         R"({"log_loss":0.720600897062,"perplexity":2.0556680845})"},
        // probabilities 0 and 1 included
        {"ml_brier_score", R"({"y_true": "[1, 0, 1, 0, 1]", "p": "[1.0, 0.0, 0.25, 0.9, 0.5]"})",
         R"({"brier":0.3245})"},
        // labels in any order and sign
        {"ml_balanced_class_weights", R"({"y": "[5, -1, 5, 5, 2, 5, -1]"})",
         R"({"classes":[-1,2,5],"weights":[1.16666666667,2.33333333333,0.583333333333]})"},
        // a predicted label that is no true class
        {"ml_balanced_accuracy", R"({"y_true": "[0, 0, 1, 1, 2, 2, 2]", "y_pred": "[0, 1, 1, 7, 2, 2, 0]"})",
         R"({"balanced_accuracy":0.555555555556,"adjusted":0.333333333333})"},
        // tied scores
        {"ml_average_precision", R"({"y_true": "[1, 0, 1, 1, 0, 0, 0, 1]", "scores": "[0.5, 0.5, 0.2, 0.9, 0.9, 0.1, 0.3, 0.2]"})",
         R"({"average_precision":0.535714285714,"pr_auc_trapezoid":0.555357142857})"},
        // the only positive ranked last
        {"ml_average_precision", R"({"y_true": "[0, 0, 0, 1]", "scores": "[0.4, 0.3, 0.2, 0.1]"})",
         R"({"average_precision":0.25,"pr_auc_trapezoid":0.125})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
}

}  // namespace

}  // namespace classification_reference_cases_test
