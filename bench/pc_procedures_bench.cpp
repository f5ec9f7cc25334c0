// solve on the built-in model for every documented answered question of the
// naive Bayes, decision-stump, nearest-neighbour and distance procedures, and
// inputs of a few hundred rows for those whose cost grows with the rows
// (exact distances and ranking, exact per-class moments, the split search
// that rescores both sides of every candidate). Each solve includes the
// checked second run.
#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/solve.hpp>
#include <zv/json/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// Procedure keys whose documented forms get a benchmark each; forms are registered key by key in
// this order.
constexpr std::array<std::string_view, 8> kKeys = {
    "ml_gaussian_naive_bayes",      "ml_multinomial_naive_bayes",       "ml_bernoulli_naive_bayes",
    "ml_decision_stump_regression", "ml_decision_stump_classification", "ml_knn_classify",
    "ml_knn_regress",               "ml_distance_metrics"};

// Each iteration runs one full solve on the shared built-in model; an outcome other than "SOLVED"
// stops the benchmark with the model's message, so a rejected input never shows up as a fast
// timing.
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
    // The whole form list is scanned once per key, and only forms that are both "SOLVED" and carry
    // this key are counted.
    for (std::string_view key : kKeys) {
        // Restarts per key, so names run /1, /2, ... within each key.
        int number = 0;
        for (const zv::JsonValue& form : pack.forms) {
            const zv::JsonValue* outcome = form.find("outcome");
            const zv::JsonValue* form_key = form.find("key");
            if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
            if (form_key == nullptr || !form_key->is_string() || form_key->as_string() != key) continue;
            zv::JsonValue request = zv::JsonValue::object();
            request.set("key", *form_key);
            // The form's stored inputs are copied as they are, so the benchmark sees exactly the
            // documented question.
            request.set("inputs", *form.find("inputs"));
            // Parsing happens once at registration; the lambda captures its own copy, so timed
            // iterations measure solve alone.
            const zv::SolveRequest parsed = zv::read_solve_request(request);
            const std::string name = "BM_DocumentedForm/" + std::string(key) + "/" + std::to_string(++number);
            benchmark::RegisterBenchmark(name.c_str(), [parsed](benchmark::State& state) { solve_request(state, parsed); });
        }
    }
    return true;
}

// Initialising this namespace-scope constant runs the registration during static initialisation,
// before the benchmark runner starts; the value itself is never read.
const bool documented_forms_registered = register_documented_forms();

// Deterministic pseudo-random values: a whole number in [0, modulus) or a
// number with a non-trivial binary fraction.
int whole_at(int i, int j, int modulus) { return ((i + 1) * 37 + (j + 3) * 101 + i * j * 13) % modulus; }
// Example: whole_at(0, 0, 997) = (37 + 303 + 0) % 997 = 340, so fractional_at(0, 0) = 340 / 7,
// about 48.571.
double fractional_at(int i, int j) { return whole_at(i, j, 997) / 7.0 + 0.1 * j; }

std::string matrix_text(int rows, int columns, bool whole, int modulus) {
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        text += i > 0 ? ", [" : "[";
        for (int j = 0; j < columns; ++j) {
            if (j > 0) text += ", ";
            // std::to_string writes a double with six decimals, so fractional entries reach the
            // model rounded to that text; modulus is only used on the whole-number branch.
            text += whole ? std::to_string(whole_at(i, j, modulus)) : std::to_string(fractional_at(i, j));
        }
        text += "]";
    }
    return text + "]";
}

// Labels 0 .. classes - 1, or targets with binary fractions.
std::string vector_text(int n, int classes) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        // classes > 0 gives labels, e.g. i = 0: (37 + 1010) % 1009 = 38, and 38 % 3 = 2; classes
        // == 0 gives real-valued targets from column 5.
        text += classes > 0 ? std::to_string(whole_at(i, 7, 1009) % classes) : std::to_string(fractional_at(i, 5));
    }
    return text + "]";
}

// Wraps key and inputs in the {"key", "inputs"} object that read_solve_request expects.
zv::SolveRequest request_of(std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    return zv::read_solve_request(request);
}

void BM_GaussianNaiveBayesRows(benchmark::State& state) {
    // Row count comes from the Arg value (100 or 500).
    const int n = static_cast<int>(state.range(0));
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(matrix_text(n, 4, false, 0)));
    inputs.set("y", zv::JsonValue::string(vector_text(n, 3)));
    // Query point with four entries to match the four columns of X.
    inputs.set("x", zv::JsonValue::string("[40.5, 70.25, 60.125, 20.0625]"));
    solve_request(state, request_of("ml_gaussian_naive_bayes", std::move(inputs)));
}
BENCHMARK(BM_GaussianNaiveBayesRows)->Arg(100)->Arg(500);

void BM_KnnRegressionRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(matrix_text(n, 4, false, 0)));
    inputs.set("y", zv::JsonValue::string(vector_text(n, 0)));
    inputs.set("x", zv::JsonValue::string("[40.5, 70.25, 60.125, 20.0625]"));
    // Five neighbours by Euclidean distance, weighted by distance.
    inputs.set("k", zv::JsonValue::integer(5));
    inputs.set("metric", zv::JsonValue::string("euclidean"));
    inputs.set("weights", zv::JsonValue::string("distance"));
    solve_request(state, request_of("ml_knn_regress", std::move(inputs)));
}
BENCHMARK(BM_KnnRegressionRows)->Arg(100)->Arg(500);

void BM_DecisionStumpRegressionRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zv::JsonValue inputs = zv::JsonValue::object();
    // Whole values below 50 leave at most 50 distinct values per feature, with many repeats across
    // rows.
    inputs.set("X", zv::JsonValue::string(matrix_text(n, 2, true, 50)));
    inputs.set("y", zv::JsonValue::string(vector_text(n, 0)));
    solve_request(state, request_of("ml_decision_stump_regression", std::move(inputs)));
}
// Reported in milliseconds, with 100 and 300 rows.
BENCHMARK(BM_DecisionStumpRegressionRows)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_DecisionStumpClassificationRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("X", zv::JsonValue::string(matrix_text(n, 2, true, 50)));
    inputs.set("y", zv::JsonValue::string(vector_text(n, 3)));
    // The second argument picks the criterion: 0 means "gini", anything else "entropy".
    inputs.set("criterion", zv::JsonValue::string(state.range(1) == 0 ? "gini" : "entropy"));
    solve_request(state, request_of("ml_decision_stump_classification", std::move(inputs)));
}
// Same 300 rows under each criterion, so the two timings differ only in the impurity measure.
BENCHMARK(BM_DecisionStumpClassificationRows)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond);

}  // namespace
