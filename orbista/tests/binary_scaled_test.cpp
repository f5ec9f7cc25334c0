// Doubles as big integers over one power of two, and the rounding of their
// scaled quotients: every value must be the one exact rationals give.
#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>

#include <zv/bignum/bignum.hpp>

#include "support/pseudo_random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace binary_scaled_test {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

zv::BigInteger big(const std::string& digits) { return zv::BigInteger(digits); }

// The reference: the exact rational, rounded once by the runtime.
double exact_rounding(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    return zv::rational_to_double(orbista::scaled_ratio(numerator, exponent, denominator));
}

TEST(BinaryScaled, DigitsTimesThePowerGiveEachDoubleBack) {
    const std::vector<std::vector<double>> columns = {
        {0.1, -2.5, 0.0, -0.0, 1e300, 5e-324, -1e-310, 3.0},
        {0.0, -0.0},
        {1024.0, 3.0, -0.75},
        {},
    };
    for (const std::vector<double>& column : columns) {
        const orbista::BinaryScaled scaled = orbista::binary_scaled(column);
        ASSERT_EQ(scaled.digits.size(), column.size());
        for (std::size_t i = 0; i < column.size(); ++i) {
            SCOPED_TRACE(column[i]);
            const zv::ExactRational back = orbista::scaled_ratio(scaled.digits[i], scaled.exponent, zv::BigInteger(1));
            EXPECT_EQ(back, *zv::rational_from_double(column[i]));
        }
    }
    // The power is that of the lowest set bit: 0.75 = 3 * 2^-2 leaves odd digits.
    const std::vector<double> quarters = {1024.0, 3.0, -0.75};
    const orbista::BinaryScaled scaled = orbista::binary_scaled(quarters);
    EXPECT_EQ(scaled.exponent, -2);
    EXPECT_EQ(scaled.digits[0], zv::BigInteger(4096));
    EXPECT_EQ(scaled.digits[2], zv::BigInteger(-3));
}

TEST(BinaryScaled, QuotientsRoundLikeTheExactRational) {
    struct Case {
        zv::BigInteger numerator;
        long exponent;
        zv::BigInteger denominator;
        double expected;
    };
    // Expected values: CPython's float of the exact Fraction.
    const Case cases[] = {
        {zv::BigInteger(1), 0, zv::BigInteger(3), 0.3333333333333333},
        {zv::BigInteger(-2), 0, zv::BigInteger(3), -0.6666666666666666},
        {zv::BigInteger(0), 100, zv::BigInteger(7), 0.0},
        // 2^53 + 1 and 2^53 + 3 lie halfway between two doubles: ties go to the even one.
        {big("9007199254740993"), 0, zv::BigInteger(1), 9007199254740992.0},
        {big("9007199254740995"), 0, zv::BigInteger(1), 9007199254740996.0},
        // Just above the halfway point, only the remainder tells: in one word
        // and in several.
        {big("18014398509481987"), 0, zv::BigInteger(2), 9007199254740994.0},
        {big("18014398509481985"), -1, zv::BigInteger(1), 9007199254740992.0},
        {big("90071992547409930000000000000000000001"), 0, big("10000000000000000000000"), 9007199254740994.0},
        // A long numerator and denominator.
        {big("123456789012345678901234567890123456789012345678901234567890"), -40,
         big("987654321098765432109876543210987654321"), 113686836.68564472},
        // Results among the subnormals and at the edges of the range.
        {zv::BigInteger(1), -1074, zv::BigInteger(1), 5e-324},
        {zv::BigInteger(3), -1075, zv::BigInteger(1), 1e-323},
        {zv::BigInteger(1), -1022, zv::BigInteger(3), 7.41691286169067e-309},
        {zv::BigInteger(1), -1021, zv::BigInteger(3), 1.4833825723381344e-308},
        {zv::BigInteger(1), -1076, zv::BigInteger(1), 0.0},
        {zv::BigInteger(-1), 1024, zv::BigInteger(3), -5.992310449541053e+307},
        {zv::BigInteger(1), 1024, zv::BigInteger(1), kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numerator.get_str() + " * 2^" + std::to_string(c.exponent) + " / " + c.denominator.get_str());
        const double got = orbista::scaled_ratio_to_double(c.numerator, c.exponent, c.denominator);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(got, exact_rounding(c.numerator, c.exponent, c.denominator));
    }
}

