// The correctly rounded double of numerator * 2^exponent / denominator, and
// the conversions of exact rationals and word-sized fractions that round
// through it. Expected values from CPython 3.11: float(Fraction(...)), which
// rounds the exact quotient once (an OverflowError there is an infinity
// here).
#include <zv/bignum/bignum.hpp>
#include <zv/bignum/integer_ratio.hpp>
#include <zv/bignum/small_rational.hpp>

#include "support/pseudo_random.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace integer_ratio_test {

using namespace zv;

namespace {

// Expected value of the overflow cases, with the sign of the true quotient.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Exact base^e through GMP, so test values such as 10^400 or 3^700 are built without rounding.
BigInteger power(unsigned long base, unsigned long e) {
    BigInteger r;
    mpz_ui_pow_ui(r.get_mpz_t(), base, e);
    return r;
}

BigInteger pow2(unsigned long e) { return power(2, e); }

// One case stands for numerator * 2^exponent / denominator; expected is that quotient rounded once
// to a double, and name labels failures.
struct Case {
    std::string name;
    BigInteger numerator;
    long exponent;
    BigInteger denominator;
    double expected;
};

// With m = 2^53, doubles near m are 2 apart. So m+1 is a tie between m and m+2 and rounds to the
// even significand m, while m+3 ties between m+2 and m+4 and rounds to m+4. Adding 2^-60 past the
// first tie breaks it upward to m+2. Subnormals follow the same rule in units of 2^-1074: 5 *
// 2^-1075 is 2.5 units and gives 2, 3 * 2^-1075 is 1.5 units and also gives 2, and 2^-1075 is half
// a unit and gives 0. 2^1024 - 2^970 lies halfway between the largest double and 2^1024, so it
// rounds to infinity.
std::vector<Case> hard_cases() {
    const BigInteger one(1);
    const BigInteger m = pow2(53);
    return {
        {"a third", one, 0, BigInteger(3), 0x1.5555555555555p-2},
        {"minus two thirds", BigInteger(-2), 0, BigInteger(3), -0x1.5555555555555p-1},
        {"a tenth", one, 0, BigInteger(10), 0x1.999999999999ap-4},
        {"tie, down to even", m + 1, 0, one, 0x1.0000000000000p+53},
        {"tie, up to even", m + 3, 0, one, 0x1.0000000000002p+53},
        {"tie with multi-limb parts", (m + 1) * pow2(100), 0, pow2(100), 0x1.0000000000000p+53},
        {"tie broken by a bit 60 places down", pow2(113) + pow2(60) + 1, -60, one, 0x1.0000000000001p+53},
        {"just below a tie", (2 * m + 1) * 3 - 1, 0, BigInteger(6), 0x1.0000000000000p+53},
        {"64-bit parts", pow2(64) - 1, 0, pow2(64) - 3, 0x1.0000000000000p+0},
        {"128-bit numerator, one-word denominator", pow2(128) - 1, 0, pow2(64) - 3, 0x1.0000000000000p+64},
        {"120-bit numerator, tie", (m + 1) * pow2(67), -67, one, 0x1.0000000000000p+53},
        {"120-bit numerator, just past a tie", (m + 1) * pow2(67) + 1, -67, one, 0x1.0000000000001p+53},
        {"two-word numerator over a small one", power(10, 35) + 1, 0, BigInteger(7), 0x1.602b8832ceadep+113},
        {"big parts", power(10, 400) + 7, 0, power(10, 100), 0x1.7e43c8800759cp+996},
        {"huge ratio", power(3, 700), 0, BigInteger(7), kInf},
        {"tiny ratio", BigInteger(7), 0, power(3, 700), 0.0},
        {"smallest normal", one, -1022, one, 0x1.0000000000000p-1022},
        {"rounds up into the normals", pow2(60) - 1, -1082, one, 0x1.0000000000000p-1022},
        {"subnormal, exact", BigInteger(5), -1074, one, 0x0.0000000000005p-1022},
        {"subnormal tie, down to even", BigInteger(5), -1075, one, 0x0.0000000000002p-1022},
        {"subnormal tie, up to even", BigInteger(3), -1075, one, 0x0.0000000000002p-1022},
        {"subnormal from big parts", power(10, 30), 0, power(10, 352), 0x0.0000000000014p-1022},
        {"half the smallest subnormal", one, -1075, one, 0.0},
        {"just above half the smallest subnormal", pow2(80) + 1, -1155, one, 0x0.0000000000001p-1022},
        {"a third of the smallest subnormal", one, -1074, BigInteger(3), 0.0},
        {"negative underflow", BigInteger(-1), -1076, one, -0.0},
        {"largest double", pow2(1024) - pow2(971), 0, one, 0x1.fffffffffffffp+1023},
        {"just below the overflow tie", pow2(1024) - pow2(970) - 1, 0, one, 0x1.fffffffffffffp+1023},
        {"overflow tie", pow2(1024) - pow2(970), 0, one, kInf},
        {"overflow through the exponent", one, 1024, one, kInf},
        {"negative overflow", -power(10, 400), 0, BigInteger(3), -kInf},
        {"large exponent brought back", pow2(1000) + 1, -2000, pow2(30), 0x0.0100000000000p-1022},
        {"zero", BigInteger(0), -5000, BigInteger(7), 0.0},
    };
}

// Bitwise, so that the sign of a zero counts.
void expect_same_double(double got, double expected, const std::string& what) {
    EXPECT_EQ(got, expected) << what;
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << what;
}

// The power of two is folded into one side: a positive exponent shifts the numerator and a
// negative one the denominator, so {5, -1075, 1} becomes 5 / 2^1075; exponent 0 leaves both parts
// as they are.
ExactRational exact_value(const Case& c) {
    BigInteger numerator = c.numerator;
    BigInteger denominator = c.denominator;
    if (c.exponent > 0) mpz_mul_2exp(numerator.get_mpz_t(), numerator.get_mpz_t(), static_cast<mp_bitcnt_t>(c.exponent));
    if (c.exponent < 0) mpz_mul_2exp(denominator.get_mpz_t(), denominator.get_mpz_t(), static_cast<mp_bitcnt_t>(-c.exponent));
    return rational_from_parts(numerator, denominator);
}

// An independent reference: MPFR rounds the exact rational once, to 53 bits
// inside the double exponent range (subnormals included).
double mpfr_rounding(const ExactRational& q) {
    // MPFR's exponent range is process-wide, so it is saved here and restored before returning.
    // MPFR significands lie in [0.5, 1), so the exponents -1073..1024 cover the doubles from
    // 2^-1074 up to just under 2^1024.
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, 53);
    int inexact = mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
    // check_range must come first to turn out-of-range results into zero or infinity. subnormalize
    // then re-rounds tiny values to their reduced precision and uses the ternary value to avoid
    // rounding twice.
    inexact = mpfr_check_range(x, inexact, MPFR_RNDN);
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return d;
}

}  // namespace

