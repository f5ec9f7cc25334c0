// solve on the built-in model for the classification metrics at the largest
// inputs their declarations allow: 500-entry vectors, as many classes as two
// 500-label lists can hold (1000), 250 x 250 positive-negative pairs, counts
// at the 64-bit limit, and wide score and probability matrices (whose column
// count has no declared bound). Each solve includes the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Times one full solve per iteration on the built-in model. The caller builds and parses the
// request once, outside the timed loop, so parsing is not measured. DoNotOptimize runs before the
// outcome check, so even a failing answer is kept. The first outcome other than "SOLVED" marks the
// benchmark skipped with the solver's message and ends the loop.
void solve_request(benchmark::State& state, const zv::SolveRequest& request) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, request);
        benchmark::DoNotOptimize(answer);
        if (answer.outcome != "SOLVED") {
            state.SkipWithError(("not solved: " + answer.message).c_str());
            break;
        }
    }
}

// Inputs are set on the inner object in list order. The key and the inputs are wrapped as {"key":
// ..., "inputs": {...}}, the same shape read_solve_request reads from the model forms elsewhere.
zv::SolveRequest request_of(std::string_view key, std::initializer_list<std::pair<const char*, zv::JsonValue>> inputs) {
    zv::JsonValue object = zv::JsonValue::object();
    for (const auto& [name, value] : inputs) object.set(name, value);
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(object));
    return zv::read_solve_request(request);
}

// List and matrix inputs built below go in as JSON strings holding list text, not as JSON arrays;
// counts and weights use integer or number values.
zv::JsonValue text(std::string s) { return zv::JsonValue::string(std::move(s)); }

// "[f(0), f(1), ..., f(n - 1)]".
std::string list_text(int n, const std::function<std::string(int)>& entry) {
    std::string out = "[";
    // Only the first entry gets an empty separator. For example, n = 3 with entries "a", "b", "c"
    // gives "[a, b, c]", and n = 0 gives "[]".
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry(i);
    return out + "]";
}

// Whole-number labels (i·step) mod classes + offset.
std::string labels_text(int n, int step, int classes, int offset) {
    // For example, n = 4, step = 7, classes = 2, offset = 0 gives [0, 1, 0, 1]. With step 1,
    // classes 500 and offset 500, the labels run 500..999, none shared with offset 0, which is how
    // the benchmarks below reach 1000 classes.
    return list_text(n, [=](int i) { return std::to_string((i * step) % classes + offset); });
}

// 0/1 labels alternating, so that both classes hold 250 of 500.
std::string binary_text(int n) {
    // Odd i gives "1", so n = 4 gives [0, 1, 0, 1].
    return list_text(n, [](int i) { return std::string(i % 2 ? "1" : "0"); });
}

// Distinct values in (0, 1): (i·379 mod 997 + 1) / 1000, a different one for
// each of 500 entries.
std::string probability(int i) { return std::to_string(((i * 379) % 997 + 1) / 1000.0); }

void BM_BinaryConfusionMatrix500(benchmark::State& state) {
    // Since 7 is odd, (i·7) mod 2 equals i mod 2, so y_pred matches y_true entry for entry.
    solve_request(state, request_of("ml_binary_confusion_matrix",
                                    {{"y_true", text(binary_text(500))}, {"y_pred", text(labels_text(500, 7, 2, 0))}}));
}
BENCHMARK(BM_BinaryConfusionMatrix500);

void BM_ThresholdMetrics500(benchmark::State& state) {
    solve_request(state, request_of("ml_threshold_metrics", {{"y_true", text(binary_text(500))},
                                                             {"scores", text(list_text(500, probability))},
                                                             {"threshold", zv::JsonValue::number(0.5)}}));
}
BENCHMARK(BM_ThresholdMetrics500);

// Counts at the 64-bit limit: the margins' product reaches about 2^256.
void BM_CountMetricsAt64BitLimit(benchmark::State& state, const char* key) {
    // TP, FN and TN all take INT64_MAX, while FP is 3.
    const zv::JsonValue big = zv::JsonValue::integer(INT64_MAX);
    solve_request(state, request_of(key, {{"TP", big}, {"FP", zv::JsonValue::integer(3)}, {"FN", big}, {"TN", big}}));
}
// Each capture registers a separately named benchmark, passing its key as the extra argument, so
// both procedures get the same four counts.
BENCHMARK_CAPTURE(BM_CountMetricsAt64BitLimit, metrics_from_counts, "ml_binary_metrics_from_counts");
BENCHMARK_CAPTURE(BM_CountMetricsAt64BitLimit, matthews_correlation, "ml_matthews_correlation");

