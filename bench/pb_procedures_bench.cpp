// solve on the built-in model for every documented answered question of the
// classification metrics of per-class reports, multi-label agreement,
// calibration, ROC curves and areas, top-k accuracy, log losses, the Brier
// score, balanced classes and average precision; and inputs of the declared
// 500 samples for the procedures whose work grows fastest (the pair-counting
// AUC compares up to 250 x 250 pairs in exact fractions). Each solve includes
// the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 12> kKeys = {
    "ml_classification_report", "ml_hamming_loss",    "ml_expected_calibration_error", "ml_roc_curve",
    "ml_roc_auc",               "ml_top_k_accuracy",  "ml_log_loss_binary",            "ml_log_loss_multiclass",
    "ml_brier_score",           "ml_balanced_accuracy", "ml_balanced_class_weights",   "ml_average_precision"};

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

// n whole-number labels cycling through `classes` values with a stride, so
// that every class occurs and the order is mixed.
std::string label_text(int n, int classes, int stride) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string((i * stride) % classes);
    }
    return text + "]";
}

// n probabilities strictly inside (0, 1) with non-trivial binary fractions
// and some repeats (ties between scores).
std::string probability_text(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(0.01 + 0.98 * ((i * 37) % 97) / 96.0);
    }
    return text + "]";
}

// n rows of k scores, distinct within each row.
std::string score_matrix_text(int n, int k) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        text += i > 0 ? ", [" : "[";
        for (int j = 0; j < k; ++j) {
            if (j > 0) text += ", ";
            text += std::to_string(0.001 * ((i * 31 + j * 17) % 997) + 0.0001 * j);
        }
        text += "]";
    }
    return text + "]";
}

void register_large(std::string_view name, std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    const zv::SolveRequest parsed = zv::read_solve_request(request);
    benchmark::RegisterBenchmark(std::string(name).c_str(),
                                 [parsed](benchmark::State& state) { solve_request(state, parsed); });
}

bool register_large_inputs() {
    const auto str = [](std::string text) { return zv::JsonValue::string(std::move(text)); };
    const std::string binary = label_text(500, 2, 1);
    const std::string scores = probability_text(500);

    zv::JsonValue scored = zv::JsonValue::object();
    scored.set("y_true", str(binary));
    scored.set("scores", str(scores));
    register_large("BM_Samples500/ml_roc_auc", "ml_roc_auc", scored);
    register_large("BM_Samples500/ml_roc_curve", "ml_roc_curve", scored);
    register_large("BM_Samples500/ml_average_precision", "ml_average_precision", scored);

    zv::JsonValue probabilities = zv::JsonValue::object();
    probabilities.set("y_true", str(binary));
    probabilities.set("p", str(scores));
    register_large("BM_Samples500/ml_brier_score", "ml_brier_score", probabilities);
    register_large("BM_Samples500/ml_log_loss_binary", "ml_log_loss_binary", probabilities);
    probabilities.set("n_bins", str("10"));
    register_large("BM_Samples500/ml_expected_calibration_error", "ml_expected_calibration_error", probabilities);

    zv::JsonValue labels = zv::JsonValue::object();
    labels.set("y_true", str(label_text(500, 7, 3)));
    labels.set("y_pred", str(label_text(500, 7, 5)));
    register_large("BM_Samples500/ml_classification_report", "ml_classification_report", labels);
    register_large("BM_Samples500/ml_balanced_accuracy", "ml_balanced_accuracy", labels);

    zv::JsonValue top_k = zv::JsonValue::object();
    top_k.set("y_true", str(label_text(500, 10, 3)));
    top_k.set("S", str(score_matrix_text(500, 10)));
    top_k.set("k", str("3"));
    register_large("BM_Samples500/ml_top_k_accuracy", "ml_top_k_accuracy", top_k);
    return true;
}

const bool large_inputs_registered = register_large_inputs();

}  // namespace
