// solve on the built-in model with long rankings for the ranking metrics:
// the mean average precision of one row of 100k to 400k relevance flags (its
// exact sum of hits/k has denominators that grow with the row), the mean
// reciprocal rank of 1000 and 2000 queries of as many flags (its exact mean
// has denominators up to the row length), NDCG and precision/recall at k at
// the 500 entries solve reads and called directly on 100k to 400k, and the
// exact road of the means alone. Each solve includes the checked second run.
#include "solve_benchmarks.hpp"

#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include <zv/py/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using solve_benchmarks::inputs_of;
using solve_benchmarks::list_text;
using solve_benchmarks::request_of;
using solve_benchmarks::solve_request;
using solve_benchmarks::text;

// Flag i is 1 where (i·7919) mod 13 < 5: about 5 hits in every 13 places,
// spread so that the positions k of the hits share few factors.
bool relevant(int i) { return (i * 7919) % 13 < 5; }

std::string relevance_row_text(int n) {
    return list_text(n, [](int i) { return std::string(relevant(i) ? "1" : "0"); });
}

// Queries whose first hits lie at every position in turn (a few queries
// have none), so that the reciprocal ranks have every denominator up to the
// row length.
std::string first_hit_matrix_text(int rows, int columns) {
    return solve_benchmarks::matrix_text(rows, columns, [columns](int i, int j) {
        const int first = (i * 997) % (columns + 7);
        return std::string(j == first || (j > first && relevant(i + j)) ? "1" : "0");
    });
}

void BM_MeanAveragePrecisionOneRow(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_mean_average_precision", inputs_of({{"R", text("[" + relevance_row_text(n) + "]")}})));
}
BENCHMARK(BM_MeanAveragePrecisionOneRow)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

// n queries of n flags: 1000 x 1000 beside 2000 x 2000 shows how the cost
// grows with the entries.
void BM_MeanReciprocalRankSquare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    solve_request(state, request_of("ml_mean_reciprocal_rank", inputs_of({{"R", text(first_hit_matrix_text(n, n))}})));
}
BENCHMARK(BM_MeanReciprocalRankSquare)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The exact road alone, which the means take when the fixed-point bound
// cannot settle a rounding: the average precision of one row by halves.
void BM_AveragePrecisionExactRoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    orbista::ratio_means::RatioMean precisions;
    for (int i = 0; i < n; ++i)
        if (relevant(i)) precisions.terms.push_back({precisions.terms.size() + 1, static_cast<std::uint64_t>(i) + 1});
    precisions.count = precisions.terms.size();
    for (auto _ : state) benchmark::DoNotOptimize(orbista::ratio_means::exact_mean(precisions));
}
BENCHMARK(BM_AveragePrecisionExactRoad)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

// NDCG and precision/recall at k read lists of at most 500 entries through
// solve: at that size, and called directly with the computations on lists of
// 100k to 400k entries, to show that their cost grows with the list alone.
std::string grades_text(int n) {
    return list_text(n, [](int i) { return std::to_string((i * 7919) % 4); });
}

void BM_NdcgAtK500(benchmark::State& state) {
    solve_request(state, request_of("ml_ndcg_at_k", inputs_of({{"rel", text(grades_text(500))},
                                                               {"k", text("250")},
                                                               {"gain", text("exponential")}})));
}
BENCHMARK(BM_NdcgAtK500)->Unit(benchmark::kMicrosecond);

void BM_PrecisionRecallAtK500(benchmark::State& state) {
    solve_request(state, request_of("ml_precision_recall_at_k", inputs_of({{"rel", text(relevance_row_text(500))},
                                                                           {"n_relevant", text("500")},
                                                                           {"k", text("250")}})));
}
BENCHMARK(BM_PrecisionRecallAtK500)->Unit(benchmark::kMicrosecond);

std::vector<double> long_list(int n, bool grades) {
    std::vector<double> xs;
    xs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) xs.push_back(grades ? (i * 7919) % 4 : (relevant(i) ? 1.0 : 0.0));
    return xs;
}

// Calls the computation once per iteration; a rejection stops the benchmark.
template <class Computation>
void compute_directly(benchmark::State& state, Computation computation, const std::vector<zv::RuntimeValue>& args) {
    for (auto _ : state) {
        auto outputs = computation(args);
        if (!outputs) {
            state.SkipWithError("not computed");
            break;
        }
        benchmark::DoNotOptimize(outputs);
    }
}

void BM_NdcgAtKDirect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    compute_directly(state, &orbista::ml_ndcg_at_k,
                     {zv::float_list_value(long_list(n, true)), zv::int_value(n / 2), zv::str_value("exponential")});
}
BENCHMARK(BM_NdcgAtKDirect)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_PrecisionRecallAtKDirect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    compute_directly(state, &orbista::ml_precision_recall_at_k,
                     {zv::float_list_value(long_list(n, false)), zv::int_value(n), zv::int_value(n / 2)});
}
BENCHMARK(BM_PrecisionRecallAtKDirect)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
