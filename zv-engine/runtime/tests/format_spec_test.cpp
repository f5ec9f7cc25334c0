// format(value, spec). Expected texts come from CPython 3.11 wherever this
// system follows Python, and from the system's own rules where it does not
// (those cases sit in their own table).
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/pyfmt/format_spec.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace format_spec_test {

using namespace zv;
using zv_test::frac;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::power;

namespace {

// A success row: formatting value under spec must give exactly expected, byte for byte.
struct Case {
    RuntimeValue value;
    std::string spec;
    std::string expected;
};

// A failure row: the expected RuntimeError is compared with == against the error that value_format
// returns.
struct FailureCase {
    RuntimeValue value;
    std::string spec;
    RuntimeError error;
};

// Builds base^e as a big integer and negates it for a negative sign, while any sign of 0 or more
// keeps it positive. For example, pow_value(2, 64, -1) is -18446744073709551616.
RuntimeValue pow_value(unsigned base, unsigned e, int sign = 1) {
    const BigInteger r = power(base, e);
    return int_value_from_bigint(sign < 0 ? BigInteger(-r) : r);
}
// 2**1024 - 2**970 lies halfway between the largest double and 2**1024.
RuntimeValue near_double_limit(int offset) {
    // The largest double is 2^1024 - 2^971, so offset -1 falls below the tie and rounds down to
    // 1.798e308. Offset 0 is the tie itself, and round-half-to-even picks 2^1024 because the
    // largest double's significand is odd; 2^1024 becomes infinity and an Overflow.
    return int_value_from_bigint(BigInteger(power(2, 1024) - power(2, 970) + offset));
}

// Formats each row and stops the test at the first error result, so *r is only read when it holds
// text. The failure message carries the value's repr, the spec and the error's text.
void expect_all(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Result<std::string> r = value_format(c.value, c.spec);
        ASSERT_TRUE(r.has_value()) << value_repr(c.value) << " spec '" << c.spec
                                   << "': " << format_runtime_error(r.error());
        EXPECT_EQ(*r, c.expected) << "spec '" << c.spec << "'";
    }
}

// Expects every row to fail. The message after ASSERT_FALSE, including *r, is evaluated only when
// the assertion fails, which is when r holds text.
void expect_failures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        const Result<std::string> r = value_format(c.value, c.spec);
        ASSERT_FALSE(r.has_value()) << "spec '" << c.spec << "' gave '" << *r << "'";
        EXPECT_EQ(r.error(), c.error) << "spec '" << c.spec << "'";
    }
}

// The text must match exactly, since the whole error is compared. 10^4300 has 4301 digits and is
// refused, while 1 - 10^4300 has 4300 digits after its sign and passes.
const std::string kDigitLimitMessage =
    "Exceeds the limit (4300 digits) for integer string conversion; "
    "use sys.set_int_max_str_digits() to increase the limit";

}  // namespace

