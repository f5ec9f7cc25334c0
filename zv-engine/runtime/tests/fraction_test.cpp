// Fraction() and the fraction text reader. Expected values from CPython 3.11's
// fractions.Fraction; the reader is deliberately stricter (no underscores) and
// limits decimal exponents.
#include "support/error_checks.hpp"
#include "support/exact_numbers.hpp"

#include <zv/pyfrac/fraction.hpp>
#include <zv/py/text_forms.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zv::fraction_test {
namespace {

using zv_test::expect_error;
using zv_test::power;
using zv_test::q;

// The ASSERTs end this helper early on an error or a non-Fraction kind, so as_fraction is only
// reached on a Fraction value; the error text is formatted into the failure message.
void expect_fraction(const Result<RuntimeValue>& got, const ExactRational& expected) {
    ASSERT_TRUE(got.has_value()) << format_runtime_error(got.error());
    ASSERT_EQ(got->kind(), ValueKind::Fraction);
    EXPECT_EQ(got->as_fraction(), expected);
}

// Results are compared after reduction and sign normalisation: "+6/8" and "007/014" reduce to 3/4
// and 1/2, and "-0/5" gives 0/1; a decimal such as " -1.5e-2 " is -15 * 10^-3 = -15/1000 = -3/200,
// with surrounding white space dropped.
TEST(FractionFromText, ReadsQuotientsAndDecimals) {
    struct Case {
        std::string text;
        ExactRational expected;
    };
    const std::vector<Case> cases = {
        {"3/4", q(3, 4)},
        {"+6/8", q(3, 4)},
        {"007/014", q(1, 2)},
        {"-0/5", q(0, 1)},
        {" -1.5e-2 ", q(-3, 200)},
        {" -1.25e3 ", q(-1250, 1)},
        {".5", q(1, 2)},
        {"5.", q(5, 1)},
        {"1.5E+3", q(1500, 1)},
        {"-.25e-1", q(-1, 40)},
        {"12.5e0", q(25, 2)},
        {"0.000e5", q(0, 1)},
        {"\u00a0 7 \u2003", q(7, 1)},
        {"0.1", q(1, 10)},
        // Exponent limits apply to the exponent less the digits after the point.
        {"1e100000", q(power(10, 100000), 1)},
        {"1.5e100001", q(15 * power(10, 100000), 1)},
        {"1e-100000", q(1, power(10, 100000))},
    };
    // ASSERT ends the test at the first text that fails to read, quoting it; EXPECT still lets a
    // wrong value be reported and the loop go on.
    for (const auto& c : cases) {
        const Result<ExactRational> got = fraction_from_text(c.text);
        ASSERT_TRUE(got.has_value()) << "'" << c.text << "': " << format_runtime_error(got.error());
        EXPECT_EQ(*got, c.expected) << "'" << c.text << "'";
    }
}

// Every text is refused as a Value error whose message embeds str_repr of the exact input. An
// exponent one past the int64 maximum ("1e9223372036854775808") counts as malformed here, while
// the int64 maximum itself reaches the Unsupported limit error in the next test.
TEST(FractionFromText, RefusesMalformedText) {
    const std::vector<std::string> texts = {
        "", "  ", "+", "-", ".", "1_000", "1_0/2", "1/-2", "1/+2", "1 /2", "1/ 2", "1/2.0", "1.5/2", "3/4/5",
        "1/", "/2", "1e", "1e+", "e5", ".e5", "1.2.3", "1e5e5", "1e5.0", "+-1", "--1", "0x1", "inf", "nan",
        "1 2", "\u0661", "1e9223372036854775808",
    };
    for (const auto& text : texts) {
        const Result<ExactRational> got = fraction_from_text(text);
        ASSERT_FALSE(got.has_value()) << "'" << text << "'";
        expect_error(got.error(), ErrorKind::Value, "Invalid literal for Fraction: " + str_repr(text));
    }
    // The text is quoted as passed, white space included.
    const Result<ExactRational> spaced = fraction_from_text(" 1_0 ");
    ASSERT_FALSE(spaced.has_value());
    // The exact message is pinned once, independently of str_repr, so a change in quoting shows up
    // here.
    EXPECT_EQ(spaced.error().message, "Invalid literal for Fraction: ' 1_0 '");
}

// A zero denominator gives a ZeroDivision error with an empty message, whatever its sign or
// leading zeros. The exponent limit is checked on the exponent, not the value: "0e100001" is
// refused although it is zero, and "0.1e-100000" is refused because one digit after the point
// makes the effective exponent -100001; "1.5e100001" in the first test passes because its
// effective exponent is 100000.
TEST(FractionFromText, ZeroDenominatorAndExponentLimit) {
    for (const char* text : {"1/0", "-5/000"}) {
        const Result<ExactRational> got = fraction_from_text(text);
        ASSERT_FALSE(got.has_value()) << text;
        expect_error(got.error(), ErrorKind::ZeroDivision, "");
    }
    for (const char* text : {"1e100001", "0e100001", "0.1e-100000", "1e9223372036854775807", "0.5e-9223372036854775808"}) {
        const Result<ExactRational> got = fraction_from_text(text);
        ASSERT_FALSE(got.has_value()) << text;
        expect_error(got.error(), ErrorKind::Unsupported, "a decimal exponent beyond 100000");
    }
}

// Floats convert exactly, not by their short decimal form: 0.1 becomes 3602879701896397 / 2^55,
// and -0.0 becomes 0/1. Strings go through the text reader, and bool and int, big ones included,
// become n/1.
TEST(ValueFraction, OneArgument) {
    expect_fraction(value_fraction(float_value(0.1)), q(BigInteger("3602879701896397"), BigInteger("36028797018963968")));
    expect_fraction(value_fraction(float_value(-0.5)), q(-1, 2));
    expect_fraction(value_fraction(float_value(-0.0)), q(0, 1));
    expect_fraction(value_fraction(str_value("3/4")), q(3, 4));
    expect_fraction(value_fraction(str_value(" -1.25e3 ")), q(-1250, 1));
    expect_fraction(value_fraction(bool_value(true)), q(1, 1));
    expect_fraction(value_fraction(int_value(-7)), q(-7, 1));
    expect_fraction(value_fraction(int_value_from_bigint(power(2, 70))), q(power(2, 70), 1));

    const RuntimeValue half = fraction_value(q(1, 2));
    // Converting a Fraction gives an equal value held in a different payload, not the argument's
    // own payload.
    const Result<RuntimeValue> copy = value_fraction(half);
    expect_fraction(copy, q(1, 2));
    EXPECT_NE(copy->payload(), half.payload());

    // NaN is a Value error with a message, infinity an Overflow error with an empty one, and a
    // zero-denominator string keeps its ZeroDivision kind; None, complex and list are refused as
    // Type errors.
    const Result<RuntimeValue> nan = value_fraction(float_value(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_FALSE(nan.has_value());
    expect_error(nan.error(), ErrorKind::Value, "cannot convert NaN to integer ratio");
    const Result<RuntimeValue> inf = value_fraction(float_value(-std::numeric_limits<double>::infinity()));
    ASSERT_FALSE(inf.has_value());
    expect_error(inf.error(), ErrorKind::Overflow, "");
    const Result<RuntimeValue> zero = value_fraction(str_value("1/0"));
    ASSERT_FALSE(zero.has_value());
    EXPECT_EQ(zero.error().kind, ErrorKind::ZeroDivision);
    for (const RuntimeValue& v : {none_value(), complex_value(1, 0), list_value({})}) {
        const Result<RuntimeValue> got = value_fraction(v);
        ASSERT_FALSE(got.has_value());
        expect_error(got.error(), ErrorKind::Type, "argument should be a string or a Rational instance");
    }
}

TEST(ValueFraction, TwoArguments) {
    // The sign moves to the numerator and the result is reduced: 6 / -4 gives -3/2, (1/2) / (3/4)
    // gives 2/3, and 0 / -3 gives 0/1.
    expect_fraction(value_fraction(int_value(6), int_value(-4)), q(-3, 2));
    expect_fraction(value_fraction(fraction_value(q(1, 2)), fraction_value(q(3, 4))), q(2, 3));
    expect_fraction(value_fraction(bool_value(true), int_value(2)), q(1, 2));
    // Whole results stay Fractions.
    expect_fraction(value_fraction(int_value_from_bigint(power(2, 70)), int_value_from_bigint(power(2, 70))), q(1, 1));
    expect_fraction(value_fraction(int_value(0), int_value(-3)), q(0, 1));

    // A zero denominator in any accepted form (int 0, Fraction 0/1 or bool false) gives
    // ZeroDivision.
    for (const auto& [n, d] : std::vector<std::pair<RuntimeValue, RuntimeValue>>{
             {int_value(1), int_value(0)}, {int_value(1), fraction_value(q(0, 1))}, {int_value(0), bool_value(false)}}) {
        const Result<RuntimeValue> got = value_fraction(n, d);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().kind, ErrorKind::ZeroDivision);
    }
    // The numerator is tested first, before the zero denominator.
    for (const auto& [n, d] : std::vector<std::pair<RuntimeValue, RuntimeValue>>{
             {float_value(1.5), int_value(2)}, {int_value(1), float_value(2.0)}, {none_value(), int_value(0)},
             {str_value("1"), int_value(2)}}) {
        // Two-argument calls refuse floats and strings even where the one-argument form accepts
        // them; None over 0 is reported as a Type error, not ZeroDivision.
        const Result<RuntimeValue> got = value_fraction(n, d);
        ASSERT_FALSE(got.has_value());
        expect_error(got.error(), ErrorKind::Type, "unsupported operand for Fraction");
    }
}

}  // namespace
}  // namespace zv
