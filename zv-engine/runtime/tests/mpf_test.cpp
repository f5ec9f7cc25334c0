/*
 * Tests the multiprecision float values: building them from decimal text, rationals and other
 * runtime values, binary operators through mpf_binary_op, conversion of operands, rounding of
 * results to the thread's working precision, printing, and the per-thread context with its cache
 * of constants. The helpers build Mpf and Fraction values and read any MpFloat back as an exact
 * rational with mpfr_get_q, so checks compare every bit and not a rounded double. apply fails the
 * test when mpf_binary_op declines an operation. Precision is per-thread state that many tests
 * change with set_mpf_precision, so the fixture restores it after each test.
 */
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpf.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zv::mpf_test {
namespace {

using zv_test::big;
using zv_test::kInf;
using zv_test::kNaN;

// Every test leaves the thread at the default precision.
class MpfTest : public ::testing::Test {
protected:
    // Tests here set the precision to 60, 100 or 200, and one writes -5 straight into the context;
    // set_mpf_precision overwrites either. Later tests in the same thread rely on this, such as
    // the starting value of 53 checked in PrecisionSettingAndDerivedPrecisions.
    void TearDown() override { ASSERT_TRUE(set_mpf_precision(default_mpf_precision)); }
};

// bits is the precision of the value itself and does not depend on the working precision. For
// example, mpf("0.1", 200) holds 0.1 rounded to 200 bits. Later tests use such values to show that
// results are rounded again to the working precision.
RuntimeValue mpf(std::string_view text, std::int64_t bits = 53) {
    Result<Ref<MpFloat>> x = mpf_from_decimal_text(text, bits);
    EXPECT_TRUE(x) << text;
    return mpf_value(std::move(*x));
}

// Rounds an exact rational once to bits. This builds operands whose exact bits matter, such as
// 2^-53 + 2^-107 held in 64 bits.
RuntimeValue mpf_exact(const char* rational, mpfr_prec_t bits) {
    return mpf_value(mpf_from_rational(ExactRational(rational), bits));
}

RuntimeValue frac(const char* rational) { return fraction_value(ExactRational(rational)); }

// A finite MPFR value is a dyadic rational, so mpfr_get_q converts it without loss. Every call in
// this file passes a finite value.
ExactRational exact_value(const MpFloat& x) {
    ExactRational q;
    mpfr_get_q(q.get_mpq_t(), x.value);
    return q;
}

std::string text_of(const RuntimeValue& v) { return value_repr(v); }

// The operation must be handled here; its result or error is returned.
Result<RuntimeValue> apply(const RuntimeValue& a, const RuntimeValue& b, std::string_view op) {
    // nullopt means the operands are outside the Mpf rules, which happens when neither is an Mpf
    // or one is a Complex. Otherwise the optional holds the result or the error.
    std::optional<Result<RuntimeValue>> r = mpf_binary_op(a, b, op);
    if (!r) {
        ADD_FAILURE() << "not handled: " << text_of(a) << " " << op << " " << text_of(b);
        // Returning an error makes the caller's ASSERT_TRUE on the result fail as well, so the
        // test stops at the unhandled case.
        return Failure(RuntimeError{});
    }
    return *r;
}

void expect_same_float(const RuntimeValue& v, double expected, const std::string& where) {
    ASSERT_TRUE(v.is(ValueKind::Float)) << where << " gave " << text_of(v);
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(v.as_float())) << where;
    } else {
        EXPECT_EQ(v.as_float(), expected) << where;
        EXPECT_EQ(std::signbit(v.as_float()), std::signbit(expected)) << where;
    }
}

struct FloatCase {
    RuntimeValue a;
    std::string_view op;
    RuntimeValue b;
    double expected;
};

