// The width of word_scaled digits and 128-bit integers as big integers, at
// the edges of their ranges.
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>

#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace word_scaled_wide_test {

namespace {

// word_scaled_bits gives the bit length of the largest digit magnitude, with the sign not counted,
// so the exponent is passed as 0 and only the digits matter. For example, in {3, -4} the magnitude
// 4 needs 3 bits and 3 needs only 2, so the answer is 3. An empty or all-zero column gives 0, and
// 2^61 or -(2^62 - 1) each need 62.
TEST(WordScaledWide, BitsOfTheWidestDigit) {
    const struct {
        std::vector<std::int64_t> digits;
        int bits;
    } cases[] = {
        {{}, 0},
        {{0, 0}, 0},
        {{1, -1}, 1},
        {{3, -4}, 3},
        {{std::int64_t{1} << 61, 5}, 62},
        {{-((std::int64_t{1} << 62) - 1)}, 62},
    };
    for (const auto& c : cases) EXPECT_EQ(orbista::word_scaled_bits(orbista::WordScaled{c.digits, 0}), c.bits);
}

// bigint_from_i128 must agree with the decimal parse on both sides of the 64-bit boundary and at
// both ends of __int128. The last case is the minimum, whose magnitude is one more than max and so
// has no positive __int128.
TEST(WordScaledWide, WideIntegersBecomeTheSameBigIntegers) {
    const __int128 max = std::numeric_limits<__int128>::max();
    const struct {
        __int128 x;
        std::string digits;
    } cases[] = {
        {0, "0"},
        {-1, "-1"},
        {static_cast<__int128>(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {static_cast<__int128>(std::numeric_limits<std::uint64_t>::max()) + 1, "18446744073709551616"},
        {max, "170141183460469231731687303715884105727"},
        {-max, "-170141183460469231731687303715884105727"},
        {-max - 1, "-170141183460469231731687303715884105728"},
    };
    for (const auto& c : cases) EXPECT_EQ(orbista::bigint_from_i128(c.x), zv::BigInteger(c.digits)) << c.digits;
}

}  // namespace

}  // namespace word_scaled_wide_test
