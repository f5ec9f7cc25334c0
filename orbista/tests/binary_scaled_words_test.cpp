// Doubles as machine-word integers over one power of two: the same digits and
// exponent as the big-integer decomposition wherever they fit, nothing where
// they do not.
#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/binary_scaled_words.hpp>

#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace binary_scaled_words_test {

namespace {

TEST(BinaryScaledWords, AgreeWithTheBigIntegerDigitsWhereTheyFit) {
    const std::vector<std::vector<double>> columns = {
        {0.1, -2.5, 0.0, -0.0, 3.0},
        {0.0, -0.0},
        {},
        {1024.0, 3.0, -0.75},
        {5e-324, -1e-323, 2.5e-322},
        // 1 + 2^-52 over 2^-61: a 53-bit odd digit shifted by 9, the widest that fits.
        {1.0000000000000002, 4.336808689942018e-19},
        {-1e300, 3e300},
        {0.1, 3.0, 5.5},
    };
    for (const std::vector<double>& column : columns) {
        const orbista::BinaryScaled big = orbista::binary_scaled(column);
        const std::optional<orbista::BinaryScaledWords> words = orbista::binary_scaled_words(column);
        ASSERT_TRUE(words.has_value()) << column.size();
        EXPECT_EQ(words->exponent, big.exponent);
        ASSERT_EQ(words->digits.size(), column.size());
        for (std::size_t i = 0; i < column.size(); ++i) {
            EXPECT_EQ(zv::BigInteger(static_cast<long>(words->digits[i])), big.digits[i]) << column[i];
        }
    }
}

TEST(BinaryScaledWords, RefuseDigitsBeyondSixtyTwoBits) {
    const std::vector<std::vector<double>> columns = {
        {1.0, 1e-300},
        {5e-324, 1.0},
        {0.1, 1024.0},
        // 1 + 2^-52 over 2^-62: one bit too many.
        {1.0000000000000002, 2.168404344971009e-19},
        // 2^62 itself, over a unit digit.
        {4611686018427387904.0, 1.0},
        {-4611686018427387904.0, 1.0},
    };
    for (const std::vector<double>& column : columns) {
        EXPECT_FALSE(orbista::binary_scaled_words(column).has_value()) << column.front() << " " << column.back();
    }
    // Just inside: 2^61 over a unit digit.
    const std::optional<orbista::BinaryScaledWords> edge = orbista::binary_scaled_words(std::vector<double>{2305843009213693952.0, 1.0});
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(edge->digits[0], std::int64_t{1} << 61);
}

}  // namespace

}  // namespace binary_scaled_words_test
