// solve on the built-in model for every documented answered question of the
// optimizer, regression-metric, ranking-metric and preprocessing procedures
// (SGD momentum, learning-rate schedules, regression metrics, Tweedie
// deviance, precision/recall and NDCG at k, one-hot encoding, scalers), and
// 500-element inputs for the procedures that compute on exact fractions.
// Each solve includes the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 10> kKeys = {
    "ml_sgd_momentum_step", "ml_step_lr_schedule",      "ml_warmup_cosine_lr_schedule", "ml_regression_metrics",
    "ml_tweedie_deviance",  "ml_precision_recall_at_k", "ml_ndcg_at_k",                 "ml_one_hot_encoding",
    "ml_standard_scaler",   "ml_robust_scaler"};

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

// A vector text of n values with non-trivial binary fractions.
std::string vector_text(int n, double scale, double offset) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(offset + scale * ((i * 37) % 101) / 7.0);
    }
    return text + "]";
}

std::string column_matrix_text(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += "[" + std::to_string(0.1 * ((i * 53) % 211) + 0.3) + "]";
    }
    return text + "]";
}

zv::SolveRequest request_of(std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    return zv::read_solve_request(request);
}

void BM_SgdMomentum500(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("w", zv::JsonValue::string(vector_text(500, 0.3, -1.0)));
    inputs.set("grad", zv::JsonValue::string(vector_text(500, 0.01, -0.05)));
    inputs.set("buf", zv::JsonValue::string(vector_text(500, 0.02, 0.0)));
    inputs.set("lr", zv::JsonValue::number(0.01));
    inputs.set("momentum", zv::JsonValue::number(0.9));
    inputs.set("nesterov", zv::JsonValue::string("yes"));
    inputs.set("weight_decay", zv::JsonValue::number(0.0001));
    solve_request(state, request_of("ml_sgd_momentum_step", std::move(inputs)));
}
BENCHMARK(BM_SgdMomentum500);

void BM_StandardScaler500(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(column_matrix_text(500)));
    solve_request(state, request_of("ml_standard_scaler", std::move(inputs)));
}
BENCHMARK(BM_StandardScaler500);

void BM_RobustScaler500(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(column_matrix_text(500)));
    solve_request(state, request_of("ml_robust_scaler", std::move(inputs)));
}
BENCHMARK(BM_RobustScaler500);

void BM_RegressionMetrics500(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("y_true", zv::JsonValue::string(vector_text(500, 1.0, 0.0)));
    inputs.set("y_pred", zv::JsonValue::string(vector_text(500, 0.9, 0.2)));
    solve_request(state, request_of("ml_regression_metrics", std::move(inputs)));
}
BENCHMARK(BM_RegressionMetrics500);

}  // namespace