// A weight with the largest exact denominator: the F-beta score stays exact.
void BM_FbetaScoreSubnormalBeta(benchmark::State& state) {
    // 5e-324 is the smallest positive subnormal double, exactly 2^-1074. That makes the weight's
    // denominator as large as a double can carry.
    solve_request(state, request_of("ml_fbeta_score", {{"TP", zv::JsonValue::integer(INT64_MAX)},
                                                       {"FP", zv::JsonValue::integer(1)},
                                                       {"FN", zv::JsonValue::integer(INT64_MAX)},
                                                       {"beta", zv::JsonValue::number(5e-324)}}));
}
BENCHMARK(BM_FbetaScoreSubnormalBeta);

// 500 distinct labels per list, none shared: 1000 classes, a million cells.
void BM_CohenKappa1000Classes(benchmark::State& state) {
    // y1 holds labels 0..499 and y2 holds 500..999, each once.
    solve_request(state, request_of("ml_cohen_kappa", {{"y1", text(labels_text(500, 1, 500, 0))},
                                                       {"y2", text(labels_text(500, 1, 500, 500))},
                                                       {"weights", text("quadratic")}}));
}
BENCHMARK(BM_CohenKappa1000Classes)->Unit(benchmark::kMillisecond);

void BM_MulticlassConfusionMatrix1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_multiclass_confusion_matrix", {{"y_true", text(labels_text(500, 1, 500, 0))},
                                                                       {"y_pred", text(labels_text(500, 1, 500, 500))}}));
}
BENCHMARK(BM_MulticlassConfusionMatrix1000Classes)->Unit(benchmark::kMillisecond);

void BM_PrecisionRecallF1Averaged1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_f1_averaged", {{"y_true", text(labels_text(500, 1, 500, 0))},
                                                                        {"y_pred", text(labels_text(500, 1, 500, 500))},
                                                                        {"average", text("weighted")}}));
}
BENCHMARK(BM_PrecisionRecallF1Averaged1000Classes)->Unit(benchmark::kMillisecond);

void BM_ClassificationReport1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_classification_report", {{"y_true", text(labels_text(500, 1, 500, 0))},
                                                                 {"y_pred", text(labels_text(500, 1, 500, 500))}}));
}
BENCHMARK(BM_ClassificationReport1000Classes)->Unit(benchmark::kMillisecond);

void BM_BalancedAccuracy500Classes(benchmark::State& state) {
    // Because 3 and 500 share no factor, 3i mod 500 visits each label 0..499 once. It equals i
    // only where 2i ≡ 0 (mod 500), at i = 0 and i = 250, so just two predictions match.
    solve_request(state, request_of("ml_balanced_accuracy", {{"y_true", text(labels_text(500, 1, 500, 0))},
                                                             {"y_pred", text(labels_text(500, 3, 500, 0))}}));
}
BENCHMARK(BM_BalancedAccuracy500Classes)->Unit(benchmark::kMillisecond);

void BM_BalancedClassWeights500Classes(benchmark::State& state) {
    // Each of the 500 classes appears exactly once.
    solve_request(state, request_of("ml_balanced_class_weights", {{"y", text(labels_text(500, 1, 500, 0))}}));
}
BENCHMARK(BM_BalancedClassWeights500Classes)->Unit(benchmark::kMillisecond);

// 500 rows of 100 labels.
void BM_HammingLoss500x100(benchmark::State& state) {
    const auto rows = [](int shift) {
        return list_text(500, [shift](int i) {
            // Entry j of row i is "0" where (i + j·shift) mod 3 is 0, else "1". For row 0 with
            // shift 1 the row starts 0, 1, 1, 0. Y_true uses shift 1 and Y_pred shift 2, so the
            // rows differ in some places.
            return list_text(100, [=](int j) { return std::string((i + j * shift) % 3 ? "1" : "0"); });
        });
    };
    solve_request(state, request_of("ml_hamming_loss", {{"Y_true", text(rows(1))}, {"Y_pred", text(rows(2))}}));
}
BENCHMARK(BM_HammingLoss500x100)->Unit(benchmark::kMillisecond);

