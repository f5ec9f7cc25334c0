// solve on the built-in model for every documented answered question of the
// classification metrics built on confusion counts (binary confusion matrix,
// metrics from counts and at a threshold, MCC, F-beta, Cohen's kappa, the
// multi-class confusion matrix and averaged precision/recall/F1), and
// 500-sample label vectors for the procedures whose cost grows with the
// number of samples and classes. Each solve includes the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::string_view, 8> kKeys = {
    "ml_binary_confusion_matrix", "ml_binary_metrics_from_counts",  "ml_threshold_metrics",
    "ml_matthews_correlation",    "ml_fbeta_score",                 "ml_cohen_kappa",
    "ml_multiclass_confusion_matrix", "ml_precision_recall_f1_averaged"};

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

// One benchmark per "SOLVED" form of the procedures above, named after the
// key and the form's place among that key's forms.
bool register_documented_forms() {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (std::string_view key : kKeys) {
        int number = 0;
        for (const zv::JsonValue& form : pack.forms) {
            const zv::JsonValue* outcome = form.find("outcome");
            const zv::JsonValue* form_key = form.find("key");
            if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
            if (form_key == nullptr || !form_key->is_string() || form_key->as_string() != key) continue;
            zv::JsonValue request = zv::JsonValue::object();
            request.set("key", *form_key);
            request.set("inputs", *form.find("inputs"));
            const zv::SolveRequest parsed = zv::read_solve_request(request);
            const std::string name = "BM_DocumentedForm/" + std::string(key) + "/" + std::to_string(++number);
            benchmark::RegisterBenchmark(name.c_str(), [parsed](benchmark::State& state) { solve_request(state, parsed); });
        }
    }
    return true;
}

const bool documented_forms_registered = register_documented_forms();

// n labels: i·step mod classes + offset, as a vector text.
std::string labels_text(int n, int step, int classes, int offset) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string((i * step) % classes + offset);
    }
    return text + "]";
}

zv::SolveRequest request_of(std::string_view key, std::initializer_list<std::pair<const char*, zv::JsonValue>> inputs) {
    zv::JsonValue object = zv::JsonValue::object();
    for (const auto& [name, value] : inputs) object.set(name, value);
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(object));
    return zv::read_solve_request(request);
}

zv::JsonValue text(std::string s) { return zv::JsonValue::string(std::move(s)); }

// 0/1 labels: 1 where (i·step) mod period falls in the lower half.
std::string binary_text(int n, int step, int period) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += std::string(i ? ", " : "") + ((i * step) % period < period / 2 ? "1" : "0");
    return text + "]";
}

void BM_BinaryConfusionMatrix500(benchmark::State& state) {
    solve_request(state, request_of("ml_binary_confusion_matrix",
                                    {{"y_true", text(binary_text(500, 1, 2))}, {"y_pred", text(binary_text(500, 7, 5))}}));
}
BENCHMARK(BM_BinaryConfusionMatrix500);

void BM_ThresholdMetrics500(benchmark::State& state) {
    std::string scores = "[";
    for (int i = 0; i < 500; ++i) scores += (i ? ", " : "") + std::to_string(((i * 37) % 101) / 100.0);
    solve_request(state, request_of("ml_threshold_metrics", {{"y_true", text(binary_text(500, 7, 2))},
                                                             {"scores", text(scores + "]")},
                                                             {"threshold", zv::JsonValue::number(0.5)}}));
}
BENCHMARK(BM_ThresholdMetrics500);

// Ten classes over 500 samples.
void BM_CohenKappa500(benchmark::State& state) {
    solve_request(state, request_of("ml_cohen_kappa", {{"y1", text(labels_text(500, 1, 10, 0))},
                                                       {"y2", text(labels_text(500, 3, 10, 0))},
                                                       {"weights", text("quadratic")}}));
}
BENCHMARK(BM_CohenKappa500);

void BM_MulticlassConfusionMatrix500(benchmark::State& state) {
    solve_request(state, request_of("ml_multiclass_confusion_matrix",
                                    {{"y_true", text(labels_text(500, 1, 10, 0))}, {"y_pred", text(labels_text(500, 3, 10, 0))}}));
}
BENCHMARK(BM_MulticlassConfusionMatrix500);

void BM_PrecisionRecallF1Averaged500(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_f1_averaged", {{"y_true", text(labels_text(500, 1, 10, 0))},
                                                                        {"y_pred", text(labels_text(500, 3, 10, 0))},
                                                                        {"average", text("weighted")}}));
}
BENCHMARK(BM_PrecisionRecallF1Averaged500);

// The largest class count the inputs allow: 500 distinct labels per rater, no
// label shared, so 1000 classes and a million weighted cells.
void BM_CohenKappa1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_cohen_kappa", {{"y1", text(labels_text(500, 1, 500, 0))},
                                                       {"y2", text(labels_text(500, 1, 500, 500))},
                                                       {"weights", text("none")}}));
}
BENCHMARK(BM_CohenKappa1000Classes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrecisionRecallF1Averaged1000Classes(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_f1_averaged", {{"y_true", text(labels_text(500, 1, 500, 0))},
                                                                        {"y_pred", text(labels_text(500, 1, 500, 500))},
                                                                        {"average", text("macro")}}));
}
BENCHMARK(BM_PrecisionRecallF1Averaged1000Classes)->Unit(benchmark::kMillisecond);

}  // namespace
