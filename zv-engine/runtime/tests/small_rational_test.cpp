// Fraction arithmetic on machine words: results equal to GMP's for operands at
// and across the 64-bit limits, the fall-back to GMP when a result does not
// fit, and the Fraction operators and conversions built on it. Text forms of
// results from CPython 3.11's fractions.Fraction.
#include "support/exact_numbers.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/small_rational.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zv::small_rational_test {
namespace {

using zv_test::q;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

ExactRational rational(std::int64_t n, std::int64_t d) { return q(bigint_from_i64(n), bigint_from_i64(d)); }

// Operands at the edges of the word: the extremes, their neighbours, powers of
// two near the top, and small everyday values.
std::vector<ExactRational> edge_operands() {
    return {rational(0, 1),          rational(1, 1),         rational(-1, 1),           rational(kMin, 1),
            rational(kMax, 1),       rational(kMin + 1, 1),  rational(1, kMax),         rational(-1, kMax),
            rational(kMin, kMax),    rational(kMax, kMax - 1), rational(1LL << 62, 3),  rational(-(1LL << 62), 5),
            rational(3, 4),          rational(-7, 10),       rational(1, 1LL << 62),    rational(kMax, 2),
            rational(kMax, 3),       rational(6, 1)};
}

// Whether GMP's exact result lies in the word range the fast path keeps.
bool fits(const ExactRational& r) { return small_rational_of(r).has_value(); }

TEST(SmallRational, EveryOperationEqualsGmpOrFallsBack) {
    using Small = std::optional<SmallRational> (*)(SmallRational, SmallRational);
    struct Op {
        const char* name;
        Small small;
        ExactRational (*gmp)(const ExactRational&, const ExactRational&);
    };
    const std::vector<Op> ops = {
        {"+", small_add, [](const ExactRational& a, const ExactRational& b) { return ExactRational(a + b); }},
        {"-", small_sub, [](const ExactRational& a, const ExactRational& b) { return ExactRational(a - b); }},
        {"*", small_mul, [](const ExactRational& a, const ExactRational& b) { return ExactRational(a * b); }},
        {"/", small_div, [](const ExactRational& a, const ExactRational& b) { return ExactRational(a / b); }},
    };
    int fell_back = 0, kept_small = 0;
    for (const ExactRational& x : edge_operands()) {
        for (const ExactRational& y : edge_operands()) {
            for (const Op& op : ops) {
                if (op.small == small_div && sgn(y) == 0) continue;
                const ExactRational expected = op.gmp(x, y);
                const std::optional<SmallRational> got = op.small(*small_rational_of(x), *small_rational_of(y));
                const std::string what = x.get_str() + " " + op.name + " " + y.get_str();
                // Kept on words exactly when the reduced result fits, and then equal.
                ASSERT_EQ(got.has_value(), fits(expected)) << what << " = " << expected.get_str();
                if (got) {
                    EXPECT_EQ(rational_from_small(*got), expected) << what;
                    EXPECT_GT(got->denominator, 0) << what;
                    ++kept_small;
                } else {
                    ++fell_back;
                }
            }
        }
    }
    // The table reaches both sides of the limit.
    EXPECT_GT(kept_small, 0);
    EXPECT_GT(fell_back, 0);
}

TEST(SmallRational, PartsOutsideTheWordAreNotTaken) {
    BigInteger above;
    mpz_ui_pow_ui(above.get_mpz_t(), 2, 63);
    EXPECT_FALSE(small_rational_of(q(above, 1)).has_value());
    EXPECT_FALSE(small_rational_of(q(1, above)).has_value());
    EXPECT_FALSE(small_rational_of(q(-above - 1, 1)).has_value());
    const std::optional<SmallRational> lowest = small_rational_of(q(-above, 1));
    ASSERT_TRUE(lowest.has_value());
    EXPECT_EQ(*lowest, (SmallRational{kMin, 1}));
    const std::optional<SmallRational> reduced = small_rational_of(q(-6, 4));
    ASSERT_TRUE(reduced.has_value());
    EXPECT_EQ(*reduced, (SmallRational{-3, 2}));
}

// Fraction operators: str() of the result as CPython gives it, across the
// limit in both directions (a result leaving the word, one coming back).
TEST(SmallRational, FractionOperatorsKeepCPythonResults) {
    struct Case {
        ExactRational a, b;
        char op;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {rational(kMin, 1), rational(kMax, 1), '+', "-1"},
        {rational(kMin, 1), rational(kMax, 1), '-', "-18446744073709551615"},
        {rational(kMin, 1), rational(kMax, 1), '*', "-85070591730234615856620279821087277056"},
        {rational(kMin, 1), rational(kMax, 1), '/', "-9223372036854775808/9223372036854775807"},
        {rational(kMin, 1), rational(-1, 1), '+', "-9223372036854775809"},
        {rational(kMin, 1), rational(-1, 1), '-', "-9223372036854775807"},
        {rational(kMin, 1), rational(-1, 1), '*', "9223372036854775808"},
        {rational(kMin, 1), rational(-1, 1), '/', "9223372036854775808"},
        {rational(kMax, 2), rational(kMax, 3), '+', "46116860184273879035/6"},
        {rational(kMax, 2), rational(kMax, 3), '-', "9223372036854775807/6"},
        {rational(kMax, 2), rational(kMax, 3), '/', "3/2"},
        {rational(1, kMax), rational(1, kMax - 1), '-', "-1/85070591730234615838173535747377725442"},
        {rational(1, kMax), rational(1, kMax - 1), '/', "9223372036854775806/9223372036854775807"},
        {rational(kMin, kMax), rational(kMin, kMax), '-', "0"},
        {rational(kMin, kMax), rational(kMin, kMax), '/', "1"},
        {rational(1, 6), rational(1, 3), '+', "1/2"},
        {rational(-3, 4), rational(3, 4), '+', "0"},
        {rational(2, 3), rational(-4, 9), '/', "-3/2"},
    };
    for (const Case& c : cases) {
        const RuntimeValue a = fraction_value(c.a), b = fraction_value(c.b);
        Result<RuntimeValue> got = c.op == '+'   ? value_add(a, b)
                                   : c.op == '-' ? value_sub(a, b)
                                   : c.op == '*' ? value_mul(a, b)
                                                 : value_truediv(a, b);
        ASSERT_TRUE(got.has_value()) << c.expected;
        ASSERT_EQ(got->kind(), ValueKind::Fraction);
        EXPECT_EQ(value_str(*got), c.expected) << c.a.get_str() << ' ' << c.op << ' ' << c.b.get_str();
        // A result that comes back into the word is as canonical as one made from text.
        EXPECT_TRUE(values_equal(*got, fraction_value(got->as_fraction())));
    }
    const Result<RuntimeValue> by_zero = value_truediv(fraction_value(rational(1, 3)), fraction_value(rational(0, 1)));
    ASSERT_FALSE(by_zero.has_value());
    EXPECT_EQ(by_zero.error().kind, ErrorKind::ZeroDivision);
}

// Comparisons of a Fraction with ints, floats and Fractions, at the limits.
TEST(SmallRational, ComparisonsWithIntsFloatsAndFractions) {
    struct Case {
        RuntimeValue a, b;
        bool less;
        bool equal;
    };
    const std::vector<Case> cases = {
        {fraction_value(rational(kMin, 1)), int_value(kMin), false, true},
        {int_value(kMin), fraction_value(rational(kMin + 1, 1)), true, false},
        {fraction_value(rational(kMax, 2)), int_value(kMax / 2), false, false},
        {int_value(kMax / 2 + 1), fraction_value(rational(kMax, 2)), false, false},
        {fraction_value(rational(-1, kMax)), int_value(0), true, false},
        {fraction_value(rational(1, 3)), float_value(1.0 / 3.0), false, false},  // 1/3 lies above its double
        {float_value(0.5), fraction_value(rational(1, 2)), false, true},
        {fraction_value(rational(kMin, kMax)), fraction_value(rational(-1, 1)), true, false},
        {fraction_value(rational(kMax, kMax - 1)), fraction_value(rational(kMax - 1, kMax - 2)), true, false},
    };
    for (const Case& c : cases) {
        const std::string what = value_repr(c.a) + " vs " + value_repr(c.b);
        const Result<bool> lt = value_lt(c.a, c.b);
        ASSERT_TRUE(lt.has_value()) << what;
        EXPECT_EQ(*lt, c.less) << what;
        EXPECT_EQ(values_equal(c.a, c.b), c.equal) << what;
        const Result<bool> gt = value_lt(c.b, c.a);
        ASSERT_TRUE(gt.has_value()) << what;
        EXPECT_EQ(*gt, !c.less && !c.equal) << what;
    }
}

// float() of a Fraction, on both sides of the limit where one division of
// exact doubles rounds correctly (values from CPython).
TEST(SmallRational, ConversionToDoubleRoundsOnce) {
    struct Case {
        ExactRational value;
        double expected;
    };
    const std::vector<Case> cases = {
        {rational((1LL << 53) - 1, 3), 3002399751580330.5},
        {rational(-(1LL << 53), (1LL << 53) - 1), -1.0000000000000002},
        {rational(1, 3), 0.3333333333333333},
        {rational((1LL << 53) + 1, 1), 9007199254740992.0},  // past 2^53: the general path, tie to even
        {rational((1LL << 53) + 1, 3), 3002399751580331.0},
        {rational(1, 1LL << 53), 1.1102230246251565e-16},
        {rational(kMin, 1), -9.223372036854775808e18},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rational_to_double(c.value), c.expected) << c.value.get_str();
        const Result<double> as_value = value_to_float(fraction_value(c.value));
        ASSERT_TRUE(as_value.has_value());
        EXPECT_EQ(*as_value, c.expected) << c.value.get_str();
    }
    EXPECT_EQ(bigint_to_double(bigint_from_i64((1LL << 53) - 1)), 9007199254740991.0);
    EXPECT_EQ(bigint_to_double(bigint_from_i64(-(1LL << 53) - 1)), -9007199254740992.0);
}

