// The cost of the arithmetic and ordering operators on the common operand
// pairs. Int and Float pairs should take a few nanoseconds and allocate
// nothing; Fraction pairs go through GMP.
#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using zv::RuntimeValue;
using BinaryOp = zv::Result<RuntimeValue> (*)(const RuntimeValue&, const RuntimeValue&);

// The operation is a template argument, so the call is direct. The operands pass through
// DoNotOptimize on each iteration, so the compiler cannot fold the constants or hoist the call out
// of the loop.
template <BinaryOp op>
void run_binary(benchmark::State& state, RuntimeValue a, RuntimeValue b) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        auto r = op(a, b);
        benchmark::DoNotOptimize(r);
    }
}

void BM_AddInt(benchmark::State& state) { run_binary<&zv::value_add>(state, zv::int_value(123456789), zv::int_value(-987654)); }
BENCHMARK(BM_AddInt);

// 123456789 × -987654 is about -1.22e14: past 32 bits but within 64.
void BM_MulInt(benchmark::State& state) { run_binary<&zv::value_mul>(state, zv::int_value(123456789), zv::int_value(-987654)); }
BENCHMARK(BM_MulInt);

void BM_AddFloat(benchmark::State& state) { run_binary<&zv::value_add>(state, zv::float_value(1.25), zv::float_value(-3.5e-3)); }
BENCHMARK(BM_AddFloat);

void BM_MulFloat(benchmark::State& state) { run_binary<&zv::value_mul>(state, zv::float_value(1.25), zv::float_value(-3.5e-3)); }
BENCHMARK(BM_MulFloat);

void BM_AddIntFloat(benchmark::State& state) { run_binary<&zv::value_add>(state, zv::int_value(7), zv::float_value(0.5)); }
BENCHMARK(BM_AddIntFloat);

// Builds an exact fraction from a numerator and a denominator.
zv::RuntimeValue fraction(long n, long d) { return zv::fraction_value(zv::ExactRational(n, d)); }

// 1/3 + -5/7 = (7 - 15)/21 = -8/21. The product in the next benchmark is -5/21.
void BM_AddFraction(benchmark::State& state) { run_binary<&zv::value_add>(state, fraction(1, 3), fraction(-5, 7)); }
BENCHMARK(BM_AddFraction);

void BM_MulFraction(benchmark::State& state) { run_binary<&zv::value_mul>(state, fraction(1, 3), fraction(-5, 7)); }
BENCHMARK(BM_MulFraction);

// The operation is an `auto` parameter, so the comparison is not tied to BinaryOp's signature.
template <auto compare>
void run_compare(benchmark::State& state, RuntimeValue a, RuntimeValue b) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        auto r = compare(a, b);
        benchmark::DoNotOptimize(r);
    }
}

void BM_LtInt(benchmark::State& state) { run_compare<&zv::value_lt>(state, zv::int_value(5), zv::int_value(7)); }
BENCHMARK(BM_LtInt);

// The left operand is the larger, so this times a false answer.
void BM_LtFloat(benchmark::State& state) { run_compare<&zv::value_lt>(state, zv::float_value(5.5), zv::float_value(-7.25)); }
BENCHMARK(BM_LtFloat);

}  // namespace
