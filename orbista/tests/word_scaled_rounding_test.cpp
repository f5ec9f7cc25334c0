// Doubles as 64-bit integers over one power of two, and word ratios rounded
// once, as the neural network kernels use them. Expected doubles from
// CPython 3.11: float(Fraction(n) * 2**e / d).
#include <orbista/framework/word_scaled.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace word_scaled_rounding_test {

namespace {

__int128 power_of_two(int bits) { return static_cast<__int128>(1) << bits; }

struct RatioCase {
    __int128 numerator;
    long exponent;
    std::uint64_t denominator;
    double expected;
};

TEST(WordScaledRatio, RoundsTheExactRatioOnce) {
    const __int128 tie_low = power_of_two(53) + 1;  // halfway between two doubles
    const std::vector<RatioCase> cases = {
        {0, 40, 3, 0.0},
        {1, 0, 3, 0x1.5555555555555p-2},
        {-7, -3, 10, -0x1.6666666666666p-4},
        // Ties go to the even neighbour, also when the tie only shows after
        // dividing; anything above the tie goes up.
        {tie_low, 0, 1, 0x1.0000000000000p+53},
        {power_of_two(53) + 3, 0, 1, 0x1.0000000000002p+53},
        {tie_low * 7, 0, 7, 0x1.0000000000000p+53},
        {tie_low * 7 + 1, 0, 7, 0x1.0000000000001p+53},
        // Numerators beyond 64 bits, denominators of a whole word.
        {power_of_two(100) + 1, -10, 3, 0x1.5555555555555p+88},
        {power_of_two(126) + (power_of_two(126) - 1), 0, 1, 0x1.0000000000000p+127},  // 2^127 - 1
        {-(power_of_two(126) + 12345), 5, 7, -0x1.2492492492492p+128},
        {static_cast<__int128>(1000000000000000000) * 1000000000000, 0, 18446744073709551615ULL, 0x1.93e5939a08ceap+35},
        {1, 0, 18446744073709551557ULL, 0x1.0000000000000p-64},
        {5, -3, 4611686014132420609ULL, 0x1.4000000500000p-63},
        // The edges of the normal doubles that are taken.
        {3, 1022, 1, 0x1.8000000000000p+1023},
        {-1, -1021, 1, -0x1.0000000000000p-1021},
    };
    for (const RatioCase& c : cases) {
        EXPECT_EQ(orbista::word_scaled_ratio_to_double(c.numerator, c.exponent, c.denominator), c.expected)
            << static_cast<double>(c.numerator) << " " << c.exponent;
    }
}

// Past the largest double an infinity; below the normal doubles the
// correctly rounded subnormal, or a zero of the ratio's sign.
TEST(WordScaledRatio, RoundsBeyondTheNormalDoubles) {
    EXPECT_EQ(orbista::word_scaled_ratio_to_double(1, -1022, 1), 0x1p-1022);
    EXPECT_EQ(orbista::word_scaled_ratio_to_double(1, -1074, 1), 0x1p-1074);
    const double vanished = orbista::word_scaled_ratio_to_double(-3, -1080, 7);
    EXPECT_EQ(vanished, 0.0);
    EXPECT_TRUE(std::signbit(vanished));
    EXPECT_EQ(orbista::word_scaled_ratio_to_double(1, 1024, 1), HUGE_VAL);
    // Rounds up past the largest double.
    EXPECT_EQ(orbista::word_scaled_ratio_to_double(power_of_two(54) - 1, 970, 1), HUGE_VAL);
}

TEST(WordScaledDigits, DigitsOverTheLowestSetBit) {
    const std::optional<orbista::WordScaled> words = orbista::word_scaled(std::vector<double>{0.5, 3.0, -0.125, -0.0}, 62);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(words->exponent, -3);
    EXPECT_EQ(words->digits, (std::vector<std::int64_t>{4, 24, -1, 0}));

    const std::optional<orbista::WordScaled> zeros = orbista::word_scaled(std::vector<double>{0.0, -0.0}, 62);
    ASSERT_TRUE(zeros.has_value());
    EXPECT_EQ(zeros->exponent, 0);
    EXPECT_EQ(zeros->digits, (std::vector<std::int64_t>{0, 0}));

    // 1e-320 is 253 * 2^-1071: its fraction does not fit in words.
    EXPECT_FALSE(orbista::word_scaled(std::vector<double>{1e-320, -2e-320}, 62).has_value());
}

TEST(WordScaledDigits, RefusesDigitsWiderThanAsked) {
    EXPECT_TRUE(orbista::word_scaled(std::vector<double>{1.0, 0x1p-60}, 62).has_value());
    EXPECT_FALSE(orbista::word_scaled(std::vector<double>{1.0, 0x1p-62}, 62).has_value());
    EXPECT_FALSE(orbista::word_scaled(std::vector<double>{1e300, 1e-300}, 62).has_value());
    EXPECT_FALSE(orbista::word_scaled(std::vector<double>{-0x1.fffffffffffffp+0, 0x1p-60}, 60).has_value());
}

}  // namespace

}  // namespace word_scaled_rounding_test