TEST_F(MpfTest, DefaultPrecisionGivesTheNearestDoubleOfTheWideResult) {
    // The Int case traces as follows. 0.5 + (2^53 + 1) = 2^53 + 1.5. Near 2^53, doubles are 2
    // apart, so this rounds up to 2^53 + 2. If the Int were first made a double, the tie would go
    // to 2^53, and adding 0.5 would round back to 2^53. Other rows show that overflow beyond the
    // double range gives inf, that inf - inf gives NaN, and that dividing by an infinity gives
    // zero.
    const std::vector<FloatCase> cases = {
        // 2^-53 + 2^-107 holds 55 bits: the wide sum with 1 lies above the tie,
        // where adding the nearest doubles would round to 1.0.
        {mpf_exact("18014398509481985/162259276829213363391578010288128", 64), "+", int_value(1),
         1.0000000000000002},
        // The Int enters exactly (64 bits), not as the double 2^53.
        {mpf("0.5"), "+", int_value(9007199254740993), 9007199254740994.0},
        // The Fraction is rounded to 64 bits first, then to the double.
        {mpf("0"), "+", frac("41/2067"), 0.019835510401548136},
        {frac("41/2067"), "-", mpf("0"), 0.019835510401548136},
        {mpf("1.5"), "*", bool_value(true), 1.5},
        {mpf("3"), "/", int_value(4), 0.75},
        {int_value(1), "/", mpf("3"), 0.3333333333333333},
        {mpf("2"), "-", mpf("0.5"), 1.5},
        {mpf("0.1", 200), "+", int_value(0), 0.1},
        {big("18446744073709551619"), "-", mpf("0"), 18446744073709551620.0},
        {mpf("1e308"), "*", int_value(10), kInf},
        {mpf("1"), "/", float_value(kInf), 0.0},
        {mpf("1"), "/", mpf("-inf"), 0.0},
        {mpf("1"), "/", float_value(kNaN), kNaN},
        {mpf("inf"), "-", mpf("inf"), kNaN},
    };
    for (const FloatCase& c : cases) {
        // Names the case in failure messages, because the table itself carries no labels.
        const std::string where = text_of(c.a) + " " + std::string(c.op) + " " + text_of(c.b);
        Result<RuntimeValue> r = apply(c.a, c.b, c.op);
        ASSERT_TRUE(r) << where << ": " << format_runtime_error(r.error());
        expect_same_float(*r, c.expected, where);
    }
}

TEST_F(MpfTest, DivisionByZeroFails) {
    // Each divisor is some zero: Int 0, both signed Float zeros, Bool False, or Mpf -0. Dividends
    // inf and nan still fail, so the zero check comes before any IEEE result (inf or NaN).
    const std::vector<std::pair<RuntimeValue, RuntimeValue>> cases = {
        {mpf("1"), int_value(0)},   {mpf("1"), float_value(0.0)}, {mpf("1"), float_value(-0.0)},
        {mpf("1"), bool_value(false)}, {int_value(0), mpf("0")},    {mpf("inf"), mpf("-0")},
        {mpf("nan"), int_value(0)},
    };
    for (const auto& [a, b] : cases) {
        Result<RuntimeValue> r = apply(a, b, "/");
        ASSERT_FALSE(r) << text_of(a) << " / " << text_of(b);
        // Only the kind is compared; the message is left free here.
        EXPECT_EQ(r.error().kind, ErrorKind::ZeroDivision);
    }
}

struct PowerCase {
    RuntimeValue base;
    RuntimeValue exponent;
    // When this is set, error is ignored. When it is empty, the power must fail with exactly
    // error, comparing both kind and message.
    std::optional<double> expected;  // nullopt: fails with error
    RuntimeError error{};
};

