// solve on the built-in model with the declared 500 samples for the
// classification metrics whose work grows with the samples and classes: the
// confusion-count metrics (binary and multi-class confusion matrices, metrics
// at a threshold, Cohen's kappa, averaged precision/recall/F1, up to the 1000
// classes the inputs allow), and the per-class reports, calibration, ROC
// curves and areas (the pair-counting AUC compares up to 250 x 250 pairs in
// exact fractions), average precision, top-k accuracy, the binary log loss and
// the Brier score. Each solve includes the checked second run.
#include "solve_benchmarks.hpp"

#include <string>

namespace {

using solve_benchmarks::cyclic_labels_text;
using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// 0/1 labels: 1 where (i·step) mod period falls in the lower half.
std::string binary_text(int n, int step, int period) {
    return list_text(n, [&](int i) { return std::string((i * step) % period < period / 2 ? "1" : "0"); });
}

// n probabilities strictly inside (0, 1) with non-trivial binary fractions
// and some repeats (ties between scores).
std::string probability_text(int n) {
    return list_text(n, [](int i) { return std::to_string(0.01 + 0.98 * ((i * 37) % 97) / 96.0); });
}

// n rows of k scores, distinct within each row.
std::string score_matrix_text(int n, int k) {
    return solve_benchmarks::matrix_text(
        n, k, [](int i, int j) { return std::to_string(0.001 * ((i * 31 + j * 17) % 997) + 0.0001 * j); });
}

void BM_BinaryConfusionMatrix500(benchmark::State& state) {
    solve_request(state, request_of("ml_binary_confusion_matrix", inputs_of({{"y_true", text(binary_text(500, 1, 2))},
                                                                             {"y_pred", text(binary_text(500, 7, 5))}})));
}
BENCHMARK(BM_BinaryConfusionMatrix500);

void BM_ThresholdMetrics500(benchmark::State& state) {
    const std::string scores = list_text(500, [](int i) { return std::to_string(((i * 37) % 101) / 100.0); });
    solve_request(state, request_of("ml_threshold_metrics", inputs_of({{"y_true", text(binary_text(500, 7, 2))},
                                                                       {"scores", text(scores)},
                                                                       {"threshold", zv::JsonValue::number(0.5)}})));
}
BENCHMARK(BM_ThresholdMetrics500);

// Ten classes over 500 samples.
void BM_CohenKappa500(benchmark::State& state) {
    solve_request(state, request_of("ml_cohen_kappa", inputs_of({{"y1", text(cyclic_labels_text(500, 10, 1))},
                                                                 {"y2", text(cyclic_labels_text(500, 10, 3))},
                                                                 {"weights", text("quadratic")}})));
}
BENCHMARK(BM_CohenKappa500);

void BM_MulticlassConfusionMatrix500(benchmark::State& state) {
    solve_request(state,
                  request_of("ml_multiclass_confusion_matrix", inputs_of({{"y_true", text(cyclic_labels_text(500, 10, 1))},
                                                                          {"y_pred", text(cyclic_labels_text(500, 10, 3))}})));
}
BENCHMARK(BM_MulticlassConfusionMatrix500);

void BM_PrecisionRecallF1Averaged500(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_f1_averaged",
                                    inputs_of({{"y_true", text(cyclic_labels_text(500, 10, 1))},
                                               {"y_pred", text(cyclic_labels_text(500, 10, 3))},
                                               {"average", text("weighted")}})));
}
BENCHMARK(BM_PrecisionRecallF1Averaged500);

// The largest class count the inputs allow: 500 distinct labels per rater, no
// label shared, so 1000 classes and a million weighted cells.
void BM_CohenKappa1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_cohen_kappa", inputs_of({{"y1", text(cyclic_labels_text(500, 500, 1))},
                                                                 {"y2", text(cyclic_labels_text(500, 500, 1, 500))},
                                                                 {"weights", text("none")}})));
}
BENCHMARK(BM_CohenKappa1000Classes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrecisionRecallF1Averaged1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_f1_averaged",
                                    inputs_of({{"y_true", text(cyclic_labels_text(500, 500, 1))},
                                               {"y_pred", text(cyclic_labels_text(500, 500, 1, 500))},
                                               {"average", text("macro")}})));
}
BENCHMARK(BM_PrecisionRecallF1Averaged1000Classes)->Unit(benchmark::kMillisecond);

// The scored, probability, label and top-k inputs are built once, at start-up.
bool register_samples500() {
    using solve_benchmarks::register_solve;
    const std::string binary = cyclic_labels_text(500, 2, 1);
    const std::string scores = probability_text(500);

    const zv::JsonValue scored = inputs_of({{"y_true", text(binary)}, {"scores", text(scores)}});
    for (const char* key : {"ml_roc_auc", "ml_roc_curve", "ml_average_precision"}) {
        register_solve(std::string("BM_Samples500/") + key, request_of(key, scored));
    }

    zv::JsonValue probabilities = inputs_of({{"y_true", text(binary)}, {"p", text(scores)}});
    for (const char* key : {"ml_brier_score", "ml_log_loss_binary"}) {
        register_solve(std::string("BM_Samples500/") + key, request_of(key, probabilities));
    }
    probabilities.set("n_bins", text("10"));
    register_solve("BM_Samples500/ml_expected_calibration_error",
                   request_of("ml_expected_calibration_error", probabilities));

    const zv::JsonValue labels =
        inputs_of({{"y_true", text(cyclic_labels_text(500, 7, 3))}, {"y_pred", text(cyclic_labels_text(500, 7, 5))}});
    for (const char* key : {"ml_classification_report", "ml_balanced_accuracy"}) {
        register_solve(std::string("BM_Samples500/") + key, request_of(key, labels));
    }

    register_solve("BM_Samples500/ml_top_k_accuracy",
                   request_of("ml_top_k_accuracy", inputs_of({{"y_true", text(cyclic_labels_text(500, 10, 3))},
                                                              {"S", text(score_matrix_text(500, 10))},
                                                              {"k", text("3")}})));
    return true;
}

const bool samples500_registered = register_samples500();

}  // namespace
