// solve around a trivial native entry: the cost the engine adds to every
// procedure request (reading inputs, checks, the argument map, the answer).
#include <zv/native/arg_map.hpp>
#include <zv/pack/model_pack_loader.hpp>
#include <zv/solve/solve.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace {

// A model with one procedure whose four inputs take different types (a number, a length with a
// unit, a vector and a choice) and that has two outputs, so that solve exercises each kind of
// input reading.
constexpr const char* bench_model = R"json({
  "kinds": {"number": {"unit": "1"}, "length": {"unit": "m", "dim": ["0", "1"]}},
  "relations": [],
  "procedures": [
    {"key": "fixture", "name": "Fixture procedure", "method": "y = f(x)", "primary": "y", "native": true,
     "structured_example": "solve('fixture', x=1, d='2 m', v='1 2 3', mode='fast')",
     "assumptions": ["a fixture"],
     "inputs": [
       {"symbol": "x", "kind": "number", "meaning": "a number", "type": "number"},
       {"symbol": "d", "kind": "length", "meaning": "a length"},
       {"symbol": "v", "kind": "number", "meaning": "a vector", "type": "vector"},
       {"symbol": "mode", "kind": "number", "meaning": "a mode", "type": "choice", "choices": ["fast", "slow"]}
     ],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the result"},
                 {"symbol": "z", "kind": "length", "meaning": "a length out"}]}
  ]
})json";

// The model is loaded once, as a function-local static. The process aborts if it does not load,
// because every benchmark here depends on it.
const zv::ModelPack& bench_pack() {
    static const zv::ModelPack pack = [] {
        auto loaded = zv::load_model_pack(bench_model);
        if (!loaded) {
            std::cerr << "bench model does not load: " << loaded.error() << '\n';
            std::abort();
        }
        zv::ModelPack p = std::move(*loaded);
        // The native entry ignores its key and arguments and returns fixed outputs, so the time
        // measured is the engine's work around it.
        p.native = [](std::string_view, const zv::ArgMap&) {
            zv::NativeResult::Solved solved;
            solved.outputs = {{"y", zv::JsonValue::number(1.5)}, {"z", zv::JsonValue::number(2.0)}};
            return zv::NativeResult{std::move(solved)};
        };
        return p;
    }();
    return pack;
}

// All four inputs are given as text, as a user would type them. The length is written in km while
// its kind's unit is m.
zv::RequestInputs bench_inputs() {
    return {{"x", zv::text_input("2.5")},
            {"d", zv::text_input("3 km")},
            {"v", zv::text_input("1, 2, 3, 4")},
            {"mode", zv::text_input("fast")}};
}

void BM_SolveProcedure(benchmark::State& state) {
    const zv::ModelPack& pack = bench_pack();
    const zv::RequestInputs inputs = bench_inputs();
    const std::optional<std::string> no_target;
    for (auto _ : state) {
        zv::SolveResult r = zv::solve(pack, "fixture", inputs, no_target);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SolveProcedure);

// Only x is given, so d, v and mode are absent. This times the request that cannot be solved as it
// stands.
void BM_SolveNeedsInput(benchmark::State& state) {
    const zv::ModelPack& pack = bench_pack();
    const zv::RequestInputs inputs = {{"x", zv::int_input(1)}};
    const std::optional<std::string> no_target;
    for (auto _ : state) {
        zv::SolveResult r = zv::solve(pack, "fixture", inputs, no_target);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SolveNeedsInput);

void BM_SolveResultJson(benchmark::State& state) {
    // The request is solved once, before the loop, so only turning the result into JSON is timed.
    const zv::SolveResult r = zv::solve(bench_pack(), "fixture", bench_inputs(), std::nullopt);
    for (auto _ : state) benchmark::DoNotOptimize(zv::solve_result_json(r));
}
BENCHMARK(BM_SolveResultJson);

}  // namespace