TEST_F(MpfTest, Powers) {
    const RuntimeError complex_power{ErrorKind::Unsupported, "a complex power (mpc) of a negative mpf"};
    // The empty message is part of the comparison, so power-by-zero errors must carry no text.
    const RuntimeError zero_division{ErrorKind::ZeroDivision, ""};
    // Boundary rows: 999999999 is the largest integer exponent tested on the integer path, giving
    // -1 exactly for base -1. The Float 1e9 with base -1 fails as complex, so the bound is
    // exclusive and a whole Float counts by its value. 0 ** 0 and nan ** 0 give 1. Zero raised to
    // a negative exponent, or to -inf, is a ZeroDivision. 0 ** nan gives 0.0.
    const std::vector<PowerCase> cases = {
        // Integer exponents below 1e9: repeated squaring, 1 over it when negative.
        {mpf("1.1"), int_value(3), 1.3310000000000004},
        {mpf("1.1"), int_value(-2), 0.8264462809917354},
        {mpf("-2"), int_value(2), 4.0},
        {mpf("-2"), float_value(3.0), -8.0},
        {mpf("-1"), int_value(999999999), -1.0},
        {mpf("-1"), int_value(-999999999), -1.0},
        {mpf("1.0000001"), int_value(999999999), 2.6881035894041057e+43},
        {mpf("0"), int_value(0), 1.0},
        {mpf("nan"), int_value(0), 1.0},
        {mpf("0"), float_value(-0.0), 1.0},
        {mpf("0"), int_value(-1), std::nullopt, zero_division},
        {mpf("-0"), int_value(-2), std::nullopt, zero_division},
        {mpf("-inf"), int_value(2), kInf},
        {mpf("-inf"), int_value(-1), 0.0},
        {int_value(2), mpf("10"), 1024.0},
        // Fractional, huge or non-finite exponents: the general power.
        {mpf("2"), float_value(0.5), 1.4142135623730951},
        {mpf("4"), frac("1/2"), 2.0},
        {frac("1/4"), mpf("0.5"), 0.5},
        {mpf("1.0000001"), float_value(1e9), 2.6881038582144647e+43},
        {mpf("2"), big("1180591620717411303424"), kInf},
        {mpf("0.5"), big("1180591620717411303424"), 0.0},
        {mpf("inf"), float_value(0.5), kInf},
        {mpf("2"), float_value(kInf), kInf},
        {mpf("2"), float_value(-kInf), 0.0},
        {mpf("2"), float_value(kNaN), kNaN},
        {mpf("nan"), float_value(0.5), kNaN},
        {mpf("0"), float_value(0.5), 0.0},
        {mpf("0"), float_value(kInf), 0.0},
        {mpf("0"), float_value(kNaN), 0.0},
        {mpf("0"), float_value(-0.5), std::nullopt, zero_division},
        {mpf("-0"), float_value(-kInf), std::nullopt, zero_division},
        // A negative base needs an integer exponent below 1e9.
        {mpf("-2"), float_value(0.5), std::nullopt, complex_power},
        {mpf("-1"), float_value(1e9), std::nullopt, complex_power},
        {mpf("-2"), big("1180591620717411303424"), std::nullopt, complex_power},
        {mpf("-inf"), float_value(0.5), std::nullopt, complex_power},
        {mpf("-2"), float_value(kNaN), std::nullopt, complex_power},
        {int_value(-8), mpf("0.5"), std::nullopt, complex_power},
    };
    for (const PowerCase& c : cases) {
        const std::string where = text_of(c.base) + " ** " + text_of(c.exponent);
        Result<RuntimeValue> r = apply(c.base, c.exponent, "**");
        if (c.expected) {
            ASSERT_TRUE(r) << where << ": " << format_runtime_error(r.error());
            expect_same_float(*r, *c.expected, where);
        } else {
            // The message is streamed only when the assertion fails, which is when r holds a
            // value, so dereferencing it there is sound.
            ASSERT_FALSE(r) << where << " gave " << text_of(*r);
            // Compares the whole RuntimeError, kind and message.
            EXPECT_EQ(r.error(), c.error) << where;
        }
    }
}

TEST_F(MpfTest, OperandsThatAreNotHandledOrNotNumbers) {
    // Without an Mpf, or with a Complex, the caller keeps its own rules.
    const std::vector<std::pair<RuntimeValue, RuntimeValue>> not_here = {
        {mpf("1"), complex_value(1, 2)},
        {complex_value(0, 1), mpf("2")},
        {int_value(1), float_value(2.0)},
        {str_value("a"), int_value(1)},
    };
    for (const auto& [a, b] : not_here) {
        for (std::string_view op : {"+", "-", "*", "/", "**"}) {
            // Each of the five operators must be declined, not just one.
            EXPECT_FALSE(mpf_binary_op(a, b, op).has_value()) << text_of(a) << op << text_of(b);
        }
    }

    struct Case {
        RuntimeValue a;
        std::string_view op;
        RuntimeValue b;
        std::string message;
    };
    // A non-number beside an Mpf is claimed, unlike the pairs above, and fails with a Type error
    // naming the operator.
    const std::vector<Case> failing = {
        {mpf("1"), "+", str_value("a"), "unsupported operand type(s) for +"},
        {str_value("a"), "*", mpf("1"), "unsupported operand type(s) for *"},
        {mpf("1"), "**", none_value(), "unsupported operand type(s) for **"},
        {list_value({int_value(1)}), "-", mpf("1"), "unsupported operand type(s) for -"},
        {mpf("1"), "/", tuple_value({}), "unsupported operand type(s) for /"},
        // An operator outside the five is refused, not computed as a power.
        {mpf("1"), "%", int_value(2), "unsupported operand type(s) for %"},
    };
    for (const Case& c : failing) {
        Result<RuntimeValue> r = apply(c.a, c.b, c.op);
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Type, c.message}));
    }
}