// Numerators and denominators of many sizes, with exponents that reach the
// subnormals and the largest doubles: the fast rounding agrees bit for bit
// with MPFR's rounding of the exact rational.
TEST(BinaryScaled, QuotientsAgreeWithExactRoundingAcrossSizes) {
    zv_test::XorShift random(0x9E3779B97F4A7C15ULL);
    auto next = [&random] { return random.next(); };
    for (int trial = 0; trial < 4000; ++trial) {
        zv::BigInteger numerator(static_cast<unsigned long>(next() | 1));
        zv::BigInteger denominator(static_cast<unsigned long>(next() % 1000 + 1));
        for (std::uint64_t words = next() % 3; words > 0; --words) {
            numerator = numerator * zv::BigInteger(static_cast<unsigned long>(next() | 1));
            denominator = denominator * zv::BigInteger(static_cast<unsigned long>(next() | 1));
        }
        if (next() % 2 == 0) numerator = -numerator;
        const long exponent = static_cast<long>(next() % 2400) - 1200;
        const double got = orbista::scaled_ratio_to_double(numerator, exponent, denominator);
        const double expected = exact_rounding(numerator, exponent, denominator);
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << trial;
        ASSERT_EQ(got, expected) << numerator.get_str() << " * 2^" << exponent << " / " << denominator.get_str();
    }
}

// The word form holds the same digits and power as binary_scaled while the
// digits are short enough, and declines otherwise.
TEST(WordScaled, SameDigitsAsBinaryScaledOrNone) {
    struct Case {
        std::vector<double> column;
        int digit_bits;
        bool fits;
    };
    const std::vector<Case> cases = {
        {{1024.0, 3.0, -0.75}, 32, true},
        {{0.0, -0.0}, 32, true},
        {{0.5, -2.5, 0.0, 7.0, 1e9}, 40, true},
        {{0.1, 1.0}, 60, true},     // 0.1 needs 55 bits over 2^-56
        {{0.1, 1.0}, 32, false},
        {{1e300, 1.0}, 62, false},  // spans too many powers of two
        {{1e-20}, 62, false},       // no machine-word fraction
        {{-9007199254740991.0, 1.0}, 53, true},
        {{-9007199254740991.0, 0.5}, 53, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.front());
        const std::optional<orbista::WordScaled> words = orbista::word_scaled(c.column, c.digit_bits);
        ASSERT_EQ(words.has_value(), c.fits);
        if (!words) continue;
        const orbista::BinaryScaled scaled = orbista::binary_scaled(c.column);
        EXPECT_EQ(words->exponent, scaled.exponent);
        for (std::size_t i = 0; i < c.column.size(); ++i)
            EXPECT_EQ(zv::BigInteger(static_cast<long>(words->digits[i])), scaled.digits[i]) << i;
    }
}

// 128-bit quotients, with one-word and two-word denominators, round as the
// big-integer form does.
TEST(WordScaled, QuotientsRoundLikeTheBigIntegerForm) {
    zv_test::XorShift random(0x9E3779B97F4A7C15ULL);
    auto next = [&random] { return random.next(); };
    auto big = [](unsigned __int128 x) -> zv::BigInteger {
        zv::BigInteger r(static_cast<unsigned long>(x >> 64));
        r = r * zv::BigInteger(static_cast<unsigned long>(1UL << 32)) * zv::BigInteger(static_cast<unsigned long>(1UL << 32));
        return r + zv::BigInteger(static_cast<unsigned long>(x));
    };
    for (int trial = 0; trial < 3000; ++trial) {
        unsigned __int128 magnitude = (static_cast<unsigned __int128>(next() >> 1) << 64 | next()) >> (next() % 127);
        unsigned __int128 denominator = (static_cast<unsigned __int128>(next()) << 64 | next()) >> (next() % 127);
        if (denominator == 0) denominator = 1;
        const bool negative = next() % 2 == 0;
        const __int128 numerator = negative ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
        const long exponent = static_cast<long>(next() % 2400) - 1200;
        const zv::BigInteger big_numerator = negative ? -big(magnitude) : big(magnitude);
        const double expected = orbista::scaled_ratio_to_double(big_numerator, exponent, big(denominator));
        const double got = orbista::word_scaled_ratio_to_double(numerator, exponent, denominator);
        ASSERT_EQ(got, expected) << trial;
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << trial;
    }
}

}  // namespace

}  // namespace binary_scaled_test