// Fraction(float): the exact value of the double, in either form, with the
// text CPython gives.
TEST(SmallRational, FractionOfFloatIsExact) {
    struct Case {
        double x;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.1, "3602879701896397/36028797018963968"},
        {-0.0, "0"},
        {1e18, "1000000000000000000"},
        {4611686018427387904.0, "4611686018427387904"},            // 2^62
        {9223372036854775808.0, "9223372036854775808"},            // 2^63: past the word
        {-9223372036854775808.0, "-9223372036854775808"},          // -2^63: the lowest word
        {-3.75, "-15/4"},
        {2.168404344971009e-19, "1/4611686018427387904"},         // 2^-62
        {1.0842021724855044e-19, "1/9223372036854775808"},        // 2^-63: past the word
        {3458764513820540928.0, "3458764513820540928"},            // 1.5 · 2^61
        {5e-324, "1/" + zv_test::power(2, 1074).get_str()},
    };
    for (const Case& c : cases) {
        const Result<RuntimeValue> got = value_fraction(float_value(c.x));
        ASSERT_TRUE(got.has_value()) << c.expected;
        EXPECT_EQ(value_str(*got), c.expected);
        EXPECT_EQ(got->as_fraction(), *rational_from_double(c.x)) << c.expected;
        // Its word form exists exactly when the value fits one.
        EXPECT_EQ(got->small_fraction() != nullptr, small_rational_of(*rational_from_double(c.x)).has_value())
            << c.expected;
        // Equal to the float it came from, and back to the same double.
        EXPECT_TRUE(values_equal(*got, float_value(c.x))) << c.expected;
        EXPECT_EQ(*value_to_float(*got), c.x) << c.expected;
    }
    EXPECT_FALSE(value_fraction(float_value(std::numeric_limits<double>::infinity())).has_value());
    EXPECT_FALSE(value_fraction(float_value(std::numeric_limits<double>::quiet_NaN())).has_value());
}