// The worked examples of the format rules; where they differ from CPython the
// system's own result is the one written here.
TEST(ValueFormat, WorkedExamples) {
    // ".12g" keeps twelve significant digits. 123456789012 has exactly twelve and prints whole,
    // while 0.00001 has exponent -5, below -4, so g switches to the exponent form 1e-05. Fractions
    // under ".0f" round their exact value half to even: 5/2 gives 2, 7/2 gives 4 and -5/2 gives
    // -2.
    expect_all({
        // The answer path: ".12g" rounds every output to twelve digits.
        {float_value(1.0 / 3.0), ".12g", "0.333333333333"},
        {float_value(123456789012.0), ".12g", "123456789012"},
        {float_value(0.00001), ".12g", "1e-05"},
        // The empty spec gives the str form.
        {bool_value(true), "", "True"},
        {float_value(2.0), "", "2.0"},
        {frac(1, 2), "", "1/2"},
        {str_value("text"), "", "text"},
        {none_value(), "", "None"},
        // Integers.
        {int_value(255), "#x", "0xff"},
        {int_value(255), "#X", "0XFF"},
        {int_value(255), "010b", "0011111111"},
        {int_value(255), "_b", "1111_1111"},
        {int_value(-1234), "010,", "-00001,234"},
        {int_value(65), "c", "A"},
        {int_value(65), "5c", "A    "},
        {int_value(1234), ",n", "1,234"},
        {int_value(5), "+", "+5"},
        {int_value(5), " ", " 5"},
        // Integers under float types.
        {int_value(5), ".2f", "5.00"},
        {int_value(5), "s", "5.0"},
        // Floats.
        {float_value(1234.5), ",.2f", "1,234.50"},
        {float_value(0.5), ".0f", "0"},
        {float_value(2.5), ".0e", "2e+00"},
        {float_value(kNaN), "+f", "+nan"},
        {float_value(1.5), ">8", "     1.5"},
        {float_value(-1.5), "08.2f", "-0001.50"},
        {float_value(0.1 + 0.2), ",", "0.3"},
        {float_value(1.5), "x", "1.5"},
        {float_value(1.5), "E", "1.500000e+00"},
        {float_value(123.4), ".2e", "1.23e+02"},
        // Fractions.
        {frac(1, 3), ".2f", "0.33"},
        {frac(5, 2), ".0f", "2"},
        {frac(7, 2), ".0f", "4"},
        {frac(-5, 2), ".0f", "-2"},
        {frac(-2, 3), ".0f", "-1"},
        {frac(-1, 1000), ".2f", "-0.00"},
        {frac(1, 3), ".3g", "0.333"},
        // Complex numbers.
        {complex_value(1, 2), ".1f", "1.0+2.0j"},
        {complex_value(1, -2), ".1f", "1.0-2.0j"},
    });
}

// Non-decimal grouping takes fours: 65535 is ffff, one group, and 65536 is 10000, grouped as
// 1_0000. Centring puts the odd fill on the right, so 42 in width 7 gets two fills before it and
// three after. Width and fill count code points, not bytes. "=" and the zero flag put the padding
// between the sign and the digits.
TEST(ValueFormat, IntegersAsPythonFormatsThem) {
    expect_all({
        // Bases, prefixes and their zero padding.
        {int_value(255), "o", "377"},
        {int_value(255), "#o", "0o377"},
        {int_value(255), "#010x", "0x000000ff"},
        {int_value(-255), "#x", "-0xff"},
        {int_value(-255), "#b", "-0b11111111"},
        {int_value(0), "b", "0"},
        {int_value(0), "#x", "0x0"},
        {int_value(std::numeric_limits<std::int64_t>::max()), "x", "7fffffffffffffff"},
        {int_value(std::numeric_limits<std::int64_t>::min()), "d", "-9223372036854775808"},
        {int_value(std::numeric_limits<std::int64_t>::min()), "#b",
         "-0b1000000000000000000000000000000000000000000000000000000000000000"},
        // Grouping: threes in decimal, fours in the other bases.
        {int_value(1234567), ",", "1,234,567"},
        {int_value(1234567), "_", "1_234_567"},
        {int_value(1234567), "_d", "1_234_567"},
        {int_value(-1234567), ",", "-1,234,567"},
        {int_value(65535), "_x", "ffff"},
        {int_value(65536), "_x", "1_0000"},
        {int_value(65535), "_X", "FFFF"},
        // Signs.
        {int_value(-5), " ", "-5"},
        {int_value(-5), "+", "-5"},
        {int_value(1234), "n", "1234"},
        // Alignment and fill, including fills of several bytes.
        {int_value(42), ">6", "    42"},
        {int_value(42), "<6", "42    "},
        {int_value(42), "^6", "  42  "},
        {int_value(42), "^7", "  42   "},
        {int_value(-42), "=6", "-   42"},
        {int_value(-42), "06", "-00042"},
        {int_value(42), "*^7", "**42***"},
        {int_value(42), "+06", "+00042"},
        {int_value(-42), ">+6", "   -42"},
        {int_value(42), "\u00e9^6", "\u00e9\u00e942\u00e9\u00e9"},
        {int_value(42), "\U0001F600>4", "\U0001F600\U0001F60042"},
        // Characters: padding counts code points.
        {int_value(0x1F600), "c", "\U0001F600"},
        {int_value(65), "05c", "0000A"},
        {int_value(65), ">5c", "    A"},
        {int_value(0x1F600), "^3c", " \U0001F600 "},
        // Types an integer does not have go through the float formatter.
        {int_value(5), "e", "5.000000e+00"},
        {int_value(5), "%", "500.000000%"},
        {int_value(-7), ".3e", "-7.000e+00"},
        {int_value(5), "g", "5"},
        {int_value(1234567), ",.2f", "1,234,567.00"},
        // Booleans are the integers 1 and 0 under a spec.
        {bool_value(true), "d", "1"},
        {bool_value(false), "+", "+0"},
        {bool_value(true), ".1f", "1.0"},
        {bool_value(false), "", "False"},
    });
}

