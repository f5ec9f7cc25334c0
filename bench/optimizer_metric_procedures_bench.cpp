// solve on the built-in model with 500-element inputs for the optimizer,
// regression-metric and preprocessing procedures that compute on exact
// fractions: the SGD momentum step, the standard and robust scalers, the
// regression metrics and MAPE. Each solve includes the checked second run.
#include "solve_benchmarks.hpp"

#include <zv/num/number_text.hpp>

#include <string>

namespace {

using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// A vector text of n values with non-trivial binary fractions.
std::string vector_text(int n, double scale, double offset) {
    return list_text(n, [&](int i) { return std::to_string(offset + scale * ((i * 37) % 101) / 7.0); });
}

std::string column_matrix_text(int n) {
    return solve_benchmarks::matrix_text(n, 1, [](int i, int) { return std::to_string(0.1 * ((i * 53) % 211) + 0.3); });
}

// A list text of n doubles with long binary expansions, so that every exact
// fraction has a large power-of-two denominator.
std::string long_fraction_text(int n, double scale, double shift) {
    return list_text(n, [&](int i) { return zv::float_repr((1.0 + 0.37 * static_cast<double>(i)) * scale + shift); });
}

void BM_SgdMomentum500(benchmark::State& state) {
    solve_request(state, request_of("ml_sgd_momentum_step", inputs_of({{"w", text(vector_text(500, 0.3, -1.0))},
                                                                       {"grad", text(vector_text(500, 0.01, -0.05))},
                                                                       {"buf", text(vector_text(500, 0.02, 0.0))},
                                                                       {"lr", zv::JsonValue::number(0.01)},
                                                                       {"momentum", zv::JsonValue::number(0.9)},
                                                                       {"nesterov", text("yes")},
                                                                       {"weight_decay", zv::JsonValue::number(0.0001)}})));
}
BENCHMARK(BM_SgdMomentum500);

void BM_StandardScaler500(benchmark::State& state) {
    solve_request(state, request_of("ml_standard_scaler", inputs_of({{"X", text(column_matrix_text(500))}})));
}
BENCHMARK(BM_StandardScaler500);

void BM_RobustScaler500(benchmark::State& state) {
    solve_request(state, request_of("ml_robust_scaler", inputs_of({{"X", text(column_matrix_text(500))}})));
}
BENCHMARK(BM_RobustScaler500);

void BM_RegressionMetrics500(benchmark::State& state) {
    solve_request(state, request_of("ml_regression_metrics", inputs_of({{"y_true", text(vector_text(500, 1.0, 0.0))},
                                                                        {"y_pred", text(vector_text(500, 0.9, 0.2))}})));
}
BENCHMARK(BM_RegressionMetrics500);

void BM_MapeOf500Values(benchmark::State& state) {
    solve_request(state, request_of("ml_mape", inputs_of({{"y_true", text(long_fraction_text(500, 1.0, 0.0))},
                                                          {"y_pred", text(long_fraction_text(500, 1.05, 0.013))}})));
}
BENCHMARK(BM_MapeOf500Values)->Unit(benchmark::kMicrosecond);

}  // namespace
