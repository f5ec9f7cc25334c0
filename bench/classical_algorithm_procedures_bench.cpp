// solve on the built-in model with the largest inputs the classical
// algorithms take in practice: a few hundred rows for those whose cost grows
// with the rows (naive Bayes with exact per-class moments, nearest neighbours
// with exact distances and ranking, the decision-stump split search that
// rescores both sides of every candidate), 40 points under Ward linkage and
// the RBF kernel, and a k-means run that needs all 100 iterations. Each solve
// includes the checked second run.
#include "solve_benchmarks.hpp"

#include <string>

namespace {

using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// Deterministic pseudo-random values: a whole number in [0, modulus) or a
// number with a non-trivial binary fraction.
int whole_at(int i, int j, int modulus) { return ((i + 1) * 37 + (j + 3) * 101 + i * j * 13) % modulus; }
double fractional_at(int i, int j) { return whole_at(i, j, 997) / 7.0 + 0.1 * j; }

// Rows of whole numbers below the modulus, or of fractional values.
std::string rows_text(int rows, int columns, bool whole, int modulus) {
    return solve_benchmarks::matrix_text(rows, columns, [&](int i, int j) {
        return whole ? std::to_string(whole_at(i, j, modulus)) : std::to_string(fractional_at(i, j));
    });
}

// Labels 0 .. classes - 1, or targets with binary fractions.
std::string targets_text(int n, int classes) {
    return list_text(n, [&](int i) {
        return classes > 0 ? std::to_string(whole_at(i, 7, 1009) % classes) : std::to_string(fractional_at(i, 5));
    });
}

// A query of `columns` fractional values, off every training point.
std::string query_text(int columns) {
    return list_text(columns, [](int j) { return std::to_string(fractional_at(3, j) + 0.015625); });
}

void BM_GaussianNaiveBayesRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int d = static_cast<int>(state.range(1));
    solve_request(state, request_of("ml_gaussian_naive_bayes", inputs_of({{"X", text(rows_text(n, d, false, 0))},
                                                                          {"y", text(targets_text(n, 3))},
                                                                          {"x", text(query_text(d))}})));
}
// Up to the largest input allowed: 500 rows (y) of 500 features (x).
BENCHMARK(BM_GaussianNaiveBayesRows)->Args({100, 4})->Args({500, 4})->Args({500, 500})->Unit(benchmark::kMillisecond);

void BM_KnnRegressionRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int d = static_cast<int>(state.range(1));
    solve_request(state, request_of("ml_knn_regress", inputs_of({{"X", text(rows_text(n, d, false, 0))},
                                                                 {"y", text(targets_text(n, 0))},
                                                                 {"x", text(query_text(d))},
                                                                 {"k", zv::JsonValue::integer(5)},
                                                                 {"metric", text("euclidean")},
                                                                 {"weights", text("distance")}})));
}
// Up to the largest input allowed: 500 training points (y) of 500 coordinates (x).
BENCHMARK(BM_KnnRegressionRows)->Args({100, 4})->Args({500, 4})->Args({500, 500})->Unit(benchmark::kMillisecond);

void BM_DecisionStumpRegressionRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_decision_stump_regression",
                                    inputs_of({{"X", text(rows_text(n, 2, true, 50))}, {"y", text(targets_text(n, 0))}})));
}
// 500 rows is the most y takes.
BENCHMARK(BM_DecisionStumpRegressionRows)->Arg(100)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_DecisionStumpClassificationRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_decision_stump_classification",
                                    inputs_of({{"X", text(rows_text(n, 2, true, 50))},
                                               {"y", text(targets_text(n, 3))},
                                               {"criterion", text(state.range(1) == 0 ? "gini" : "entropy")}})));
}
BENCHMARK(BM_DecisionStumpClassificationRows)
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

// Wide split searches at 500 rows: 10 columns, and the 100 columns of the
// largest search the stumps run, each column with 50 distinct values or with
// (nearly) every value distinct, which makes 499 candidates per column.
void BM_DecisionStumpWide(benchmark::State& state) {
    const int modulus = state.range(1) == 0 ? 50 : 9973;
    const int columns = static_cast<int>(state.range(2));
    solve_request(state, request_of("ml_decision_stump_classification",
                                    inputs_of({{"X", text(rows_text(500, columns, true, modulus))},
                                               {"y", text(targets_text(500, 3))},
                                               {"criterion", text(state.range(0) == 0 ? "gini" : "entropy")}})));
}
BENCHMARK(BM_DecisionStumpWide)
    ->Args({0, 0, 10})
    ->Args({1, 0, 10})
    ->Args({0, 1, 10})
    ->Args({1, 1, 10})
    ->Args({0, 1, 100})
    ->Args({1, 1, 100})
    ->Unit(benchmark::kMillisecond);

// 40 points in the plane with distinct pairwise distances (no merge tie).
std::string forty_points_text() {
    return list_text(40, [](int i) { return "[" + std::to_string(i * i) + ", " + std::to_string((i * 37) % 41) + ".5]"; });
}

void BM_HierarchicalFortyPointsWard(benchmark::State& state) {
    solve_request(state, request_of("ml_hierarchical_clustering",
                                    inputs_of({{"X", text(forty_points_text())}, {"method", text("ward")}})));
}
BENCHMARK(BM_HierarchicalFortyPointsWard);

void BM_RbfFortyPoints(benchmark::State& state) {
    solve_request(state, request_of("ml_rbf_kernel_matrix",
                                    inputs_of({{"X", text(forty_points_text())}, {"gamma", zv::JsonValue::number(0.001)}})));
}
BENCHMARK(BM_RbfFortyPoints);

// The largest kernel matrix the capability forms: 500 points of 4
// coordinates (a million coordinate differences).
void BM_RbfLargestMatrix(benchmark::State& state) {
    solve_request(state, request_of("ml_rbf_kernel_matrix", inputs_of({{"X", text(rows_text(500, 4, false, 0))},
                                                                       {"gamma", zv::JsonValue::number(0.001)}})));
}
BENCHMARK(BM_RbfLargestMatrix)->Unit(benchmark::kMillisecond);

// The largest k-means assignment: 1000 points of 10 coordinates against 10
// centroids (100000 coordinate differences), one step.
void BM_KmeansStepLargest(benchmark::State& state) {
    solve_request(state, request_of("ml_kmeans_step", inputs_of({{"X", text(rows_text(1000, 10, false, 0))},
                                                                 {"C", text(rows_text(10, 10, false, 0))}})));
}
BENCHMARK(BM_KmeansStepLargest)->Unit(benchmark::kMillisecond);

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
    solve_request(state, request_of("ml_kmeans", inputs_of({{"X", text(chain)}, {"C", text("[[0], [1]]")}})));
}
BENCHMARK(BM_KmeansHundredIterations);

}  // namespace