struct ConversionCase {
    RuntimeValue value;
    std::int64_t precision;
    // nullptr means the source is an Mpf whose own exact value must come back unchanged.
    const char* expected;  // exact rational
    // Expected MPFR precision of the converted operand.
    mpfr_prec_t bits;
};

TEST_F(MpfTest, OperandConversionRoundsAtLeastTo64Bits) {
    // The bits column stays at 64 for working precisions up to 64 and follows larger ones (100,
    // 200). An Mpf keeps its own 200 bits even at 53. Trace of the split Fraction: the numerator
    // is 2^70 + 1 and the denominator is 2^70 + 3. At 64 bits, values near 2^70 are 128 apart, so
    // both round to 2^70 and the quotient is exactly 1. In the next row, 2^70 + 41 also becomes
    // 2^70. Then 2^70/7 ≈ 168655945816773043346.3 rounds to the 64-bit step of 16, giving ...344.
    const std::vector<ConversionCase> cases = {
        {bool_value(true), 53, "1", 64},
        {int_value(std::numeric_limits<std::int64_t>::min()), 53, "-9223372036854775808", 64},
        {int_value(std::numeric_limits<std::int64_t>::max()), 53, "9223372036854775807", 64},
        // 65-bit integers: ties go to the even mantissa.
        {big("18446744073709551617"), 53, "18446744073709551616", 64},
        {big("18446744073709551619"), 53, "18446744073709551620", 64},
        {big("-18446744073709551619"), 53, "-18446744073709551620", 64},
        {big("1267650600228229401565422682113"), 53, "1267650600228229401634142158848", 64},
        {big("1000000000000000000000000000001"), 200, "1000000000000000000000000000001", 200},
        {float_value(0.1), 53, "3602879701896397/36028797018963968", 64},
        {float_value(-0.0), 53, "0", 64},
        // 1/3 at 64 bits, not at the 53 of a double.
        {frac("1/3"), 53, "12297829382473034411/36893488147419103232", 64},
        {frac("1/3"), 100, "845100400152152934331135470251/2535301200456458802993406410752", 100},
        {frac("-5/7"), 53, "-13176245766935394011/18446744073709551616", 64},
        // Numerator and denominator are rounded on their own before dividing.
        {frac("1180591620717411303425/1180591620717411303427"), 53, "1", 64},
        {frac("1180591620717411303465/7"), 53, "168655945816773043344", 64},
        {mpf("0.1", 200), 53, nullptr, 200},
    };
    for (const ConversionCase& c : cases) {
        // Conversion depends on the working precision, so it is set per case.
        ASSERT_TRUE(set_mpf_precision(c.precision));
        std::optional<Ref<MpFloat>> x = value_to_mpf(c.value);
        ASSERT_TRUE(x.has_value()) << text_of(c.value);
        EXPECT_EQ(mpfr_get_prec((*x)->value), c.bits) << text_of(c.value);
        const ExactRational expected =
            c.expected ? ExactRational(c.expected) : exact_value(c.value.payload_as<MpFloat>());
        EXPECT_EQ(exact_value(**x), expected) << text_of(c.value) << " at " << c.precision;
    }
    ASSERT_TRUE(set_mpf_precision(53));
    // The sign of -0.0, infinities and NaN survive conversion.
    EXPECT_TRUE(mpfr_signbit(value_to_mpf(float_value(-0.0)).value()->value));
    EXPECT_TRUE(mpfr_inf_p(value_to_mpf(float_value(-kInf)).value()->value));
    EXPECT_TRUE(mpfr_nan_p(value_to_mpf(float_value(kNaN)).value()->value));
    // Complex and the string "1" are not numbers for this conversion, so nothing is produced.
    for (const RuntimeValue& other : {none_value(), str_value("1"), complex_value(1, 0), list_value({})}) {
        EXPECT_FALSE(value_to_mpf(other).has_value()) << text_of(other);
    }
}