// 2.675 as a double lies slightly below 2.675, and ".20f" on 0.1 prints the double's own digits.
// 0.125 under ".0%" is 12.5, a tie that rounds to the even 12. 999999.5 under g rounds to 1000000
// at six significant digits; its exponent 6 is not below the precision 6, so g switches to 1e+06.
// A comma does not group an exponent form's mantissa.
TEST(ValueFormat, FloatsAsPythonFormatsThem) {
    expect_all({
        {float_value(1.5), ".0f", "2"},
        {float_value(123.456), ".0f", "123"},
        {float_value(2.675), ".2f", "2.67"},  // the double lies below 2.675
        {float_value(0.1), ".20f", "0.10000000000000000555"},
        {float_value(1e16), "f", "10000000000000000.000000"},
        {float_value(12345.678), ",.0f", "12,346"},
        {float_value(-0.001), ".2f", "-0.00"},
        {float_value(-0.0), "f", "-0.000000"},
        {float_value(kInf), "f", "inf"},
        {float_value(-kInf), "e", "-inf"},
        {float_value(kInf), "%", "inf%"},
        {float_value(0.25), "%", "25.000000%"},
        {float_value(0.125), ".0%", "12%"},
        {float_value(1e-5), ".3%", "0.001%"},
        {float_value(1e22), ".3e", "1.000e+22"},
        {float_value(5e-324), ".3e", "4.941e-324"},
        {float_value(1e300), "g", "1e+300"},
        {float_value(1234567.0), "g", "1.23457e+06"},
        {float_value(1234567.0), ",g", "1.23457e+06"},
        {float_value(1234567.0), ",.10g", "1,234,567"},
        {float_value(999999.5), "g", "1e+06"},
        {float_value(-0.0), ".3g", "-0"},
        {float_value(1.5), ".3g", "1.5"},
        {float_value(1.5), "G", "1.5"},
        {float_value(1.5), ".2", "1.5"},
        {float_value(1.5), "+", "+1.5"},
        {float_value(1.5), "+.2f", "+1.50"},
        {float_value(-1.5), "+.2f", "-1.50"},
        {float_value(1.5), " .2f", " 1.50"},
        {float_value(-1.5), " .2f", "-1.50"},
        {float_value(1.5), "^9.2f", "  1.50   "},
        {float_value(1.5), "*<8.2f", "1.50****"},
        {float_value(1234.5), "+12,.1f", "    +1,234.5"},
        {float_value(1.5), "010.3e", "01.500e+00"},
    });
}