void BM_ExpectedCalibrationError500(benchmark::State& state) {
    // Here n_bins is an integer value, 100 bins over the 500 probabilities.
    solve_request(state, request_of("ml_expected_calibration_error", {{"y_true", text(binary_text(500))},
                                                                      {"p", text(list_text(500, probability))},
                                                                      {"n_bins", zv::JsonValue::integer(100)}}));
}
BENCHMARK(BM_ExpectedCalibrationError500)->Unit(benchmark::kMillisecond);

// 500 distinct scores: 500 thresholds and 501 points per rate list.
void BM_RocCurve500(benchmark::State& state) {
    // 997 is prime and 379 is not a multiple of it, so i·379 mod 997 differs for every i below
    // 997. That keeps all 500 scores distinct, with no tied thresholds.
    solve_request(state, request_of("ml_roc_curve",
                                    {{"y_true", text(binary_text(500))}, {"scores", text(list_text(500, probability))}}));
}
BENCHMARK(BM_RocCurve500)->Unit(benchmark::kMillisecond);

// 250 positives against 250 negatives: 62,500 exact comparisons.
void BM_RocAuc500(benchmark::State& state) {
    // Alternating labels put 250 positives against 250 negatives.
    solve_request(state, request_of("ml_roc_auc",
                                    {{"y_true", text(binary_text(500))}, {"scores", text(list_text(500, probability))}}));
}
BENCHMARK(BM_RocAuc500)->Unit(benchmark::kMillisecond);

void BM_AveragePrecision500(benchmark::State& state) {
    solve_request(state, request_of("ml_average_precision",
                                    {{"y_true", text(binary_text(500))}, {"scores", text(list_text(500, probability))}}));
}
BENCHMARK(BM_AveragePrecision500)->Unit(benchmark::kMillisecond);

// Rows of distinct scores: K = columns, 500 rows (or one very wide row).
void BM_TopKAccuracy(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    // Every row is the same list 0..columns-1, so the score ranking is identical in each row.
    const std::string row = list_text(columns, [](int j) { return std::to_string(j); });
    // Labels are 7i mod columns and k is columns / 2 with integer division. {500, 3} gives k = 1,
    // and {1, 100000} gives one row of 100000 scores with k = 50000.
    solve_request(state, request_of("ml_top_k_accuracy", {{"y_true", text(labels_text(rows, 7, columns, 0))},
                                                          {"S", text(list_text(rows, [&](int) { return row; }))},
                                                          {"k", zv::JsonValue::integer(columns / 2)}}));
}
BENCHMARK(BM_TopKAccuracy)->Args({500, 3})->Args({500, 1000})->Args({1, 100000})->Unit(benchmark::kMillisecond);

void BM_LogLossBinary500(benchmark::State& state) {
    solve_request(state, request_of("ml_log_loss_binary",
                                    {{"y_true", text(binary_text(500))}, {"p", text(list_text(500, probability))}}));
}
BENCHMARK(BM_LogLossBinary500)->Unit(benchmark::kMillisecond);

// 1024 columns of 2^-10: every row sums to 1 exactly.
void BM_LogLossMulticlass500x1024(benchmark::State& state) {
    // 1024 · 2^-10 = 1, so each row sums to 1 exactly. Labels 7i mod 1024 stay within the 1024
    // columns.
    const std::string row = list_text(1024, [](int) { return std::string("0.0009765625"); });
    solve_request(state, request_of("ml_log_loss_multiclass", {{"y_true", text(labels_text(500, 7, 1024, 0))},
                                                               {"P", text(list_text(500, [&](int) { return row; }))}}));
}
BENCHMARK(BM_LogLossMulticlass500x1024)->Unit(benchmark::kMillisecond);

void BM_BrierScore500(benchmark::State& state) {
    solve_request(state, request_of("ml_brier_score",
                                    {{"y_true", text(binary_text(500))}, {"p", text(list_text(500, probability))}}));
}
BENCHMARK(BM_BrierScore500)->Unit(benchmark::kMillisecond);

}  // namespace
