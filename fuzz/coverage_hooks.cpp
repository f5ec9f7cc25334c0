// Coverage hooks for builds instrumented with g++'s
// -fsanitize-coverage=trace-pc,trace-cmp. g++ reports every basic block
// through __sanitizer_cov_trace_pc, which libFuzzer's runtime does not
// support; this file turns each call into a hit on an inline 8-bit counter
// that libFuzzer does read. The comparison hooks are weak no-ops here: in a
// fuzz target libFuzzer's own definitions replace them (and feed its
// comparison-guided mutations); in every other program they cost a call.
//
// This file must itself be compiled without coverage instrumentation.
#include <cstddef>
#include <cstdint>

extern "C" {

// Weak: libFuzzer defines it in fuzz targets; elsewhere nothing listens.
__attribute__((weak)) void __sanitizer_cov_8bit_counters_init(std::uint8_t*, std::uint8_t*) {}

}  // extern "C"

namespace coverage_hooks {

// 2^18 counters: few enough to scan fast, many enough that the blocks of the
// whole program rarely share one.
constexpr unsigned kCounterBits = 18;
constexpr std::size_t kCounters = std::size_t{1} << kCounterBits;
alignas(64) std::uint8_t counters[kCounters];

struct Registration {
    Registration() { __sanitizer_cov_8bit_counters_init(counters, counters + kCounters); }
};
// Runs before main, as the instrumentation of a clang build would.
Registration registration;

}  // namespace coverage_hooks

extern "C" {

__attribute__((no_sanitize_address, no_sanitize_undefined)) void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    // Fibonacci hashing spreads nearby block addresses over the counters.
    const std::uint64_t slot = (static_cast<std::uint64_t>(pc) * 0x9E3779B97F4A7C15ull) >> (64 - coverage_hooks::kCounterBits);
    std::uint8_t& counter = coverage_hooks::counters[slot];
    counter = static_cast<std::uint8_t>(counter + 1);
}

#define ZV_WEAK_HOOK(name, ...) __attribute__((weak)) void name(__VA_ARGS__) {}
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmp1, std::uint8_t, std::uint8_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmp2, std::uint16_t, std::uint16_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmp4, std::uint32_t, std::uint32_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmp8, std::uint64_t, std::uint64_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_const_cmp1, std::uint8_t, std::uint8_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_const_cmp2, std::uint16_t, std::uint16_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_const_cmp4, std::uint32_t, std::uint32_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_const_cmp8, std::uint64_t, std::uint64_t)
ZV_WEAK_HOOK(__sanitizer_cov_trace_switch, unsigned long, void*)
// libFuzzer has no hooks for floating-point comparisons: these stay no-ops.
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmpf, float, float)
ZV_WEAK_HOOK(__sanitizer_cov_trace_cmpd, double, double)
#undef ZV_WEAK_HOOK

}  // extern "C"