// Where this system reads a spec its own way, its result holds over Python's.
TEST(ValueFormat, OwnReadingsWherePythonDiffers) {
    // The simple float reading stops at a flag it does not know, falling back to the six-digit
    // default. An invalid integer spec sends the integer to the float formatter, where the type
    // decides the result. Under ".d" the type d is unknown to floats, so the result is the repr
    // "5.0". Under "1048577" the width is over the limit and there is no type, so the result is
    // twelve digits with no ".0": "5".
    expect_all({
        // "c" pads to the left like a text; Python right-aligns.
        {int_value(65), "5c", "A    "},
        // Zero padding never carries group separators (Python: -0,001,234.5).
        {float_value(-1234.5), "012,.1f", "-00001,234.5"},
        // The zero flag gives "0" fill only without an explicit alignment.
        {int_value(5), "<05", "5    "},
        {int_value(5), "^05", "  5  "},
        // "n" is plain decimal and takes ",".
        {int_value(1234), ",n", "1,234"},
        // Upper-case float types write lower-case texts.
        {float_value(1.5), "E", "1.500000e+00"},
        {float_value(1e300), "G", "1e+300"},
        {float_value(kInf), "F", "inf"},
        {float_value(kNaN), "E", "nan"},
        // No type: twelve significant digits, no ".0" added.
        {float_value(2.0), ",", "2"},
        {float_value(1234567.0), ",", "1,234,567"},
        {float_value(0.1 + 0.2), "+,", "+0.3"},
        // Unknown float types give the repr instead of failing.
        {int_value(5), "s", "5.0"},
        {float_value(1.5), "x", "1.5"},
        {float_value(1.5), "+x", "+1.5"},
        {float_value(1.5), "fx", "1.5"},   // something after the type: the repr, no sign
        {float_value(1.5), "+fx", "1.5"},
        // "." "+" digits is a precision to the simple reading.
        {float_value(1234.5), ".+2f", "1234.50"},
        {float_value(1234.5), "+,.2f", "+1,234.50"},
        // "#", "z", "_" and an explicit "-" are not honoured by floats: before
        // the precision they leave it unread, and "z" reads as a type.
        {float_value(1.5), "#.0f", "1.500000"},
        {float_value(1.5), "-.2f", "1.500000"},
        {float_value(1234.5), "_.2f", "1234.500000"},
        {float_value(1234.5), "10_.2f", "1234.500000"},
        {float_value(-0.0), "z.1f", "-0.0"},
        // An invalid spec sends an integer to the float formatter.
        {int_value(5), ".d", "5.0"},
        {int_value(5), "dd", "5.0"},
        {int_value(5), "1048577d", "5.0"},
        {int_value(5), "1048577", "5"},
        {float_value(1.5), "1048577.2f", "1.500000"},
    });
}

// 2^64 is one past the 64-bit unsigned range, so every row takes the big-integer path. Zero
// padding counts the sign: "025" on -2^64 gives one sign, four zeros and twenty digits, 25 in all.
TEST(ValueFormat, BigIntegers) {
    expect_all({
        {pow_value(2, 64), "", "18446744073709551616"},
        {pow_value(2, 64), "d", "18446744073709551616"},
        {pow_value(2, 64), ",", "18,446,744,073,709,551,616"},
        {pow_value(2, 64), ",d", "18,446,744,073,709,551,616"},
        {pow_value(2, 64), "_", "18_446_744_073_709_551_616"},
        {pow_value(2, 64), ">30,", "    18,446,744,073,709,551,616"},
        {pow_value(2, 64, -1), "+", "-18446744073709551616"},
        {pow_value(2, 64, -1), "025", "-000018446744073709551616"},
        {pow_value(2, 64), "x", "10000000000000000"},
        {pow_value(2, 64), "#X", "0X10000000000000000"},
        {pow_value(2, 64), "o", "2000000000000000000000"},
        {pow_value(2, 70, -1), "#_x", "-0x40_0000_0000_0000_0000"},
        {pow_value(2, 64), ".2f", "18446744073709551616.00"},
        // Just below the halfway point to 2**1024: the largest double.
        {near_double_limit(-1), ".3e", "1.798e+308"},
    });

    // Hexadecimal text is not bound by the decimal digit limit.
    const RuntimeValue ten_4300 = pow_value(10, 4300);  // 4301 digits
    // 10^4300 has 4301 decimal digits, over the limit, yet its 3572-digit hexadecimal text is
    // accepted.
    const Result<std::string> hex = value_format(ten_4300, "x");
    ASSERT_TRUE(hex.has_value());
    EXPECT_EQ(hex->size(), 3572u);  // len(format(10**4300, 'x'))

    // 4300 digits pass, the sign not counted.
    const RuntimeValue most_digits = int_value_from_bigint(BigInteger(1 - power(10, 4300)));
    // 1 - 10^4300 is minus 4300 nines. The digits meet the limit exactly, and the "-" brings the
    // text to 4301 bytes.
    const Result<std::string> widest = value_format(most_digits, "+");
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->size(), 4301u);
    EXPECT_EQ(widest->substr(0, 3), "-99");
}