// A value made in GMP form that fits a word takes the word form, so that
// equal values compare equal whichever way they were made.
TEST(SmallRational, BothFormsOfOneValueAreOne) {
    BigInteger big;
    mpz_ui_pow_ui(big.get_mpz_t(), 2, 64);
    const RuntimeValue made_big = fraction_value(q(big * 3, big * 4));
    const RuntimeValue made_small = fraction_value(SmallRational{3, 4});
    ASSERT_NE(made_big.small_fraction(), nullptr);
    EXPECT_TRUE(values_equal(made_big, made_small));
    const RuntimeValue huge = fraction_value(q(big, 3));
    EXPECT_EQ(huge.small_fraction(), nullptr);
    EXPECT_FALSE(values_equal(huge, made_small));
    // Leaving the word and coming back: (2^64/3 - 2^64/3) + 3/4 is 3/4 in word form.
    const Result<RuntimeValue> difference = value_sub(huge, huge);
    ASSERT_TRUE(difference.has_value());
    const Result<RuntimeValue> back = value_add(*difference, made_small);
    ASSERT_TRUE(back.has_value());
    ASSERT_NE(back->small_fraction(), nullptr);
    EXPECT_EQ(*back->small_fraction(), (SmallRational{3, 4}));
    EXPECT_FALSE(value_truthy(*difference));
    EXPECT_TRUE(value_truthy(made_small));
    EXPECT_EQ(value_repr(made_big), "Fraction(3, 4)");
}

}  // namespace
}  // namespace zv::small_rational_test
