// The stack-partials fsum and its two short cuts against the runtime's:
// the same double (bit for bit, sign of zero included) or the same error, on
// sums chosen to break a careless one (ties to even decided by far-away bits,
// cancellation down to the last bit, the edges of the normal range and of the
// short cut's window, overflowing partial sums, non-finite terms) and on many
// seeded random sums of wide magnitudes.
#include "support/special_numbers.hpp"

#include <orbista/framework/exact_sum.hpp>

#include <zv/base/result.hpp>
#include <zv/py/builtins.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace exact_sum_test {

namespace {

using zv_test::kInf;
using zv_test::kNaN;

std::string outcome(const zv::Result<double>& r) {
    if (!r) return zv::format_runtime_error(r.error());
    std::uint64_t bits = 0;
    const double x = *r;
    std::memcpy(&bits, &x, sizeof bits);
    return std::to_string(bits);
}

void expect_same_as_runtime(const std::vector<double>& xs) {
    EXPECT_EQ(outcome(orbista::exact_sum(xs)), outcome(zv::fsum_doubles(xs)));
}

TEST(ExactSum, AgreesWithTheRuntimesFsumOnHardSums) {
    const double tiny = std::ldexp(1.0, -53);
    const std::vector<std::vector<double>> cases = {
        {},
        {0.0},
        {-0.0},
        {-0.0, -0.0},
        {1.0, -1.0},
        {0.1, 0.2, 0.3},
        {1.0, tiny},                                // a tie, kept even
        {1.0, tiny, std::ldexp(1.0, -100)},         // the far bit breaks the tie upwards
        {1.0, tiny, -std::ldexp(1.0, -100)},        // and downwards
        {1.0 + 2 * tiny, tiny},                     // a tie rounded up to even
        // Ties and near-ties a float sum with error terms must leave to the
        // exact roads: half an ulp above 1, and half the narrower gap below
        // a power of two.
        {0.5, 0.5, tiny / 2, tiny / 2},
        {0.5, 0.5, tiny / 2, tiny / 2, std::ldexp(1.0, -100)},
        {0.5, 0.5, -tiny / 4, -tiny / 4},
        {0.5, 0.5, -tiny / 4, -tiny / 4, -std::ldexp(1.0, -100)},
        {0.5, 0.5, -tiny / 4, -tiny / 4, std::ldexp(1.0, -100)},
        {0.5, 0.5, -tiny / 8, -tiny / 8, -std::ldexp(1.0, -100)},
        {1e16, 1.0, -1e16},
        {1e100, 1.0, -1e100, 1e-100},
        {std::ldexp(1.0, 1014), std::ldexp(1.0, 1014), -std::ldexp(1.0, 1014)},
        {1e308, 1e308, -1e308},                     // an intermediate overflow
        {1e308, 1e308},
        {std::ldexp(1.0, -1022), -std::ldexp(1.0, -1022) + std::ldexp(1.0, -1074)},
        {std::ldexp(1.0, -1000), -std::ldexp(1.0, -1000) * (1 + tiny * 2)},
        {5e-324, 1.0},
        {2.2250738585072014e-308, 1e-300},
        {kInf, 1.0},
        {kInf, -kInf},
        {kNaN, 1.0},
        {1.0, kInf, 1e308, 1e308},
        {std::ldexp(1.0, 60), 1.0, std::ldexp(1.0, -59)},
        {std::ldexp(1.0, 60), 1.0, std::ldexp(1.0, -60)},
        // Terms whose exponents lie close together are summed on one 128-bit
        // integer. Its window for three terms spans 71 binades: a tie of
        // 2^70 broken upwards by a term 71 binades down, and the same one
        // binade wider, which the partials sum;
        {std::ldexp(1.0, 70), std::ldexp(1.0, 17), std::ldexp(1.0, -1)},
        {std::ldexp(1.0, 71), std::ldexp(1.0, 18), std::ldexp(1.0, -1)},
        // a tie kept even, the carry of rounding up to the next power of
        // two, and a cancellation to exactly zero;
        {std::ldexp(1.0, 60), std::ldexp(1.0, 7), std::ldexp(3.0, -10), -std::ldexp(3.0, -10)},
        {std::ldexp(1.0, 60) - std::ldexp(1.0, 7), std::ldexp(1.0, 6), std::ldexp(1.0, -10)},
        {0.1, -0.1, 0.25, -0.25},
        // terms just below 2^1001 (the integer) and at it (the partials);
        {std::ldexp(1.0, 1000), std::ldexp(1.0, 1000), std::ldexp(1.0, 947)},
        {std::ldexp(1.0, 1001), std::ldexp(1.0, 1001), std::ldexp(1.0, 948)},
        // normal terms whose sum is normal, and whose sum is subnormal (the
        // partials round it), and a subnormal term.
        {std::ldexp(1.5, -1022), -std::ldexp(1.0, -1022), std::ldexp(1.0, -1020)},
        {std::ldexp(1.5, -1022), -std::ldexp(1.0, -1022), 0.0},
        {std::ldexp(1.5, -1000), 5e-324, -std::ldexp(1.0, -1000)},
    };
    for (const std::vector<double>& xs : cases) {
        SCOPED_TRACE(::testing::PrintToString(xs));
        expect_same_as_runtime(xs);
    }
    // 64 terms take the short cut, 65 the runtime's road.
    expect_same_as_runtime(std::vector<double>(64, 0.1));
    expect_same_as_runtime(std::vector<double>(65, 0.1));
}

TEST(ExactSum, AgreesWithTheRuntimesFsumOnRandomSums) {
    std::mt19937_64 random(20261214);
    std::uniform_int_distribution<int> length(1, 70);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const int spread : {0, 8, 60, 130, 400}) {
        std::uniform_int_distribution<int> exponent(-spread / 2, spread / 2);
        for (int trial = 0; trial < 2000; ++trial) {
            std::vector<double> xs(static_cast<std::size_t>(length(random)));
            for (double& x : xs) x = std::ldexp(unit(random), exponent(random));
            // Now and then a term cancels an earlier one exactly.
            if (xs.size() > 2 && trial % 3 == 0) xs.back() = -xs.front();
            SCOPED_TRACE(::testing::PrintToString(xs));
            expect_same_as_runtime(xs);
        }
    }
}

}  // namespace

}  // namespace exact_sum_test