TEST(ValueFormat, Fractions) {
    expect_all({
        // Exact value, ties to even (the double 2.675 would give 2.67).
        {frac(2675, 1000), ".2f", "2.68"},
        {frac(1, 8), ".2f", "0.12"},
        {frac(3, 8), ".2f", "0.38"},
        {frac(-1, 8), ".2f", "-0.12"},
        {frac(-7, 2), ".0f", "-4"},
        {frac(1, 2), ".0f", "0"},
        {frac(-1, 2), ".0f", "-0"},
        {frac(0, 1), ".2f", "0.00"},
        {frac(2, 3), ".10f", "0.6666666667"},
        {frac(123456789, 1000), ".2f", "123456.79"},
        // Every digit of the precision is read.
        {frac(1, 7), ".20f", "0.14285714285714285714"},
        {frac(1, 3), ".+2f", "0.33"},
        {fraction_value(rational_from_parts(BigInteger("1000000000000000000000000000001"), BigInteger(3))), ".3f",
         "333333333333333333333333333333.667"},
        // Other shapes go through the nearest double.
        {frac(1, 3), ".2F", "0.33"},
        {frac(1, 3), ">8.3f", "   0.333"},
        {frac(1, 3), ".2e", "3.33e-01"},
        {frac(1, 7), "", "1/7"},
        {frac(4, 1), "", "4"},
    });

    // format_fraction_fixed gives an empty optional, not an error, for each of these shapes: no
    // precision digits, no point, another type, extra text before the type, and a precision of
    // 65536.
    const std::optional<std::string> not_handled[] = {
        format_fraction_fixed(rational_from_ints(1, 3), ".f"),
        format_fraction_fixed(rational_from_ints(1, 3), "2f"),
        format_fraction_fixed(rational_from_ints(1, 3), ".2g"),
        format_fraction_fixed(rational_from_ints(1, 3), ".2xf"),
        format_fraction_fixed(rational_from_ints(1, 3), ".65536f"),
    };
    for (const auto& r : not_handled) EXPECT_FALSE(r.has_value()) << *r;
}

// Each part is formatted on its own. The width applies per part: the real "   1.0" and the
// imaginary "-002.0" are each six characters, while a positive imaginary part's "+" sits outside
// its padding.
TEST(ValueFormat, ComplexNumbers) {
    expect_all({
        {complex_value(1, 2), "", "(1+2j)"},
        {complex_value(-1.5, 0.25), ".2e", "-1.50e+00+2.50e-01j"},
        // Under the sign option the imaginary part already carries its "+".
        {complex_value(1, 2), "+.1f", "+1.0+2.0j"},
        {complex_value(1, -2), "+.1f", "+1.0-2.0j"},
        // Each part is padded on its own.
        {complex_value(1, 2), "6.1f", "   1.0+   2.0j"},
        {complex_value(1, -2), "06.1f", "0001.0-002.0j"},
    });
}