TEST_F(MpfTest, ResultsAreRoundedToTheWorkingPrecision) {
    struct Case {
        const char* exact;
        mpfr_prec_t bits;
        const char* expected;
    };
    // At 60 bits the unit in the last place of [1, 2) is 2^-59.
    const std::vector<Case> cases = {
        {"1152921504606846977/1152921504606846976", 61, "1"},  // 1 + 2^-60: tie, even stays
        {"1152921504606846979/1152921504606846976", 62, "288230376151711745/288230376151711744"},  // tie, up
        {"2305843009213693951/1152921504606846976", 61, "2"},  // 2 - 2^-60: the carry raises the exponent
        // 1 + 2^-60 + 2^-100: past the tie, up.
        {"1267650600228229402596214833153/1267650600228229401496703205376", 101,
         "576460752303423489/576460752303423488"},
        {"576460752303423489/576460752303423488", 117, "576460752303423489/576460752303423488"},
        {"-1152921504606846979/1152921504606846976", 62, "-288230376151711745/288230376151711744"},
    };
    // Trace of the second row: 1 + 3·2^-60 is 1.5 units of 2^-59 above 1. That is a tie between 1
    // + 2^-59 and 1 + 2^-58, and it goes to the even mantissa 1 + 2^-58 = 288230376151711745/2^58.
    // The 117-bit row already fits in 60 bits, so it stays unchanged.
    ASSERT_TRUE(set_mpf_precision(60));
    for (const Case& c : cases) {
        const Ref<MpFloat> r = mpf_from_rational(ExactRational(c.exact), c.bits);
        // Confirms the input was built exactly, so any difference comes only from
        // mpf_result_value.
        ASSERT_EQ(exact_value(*r), ExactRational(c.exact));
        const RuntimeValue v = mpf_result_value(*r);
        ASSERT_TRUE(v.is(ValueKind::Mpf)) << c.exact;
        // The result always has the working precision, whatever the precision of the input (61 to
        // 117 bits).
        EXPECT_EQ(mpfr_get_prec(v.payload_as<MpFloat>().value), 60);
        EXPECT_EQ(exact_value(v.payload_as<MpFloat>()), ExactRational(c.expected)) << c.exact;
    }

    // A carry at the largest exponent overflows to an infinity of the same sign.
    for (const int sign : {1, -1}) {
        // 61 one-bits scaled to the top exponent give the largest 61-bit value below 2^emax.
        // Rounding it to 60 bits carries to 2^emax, which is out of range.
        MpFloat top(61);
        mpfr_set_str(top.value, "1111111111111111111111111111111111111111111111111111111111111", 2, MPFR_RNDN);
        mpfr_mul_2si(top.value, top.value, mpfr_get_emax() - 61, MPFR_RNDN);
        if (sign < 0) mpfr_neg(top.value, top.value, MPFR_RNDN);
        // Checks that the setup did not already overflow, so the infinity must come from the
        // rounding.
        ASSERT_TRUE(mpfr_number_p(top.value));
        const RuntimeValue v = mpf_result_value(top);
        ASSERT_TRUE(v.is(ValueKind::Mpf));
        EXPECT_TRUE(mpfr_inf_p(v.payload_as<MpFloat>().value));
        EXPECT_EQ(mpfr_sgn(v.payload_as<MpFloat>().value), sign);
    }

    // Below 54 bits every result is a Float.
    const Ref<MpFloat> third = mpf_from_rational(ExactRational("1/3"), 200);
    // A 1- or 20-bit rounding of 1/3 would differ from 0.3333333333333333. The expected Float
    // shows the wide value goes straight to the nearest double.
    for (const std::int64_t p : {1, 20, 53}) {
        ASSERT_TRUE(set_mpf_precision(p));
        expect_same_float(mpf_result_value(*third), 0.3333333333333333, "precision " + std::to_string(p));
    }
    ASSERT_TRUE(set_mpf_precision(54));
    // 54 is the first precision that keeps an Mpf.
    EXPECT_TRUE(mpf_result_value(*third).is(ValueKind::Mpf));
}

