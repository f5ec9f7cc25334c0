// solve on the built-in model for every documented answered question of the
// k-means, hierarchical-clustering and kernel procedures, plus the largest
// inputs they take in practice: 40 points under Ward linkage, and a k-means
// run that needs all 100 iterations. Each solve includes the checked second
// run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 5> kKeys = {"ml_kmeans_step", "ml_kmeans", "ml_hierarchical_clustering",
                                                   "ml_rbf_kernel_matrix", "ml_polynomial_kernel"};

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
            benchmark::RegisterBenchmark(name.c_str(), [parsed](benchmark::State& state) { solve_request(state, parsed); });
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

// 40 points in the plane with distinct pairwise distances (no merge tie).
std::string forty_points_text() {
    std::string text = "[";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) text += ", ";
        text += "[" + std::to_string(i * i) + ", " + std::to_string((i * 37) % 41) + ".5]";
    }
    return text + "]";
}

void BM_HierarchicalFortyPointsWard(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(forty_points_text()));
    inputs.set("method", zv::JsonValue::string("ward"));
    solve_request(state, request_of("ml_hierarchical_clustering", std::move(inputs)));
}
BENCHMARK(BM_HierarchicalFortyPointsWard);

void BM_RbfFortyPoints(benchmark::State& state) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(forty_points_text()));
    inputs.set("gamma", zv::JsonValue::number(0.001));
    solve_request(state, request_of("ml_rbf_kernel_matrix", std::move(inputs)));
}
BENCHMARK(BM_RbfFortyPoints);

// A chain of 100 points that joins the first cluster one point per
// iteration, next to one far point: converges in iteration 100.
void BM_KmeansHundredIterations(benchmark::State& state) {
    const std::string chain =
        "[[0], [1], [150.57], [152.34], [178.14], [191.65], [202.54], [211.1], [218.11], [224.02], [229.1], [233.54], "
        "[237.47], [241], [244.19], [247.11], [249.79], [252.28], [254.6], [256.77], [258.81], [260.74], [262.57], "
        "[264.31], [265.97], [267.56], [269.09], [270.56], [271.98], [273.36], [274.69], [275.98], [277.24], [278.47], "
        "[279.67], [280.84], [281.99], [283.12], [284.23], [285.33], [286.41], [287.47], [288.52], [289.56], [290.59], "
        "[291.62], [292.63], [293.64], [294.65], [295.65], [296.66], [297.66], [298.66], [299.66], [300.67], [301.68], "
        "[302.7], [303.72], [304.75], [305.79], [306.84], [307.91], [308.98], [310.08], [311.19], [312.32], [313.46], "
        "[314.64], [315.84], [317.06], [318.32], [319.61], [320.94], [322.31], [323.73], [325.2], [326.72], [328.31], "
        "[329.96], [331.69], [333.51], [335.42], [337.45], [339.6], [341.89], [344.35], [346.99], [349.86], [353], "
        "[356.45], [360.29], [364.6], [369.5], [375.17], [381.86], [389.93], [400], [413.12], [431.29], [459.06], [1000]]";
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(chain));
    inputs.set("C", zv::JsonValue::string("[[0], [1]]"));
    solve_request(state, request_of("ml_kmeans", std::move(inputs)));
}
BENCHMARK(BM_KmeansHundredIterations);

}  // namespace
