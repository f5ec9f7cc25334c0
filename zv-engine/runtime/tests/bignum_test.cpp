/*
 * Checks the exact arithmetic helpers built on GMP integers and rationals. It covers conversion to
 * double with round-to-nearest and ties-to-even, including overflow to infinity and subnormal
 * results. It also covers canonical rational construction, comparison, addition and truncation to
 * an integer part, signed 64-bit range checks and bit lengths, and the exact rational value of a
 * double. Each test builds its inputs with the local power-of-two helper or the rational
 * constructors and compares them with hand-computed numbers.
 */
#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace bignum_test {

using namespace zv;

namespace {

// Builds 2^e exactly through GMP, because most boundary values here are far beyond any built-in
// integer type.
BigInteger pow2(unsigned e) {
    BigInteger r;
    mpz_ui_pow_ui(r.get_mpz_t(), 2, e);
    return r;
}

}  // namespace

TEST(BigNumbers, ConversionToDoubleRoundsToNearest) {
    // GMP's own conversions truncate; these show the rounding.
    EXPECT_EQ(rational_to_double(rational_from_ints(1, 10)), 0.1);
    // Doubles near 2^54 are 4 apart, so 2^54 + 3 lies 1 from ...988 and 3 from ...984 and goes up.
    EXPECT_EQ(bigint_to_double(pow2(54) + 3), 18014398509481988.0);
    EXPECT_EQ(bigint_to_double(-(pow2(54) + 3)), -18014398509481988.0);
    // 2^54 + 2 sits midway between ...984 and ...988, and ...984 has the even significand.
    EXPECT_EQ(bigint_to_double(pow2(54) + 2), 18014398509481984.0);  // tie to even
    EXPECT_EQ(bigint_to_double(pow2(54) + 6), 18014398509481992.0);  // tie to even, upward
    EXPECT_EQ(rational_to_double(rational_from_ints(2, 3)), 2.0 / 3.0);
}

TEST(BigNumbers, ConversionAtTheEdgesOfTheDoubleRange) {
    // 2^1024 is past the largest finite double, so it becomes infinity with its sign kept, while
    // 2^1023 converts exactly.
    EXPECT_EQ(bigint_to_double(pow2(1024)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(bigint_to_double(-pow2(1024)), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(bigint_to_double(pow2(1023)), std::ldexp(1.0, 1023));
    // Subnormal results are rounded once (3/2^1075 is a tie between 1 and 2
    // steps of the smallest subnormal and goes to 2).
    EXPECT_EQ(rational_to_double(rational_from_parts(BigInteger(3), pow2(1075))), 1e-323);
    // 3/2^1076 is 0.75 of the smallest subnormal and rounds to one step. 1/2^1075 is an exact
    // half-step tie that goes to even zero, and a third of a step rounds to zero.
    EXPECT_EQ(rational_to_double(rational_from_parts(BigInteger(3), pow2(1076))), 5e-324);
    EXPECT_EQ(rational_to_double(rational_from_parts(BigInteger(1), pow2(1075))), 0.0);
    EXPECT_EQ(rational_to_double(rational_from_parts(BigInteger(1), 3 * pow2(1074))), 0.0);
}

TEST(BigNumbers, RationalOperations) {
    const ExactRational half = rational_from_ints(1, 2);
    const ExactRational third = rational_from_ints(-2, 6);
    // -2/6 is stored reduced, with the sign on the numerator and a positive denominator.
    EXPECT_EQ(third.get_num(), -1);
    EXPECT_EQ(third.get_den(), 3);
    EXPECT_EQ(compare_rationals(half, third), Ordering::Greater);
    EXPECT_EQ(compare_rationals(third, half), Ordering::Less);
    EXPECT_EQ(compare_rationals(half, rational_from_ints(3, 6)), Ordering::Equal);
    EXPECT_EQ(add_rationals(half, third), rational_from_ints(1, 6));
    // The integer part truncates toward zero, so -7/2 gives -3, not the floor -4.
    EXPECT_EQ(rational_integer_part(rational_from_ints(-7, 2)), rational_from_ints(-3, 1));
    EXPECT_EQ(rational_integer_part(rational_from_ints(7, 2)), rational_from_ints(3, 1));
    EXPECT_TRUE(rational_is_integer(rational_integer_part(rational_from_ints(7, 2))));
    EXPECT_EQ(rational_from_ints(std::numeric_limits<std::int64_t>::min(), 1).get_num(),
              bigint_from_i64(std::numeric_limits<std::int64_t>::min()));
}

TEST(BigNumbers, SixtyFourBitBoundaries) {
    const BigInteger max = bigint_from_i64(std::numeric_limits<std::int64_t>::max());
    const BigInteger min = bigint_from_i64(std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(bigint_fits_i64(max));
    EXPECT_TRUE(bigint_fits_i64(min));
    EXPECT_FALSE(bigint_fits_i64(max + 1));
    EXPECT_FALSE(bigint_fits_i64(min - 1));
    EXPECT_EQ(bigint_to_i64(min), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(bigint_to_i64(max + 1).has_value());
    // The magnitude of int64 min is 2^63, which needs 64 bits, and zero needs none.
    EXPECT_EQ(bigint_bit_length(min), 64u);
    EXPECT_EQ(bigint_bit_length(BigInteger(0)), 0u);
    // 2^64 - 1 equals 2·(2^63 - 1) + 1.
    EXPECT_EQ(bigint_from_u64(std::numeric_limits<std::uint64_t>::max()), max * 2 + 1);
}

TEST(BigNumbers, ExactValueOfADouble) {
    EXPECT_EQ(*rational_from_double(0.5), rational_from_ints(1, 2));
    // 0.1 is stored as an odd integer over 2^55, so the reduced denominator stays 2^55.
    EXPECT_EQ(rational_from_double(0.1)->get_den(), pow2(55));
    EXPECT_FALSE(rational_from_double(std::nan("")).has_value());
    EXPECT_FALSE(rational_from_double(HUGE_VAL).has_value());
}

}  // namespace bignum_test