// Integer types take no precision, and "," is refused with x and b, although "_" is accepted with
// them. "c" needs a code point in range that is not a surrogate. 10^400 is past the double range,
// so float types give Overflow. The digit limit applies to decimal texts whatever the width or
// grouping. For kinds with no format of their own, the message repeats the spec.
TEST(ValueFormat, Failures) {
    expect_failures({
        {int_value(5), ".2d", {ErrorKind::Value, "Precision not allowed in integer format specifier"}},
        {int_value(5), "10.2x", {ErrorKind::Value, "Precision not allowed in integer format specifier"}},
        {int_value(255), ",x", {ErrorKind::Value, "Cannot specify ',' with 'x'."}},
        {int_value(255), ",b", {ErrorKind::Value, "Cannot specify ',' with 'b'."}},
        {int_value(-1), "c", {ErrorKind::Value, "%c arg not in range(0x110000)"}},
        {int_value(0x110000), "c", {ErrorKind::Value, "%c arg not in range(0x110000)"}},
        {int_value(0xD800), "c", {ErrorKind::Value, "%c arg not in range(0x110000)"}},
        {pow_value(2, 64), "c", {ErrorKind::Value, "%c arg not in range(0x110000)"}},
        {pow_value(10, 400), "f", {ErrorKind::Overflow, ""}},
        {pow_value(10, 400, -1), "e", {ErrorKind::Overflow, ""}},
        // 2**1024 - 2**970 is halfway to 2**1024 and rounds up, to infinity.
        {near_double_limit(0), "g", {ErrorKind::Overflow, ""}},
        {pow_value(10, 4300), "", {ErrorKind::Value, kDigitLimitMessage}},
        {pow_value(10, 4300), "d", {ErrorKind::Value, kDigitLimitMessage}},
        {pow_value(10, 4300), ",", {ErrorKind::Value, kDigitLimitMessage}},
        {pow_value(10, 4300), ">5", {ErrorKind::Value, kDigitLimitMessage}},
        {pow_value(2, 14289), "n", {ErrorKind::Value, kDigitLimitMessage}},
        // Kinds without a format of their own take only the empty spec.
        {str_value("abc"), "x", {ErrorKind::Unsupported, "format spec x for this value"}},
        {str_value("abc"), ">5", {ErrorKind::Unsupported, "format spec >5 for this value"}},
        {none_value(), "^3", {ErrorKind::Unsupported, "format spec ^3 for this value"}},
        {list_value({int_value(1)}), ".2f", {ErrorKind::Unsupported, "format spec .2f for this value"}},
        {tuple_value({}), "s", {ErrorKind::Unsupported, "format spec s for this value"}},
    });
}

// Under the empty spec these give their str form, which uses the repr of list and tuple elements:
// 'a' keeps its quotes, and a one-element tuple keeps its comma.
TEST(ValueFormat, OtherKindsWithTheEmptySpec) {
    expect_all({
        {list_value({int_value(1), str_value("a")}), "", "[1, 'a']"},
        {tuple_value({int_value(1)}), "", "(1,)"},
        {str_value("\u00e9"), "", "\u00e9"},
    });
}

