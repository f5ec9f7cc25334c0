// solve on the built-in model with the largest inputs the linear-model and
// model-selection procedures take: 500 rows (the targets' length limit) with
// as many columns as each fit's bound allows, the worst layouts of the
// k-fold cross-validation (one sample per fold), a lasso descent and a
// logistic fit that use up their sweeps and Newton steps, and the 500-wide
// decision functions. Each answered solve includes the checked second run.
#include "solve_benchmarks.hpp"

#include <zv/solve/outcome.hpp>
#include <zv/solve/solve_result.hpp>

#include <string>

namespace {

using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// Deterministic values in [-10, 10) with full binary fractions, as decimal
// numbers with six places typed by a user.
double value_at(int i, int j) {
    const int whole = ((i + 1) * 37 + (j + 3) * 101 + i * j * 13 + i * i * 7) % 2003;
    return whole / 100.15 - 10.0;
}

std::string decimal(double x) { return std::to_string(x); }

std::string rows_text(int rows, int columns) {
    return solve_benchmarks::matrix_text(rows, columns, [](int i, int j) { return decimal(value_at(i, j)); });
}

std::string targets_text(int n) { return list_text(n, [](int i) { return decimal(value_at(i, 997)); }); }

// Labels 0 and 1 that no hyperplane separates, and labels that the first
// feature separates.
std::string mixed_labels_text(int n) { return list_text(n, [](int i) { return std::to_string((i * 7 / 3) % 2); }); }
std::string separable_labels_text(int n) {
    return list_text(n, [](int i) { return std::string(value_at(i, 0) > 0 ? "1" : "0"); });
}

// Solves once per iteration and requires the given outcome: the slowest
// requests of some procedures end in a rejection (a descent or a Newton
// iteration that reaches its limit).
void solve_expecting(benchmark::State& state, const zv::SolveRequest& request, zv::Outcome outcome) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, request);
        benchmark::DoNotOptimize(answer);
        if (answer.outcome != outcome) {
            state.SkipWithError(("unexpected answer: " + std::string(zv::outcome_text(answer.outcome)) + " " + answer.message).c_str());
            break;
        }
    }
}

void BM_RidgeRegression(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_ridge_regression", inputs_of({{"X", text(rows_text(500, columns))},
                                                                      {"y", text(targets_text(500))},
                                                                      {"alpha", zv::JsonValue::number(0.5)}})));
}
BENCHMARK(BM_RidgeRegression)->Arg(10)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LoocvLinearRegression(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_loocv_linear_regression",
                                    inputs_of({{"X", text(rows_text(500, columns))}, {"y", text(targets_text(500))}})));
}
BENCHMARK(BM_LoocvLinearRegression)->Arg(10)->Unit(benchmark::kMillisecond);

// Arguments: columns, folds (500 folds of one sample is the most work).
void BM_KfoldCvLinearRegression(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_kfold_cv_linear_regression",
                                    inputs_of({{"X", text(rows_text(500, columns))},
                                               {"y", text(targets_text(500))},
                                               {"k", zv::JsonValue::integer(state.range(1))}})));
}
BENCHMARK(BM_KfoldCvLinearRegression)->Args({8, 10})->Args({8, 500})->Unit(benchmark::kMillisecond);

// Arguments: rows, columns.
void BM_LassoRegression(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_lasso_regression", inputs_of({{"X", text(rows_text(rows, static_cast<int>(state.range(1))))},
                                                                      {"y", text(targets_text(rows))},
                                                                      {"alpha", zv::JsonValue::number(0.05)}})));
}
BENCHMARK(BM_LassoRegression)->Args({100, 10})->Args({500, 40})->Unit(benchmark::kMillisecond);

