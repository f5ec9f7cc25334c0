// Doubles as machine integers over one power of two, and the correctly
// rounded quotients of 128-bit numerators at their edges (ties, the widest
// words, results beyond the normal doubles): every value must be the one the
// big-integer road gives.
#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>

#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace word_scaled_test {

namespace {

__int128 wide(std::int64_t high, std::uint64_t low) {
    return static_cast<__int128>((static_cast<unsigned __int128>(static_cast<std::uint64_t>(high)) << 64) | low);
}

zv::BigInteger big_of(__int128 x) {
    const bool negative = x < 0;
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(x)
                                           : static_cast<unsigned __int128>(x);
    zv::BigInteger high(static_cast<unsigned long>(magnitude >> 64));
    zv::BigInteger result;
    mpz_mul_2exp(result.get_mpz_t(), high.get_mpz_t(), 64);
    result += zv::BigInteger(static_cast<unsigned long>(static_cast<std::uint64_t>(magnitude)));
    return negative ? zv::BigInteger(-result) : result;
}

TEST(WordScaled, DigitsAreThoseOfTheBigIntegerRoad) {
    const std::vector<std::vector<double>> columns = {
        {0.1, -2.5, 0.0, -0.0, 3.0},
        {1024.0, 3.0, -0.75},
        {0.0, -0.0},
        {},
    };
    for (const std::vector<double>& column : columns) {
        const std::optional<orbista::WordScaled> words = orbista::word_scaled(column, 62);
        ASSERT_TRUE(words.has_value());
        const orbista::BinaryScaled big = orbista::binary_scaled(column);
        EXPECT_EQ(words->exponent, big.exponent);
        ASSERT_EQ(words->digits.size(), column.size());
        for (std::size_t i = 0; i < column.size(); ++i)
            EXPECT_EQ(zv::BigInteger(static_cast<long>(words->digits[i])), big.digits[i]) << column[i];
    }
    // Spans of more than 62 binary digits, and doubles whose exact fraction
    // leaves machine words, stay on big integers.
    for (const std::vector<double>& column : std::vector<std::vector<double>>{
             {1e20, 1e-20}, {1.0, 0x1p-62}, {5e-324, 1.0}, {5e-324, 1e-323}, {1e300, -3e300}})
        EXPECT_FALSE(orbista::word_scaled(column, 62).has_value()) << column[0] << " " << column[1];
    EXPECT_TRUE(orbista::word_scaled(std::vector<double>{1.0, 0x1p-9}, 62).has_value());
}

TEST(WordScaled, QuotientsRoundAsTheBigIntegerRoad) {
    struct Case {
        __int128 numerator;
        long exponent;
        std::uint64_t denominator;
    };
    const std::uint64_t max64 = ~std::uint64_t{0};
    const Case cases[] = {
        {1, 0, 3},
        {-1, 0, 3},
        {2, -1, 3},
        {10, -3, 7},
        // ties between two doubles: 2^53 + 1 and 2^53 + 3 over 1, and halves
        {(__int128{1} << 53) + 1, 0, 1},
        {(__int128{1} << 53) + 3, 0, 1},
        {(__int128{1} << 54) + 2, -1, 2},
        {-((__int128{1} << 53) + 1), 0, 1},
        // a tie broken by a far-away remainder
        {((__int128{1} << 53) + 1) * 1000003 + 1, 0, 1000003},
        {((__int128{1} << 53) + 1) * 1000003 - 1, 0, 1000003},
        // the widest numerators and denominators
        {wide(0x7fffffffffffffff, max64), 0, max64},
        {wide(0x7fffffffffffffff, max64), -200, 3},
        {wide(-0x7fffffffffffffff, 12345), 7, max64},
        {wide(0, max64), 0, max64 - 1},
        {1, 0, max64},
        {1, 0, (std::uint64_t{1} << 63) + 1},
        {123456789, -1000, 987654321},
        {123456789, 900, 987654321},
        // beyond the normal doubles
        {1, -1074, 1},
        {3, -1030, 1},
        {1, 1024, 1},
        {wide(1, 0), 960, 1},
        {-7, -1080, 3},
    };
    for (const Case& c : cases) {
        const zv::BigInteger numerator = big_of(c.numerator);
        SCOPED_TRACE(numerator.get_str() + " * 2^" + std::to_string(c.exponent) + " / " + std::to_string(c.denominator));
        const double quick = orbista::word_scaled_ratio_to_double(c.numerator, c.exponent, c.denominator);
        const double expected =
            orbista::scaled_ratio_to_double(numerator, c.exponent, zv::BigInteger(static_cast<unsigned long>(c.denominator)));
        EXPECT_EQ(quick, expected);
        EXPECT_EQ(std::signbit(quick), std::signbit(expected));
    }
    EXPECT_EQ(orbista::word_scaled_ratio_to_double(0, -5000, 7), 0.0);
}

}  // namespace

}  // namespace word_scaled_test