// Widths and precisions decide how much text is built: the limits hold and
// anything beyond them is refused, never allocated.
TEST(ValueFormat, WidthAndPrecisionLimits) {
    // 1048576 is the largest width accepted: 5 is right-aligned into exactly 1,048,576 bytes. One
    // more, 1048577, is not a valid spec.
    const Result<std::string> widest = value_format(int_value(5), "1048576");
    ASSERT_TRUE(widest.has_value());
    EXPECT_EQ(widest->size(), 1048576u);
    EXPECT_EQ(widest->back(), '5');

    // Width counts code points while size() counts bytes. "1.5" takes 3 columns, leaving 1,048,573
    // fills of the four-byte emoji.
    const Result<std::string> wide_fill = value_format(float_value(1.5), "\U0001F600<1048576");
    ASSERT_TRUE(wide_fill.has_value());
    EXPECT_EQ(wide_fill->size(), 3u + 4u * 1048573u);

    // 65535 is the largest fixed precision. 1e308 has 309 integer digits; with the point and 65535
    // decimals that makes 65845. The digits at offset 300 show the double's exact binary value,
    // not a 1 followed by zeros.
    const Result<std::string> fixed = value_format(float_value(1e308), ".65535f");
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->size(), 65845u);  // len(format(1e308, '.65535f'))
    EXPECT_EQ(fixed->substr(300, 12), "223118336.00");

    // "4." plus 65535 digits plus "e-324" gives 65542 bytes.
    const Result<std::string> scientific = value_format(float_value(5e-324), ".65535e");
    ASSERT_TRUE(scientific.has_value());
    EXPECT_EQ(scientific->size(), 65542u);
    EXPECT_EQ(scientific->substr(0, 12), "4.9406564584");

    // g accepts one more digit of precision than f and e, 65536, and drops trailing zeros, so 0.1
    // prints its full exact binary expansion and nothing more.
    const Result<std::string> general = value_format(float_value(0.1), ".65536g");
    ASSERT_TRUE(general.has_value());
    EXPECT_EQ(*general, "0.1000000000000000055511151231257827021181583404541015625");

    // Past the limits (65535 for f, e and %, 65536 for g and for no type) the same error is
    // expected for every value, NaN included, with or without a width, and for integers, Fractions
    // and complex numbers alike. A precision too long for 64 bits gives this error as well, not an
    // invalid spec.
    const RuntimeError too_big{ErrorKind::Value, "precision too big"};
    expect_failures({
        {float_value(1.5), ".65536f", too_big},
        {float_value(1.5), ".65536e", too_big},
        {float_value(1.5), ".65536%", too_big},
        {float_value(1.5), ".65537g", too_big},
        {float_value(1.5), ".65537", too_big},
        {float_value(kNaN), ".65536f", too_big},
        {float_value(1.5), ".99999999999999999999999999f", too_big},
        {float_value(1.5), ">10.70000f", too_big},
        {int_value(5), ".70000f", too_big},
        {frac(1, 3), ".65536f", too_big},
        {complex_value(1, 2), ".70000e", too_big},
    });
}

// Fields are read in the order fill, align, sign, "#", zero flag, width, grouping, precision and
// type; the defaults are a space fill, no alignment and a "-" sign. In "<<" the first "<" is the
// fill, since an alignment follows it. The zero flag sets a "0" fill and "=" only when no
// alignment is given. A precision too long for 64 bits saturates to the largest uint64, and the
// type may be any single code point.
TEST(ParseFormatSpec, ReadsEveryField) {
    struct SpecCase {
        std::string spec;
        FormatSpec expected;
    };
    // Lists FormatSpec's fields in declaration order, as aggregate initialisation requires, so
    // each expected row fits on one line.
    const auto spec_of = [](char32_t fill, FormatAlign align, char sign, bool alternate, bool zero,
                            std::uint64_t width, char grouping, std::optional<std::uint64_t> precision,
                            std::string type) {
        return FormatSpec{fill, align, sign, alternate, zero, width, grouping, precision, std::move(type)};
    };
    const SpecCase cases[] = {
        {"", FormatSpec{}},
        {"*<+z#012_.3f", spec_of(U'*', FormatAlign::Left, '+', true, true, 12, '_', 3, "f")},
        {">", spec_of(U' ', FormatAlign::Right, '-', false, false, 0, 0, std::nullopt, "")},
        {"<<", spec_of(U'<', FormatAlign::Left, '-', false, false, 0, 0, std::nullopt, "")},
        {"0=", spec_of(U'0', FormatAlign::AfterSign, '-', false, false, 0, 0, std::nullopt, "")},
        // The zero flag implies "0" fill and "=" only without an alignment.
        {"010", spec_of(U'0', FormatAlign::AfterSign, '-', false, true, 10, 0, std::nullopt, "")},
        {"^010", spec_of(U' ', FormatAlign::Center, '-', false, true, 10, 0, std::nullopt, "")},
        {" ,", spec_of(U' ', FormatAlign::None, ' ', false, false, 0, ',', std::nullopt, "")},
        {"\u00e9^.05", spec_of(U'\u00e9', FormatAlign::Center, '-', false, false, 0, 0, 5, "")},
        {"1048576\U0001F600", spec_of(U' ', FormatAlign::None, '-', false, false, 1048576, 0, std::nullopt,
                                      "\U0001F600")},
        {".99999999999999999999999", spec_of(U' ', FormatAlign::None, '-', false, false, 0, 0,
                                             std::numeric_limits<std::uint64_t>::max(), "")},
    };
    for (const SpecCase& c : cases) {
        const std::optional<FormatSpec> parsed = parse_format_spec(c.spec);
        ASSERT_TRUE(parsed.has_value()) << "spec '" << c.spec << "'";
        EXPECT_EQ(*parsed, c.expected) << "spec '" << c.spec << "'";
    }

    // These are refused: a width over 1048576 or too long to read, a "." with no digits, two
    // types, two grouping characters, a type before the precision, two signs, and text after the
    // type.
    for (const char* invalid : {"1048577", "99999999999999999999999d", ".", ".f", "10.x", "dd", "1,,d", "x.2",
                                "++5d", "5.2ff"}) {
        EXPECT_FALSE(parse_format_spec(invalid).has_value()) << "spec '" << invalid << "'";
    }
}

