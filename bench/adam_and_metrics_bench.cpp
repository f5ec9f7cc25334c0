// solve on the built-in model for every documented solved question of the
// Adam and AdamW steps, the cosine schedule, MSLE, MAPE, adjusted R^2, MRR,
// MAP and the min-max scaler (each answer includes its checked second run),
// and MAPE over 500 values in exact fractions.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>
#include <zv/num/number_text.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

const std::set<std::string> kKeys = {
    "ml_adam_step",     "ml_adamw_step",  "ml_cosine_lr_schedule",   "ml_mean_squared_log_error",
    "ml_mape",          "ml_adjusted_r2", "ml_mean_reciprocal_rank", "ml_mean_average_precision",
    "ml_minmax_scaler",
};

struct DocumentedRequest {
    std::string label;
    zv::SolveRequest request;
};

// The "SOLVED" forms of these procedures, in the model data's order.
const std::vector<DocumentedRequest>& documented_requests() {
    static const std::vector<DocumentedRequest> requests = [] {
        std::vector<DocumentedRequest> found;
        for (const zv::JsonValue& form : orbista::builtin_model().forms) {
            const zv::JsonValue* outcome = form.find("outcome");
            const zv::JsonValue* key = form.find("key");
            if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
            if (key == nullptr || !key->is_string() || !kKeys.contains(key->as_string())) continue;
            zv::JsonValue request = zv::JsonValue::object();
            request.append_member("key", *key);
            request.append_member("inputs", *form.find("inputs"));
            found.push_back({form.find("q")->as_string(), zv::read_solve_request(request)});
        }
        return found;
    }();
    return requests;
}

void BM_SolveDocumentedForm(benchmark::State& state) {
    const auto& requests = documented_requests();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= requests.size()) {
        state.SkipWithError("fewer documented solved questions than benchmarked");
        return;
    }
    const DocumentedRequest& documented = requests[index];
    state.SetLabel(documented.label.substr(0, 60));
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, documented.request);
        if (answer.outcome != "SOLVED") {
            state.SkipWithError(("not solved: " + answer.message).c_str());
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}
// Two solved questions for each of the nine procedures.
BENCHMARK(BM_SolveDocumentedForm)->DenseRange(0, 17);

// A list text of n doubles with long binary expansions, so that every exact
// fraction has a large power-of-two denominator.
std::string list_text(std::size_t n, double scale, double shift) {
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += zv::float_repr((1.0 + 0.37 * static_cast<double>(i)) * scale + shift);
    }
    return text + "]";
}

void BM_MapeOf500Values(benchmark::State& state) {
    const zv::ModelPack& pack = orbista::builtin_model();
    const zv::RequestInputs inputs = {{"y_true", zv::text_input(list_text(500, 1.0, 0.0))},
                                      {"y_pred", zv::text_input(list_text(500, 1.05, 0.013))}};
    const std::optional<std::string> no_target;
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, "ml_mape", inputs, no_target);
        if (answer.outcome != "SOLVED") {
            state.SkipWithError(("not solved: " + answer.message).c_str());
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_MapeOf500Values)->Unit(benchmark::kMicrosecond);

}  // namespace
