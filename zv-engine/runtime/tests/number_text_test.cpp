// Expected texts were computed with CPython 3.11: repr(x), format(x, '.Ng'),
// and the JSON float text laid out from repr's shortest digits.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/double_bits.hpp"
#include "support/special_numbers.hpp"
#include "zv/num/decimal_digits.hpp"
#include "zv/num/number_text.hpp"

namespace number_text_test {

namespace {

using zv::complex_part_text;
using zv::float_number_text;
using zv::float_repr;
using zv::format_number;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::same_bits;

// Reinterprets the 64 bits as an IEEE double, so table and random patterns can be written as raw
// bits.
double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }

// The double a text reads back as; NaN when the whole text is not a number.
double read_back(const std::string& s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A partial parse counts as failure. The NaN returned then can never match the finite x in the
    // round-trip checks, so trailing junk in a text fails the test.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return kNaN;
    return v;
}

struct ShortestCase {
    double x;
    const char* repr;
    const char* json;
    // The complex-part text drops the ".0" of whole numbers and prints zeros as 0 or -0, but
    // otherwise follows repr.
    const char* complex_part;
};

// Rows around the thresholds: repr switches to an exponent below 1e-4 and from 1e16 up. The JSON
// text waits until below 1e-5, so 1e-05 is "0.00001" in JSON. The JSON text writes exponents
// without zero padding (1e-7, not 1e-07). The row 1e15 stays positional in every form.
const ShortestCase shortest_cases[] = {
    {1e16, "1e+16", "1e+16", "1e+16"},
    {1e15, "1000000000000000.0", "1000000000000000.0", "1000000000000000"},
    {0.0001, "0.0001", "0.0001", "0.0001"},
    {1e-05, "1e-05", "0.00001", "1e-05"},
    {5e-324, "5e-324", "5e-324", "5e-324"},
    {1.2345678901234566e+17, "1.2345678901234566e+17", "1.2345678901234566e+17",
     "1.2345678901234566e+17"},
    {0.1, "0.1", "0.1", "0.1"},
    {-2.5, "-2.5", "-2.5", "-2.5"},
    {-0.0, "-0.0", "-0.0", "-0"},
    {0.0, "0.0", "0.0", "0"},
    {1.0, "1.0", "1.0", "1"},
    {2.0, "2.0", "2.0", "2"},
    {100.0, "100.0", "100.0", "100"},
    {12.5, "12.5", "12.5", "12.5"},
    {1e22, "1e+22", "1e+22", "1e+22"},
    {1e-07, "1e-07", "1e-7", "1e-07"},
    {1e-06, "1e-06", "1e-6", "1e-06"},
    {1.7976931348623157e+308, "1.7976931348623157e+308", "1.7976931348623157e+308",
     "1.7976931348623157e+308"},
    {2.2250738585072014e-308, "2.2250738585072014e-308", "2.2250738585072014e-308",
     "2.2250738585072014e-308"},
    {0.30000000000000004, "0.30000000000000004", "0.30000000000000004", "0.30000000000000004"},
    {-0.3333333333333333, "-0.3333333333333333", "-0.3333333333333333", "-0.3333333333333333"},
    {9007199254740992.0, "9007199254740992.0", "9007199254740992.0", "9007199254740992"},
    {2e-05, "2e-05", "0.00002", "2e-05"},
    {1.5e-07, "1.5e-07", "1.5e-7", "1.5e-07"},
    {9999999999999998.0, "9999999999999998.0", "9999999999999998.0", "9999999999999998"},
    {1.0000000000000002e+16, "1.0000000000000002e+16", "1.0000000000000002e+16",
     "1.0000000000000002e+16"},
    {999999999999999.9, "999999999999999.9", "999999999999999.9", "999999999999999.9"},
    {0.000123, "0.000123", "0.000123", "0.000123"},
    {1e+100, "1e+100", "1e+100", "1e+100"},
    {-1e-100, "-1e-100", "-1e-100", "-1e-100"},
    {4.35, "4.35", "4.35", "4.35"},
    {1.5e-323, "1.5e-323", "1.5e-323", "1.5e-323"},
    {3.0000000000000004e-05, "3.0000000000000004e-05", "0.000030000000000000004",
     "3.0000000000000004e-05"},
    {1.234e-05, "1.234e-05", "0.00001234", "1.234e-05"},
    {9.999999999999999e-05, "9.999999999999999e-05", "0.00009999999999999999",
     "9.999999999999999e-05"},
    {9.999999999999999e-06, "9.999999999999999e-06", "9.999999999999999e-6",
     "9.999999999999999e-06"},
    {0.00015000000000000001, "0.00015000000000000001", "0.00015000000000000001",
     "0.00015000000000000001"},
};

TEST(ShortestTexts, MatchPythonTable) {
    for (const auto& c : shortest_cases) {
        SCOPED_TRACE(c.repr);
        EXPECT_EQ(float_repr(c.x), c.repr);
        EXPECT_EQ(float_number_text(c.x), c.json);
        EXPECT_EQ(complex_part_text(c.x), c.complex_part);
    }
}

TEST(ShortestTexts, NonFiniteValues) {
    EXPECT_EQ(float_repr(kNaN), "nan");
    // The sign of a NaN is not printed.
    EXPECT_EQ(float_repr(-kNaN), "nan");
    EXPECT_EQ(float_repr(kInf), "inf");
    EXPECT_EQ(float_repr(-kInf), "-inf");
    EXPECT_EQ(complex_part_text(kNaN), "nan");
    EXPECT_EQ(complex_part_text(kInf), "inf");
    EXPECT_EQ(complex_part_text(-kInf), "-inf");
    // JSON has no form for them: the writer puts null in their place.
    EXPECT_EQ(float_number_text(kNaN), "null");
    EXPECT_EQ(float_number_text(kInf), "null");
    EXPECT_EQ(float_number_text(-kInf), "null");
}

// Random bit patterns, with CPython's texts: repr, JSON text, '.17g', '.12g', '.3g'.
struct BitsCase {
    std::uint64_t bits;
    const char* repr;
    const char* json;
    const char* g17;
    const char* g12;
    const char* g3;
};

// The '.17g' column can show digits past repr's shortest ones (-65.097005289101801). It stays
// positional while the decimal exponent is below 17, as 28185484363128660 shows. The '.3g' column
// switches to an exponent once the exponent reaches 3.
const BitsCase bits_cases[] = {
    {0xd1a6e55e9b9b1325ULL, "-2.2239649050108196e+85", "-2.2239649050108196e+85", "-2.2239649050108196e+85", "-2.22396490501e+85", "-2.22e+85"},
    {0xc09566bfc55a45f8ULL, "-1369.6872762780386", "-1369.6872762780386", "-1369.6872762780386", "-1369.68727628", "-1.37e+03"},
    {0x0005d96c265beda9ULL, "8.13446184468934e-309", "8.13446184468934e-309", "8.13446184468934e-309", "8.13446184469e-309", "8.13e-309"},
    {0x42fb7dec00000000ULL, "483642308558848.0", "483642308558848.0", "483642308558848", "4.83642308559e+14", "4.84e+14"},
    {0x5e6a0a2edd70e34dULL, "6.503171038669016e+146", "6.503171038669016e+146", "6.5031710386690164e+146", "6.50317103867e+146", "6.5e+146"},
    {0xc050463555ac0ecdULL, "-65.0970052891018", "-65.0970052891018", "-65.097005289101801", "-65.0970052891", "-65.1"},
    {0x0004de45ad915a36ULL, "6.77013585839861e-309", "6.77013585839861e-309", "6.7701358583986087e-309", "6.7701358584e-309", "6.77e-309"},
    {0x425e6ba300000000ULL, "522619453440.0", "522619453440.0", "522619453440", "522619453440", "5.23e+11"},
    {0xdd4eabbd1fcfb980ULL, "-2.9219572677923937e+141", "-2.9219572677923937e+141", "-2.9219572677923937e+141", "-2.92195726779e+141", "-2.92e+141"},
    {0xc15683440cc8af11ULL, "-5901584.19974877", "-5901584.19974877", "-5901584.1997487703", "-5901584.19975", "-5.9e+06"},
    {0x000aed094ca87fc2ULL, "1.5194366235819104e-308", "1.5194366235819104e-308", "1.5194366235819104e-308", "1.51943662358e-308", "1.52e-308"},
    {0x4049a0b200000000ULL, "51.25543212890625", "51.25543212890625", "51.25543212890625", "51.2554321289", "51.3"},
    {0x1ff135342e825ce1ULL, "8.021365036472743e-155", "8.021365036472743e-155", "8.0213650364727434e-155", "8.02136503647e-155", "8.02e-155"},
    {0x41133f5f07f0cbd4ULL, "315351.7577545021", "315351.7577545021", "315351.75775450212", "315351.757755", "3.15e+05"},
    {0x4334d14c00000000ULL, "5859623881932800.0", "5859623881932800.0", "5859623881932800", "5.85962388193e+15", "5.86e+15"},
    {0x668dc8f46a423cf9ULL, "1.0124757898277046e+186", "1.0124757898277046e+186", "1.0124757898277046e+186", "1.01247578983e+186", "1.01e+186"},
    {0xc23d178435c9a8c4ULL, "-124948592073.65924", "-124948592073.65924", "-124948592073.65924", "-124948592074", "-1.25e+11"},
    {0x000baecdaf5d8bb0ULL, "1.624696920985589e-308", "1.624696920985589e-308", "1.624696920985589e-308", "1.62469692099e-308", "1.62e-308"},
    {0x416a9dfd00000000ULL, "13955048.0", "13955048.0", "13955048", "13955048", "1.4e+07"},
    {0xef7d9967699f071aULL, "-1.121907876342011e+229", "-1.121907876342011e+229", "-1.1219078763420111e+229", "-1.12190787634e+229", "-1.12e+229"},
    {0xc07d6fadf82d5644ULL, "-470.97997300824886", "-470.97997300824886", "-470.97997300824886", "-470.979973008", "-471"},
    {0x0000e46cb5fa5b0cULL, "1.24087334296109e-309", "1.24087334296109e-309", "1.2408733429610907e-309", "1.24087334296e-309", "1.24e-309"},
    {0x422acab59248b974ULL, "57535023396.36221", "57535023396.36221", "57535023396.362213", "57535023396.4", "5.75e+10"},
    {0x00037c99d57dcafdULL, "4.8488841785439e-309", "4.8488841785439e-309", "4.8488841785438989e-309", "4.84888417854e-309", "4.85e-309"},
    {0x40888c2700000000ULL, "785.51904296875", "785.51904296875", "785.51904296875", "785.519042969", "786"},
    {0xc1d186775c80f9beULL, "-1176100210.015243", "-1176100210.015243", "-1176100210.0152431", "-1176100210.02", "-1.18e+09"},
    {0x0f4bf777e1030fe1ULL, "5.49736026339521e-235", "5.49736026339521e-235", "5.4973602633952098e-235", "5.4973602634e-235", "5.5e-235"},
    {0x435908a31dd257d5ULL, "2.818548436312866e+16", "2.818548436312866e+16", "28185484363128660", "2.81854843631e+16", "2.82e+16"},
    {0x000fed5caf1ac6daULL, "2.2149491460427825e-308", "2.2149491460427825e-308", "2.2149491460427825e-308", "2.21494914604e-308", "2.21e-308"},
    {0x4320ff1900000000ULL, "2392041233317888.0", "2392041233317888.0", "2392041233317888", "2.39204123332e+15", "2.39e+15"},
    {0x3eef2a7452e6b438ULL, "1.486102936784128e-05", "0.00001486102936784128", "1.4861029367841281e-05", "1.48610293678e-05", "1.49e-05"},
    {0xbed0c5c7a6a3a450ULL, "-3.9988941386926905e-06", "-3.9988941386926905e-6", "-3.9988941386926905e-06", "-3.99889413869e-06", "-4e-06"},
    {0xbef1818e892f902bULL, "-1.669509999747979e-05", "-0.00001669509999747979", "-1.6695099997479791e-05", "-1.66950999975e-05", "-1.67e-05"},
    {0x3f1e8e250ed90475ULL, "0.0001165590399177118", "0.0001165590399177118", "0.0001165590399177118", "0.000116559039918", "0.000117"},
    {0x3f01600a099950d8ULL, "3.3140474624689185e-05", "0.000033140474624689185", "3.3140474624689185e-05", "3.31404746247e-05", "3.31e-05"},
    {0xbed3d9c111e20b8fULL, "-4.732752385663572e-06", "-4.732752385663572e-6", "-4.7327523856635717e-06", "-4.73275238566e-06", "-4.73e-06"},
};

TEST(NumberTexts, MatchPythonOnRandomBitPatterns) {
    for (const auto& c : bits_cases) {
        SCOPED_TRACE(c.repr);
        const double x = from_bits(c.bits);
        EXPECT_EQ(float_repr(x), c.repr);
        EXPECT_EQ(float_number_text(x), c.json);
        // format_number(x, N) matches Python's format(x, '.Ng').
        EXPECT_EQ(format_number(x, 17), c.g17);
        EXPECT_EQ(format_number(x, 12), c.g12);
        EXPECT_EQ(format_number(x, 3), c.g3);
    }
}

struct FormatCase {
    double x;
    unsigned digits;
    const char* text;
};

const FormatCase format_cases[] = {
    {0.0, 6, "0"},
    {-0.0, 6, "-0"},
    {0.0, 1, "0"},
    {-0.0, 20, "-0"},
    {123456.0, 6, "123456"},
    {1234567.0, 6, "1.23457e+06"},
    {100.0, 6, "100"},
    {2.5, 6, "2.5"},
    {0.0001, 6, "0.0001"},
    {1e-05, 6, "1e-05"},
    {0.00123, 6, "0.00123"},
    {999999.5, 6, "1e+06"},
    {-0.5, 3, "-0.5"},
    {123.0, 0, "1e+02"},
    {123.0, 1, "1e+02"},
    {15.0, 1, "2e+01"},
    {25.0, 1, "2e+01"},
    {35.0, 1, "4e+01"},
    {1e+100, 4, "1e+100"},
    {1.5e-300, 6, "1.5e-300"},
    {0.1, 20, "0.10000000000000000555"},
    {0.3333333333333333, 12, "0.333333333333"},
    {0.6666666666666666, 12, "0.666666666667"},
    {0.5, 0, "0.5"},
    {1.5, 1, "2"},
    {2.5, 1, "2"},
    {9.5, 1, "1e+01"},
    {9.999995e-05, 6, "0.0001"},
    {9.9999949e-05, 6, "9.99999e-05"},
    {123456789.0, 9, "123456789"},
    {123456789.0, 8, "1.2345679e+08"},
    {1e+16, 17, "10000000000000000"},
    {1e+16, 16, "1e+16"},
    {1e15, 16, "1000000000000000"},
    {5e-324, 3, "4.94e-324"},
    {5e-324, 17, "4.9406564584124654e-324"},
    {1.7976931348623157e+308, 17, "1.7976931348623157e+308"},
    {1.7976931348623157e+308, 4, "1.798e+308"},
    {0.1, 17, "0.10000000000000001"},
    {0.1, 55, "0.1000000000000000055511151231257827021181583404541015625"},
    {0.1, 60, "0.1000000000000000055511151231257827021181583404541015625"},
    {1e+22, 25, "10000000000000000000000"},
    {1.5e-323, 30, "1.4821969375237396325297063786e-323"},
    {1e-05, 1, "1e-05"},
    {-1234.5678, 4, "-1235"},
    {12345.678, 12, "12345.678"},
    {0.30000000000000004, 12, "0.3"},
    {kNaN, 6, "nan"},
    {-kNaN, 6, "nan"},
    {kInf, 3, "inf"},
    {-kInf, 3, "-inf"},
};

TEST(FormatNumber, MatchesPythonGeneralFormat) {
    for (const auto& c : format_cases) {
        SCOPED_TRACE(std::string(c.text) + " digits " + std::to_string(c.digits));
        // The trace names the expected text and digit count, because values alone can be
        // ambiguous.
        EXPECT_EQ(format_number(c.x, c.digits), c.text);
    }
}

TEST(FormatNumber, LargestDigitCountsGiveTheExactValue) {
    // A count far past the exact expansion gives exactly that expansion, with no padding.
    EXPECT_EQ(format_number(0.1, 65536), "0.1000000000000000055511151231257827021181583404541015625");

    // format(5e-324, '.65536g'): 757 characters.
    const std::string tiny = format_number(5e-324, 65536);
    EXPECT_EQ(tiny.size(), 757u);
    EXPECT_TRUE(tiny.starts_with("4.94065645841246544176568792868221372365")) << tiny;
    EXPECT_TRUE(tiny.ends_with("2506419718265533447265625e-324")) << tiny;

    // The largest subnormal has 767 significant digits.
    const std::string subnormal = format_number(2.2250738585072009e-308, 65536);
    // 767 digits, one point and "e-308" make 773 characters.
    EXPECT_EQ(subnormal.size(), 773u);
    EXPECT_TRUE(subnormal.starts_with("2.2250738585072008890245868760")) << subnormal;
    EXPECT_TRUE(subnormal.ends_with("734466552734375e-308")) << subnormal;
    // Asking for exactly as many digits as the value has gives the same text as asking for more.
    EXPECT_EQ(format_number(2.2250738585072009e-308, 767), subnormal);

    // A whole number of 309 digits, written positionally once N exceeds them.
    const std::string largest = format_number(1.7976931348623157e+308, 65536);
    // All 309 digits, with no point and no exponent, because the exponent 308 is below N.
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_TRUE(largest.starts_with("179769313486231570814527423731")) << largest;
    EXPECT_TRUE(largest.ends_with("4124858368")) << largest;
    // A count above the int range is still accepted, and a negative value only adds the sign.
    EXPECT_EQ(format_number(-1.7976931348623157e+308, 4000000000u), "-" + largest);
}

TEST(DecimalDigits, ShortestAndRounded) {
    // The sign is dropped. The exponent is that of the first digit in scientific form, so -1234.5
    // gives "12345" with 3, meaning 1.2345e3.
    EXPECT_EQ(zv::shortest_digits(-1234.5), (zv::DecimalDigits{"12345", 3}));
    EXPECT_EQ(zv::shortest_digits(5e-324), (zv::DecimalDigits{"5", -324}));
    EXPECT_EQ(zv::shortest_digits(0.0), (zv::DecimalDigits{"0", 0}));
    // The carry of rounding raises the exponent.
    EXPECT_EQ(zv::rounded_digits(999999.5, 6), (zv::DecimalDigits{"100000", 6}));
    // 0.125 is exact, so rounding to 2 digits is a true tie and goes to the even "12".
    EXPECT_EQ(zv::rounded_digits(0.125, 2), (zv::DecimalDigits{"12", -1}));
    // Asking 0.1 for 1000 digits returns a string of exactly exact_digit_limit characters.
    EXPECT_EQ(zv::rounded_digits(0.1, 1000).digits.size(), zv::exact_digit_limit);
}

// Layout rules that hold for every finite double, over bit patterns from a
// fixed-seed generator: every text reads back as the same double, and each form
// switches to an exponent exactly where its rule says.
TEST(NumberTexts, RandomDoublesRoundTripAndFollowTheLayout) {
    // A fixed seed makes every failure reproducible with the same patterns.
    std::mt19937_64 gen(0x5eed2024);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = gen();
        // Half of the patterns get an exponent near the positional boundaries.
        if (i % 2 == 1) {
            // The exponent field becomes 999 to 1082, which is -24 to 59 after the bias of 1023,
            // or about 6e-8 to 1.15e18. This range straddles the 1e-5, 1e-4 and 1e16 switches.
            const std::uint64_t exponent = 1023 - 24 + gen() % 84;  // about 6e-8 .. 1e18
            // The mask keeps the sign and the 52 mantissa bits and clears the 11 exponent bits
            // before the new field goes in.
            bits = (bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52);
        }
        const double x = from_bits(bits);
        // Only even, unaltered patterns can reach an all-ones exponent field, which holds inf or
        // NaN.
        if (!std::isfinite(x)) continue;
        ++checked;
        const std::string repr = float_repr(x);
        const std::string json = float_number_text(x);
        SCOPED_TRACE(repr);

        ASSERT_TRUE(same_bits(read_back(repr), x));
        ASSERT_TRUE(same_bits(read_back(json), x)) << json;
        // 17 significant digits always identify a double, so the '.17g' text must read back too.
        ASSERT_TRUE(same_bits(read_back(format_number(x, 17)), x));

        const double a = std::fabs(x);
        const bool repr_exponent = a != 0 && (a < 1e-4 || a >= 1e16);
        // Zero is positional in both forms.
        const bool json_exponent = a != 0 && (a < 1e-5 || a >= 1e16);
        const auto e = repr.find('e');
        ASSERT_EQ(e != std::string::npos, repr_exponent);
        ASSERT_EQ(json.find('e') != std::string::npos, json_exponent);
        if (repr_exponent) {
            // Signed exponents: two digits at least in repr, never padded in JSON.
            ASSERT_GE(repr.size() - e - 2, 2u);
            ASSERT_TRUE(repr[e + 1] == '+' || repr[e + 1] == '-');
        }
        if (json_exponent) {
            const auto je = json.find('e');
            ASSERT_TRUE(json[je + 1] == '+' || json[je + 1] == '-');
            // A leading zero in a JSON exponent would mean padding.
            ASSERT_NE(json[je + 2], '0');
        }
        if (!repr_exponent) {
            ASSERT_NE(repr.find('.'), std::string::npos);
            // When repr is positional, |x| ≥ 1e-4, which is inside the JSON positional range, so
            // the two texts must agree. The point shows whole numbers still print as 100.0.
            ASSERT_EQ(json, repr);
        }
        // At most 17 significant digits.
        const auto digits = zv::shortest_digits(x).digits;
        ASSERT_LE(digits.size(), 17u);
        // A trailing zero is allowed only in the single digit of 0.
        ASSERT_TRUE(digits.size() == 1 || digits.back() != '0');
    }
    // About 1/4096 of the patterns are skipped as non-finite, so fewer than 190000 checked would
    // mean the loop skipped far more than expected.
    EXPECT_GT(checked, 190000);
}

}  // namespace

}  // namespace number_text_test