// Every entry point gives the same correctly rounded double: the ratio as
// given (unreduced, with its power of two apart), the reduced rational, and
// the word-sized forms where the parts fit.
TEST(IntegerRatio, HardCasesRoundOnceThroughEveryEntryPoint) {
    // Each case runs through every entry point with its unreduced parts and exponent, and through
    // the rational built from them.
    for (const Case& c : hard_cases()) {
        expect_same_double(integer_ratio_to_double(c.numerator.get_mpz_t(), c.exponent, c.denominator.get_mpz_t()),
                           c.expected, c.name);
        const ExactRational q = exact_value(c);
        expect_same_double(rational_to_double(q), c.expected, c.name + " (rational)");
        // small_rational_of gives nothing when the rational does not fit the small form; that
        // check is then skipped.
        if (const std::optional<SmallRational> small = small_rational_of(q))
            expect_same_double(small_rational_to_double(*small), c.expected, c.name + " (small rational)");
        const BigInteger magnitude = abs(c.numerator);
        // The two-word form needs a denominator that fits an unsigned long and a magnitude of at
        // most 128 bits; other cases stop after the rational checks.
        if (!mpz_fits_ulong_p(c.denominator.get_mpz_t()) || mpz_sizeinbase(magnitude.get_mpz_t(), 2) > 128) continue;
        const bool negative = sgn(c.numerator) < 0;
        const std::uint64_t denominator = mpz_get_ui(c.denominator.get_mpz_t());
        // The magnitude is assembled from GMP limbs 0 and 1; GMP returns 0 for a limb past the
        // number's size, so a one-limb magnitude gets a zero high word. The sign is passed
        // separately.
        const unsigned __int128 wide = (static_cast<unsigned __int128>(mpz_getlimbn(magnitude.get_mpz_t(), 1)) << 64) |
                                       mpz_getlimbn(magnitude.get_mpz_t(), 0);
        expect_same_double(wide_ratio_to_double(negative, wide, c.exponent, denominator), c.expected,
                           c.name + " (two words)");
        if (mpz_fits_ulong_p(magnitude.get_mpz_t())) {
            expect_same_double(word_ratio_to_double(negative, mpz_get_ui(magnitude.get_mpz_t()), c.exponent, denominator),
                               c.expected, c.name + " (words)");
        }
    }
}

