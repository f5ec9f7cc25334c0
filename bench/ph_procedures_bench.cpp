// solve on the built-in model for every documented answered question of the
// clustering-metric, information-theory and dimensionality-reduction
// procedures, plus the largest inputs they take: 500 labelled points for the
// silhouette and the Davies-Bouldin and Calinski-Harabasz indices, 500 labels
// for the adjusted mutual information, and 200 samples of 8 features for
// principal component analysis. Each solve includes the checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>
#include <zv/num/number_text.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 15> kKeys = {
    "ml_silhouette_score",          "ml_rand_index",
    "ml_normalized_mutual_information", "ml_mutual_information_labels",
    "ml_homogeneity_completeness_v_measure", "ml_kl_divergence_discrete",
    "ml_joint_conditional_entropy", "ml_information_gain",
    "ml_impurity_from_counts",      "ml_pca",
    "ml_adjusted_mutual_information", "ml_entropy",
    "ml_gini_split",                "ml_davies_bouldin_index",
    "ml_calinski_harabasz_index",
};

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

// One benchmark per "SOLVED" form, named after the key and the form's place
// among that key's forms.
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
            benchmark::RegisterBenchmark(name.c_str(), [parsed](benchmark::State& state) { solve_request(state, parsed); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}

const bool documented_forms_registered = register_documented_forms();

zv::SolveRequest request_of(std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    return zv::read_solve_request(request);
}

// n points in the plane in k loose groups, with coordinates whose exact
// binary values are long fractions, and their group labels.
std::string grouped_points_text(int n, int k) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        const int group = i % k;
        const double x = 10.0 * group + 0.37 * ((i * 7) % 13);
        const double y = -5.0 * group + 0.29 * ((i * 11) % 17);
        text += "[" + zv::float_repr(x) + ", " + zv::float_repr(y) + "]";
    }
    return text + "]";
}

std::string labels_text(int n, int k, int step) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string((i * step) % k);
    }
    return text + "]";
}

void solve_points(benchmark::State& state, std::string_view key) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(grouped_points_text(500, 5)));
    inputs.set("labels", zv::JsonValue::string(labels_text(500, 5, 1)));
    solve_request(state, request_of(key, std::move(inputs)));
}

void BM_SilhouetteOf500Points(benchmark::State& state) { solve_points(state, "ml_silhouette_score"); }
BENCHMARK(BM_SilhouetteOf500Points)->Unit(benchmark::kMillisecond);

void BM_DaviesBouldinOf500Points(benchmark::State& state) { solve_points(state, "ml_davies_bouldin_index"); }
BENCHMARK(BM_DaviesBouldinOf500Points)->Unit(benchmark::kMillisecond);

void BM_CalinskiHarabaszOf500Points(benchmark::State& state) { solve_points(state, "ml_calinski_harabasz_index"); }
BENCHMARK(BM_CalinskiHarabaszOf500Points)->Unit(benchmark::kMillisecond);

// 500 labels in 10 classes against 12 clusters: the expected information
// sums about N x (number of classes) hypergeometric terms.
void BM_AdjustedMutualInformationOf500Labels(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("labels_true", zv::JsonValue::string(labels_text(500, 10, 1)));
    inputs.set("labels_pred", zv::JsonValue::string(labels_text(500, 12, 7)));
    inputs.set("method", zv::JsonValue::string("arithmetic"));
    solve_request(state, request_of("ml_adjusted_mutual_information", std::move(inputs)));
}
BENCHMARK(BM_AdjustedMutualInformationOf500Labels)->Unit(benchmark::kMillisecond);

// 200 samples of 8 features: exact covariance, then 100 Jacobi sweeps.
void BM_PcaOf200SamplesAnd8Features(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) text += ", ";
        text += "[";
        for (int j = 0; j < 8; ++j) {
            if (j > 0) text += ", ";
            text += zv::float_repr(0.1 * ((i * (j + 3) + j * j) % 29) + 0.013 * i * (j % 3));
        }
        text += "]";
    }
    text += "]";
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(text));
    solve_request(state, request_of("ml_pca", std::move(inputs)));
}
BENCHMARK(BM_PcaOf200SamplesAnd8Features)->Unit(benchmark::kMillisecond);

}  // namespace
