// The scalers' double kernels against the runtime's Fraction arithmetic on the
// same doubles: every value must be the same double, bit for bit.
#include <orbista/procedures/preprocessing/exact_scaling.hpp>

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace exact_scaling_test {

namespace {

using zv::RuntimeValue;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kMinNormal = std::numeric_limits<double>::min();

RuntimeValue fraction(double x) { return *orbista::to_fraction(zv::float_value(x)); }
double nearest(const RuntimeValue& exact) { return zv::value_float(exact)->as_float(); }

// Same bits (0.0 and -0.0 differ).
void expect_same_double(double actual, double expected) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
        << actual << " vs " << expected;
}

TEST(ExactScaling, MinmaxQuotientIsTheRoundedFractionQuotient) {
    struct Case {
        double x, low, high;
    };
    const Case cases[] = {
        {0.2, 0.1, 0.3},                      // inexact differences in doubles
        {0.1, 0.1, 0.3},                      // x at the minimum
        {0.3, 0.1, 0.3},                      // x at the maximum
        {3.0, 1.0, 5.0},
        {30.0, 10.0, 40.0},                   // 2/3
        {0.0, -kMax, kMax},                   // the spread overflows
        {kMax, -kMax, kMax},
        {1.0, -kMax, kMax},
        {kTiny, 0.0, 3 * kTiny},              // subnormal values
        {2 * kTiny, -kTiny, 1e-300},          // a subnormal quotient
        {-0.0, -1.0, 0.0},                    // negative zero
        {1e16 + 2, 1e-3, 1e16 + 4},           // differences far past 53 bits
        {1.0 + 0x1p-52, 1.0, 1.0 + 0x1p-51},
        {0.7, 1e-300, 1e300},
        {-1e-310, -1e-300, kMinNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in [" << c.low << ", " << c.high << "]");
        const RuntimeValue quotient =
            *zv::value_truediv(*zv::value_sub(fraction(c.x), fraction(c.low)), *zv::value_sub(fraction(c.high), fraction(c.low)));
        expect_same_double(orbista::minmax_scaled_value(c.x, c.low, c.high), nearest(quotient));
    }
}

TEST(ExactScaling, StandardColumnMatchesTheFractionMeanVarianceAndDifferences) {
    const std::vector<std::vector<double>> columns = {
        {1, 2, 3, 4},
        {10, 20, 30, 40},
        {0.1, 0.2, 0.7},                      // order-dependent in doubles
        {7},                                  // one value
        {5, 5, 5},                            // equal values
        {0.0, -0.0},                          // zeros of both signs
        {-0.0, 1.5, -2.25},
        {1e150, -1e150, 3.0},                 // huge values
        {kMax, kMax},                         // equal values at the top of the doubles
        {1e-153, 3e-153, 2e-153},             // a variance near the normal limit
        {1e16, 1e16 + 2, 1.0, 0.5},
        {1.0, 1.0 + 0x1p-52},
        {kMinNormal, 2 * kMinNormal, 1e-10},
        {1e-300, 1e-150},
    };
    for (const std::vector<double>& column : columns) {
        SCOPED_TRACE(testing::Message() << "column starting " << column.front() << ", " << column.size() << " values");
        std::vector<RuntimeValue> exact;
        for (const double x : column) exact.push_back(fraction(x));
        const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(column.size()));
        const RuntimeValue mean = *zv::value_truediv(*zv::value_sum(zv::list_value(exact), zv::int_value(0)), n);
        std::vector<RuntimeValue> squares;
        for (const RuntimeValue& x : exact) squares.push_back(*zv::value_pow(*zv::value_sub(x, mean), zv::int_value(2)));
        const RuntimeValue variance =
            *zv::value_truediv(*zv::value_sum(zv::list_value(std::move(squares)), zv::int_value(0)), n);

        const std::optional<orbista::StandardColumn> got = orbista::standard_column(column);
        ASSERT_TRUE(got.has_value());
        expect_same_double(got->mean, nearest(mean));
        expect_same_double(got->variance, nearest(variance));
        EXPECT_EQ(got->constant, zv::values_equal(variance, zv::int_value(0)));
        // The scaler's root of a normal variance is the runtime's.
        expect_same_double(std::sqrt(got->variance), orbista::shortcuts::square_root(variance)->as_float());
        ASSERT_EQ(got->centred.size(), column.size());
        for (std::size_t i = 0; i < column.size(); ++i) expect_same_double(got->centred[i], nearest(*zv::value_sub(exact[i], mean)));
        expect_same_double(got->shifted_variance, got->variance);
        // v + shift rounded once, as batch normalisation adds its eps: the
        // smallest double lies far below every variance here.
        for (const double shift : {1e-5, kTiny, 2.0, 1e300}) {
            SCOPED_TRACE(testing::Message() << "shift " << shift);
            const std::optional<orbista::StandardColumn> shifted = orbista::standard_column(column, shift);
            ASSERT_TRUE(shifted.has_value());
            expect_same_double(shifted->shifted_variance, nearest(*zv::value_add(variance, fraction(shift))));
        }
    }
}

TEST(ExactScaling, StandardColumnLeavesUnrepresentableStepsToFractions) {
    struct Case {
        const char* label;
        std::vector<double> column;
    };
    const Case cases[] = {
        {"a subnormal variance", {0.0, kTiny}},
        {"a variance below the normal doubles", {1e-160, 3e-160, 2e-160}},
        {"a variance past the doubles", {-kMax, kMax}},
        {"a variance past the doubles, mixed magnitudes", {1e-300, 1e300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(orbista::standard_column(c.column).has_value());
    }
}

}  // namespace

}  // namespace exact_scaling_test