// Word-sized fractions beyond the parts that one double division rounds
// exactly: 64-bit numerators and denominators, the most negative numerator.
TEST(IntegerRatio, WordSizedFractionsPastTheExactDoubles) {
    // kMin / kMax is -2^63 / (2^63 - 1), just beyond -1, and rounds to -1.0. (2^54 + 3) / 1 lies
    // where doubles are 4 apart and rounds to 2^54 + 4.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct WordCase {
        SmallRational value;
        double expected;
    };
    const std::vector<WordCase> cases = {
        {{kMin, kMax}, -0x1.0000000000000p+0},
        {{kMax, kMax - 1}, 0x1.0000000000000p+0},
        {{1, kMax}, 0x1.0000000000000p-63},
        {{kMin + 1, 3}, -0x1.5555555555555p+61},
        {{(std::int64_t{1} << 62) + 1, (std::int64_t{1} << 62) - 1}, 0x1.0000000000000p+0},
        {{(std::int64_t{1} << 54) + 3, 1}, 0x1.0000000000001p+54},
        {{3, (std::int64_t{1} << 54) + 1}, 0x1.8000000000000p-53},
    };
    for (const WordCase& c : cases) {
        const std::string what = std::to_string(c.value.numerator) + "/" + std::to_string(c.value.denominator);
        expect_same_double(small_rational_to_double(c.value), c.expected, what);
        // The same value is checked again through the general rational path, so both paths must
        // agree.
        expect_same_double(rational_to_double(rational_from_small(c.value)), c.expected, what + " (rational)");
    }
}

// Pseudo-random ratios of one to four words each side, of both signs, with
// powers of two from far below the subnormals to far above the largest
// double, against MPFR; the two-word form wherever the parts allow it.
TEST(IntegerRatio, AgreesWithMpfrAcrossSizesAndExponents) {
    // The fixed seed makes every run draw the same ratios.
    zv_test::XorShift random(0x2545F4914F6CDD1DULL);
    auto next = [&random] { return random.next(); };
    for (int trial = 0; trial < 5000; ++trial) {
        // Shifting right by a random 0 to 63 bits varies the size of the first word, and it can
        // reach zero. The denominator is forced odd by the "| 1", so it is never zero. Then 0 to 3
        // extra odd words go into the numerator and 0 to 1 into the denominator.
        BigInteger numerator(static_cast<unsigned long>(next() >> (next() % 64)));
        BigInteger denominator(static_cast<unsigned long>((next() >> (next() % 64)) | 1));
        for (std::uint64_t words = next() % 4; words > 0; --words) numerator = numerator * BigInteger(static_cast<unsigned long>(next() | 1));
        for (std::uint64_t words = next() % 2; words > 0; --words) denominator = denominator * BigInteger(static_cast<unsigned long>(next() | 1));
        if (next() % 2 == 0) numerator = -numerator;
        // Exponents range over -1300..1299.
        const long exponent = static_cast<long>(next() % 2600) - 1300;
        // The Case is built only so that exact_value can be reused; its expected field is not
        // read.
        const Case c{"random", numerator, exponent, denominator, 0.0};
        const double expected = mpfr_rounding(exact_value(c));
        const std::string what = numerator.get_str() + " * 2^" + std::to_string(exponent) + " / " + denominator.get_str();
        const double got = integer_ratio_to_double(numerator.get_mpz_t(), exponent, denominator.get_mpz_t());
        // ASSERT ends the test at the first mismatch, and the signbit check makes a zero's sign
        // count.
        ASSERT_EQ(got, expected) << what;
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << what;
        const BigInteger magnitude = abs(numerator);
        // Here the two-word form is checked against MPFR too, under the same size conditions as
        // the hard cases.
        if (mpz_sizeinbase(magnitude.get_mpz_t(), 2) <= 128 && mpz_fits_ulong_p(denominator.get_mpz_t())) {
            const unsigned __int128 wide = (static_cast<unsigned __int128>(mpz_getlimbn(magnitude.get_mpz_t(), 1)) << 64) |
                                           mpz_getlimbn(magnitude.get_mpz_t(), 0);
            const double two_words =
                wide_ratio_to_double(sgn(numerator) < 0, wide, exponent, mpz_get_ui(denominator.get_mpz_t()));
            ASSERT_EQ(two_words, expected) << what;
            ASSERT_EQ(std::signbit(two_words), std::signbit(expected)) << what;
        }
    }
}

}  // namespace integer_ratio_test
