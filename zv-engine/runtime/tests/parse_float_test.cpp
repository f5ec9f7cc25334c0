// The float literal grammar. Expected values were computed with CPython 3.11's
// float(); where the engine's grammar is deliberately narrower (white space is
// Unicode White_Space only, digits are ASCII only) the rows say so.
#include "support/special_numbers.hpp"

#include <zv/num/parse_float.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::parse_float_test {
namespace {

using zv_test::kInf;

struct ReadCase {
    std::string text;
    double expected;
};

// Compares bit patterns, so that -0.0 and 0.0 differ.
void expect_reads_as(const std::string& text, double expected) {
    const std::optional<double> got = parse_float_text(text);
    ASSERT_TRUE(got.has_value()) << "text: '" << text << "'";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected))
        << "text: '" << text << "' got " << *got << " expected " << expected;
}

TEST(ParseFloatText, ReadsDecimalLiterals) {
    const std::vector<ReadCase> cases = {
        {"0.1", 0.1},
        {" 1e-8 ", 1e-08},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"1.e5", 100000.0},
        {"1E+3", 1000.0},
        {"1.5e-7", 1.5e-07},
        {"-0", -0.0},
        {"-0.0e-5", -0.0},
        {"123456789012345678901234567890", 1.2345678901234568e+29},
        // 2^53 + 1 lies halfway: ties go to even; any digit beyond breaks the tie.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993.0000000000000000000001", 9007199254740994.0},
        {std::string(1000, '0') + "1", 1.0},
        {"1" + std::string(400, '0') + "e-400", 1.0},
        {"1" + std::string(308, '0'), 1e+308},
        {"2.2250738585072011e-308", 2.225073858507201e-308},
    };
    for (const auto& c : cases) expect_reads_as(c.text, c.expected);
}

TEST(ParseFloatText, UnderscoresOnlyBetweenDigits) {
    const std::vector<ReadCase> reads = {
        {"1_000", 1000.0}, {"1_000.5", 1000.5}, {"1_0.5", 10.5}, {"1e1_0", 1e10},
    };
    for (const auto& c : reads) expect_reads_as(c.text, c.expected);
    for (const char* text : {"1__0", "_1", "1_", "1_.5", "1._5", "1_e5", "1e_5", "1e5_", "_", "inf_"}) {
        EXPECT_FALSE(parse_float_text(text).has_value()) << text;
    }
}

TEST(ParseFloatText, InfinityAndNanInAnyCase) {
    const std::vector<ReadCase> cases = {
        {"INF", kInf}, {" -InF ", -kInf}, {"-Infinity", -kInf}, {"+inf", kInf}, {"iNfInItY", kInf},
    };
    for (const auto& c : cases) expect_reads_as(c.text, c.expected);

    const std::optional<double> nan = parse_float_text("nAn");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_FALSE(std::signbit(*nan));
    // CPython puts the written sign on the NaN (math.copysign(1, float('-nan')) is -1.0).
    const std::optional<double> negative_nan = parse_float_text("-nan");
    ASSERT_TRUE(negative_nan.has_value());
    EXPECT_TRUE(std::isnan(*negative_nan));
    EXPECT_TRUE(std::signbit(*negative_nan));
}

TEST(ParseFloatText, OutOfRangeGivesInfinityOrCorrectlyRoundedTinyValues) {
    const std::vector<ReadCase> cases = {
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1" + std::string(309, '0'), kInf},
        {"1e99999999999999999999", kInf},
        {"1.7976931348623158e308", 1.7976931348623157e+308},
        {"1.7976931348623159e308", kInf},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0." + std::string(400, '0') + "1", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"0e99999999999999999999", 0.0},
        {"5e-324", 5e-324},
        {"4.9406564584124654e-324", 5e-324},
        // Just above and just below half the smallest subnormal.
        {"2.4703282292062328e-324", 5e-324},
        {"2.4703282292062327e-324", 0.0},
    };
    for (const auto& c : cases) expect_reads_as(c.text, c.expected);
}

TEST(ParseFloatText, RefusesWhatIsNotALiteral) {
    const std::vector<std::string> texts = {
        "", "   ", "+", "-", ".", "1,000", "0x10", "1e", "1e+", "1e-", "e5", ".e5", "--1", "+-1",
        "1.2.3", "1e5e5", "1+2", "- 5", "in f", "infinit", "infinityy", "nan1", "1 2", "1.5f",
        // The minus sign U+2212 is not a sign here.
        "\u2212" "1",
        // Non-ASCII decimal digits are not read (CPython would read them).
        "\u0661\u0662",
        // U+001C is white space to CPython's str.strip() but not Unicode White_Space.
        "\x1c" "1",
        std::string("1\0", 2),
    };
    for (const auto& text : texts) EXPECT_FALSE(parse_float_text(text).has_value()) << "text: '" << text << "'";
}

TEST(ParseFloatText, TrimsUnicodeWhiteSpace) {
    expect_reads_as("\u00a0 2.5\u2003", 2.5);
    expect_reads_as("\u3000-7\n\t", -7.0);
}

}  // namespace
}  // namespace zv