// group_thousands puts commas only into the leading run of digits. A fraction or exponent part
// stays as it is, and a text with no digits comes back unchanged.
TEST(FormatParts, GroupThousandsAndPadding) {
    const std::pair<const char*, const char*> grouped[] = {
        {"1234567", "1,234,567"}, {"-1234.5678", "-1,234.5678"}, {"123", "123"},
        {"1234e+05", "1,234e+05"}, {"nan", "nan"},              {"-inf", "-inf"},
        {"", ""},                 {"-", "-"},
    };
    for (const auto& [in, out] : grouped) EXPECT_EQ(group_thousands(in), out) << in;

    // pad_formatted takes a sign, a prefix, the digits and a default alignment. "-0xff" is 5
    // columns in width 9, so it gets 4 fills. Right puts them first, AfterSign between the prefix
    // and the digits, Left last, and Center splits them 2 and 2.
    FormatSpec spec;
    spec.width = 9;
    spec.fill = U'.';
    EXPECT_EQ(pad_formatted(spec, "-", "0x", "ff", FormatAlign::Right), "....-0xff");
    EXPECT_EQ(pad_formatted(spec, "-", "0x", "ff", FormatAlign::AfterSign), "-0x....ff");
    EXPECT_EQ(pad_formatted(spec, "-", "0x", "ff", FormatAlign::Left), "-0xff....");
    EXPECT_EQ(pad_formatted(spec, "-", "0x", "ff", FormatAlign::Center), "..-0xff..");
    // "éé" is two code points, so 7 fills make width 9.
    spec.align = FormatAlign::Left;  // the format spec's own alignment wins over the default
    EXPECT_EQ(pad_formatted(spec, "", "", "\u00e9\u00e9", FormatAlign::Right), "\u00e9\u00e9.......");
    spec.width = 2;
    EXPECT_EQ(pad_formatted(spec, "+", "", "12", FormatAlign::Right), "+12");
}

// format_fixed takes the value, the decimal count and whether to group. An infinity keeps its sign
// and gets no grouping. 0.5 at zero decimals rounds to the even 0, and one past
// kFixedPrecisionLimit is refused.
TEST(FormatParts, FormatFixedAndIntDirectly) {
    EXPECT_EQ(format_fixed(1234567.891, 2, true).value(), "1,234,567.89");
    EXPECT_EQ(format_fixed(-kInf, 2, true).value(), "-inf");
    EXPECT_EQ(format_fixed(0.5, 0, false).value(), "0");
    EXPECT_FALSE(format_fixed(1.0, kFixedPrecisionLimit + 1, false).has_value());

    // A hand-over is a value, not a failure.
    const IntFormatResult handed_over = format_int(false, std::uint64_t{5}, ".2f");
    // The outer result carries errors. An empty inner optional means the spec, here a float type,
    // is handed to the float formatter rather than refused.
    ASSERT_TRUE(handed_over.has_value());
    EXPECT_FALSE(handed_over->has_value());
    EXPECT_EQ(format_int(true, BigInteger(-255), "#x").value(), std::optional<std::string>("-0xff"));
}

}  // namespace format_spec_test