TEST_F(MpfTest, ArithmeticAtAHigherPrecision) {
    struct Case {
        std::int64_t precision;
        RuntimeValue a;
        std::string_view op;
        RuntimeValue b;
        const char* expected;
    };
    // Trace of the 64-bit row: 0.5 + 2^53 + 1 = 2^53 + 1.5 = 18014398509481987/2. This needs 55
    // bits, so it survives exactly at 64. The 200-bit Int row shows operands wider than 64 bits
    // are not cut down first.
    const std::vector<Case> cases = {
        // Computed at p + 64 bits, then rounded to p.
        {100, int_value(1), "/", mpf("3"), "845100400152152934331135470251/2535301200456458802993406410752"},
        {80, mpf("3"), "**", int_value(-2), "268650182136584261045817/2417851639229258349412352"},
        {100, mpf("2"), "**", float_value(0.5), "896364335596578238699711011639/633825300114114700748351602688"},
        {64, mpf("0.5"), "+", int_value(9007199254740993), "18014398509481987/2"},
        {200, big("1000000000000000000000000000001"), "*", mpf("1"), "1000000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(set_mpf_precision(c.precision));
        Result<RuntimeValue> r = apply(c.a, c.b, c.op);
        ASSERT_TRUE(r) << format_runtime_error(r.error());
        ASSERT_TRUE(r->is(ValueKind::Mpf)) << text_of(*r);
        // Results are rounded back from the wider compute precision to exactly p.
        EXPECT_EQ(mpfr_get_prec(r->payload_as<MpFloat>().value), c.precision);
        EXPECT_EQ(exact_value(r->payload_as<MpFloat>()), ExactRational(c.expected))
            << text_of(c.a) << " " << c.op << " " << text_of(c.b) << " at " << c.precision;
    }
}

TEST_F(MpfTest, PrintsThroughTheNearestDouble) {
    ASSERT_TRUE(set_mpf_precision(100));
    // A 100-bit 0.1 differs from the double 0.1, yet prints its shortest digits, wrapped in
    // mpf(...).
    EXPECT_EQ(value_repr(*apply(mpf("0.1", 100), int_value(0), "+")), "mpf('0.1')");
    EXPECT_EQ(value_repr(*apply(int_value(1), mpf("3"), "/")), "mpf('0.3333333333333333')");
    // 1e400 is a finite Mpf, but its nearest double is inf, so it prints as inf.
    EXPECT_EQ(value_repr(*apply(mpf("1e400", 100), int_value(1), "*")), "mpf('inf')");
    EXPECT_EQ(value_repr(*apply(mpf("-0"), int_value(1), "*")), "mpf('0.0')");
    // str gives the same mpf('...') form as repr.
    EXPECT_EQ(value_str(*apply(mpf("2"), float_value(0.5), "**")), "mpf('1.4142135623730951')");
    ASSERT_TRUE(set_mpf_precision(53));
    // At 53 bits the result is a Float, so the wrapper is absent.
    EXPECT_EQ(value_repr(*apply(mpf("0.1", 100), int_value(0), "+")), "0.1");
}

TEST_F(MpfTest, PrecisionSettingAndDerivedPrecisions) {
    EXPECT_EQ(mpf_precision(), 53);
    // Zero, negatives, one past max_mpf_precision and both int64 extremes are refused with a Value
    // error, and the precision stays at 53.
    for (const std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, max_mpf_precision + 1,
                                   std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        const Status s = set_mpf_precision(bad);
        ASSERT_FALSE(s) << bad;
        EXPECT_EQ(s.error(), (RuntimeError{ErrorKind::Value, "mpf precision out of range"}));
        EXPECT_EQ(mpf_precision(), 53);
    }
    // Both ends, 1 and max_mpf_precision, are accepted, so the range is inclusive.
    for (const std::int64_t good : {std::int64_t{1}, std::int64_t{54}, max_mpf_precision}) {
        ASSERT_TRUE(set_mpf_precision(good)) << good;
        EXPECT_EQ(mpf_precision(), good);
    }

    struct Derived {
        std::int64_t p;
        mpfr_prec_t operand;
        mpfr_prec_t compute;
    };
    // The rows fit operand = max(p, 64) and compute = max(p, 53) + 64. For example, p = 100 gives
    // operand 100 and compute 164.
    for (const Derived& d : std::vector<Derived>{{1, 64, 117}, {53, 64, 117}, {64, 64, 128}, {100, 100, 164}}) {
        EXPECT_EQ(mpf_operand_precision(d.p), d.operand) << d.p;
        EXPECT_EQ(mpf_compute_precision(d.p), d.compute) << d.p;
    }

    // A stray value written straight into the context is bounded, not passed to MPFR.
    mpf_context().precision = -5;
    EXPECT_EQ(mpf_precision(), 1);
    // The bounded precision of 1 is below 54 bits, so the result is a Float. 1 + 2 = 3 exactly
    // shows the operation still runs.
    expect_same_float(*apply(mpf("1"), int_value(2), "+"), 3.0, "bounded precision");
}

TEST_F(MpfTest, ContextIsPerThreadAndTheConstantCacheFillsOnFirstUse) {
    // Set only on this thread, so the worker's starting value of 53 shows each thread begins with
    // its own context.
    ASSERT_TRUE(set_mpf_precision(100));
    // Written by the worker and read after join, which orders the writes before the reads.
    struct Seen {
        std::int64_t initial_precision = 0;
        bool empty_at_start = false;
        bool empty_after_plain_arithmetic = false;
        std::uint64_t after_general_power = 0;
        std::uint64_t after_decimal_text = 0;
        bool float_result = false;
    } seen;
    std::thread worker([&] {
        MpfContext& context = mpf_context();
        seen.initial_precision = context.precision;
        seen.empty_at_start = context.constants == nullptr;
        // Exact construction, arithmetic and integer powers need no constants.
        const RuntimeValue two = mpf_value(mpf_from_int(2, 53));
        const auto sum = mpf_binary_op(two, int_value(1), "+");
        const auto cube = mpf_binary_op(two, int_value(3), "**");
        // Sum and cube must also succeed, so a failing operation cannot pass as a cache left
        // empty.
        seen.empty_after_plain_arithmetic = context.constants == nullptr && sum && *sum && cube && *cube;
        const auto root = mpf_binary_op(two, float_value(0.5), "**");
        seen.float_result = root && *root && (*root)->is(ValueKind::Float);
        // The general power is the first use that fills the cache, and it counts one borrow.
        seen.after_general_power = context.constants ? context.constants->borrow_count() : 0;
        (void)mpf_from_decimal_text("0.1", 64);
        // Reading decimal text borrows the constants again, so the count rises to 2 instead of
        // staying at the single fill.
        seen.after_decimal_text = context.constants ? context.constants->borrow_count() : 0;
    });
    worker.join();
    EXPECT_EQ(seen.initial_precision, 53);
    EXPECT_TRUE(seen.empty_at_start);
    EXPECT_TRUE(seen.empty_after_plain_arithmetic);
    EXPECT_TRUE(seen.float_result);
    EXPECT_EQ(seen.after_general_power, 1u);
    EXPECT_EQ(seen.after_decimal_text, 2u);
    // The worker started at 53 and left this thread's 100 untouched.
    EXPECT_EQ(mpf_precision(), 100);  // the worker did not touch this thread
}

struct DecimalCase {
    const char* text;
    std::int64_t precision;
    const char* expected;  // exact rational
};

TEST_F(MpfTest, DecimalTextReading) {
    // "0.1" at 64 bits is the nearest value with denominator 2^67, and at 53 bits it equals the
    // double 0.1. Surrounding whitespace, a leading sign, a bare leading or trailing point, and an
    // uppercase E are accepted. An exponent far below range reads as 0 instead of failing.
    const std::vector<DecimalCase> cases = {
        {"0.1", 64, "14757395258967641293/147573952589676412928"},
        {"0.1", 53, "3602879701896397/36028797018963968"},
        {"0.01", 53, "5764607523034235/576460752303423488"},
        {"  -1.5e3\n", 53, "-1500"},
        {"+.5", 53, "1/2"},
        {"5.", 53, "5"},
        {"2E+1", 53, "20"},
        {"1000000000000000000000000000001", 200, "1000000000000000000000000000001"},
        {"1e-999999999999", 53, "0"},
    };
    for (const DecimalCase& c : cases) {
        Result<Ref<MpFloat>> x = mpf_from_decimal_text(c.text, c.precision);
        ASSERT_TRUE(x) << c.text << ": " << format_runtime_error(x.error());
        // The result has exactly the requested precision, independent of the working precision.
        EXPECT_EQ(mpfr_get_prec((*x)->value), c.precision);
        EXPECT_EQ(exact_value(**x), ExactRational(c.expected)) << c.text;
    }

    struct Special {
        const char* text;
        double nearest;
    };
    // inf, Infinity and nan are read without regard to case and with an optional sign. An exponent
    // past the range gives a signed infinity.
    for (const Special& s : {Special{"inf", kInf}, Special{"-Infinity", -kInf}, Special{"NAN", kNaN},
                             Special{"+iNf", kInf}, Special{"1e999999999999", kInf},
                             Special{"-1e999999999999", -kInf}}) {
        Result<Ref<MpFloat>> x = mpf_from_decimal_text(s.text, 53);
        ASSERT_TRUE(x) << s.text;
        const double d = mpf_to_double(**x);
        if (std::isnan(s.nearest)) {
            EXPECT_TRUE(std::isnan(d)) << s.text;
        } else {
            EXPECT_EQ(d, s.nearest) << s.text;
        }
    }

    // Refused forms include empty or blank text, inner spaces, hex, underscores, MPFR's @inf@
    // form, a NaN payload, a comma decimal point, a doubled sign and a non-ASCII byte sequence.
    for (const char* bad : {"", " ", "abc", "1e", ".", "e5", "-", "0x10", "1_000", "@inf@", "1.2.3", "nan(1)",
                            "+ 1", "1 2", "--1", "infinit", "1e+", "1,5", "\xd9\xa1"}) {
        Result<Ref<MpFloat>> x = mpf_from_decimal_text(bad, 53);
        ASSERT_FALSE(x) << bad;
        // The message embeds str_repr of the input, so the exact text is checked for every form.
        EXPECT_EQ(x.error(), (RuntimeError{ErrorKind::Value, "could not convert string to mpf: " + str_repr(bad)}));
    }
    for (const std::int64_t bad : {std::int64_t{0}, max_mpf_precision + 1}) {
        // The precision is refused with the same message as set_mpf_precision.
        Result<Ref<MpFloat>> x = mpf_from_decimal_text("1", bad);
        ASSERT_FALSE(x);
        EXPECT_EQ(x.error(), (RuntimeError{ErrorKind::Value, "mpf precision out of range"}));
    }
}

TEST_F(MpfTest, ConstructionFromValuesRoundsOnceToTheWorkingPrecision) {
    struct Case {
        RuntimeValue value;
        const char* expected;
    };
    // Rounding goes straight to 53 bits. 2^53 + 1 is a tie and goes down to the even 2^53. 2^64 +
    // 3 becomes 2^64. 1/3 becomes the double 1/3, with denominator 2^54. A 200-bit Mpf is cut to
    // 53 bits, where an arithmetic operand would keep 200.
    const std::vector<Case> cases = {
        {int_value(9007199254740993), "9007199254740992"},
        {bool_value(true), "1"},
        {big("18446744073709551619"), "18446744073709551616"},
        // One rounding of the exact quotient, unlike an operand of arithmetic.
        {frac("1/3"), "6004799503160661/18014398509481984"},
        {float_value(0.1), "3602879701896397/36028797018963968"},
        {str_value("0.1"), "3602879701896397/36028797018963968"},
        {mpf("0.1", 200), "3602879701896397/36028797018963968"},
    };
    for (const Case& c : cases) {
        Result<RuntimeValue> v = mpf_from_value(c.value);
        ASSERT_TRUE(v) << text_of(c.value);
        ASSERT_TRUE(v->is(ValueKind::Mpf)) << text_of(c.value);
        EXPECT_EQ(mpfr_get_prec(v->payload_as<MpFloat>().value), 53);
        EXPECT_EQ(exact_value(v->payload_as<MpFloat>()), ExactRational(c.expected)) << text_of(c.value);
    }
    // Non-numbers give a Type error naming their type, while an unreadable string gives the Value
    // error of decimal reading.
    EXPECT_EQ(mpf_from_value(list_value({})).error(), (RuntimeError{ErrorKind::Type, "cannot create mpf from list"}));
    EXPECT_EQ(mpf_from_value(none_value()).error(),
              (RuntimeError{ErrorKind::Type, "cannot create mpf from NoneType"}));
    EXPECT_EQ(mpf_from_value(str_value("x")).error(),
              (RuntimeError{ErrorKind::Value, "could not convert string to mpf: 'x'"}));
}

TEST_F(MpfTest, NegationAndAbsoluteValue) {
    const RuntimeValue tenth = mpf("0.1", 100);
    const MpFloat& x = tenth.payload_as<MpFloat>();
    // At the default precision both results are Floats.
    expect_same_float(mpf_result_value(*mpf_negated(x)), -0.1, "-x");
    expect_same_float(mpf_result_value(*mpf_absolute(*mpf_negated(x))), 0.1, "abs(-x)");

    ASSERT_TRUE(set_mpf_precision(100));
    const RuntimeValue negated = mpf_result_value(*mpf_negated(x));
    ASSERT_TRUE(negated.is(ValueKind::Mpf));
    // Negation is exact at a precision as wide as the operand.
    EXPECT_EQ(exact_value(negated.payload_as<MpFloat>()), -exact_value(x));
    EXPECT_EQ(value_repr(negated), "mpf('-0.1')");

    const RuntimeValue minus_inf = mpf("-inf");
    const RuntimeValue absolute = mpf_result_value(*mpf_absolute(minus_inf.payload_as<MpFloat>()));
    ASSERT_TRUE(absolute.is(ValueKind::Mpf));
    EXPECT_TRUE(mpfr_inf_p(absolute.payload_as<MpFloat>().value));
    // The absolute value of -inf stays an infinite Mpf and becomes positive.
    EXPECT_GT(mpfr_sgn(absolute.payload_as<MpFloat>().value), 0);
}

}  // namespace
}  // namespace zv
