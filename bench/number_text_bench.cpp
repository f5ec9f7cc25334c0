/*
 * Times zv::float_repr and zv::format_number with a second argument of 12 on a double that changes
 * every iteration.
 */
#include <zv/num/number_text.hpp>

#include <benchmark/benchmark.h>

namespace {

void BM_FloatRepr(benchmark::State& state) {
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::float_repr(x));
        // x changes on every pass, so no iteration reuses the previous input.
        x += 1.0000001;
    }
}
BENCHMARK(BM_FloatRepr);

void BM_FormatNumber12(benchmark::State& state) {
    double x = 1.0 / 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::format_number(x, 12));
        // Multiplying by 1.0001 keeps x changing, while its digits stay non-terminating.
        x *= 1.0001;
    }
}
BENCHMARK(BM_FormatNumber12);

}  // namespace