// Nearly equal columns and a tiny penalty: the descent creeps for thousands
// of sweeps. With 2 columns it settles within its 20000 sweeps and the exact
// phase confirms its active set; with 40 it uses up the 500 sweeps allowed
// for 500 × 40 entries and is refused.
void BM_LassoRegressionSlowDescent(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const std::string X = solve_benchmarks::matrix_text(500, columns, [](int i, int j) {
        return decimal(value_at(i, 0) / 10.0 + (j > 0 ? value_at(i, j + 2) / 300.0 : 0.0));
    });
    const std::string y = list_text(500, [](int i) {
        return decimal(value_at(i, 0) / 10.0 * 2.0 + value_at(i, 3) / 300.0 + value_at(i, 9) / 100.0);
    });
    solve_expecting(state,
                    request_of("ml_lasso_regression",
                               inputs_of({{"X", text(X)}, {"y", text(y)}, {"alpha", zv::JsonValue::number(1e-06)}})),
                    columns == 2 ? zv::Outcome::Solved : zv::Outcome::InvalidInput);
}
BENCHMARK(BM_LassoRegressionSlowDescent)->Arg(2)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LogisticRegressionFit(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_logistic_regression_fit", inputs_of({{"X", text(rows_text(500, columns))},
                                                                             {"y", text(mixed_labels_text(500))},
                                                                             {"C", zv::JsonValue::number(1.0)}})));
}
BENCHMARK(BM_LogisticRegressionFit)->Arg(8)->Unit(benchmark::kMillisecond);

// Separable data and a huge C: all 200 Newton steps, their sums spread over
// many exponents, then the rejection (the slowest fit within the bound).
void BM_LogisticRegressionFitNoConvergence(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    solve_expecting(state,
                    request_of("ml_logistic_regression_fit", inputs_of({{"X", text(rows_text(500, columns))},
                                                                        {"y", text(separable_labels_text(500))},
                                                                        {"C", zv::JsonValue::number(1e9)}})),
                    zv::Outcome::InvalidInput);
}
BENCHMARK(BM_LogisticRegressionFitNoConvergence)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_LogisticRegressionPredict(benchmark::State& state) {
    solve_request(state, request_of("ml_logistic_regression_predict",
                                    inputs_of({{"w", text(targets_text(500))},
                                               {"b", zv::JsonValue::number(0.25)},
                                               {"X", text(rows_text(500, 500))}})));
}
BENCHMARK(BM_LogisticRegressionPredict)->Unit(benchmark::kMillisecond);

void BM_LinearSvmDecision(benchmark::State& state) {
    solve_request(state, request_of("ml_linear_svm_decision", inputs_of({{"w", text(targets_text(500))},
                                                                         {"b", zv::JsonValue::number(0.25)},
                                                                         {"X", text(rows_text(500, 500))}})));
}
BENCHMARK(BM_LinearSvmDecision)->Unit(benchmark::kMillisecond);

void BM_PerceptronEpoch(benchmark::State& state) {
    solve_request(state, request_of("ml_perceptron_epoch",
                                    inputs_of({{"X", text(rows_text(500, 500))},
                                               {"y", text(list_text(500, [](int i) { return std::string(i % 3 == 0 ? "1" : "-1"); }))},
                                               {"w", text(list_text(500, [](int) { return std::string("0"); }))},
                                               {"b", zv::JsonValue::number(0.0)},
                                               {"lr", zv::JsonValue::number(0.1)}})));
}
BENCHMARK(BM_PerceptronEpoch)->Unit(benchmark::kMillisecond);

void BM_BiasVarianceDecomposition(benchmark::State& state) {
    solve_request(state, request_of("ml_bias_variance_decomposition",
                                    inputs_of({{"P", text(rows_text(100, 500))}, {"f", text(targets_text(500))}})));
}
BENCHMARK(BM_BiasVarianceDecomposition)->Unit(benchmark::kMillisecond);

// The most folds the layout builds.
void BM_KfoldSizesMostFolds(benchmark::State& state) {
    solve_request(state, request_of("ml_kfold_sizes", inputs_of({{"n", zv::JsonValue::integer(1000000000000)},
                                                                 {"k", zv::JsonValue::integer(100000)}})));
}
BENCHMARK(BM_KfoldSizesMostFolds)->Unit(benchmark::kMillisecond);

void BM_TrainTestSplitSizesLargeN(benchmark::State& state) {
    solve_request(state, request_of("ml_train_test_split_sizes", inputs_of({{"n", zv::JsonValue::integer(9000000000000000000)},
                                                                            {"test_size", zv::JsonValue::number(0.07)}})));
}
BENCHMARK(BM_TrainTestSplitSizesLargeN);

}  // namespace
