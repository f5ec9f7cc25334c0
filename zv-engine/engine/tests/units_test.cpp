/*
 * These tests cover the unit readers. parse_rational_text reads small rationals into reduced
 * DimExponent fractions, and add/subtract/multiply_exponents and make_dim_exponent reduce their
 * results and refuse anything that leaves 64 bits. parse_unit_text turns a unit text into a
 * ParsedUnit of eight dimension exponents, a scale and an offset, or gives one of five messages.
 * Expected scales are compared exactly as doubles, so the order in which prefix and entry scales
 * are multiplied matters. dims_of and parsed_ok build the expected and actual values, and the
 * prefix test walks every unit_table() entry.
 */
#include "support/special_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "zv/units/dimensions.hpp"
#include "zv/units/unit_table.hpp"
#include "zv/units/unit_text.hpp"

namespace zv::units_test {

// Prints a DimExponent as num/den, so an exponent mismatch reads like 1/2 instead of raw bytes.
void PrintTo(const DimExponent& d, std::ostream* os) { *os << d.num << "/" << d.den; }

namespace {

using zv_test::kMaxInt;

// M L T I Θ N J angle, as integers (every case below has whole exponents).
using IntDims = std::array<std::int64_t, dimension_count>;

// Each whole exponent becomes n/1; for example {1, 1, -2, 0, …} gives the dimensions of kg·m/s².
Dimensions dims_of(const IntDims& exps) {
    Dimensions d{};
    for (std::size_t i = 0; i < dimension_count; ++i) d[i] = DimExponent{exps[i], 1};
    return d;
}

// A failure is recorded with the parser's message, and a default ParsedUnit is returned so the
// test goes on; the checks that follow then fail against those defaults.
ParsedUnit parsed_ok(const std::string& text) {
    const TextResult<ParsedUnit> r = parse_unit_text(text);
    EXPECT_TRUE(r.has_value()) << text << " -> " << (r ? "" : r.error());
    return r.value_or(ParsedUnit{});
}

// ---------------------------------------------------------------------------
// Small rationals

TEST(ParseRationalText, ReadsIntegersSlashFormsAndDecimalFractions) {
    struct Case {
        const char* text;
        std::int64_t num;
        std::int64_t den;
    };
    // The sign moves to the numerator and the fraction is reduced: "3/-6" gives -1/2 and "0/5"
    // gives 0/1. Decimals become exact fractions: "0.5" is 5/10, reduced to 1/2. The 18-digit
    // fraction is 123456789012345678/10^18, halved to 61728394506172839/5·10^17.
    const Case cases[] = {
        {"2", 2, 1},
        {"-1", -1, 1},
        {"+4", 4, 1},
        {"1/2", 1, 2},
        {"3/-6", -1, 2},
        {"-3/6", -1, 2},
        {"6/4", 3, 2},
        {"0/5", 0, 1},
        {" 1 / 2 ", 1, 2},
        {"\u00A01/3\u2003", 1, 3},  // Unicode white space is trimmed too
        {"0.5", 1, 2},
        {"-0.25", -1, 4},
        {".5", 1, 2},
        {"-.5", -1, 2},
        {"5.", 5, 1},
        {"--0.5", -1, 2},  // the first character gives the sign, later signs are skipped
        {"+-0.5", 1, 2},
        {"0.123456789012345678", 61728394506172839, 500000000000000000},  // 18 digits after the point
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 1},
        {"9223372036854775807/9223372036854775807", 1, 1},
    };
    for (const Case& c : cases) {
        const auto r = parse_rational_text(c.text);
        ASSERT_TRUE(r.has_value()) << c.text;
        EXPECT_EQ(*r, (DimExponent{c.num, c.den})) << c.text;
    }
}

TEST(ParseRationalText, RefusesOtherFormsZeroDenominatorsAndOverflow) {
    // Also refused are exponent notation, a decimal inside a slash form, hex, underscores,
    // non-ASCII digits and inner spaces. The smallest int64 reads alone, but dividing it by -1
    // moves the sign onto a value with no positive counterpart.
    const char* cases[] = {
        "", "   ", "x", "1e3", "1/0", "-", "+", "/2", "1/", "+/2", "1/2/3", "1.2.3", ".", "-.", "1.5/2",
        "0.1234567890123456789",        // 19 digits after the point: 10^19 does not fit
        "9223372036854775808",          // one past the largest 64-bit integer
        "99999999999999999999.5",       // the joined digits overflow
        "-9223372036854775808/-1",      // moving the sign to the numerator overflows
        "1 2", "\u0663", "0x10", "1_000",
    };
    for (const char* text : cases) EXPECT_FALSE(parse_rational_text(text).has_value()) << text;
}

TEST(DimExponentArithmetic, ReducesAndRefusesResultsBeyond64Bits) {
    // 1/2 + 1/3 gives 5/6, and -2/3 × 3/4 = -6/12 reduces to -1/2. make_dim_exponent(4, -6) moves
    // the sign up and reduces to -2/3, and a zero denominator gives none.
    EXPECT_EQ(add_exponents({1, 2}, {1, 3}), (DimExponent{5, 6}));
    EXPECT_EQ(subtract_exponents({1, 2}, {1, 2}), (DimExponent{0, 1}));
    EXPECT_EQ(multiply_exponents({-2, 3}, {3, 4}), (DimExponent{-1, 2}));
    EXPECT_EQ(make_dim_exponent(4, -6), (DimExponent{-2, 3}));
    EXPECT_FALSE(make_dim_exponent(1, 0).has_value());
    EXPECT_FALSE(add_exponents({kMaxInt, 1}, {1, 1}).has_value());
    EXPECT_FALSE(multiply_exponents({kMaxInt, 1}, {2, 1}).has_value());
    EXPECT_FALSE(multiply_exponents({1, kMaxInt}, {1, 2}).has_value());
    // Large intermediates that reduce back into range are fine.
    EXPECT_EQ(multiply_exponents({kMaxInt, 2}, {2, kMaxInt}), (DimExponent{1, 1}));
}

// ---------------------------------------------------------------------------
// Unit texts that read

TEST(ParseUnitText, ReadsProductsQuotientsPrefixesAndPowers) {
    struct Case {
        const char* text;
        IntDims dims;
        double scale;
    };
    // Scales computed once with CPython in the documented order
    // (prefix * entry scale; products and quotients left to right).
    const Case cases[] = {
        {"kg\u00B7m/s\u00B2", {1, 1, -2, 0, 0, 0, 0, 0}, 1.0},
        {"kg*m/s**2", {1, 1, -2, 0, 0, 0, 0, 0}, 1.0},
        {"kg * m / s^2", {1, 1, -2, 0, 0, 0, 0, 0}, 1.0},
        {"kg\u22C5m\u22C5s^\u22122", {1, 1, -2, 0, 0, 0, 0, 0}, 1.0},
        {"km/h", {0, 1, -1, 0, 0, 0, 0, 0}, 0.2777777777777778},
        {"kWh", {1, 2, -2, 0, 0, 0, 0, 0}, 3600000.0},
        {"mL", {0, 3, 0, 0, 0, 0, 0, 0}, 1e-06},
        {"\u00B5F", {-1, -2, 4, 2, 0, 0, 0, 0}, 1e-6},
        {"\u03BCF", {-1, -2, 4, 2, 0, 0, 0, 0}, 1e-6},
        {"uF", {-1, -2, 4, 2, 0, 0, 0, 0}, 1e-6},
        {"k\u03A9", {1, 2, -3, -2, 0, 0, 0, 0}, 1000.0},
        {"kohm", {1, 2, -3, -2, 0, 0, 0, 0}, 1000.0},
        {"MeV", {1, 2, -2, 0, 0, 0, 0, 0}, 1.6021766339999998e-13},
        {"mg", {1, 0, 0, 0, 0, 0, 0, 0}, 1e-06},
        {"ms^-1", {0, 0, -1, 0, 0, 0, 0, 0}, 1000.0},
        {"cm^3", {0, 3, 0, 0, 0, 0, 0, 0}, 1.0000000000000002e-06},
        {"GPa", {1, -1, -2, 0, 0, 0, 0, 0}, 1e9},
        {"fs", {0, 0, 1, 0, 0, 0, 0, 0}, 1e-15},
        {"pF", {-1, -2, 4, 2, 0, 0, 0, 0}, 1e-12},
        {"nmol", {0, 0, 0, 0, 0, 1, 0, 0}, 1e-9},
        {"min", {0, 0, 1, 0, 0, 0, 0, 0}, 60.0},
        {"mi", {0, 1, 0, 0, 0, 0, 0, 0}, 1609.344},
        {"mmHg", {1, -1, -2, 0, 0, 0, 0, 0}, 133.322387415},
        {"cd", {0, 0, 0, 0, 0, 0, 1, 0}, 1.0},
        {"mi/h", {0, 1, -1, 0, 0, 0, 0, 0}, 0.44704},
        {"(m/s)^2", {0, 2, -2, 0, 0, 0, 0, 0}, 1.0},
        {"((m))", {0, 1, 0, 0, 0, 0, 0, 0}, 1.0},
        {"1", {0, 0, 0, 0, 0, 0, 0, 0}, 1.0},
        {"1/s", {0, 0, -1, 0, 0, 0, 0, 0}, 1.0},
        {"%", {0, 0, 0, 0, 0, 0, 0, 0}, 0.01},
        {"%*%", {0, 0, 0, 0, 0, 0, 0, 0}, 0.0001},
        {"h^-1", {0, 0, -1, 0, 0, 0, 0, 0}, 0.0002777777777777778},
        {"s^( -1 )", {0, 0, -1, 0, 0, 0, 0, 0}, 1.0},
        {"s^(-1)", {0, 0, -1, 0, 0, 0, 0, 0}, 1.0},
        {"\u00B0", {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295},
        {"deg", {0, 0, 0, 0, 0, 0, 0, 1}, 0.017453292519943295},
        {"rev", {0, 0, 0, 0, 0, 0, 0, 1}, 6.283185307179586},
        {"rpm", {0, 0, -1, 0, 0, 0, 0, 1}, 0.10471975511965977},
        {"rad/s", {0, 0, -1, 0, 0, 0, 0, 1}, 1.0},
        {"K", {0, 0, 0, 0, 1, 0, 0, 0}, 1.0},
        {"  m  ", {0, 1, 0, 0, 0, 0, 0, 0}, 1.0},
    };
    for (const Case& c : cases) {
        const ParsedUnit u = parsed_ok(c.text);
        EXPECT_EQ(u.dims, dims_of(c.dims)) << c.text;
        EXPECT_EQ(u.scale, c.scale) << c.text;
        EXPECT_EQ(u.offset, 0.0) << c.text;
    }
}

TEST(ParseUnitText, FractionalPowersGiveRationalExponents) {
    // "1/2", "0.5", "( 1 / 2 )" and "2/4" all reduce to the exponent 1/2. The power also applies
    // to the prefix scale, so "km^(1/2)" scales by √1000.
    for (const char* text : {"m^(1/2)", "m^0.5", "m^( 1 / 2 )", "m^(2/4)"}) {
        const ParsedUnit u = parsed_ok(text);
        EXPECT_EQ(dim_of(u.dims, BaseDimension::Length), (DimExponent{1, 2})) << text;
        EXPECT_EQ(u.scale, 1.0) << text;
    }
    const ParsedUnit u = parsed_ok("km^(1/2)");
    EXPECT_EQ(dim_of(u.dims, BaseDimension::Length), (DimExponent{1, 2}));
    EXPECT_EQ(u.scale, 31.622776601683793);  // pow(1000, 0.5) as CPython computes it
    const ParsedUnit v = parsed_ok("s^-1.5");
    // A bare decimal power reads as a fraction, so -1.5 gives -3/2. A decimal inside parentheses
    // is refused instead.
    EXPECT_EQ(dim_of(v.dims, BaseDimension::Time), (DimExponent{-3, 2}));
}

TEST(ParseUnitText, CelsiusCarriesAnOffsetAndKelvinDoesNot) {
    for (const char* text : {"\u00B0C", "degC", " degC "}) {
        const ParsedUnit u = parsed_ok(text);
        EXPECT_EQ(u.dims, dims_of({0, 0, 0, 0, 1, 0, 0, 0})) << text;
        EXPECT_EQ(u.scale, 1.0) << text;
        // Celsius has kelvin's dimensions and scale, and its offset of 273.15 is what parsing "K"
        // gives as 0.
        EXPECT_EQ(u.offset, 273.15) << text;
    }
    // A parenthesised offset unit alone keeps its offset.
    EXPECT_EQ(parsed_ok("(\u00B0C)").offset, 273.15);
    EXPECT_EQ(parsed_ok("K").offset, 0.0);
}

// Derived units agree with their definitions: an oracle for the table's exponents.
TEST(ParseUnitText, DerivedUnitsHaveTheDimensionsOfTheirDefinitions) {
    const std::pair<const char*, const char*> same[] = {
        {"J", "N*m"},    {"W", "J/s"},     {"V", "W/A"},          {"\u03A9", "V/A"},  {"ohm", "V/A"},
        {"S", "A/V"},    {"mho", "A/V"},   {"F", "C/V"},          {"H", "Wb/A"},      {"T", "Wb/m^2"},
        {"Pa", "N/m^2"}, {"Hz", "1/s"},    {"C", "A*s"},          {"Wb", "V*s"},      {"VA", "W"},
        {"var", "W"},    {"VAr", "W"},     {"Nm", "J"},           {"eV", "J"},        {"Wh", "J"},
        {"hp", "W"},     {"cal", "J"},     {"Cal", "J"},          {"atm", "Pa"},      {"bar", "Pa"},
        {"mmHg", "Pa"},  {"rpm", "rad/s"}, {"L", "m^3"},          {"t", "kg"},        {"g", "kg"},
        {"mph", "m/s"},  {"ft", "m"},      {"yd", "m"},           {"yr", "s"},        {"day", "s"},
        {"hr", "h"},     {"N", "kg*m/s^2"}, {"\u00B0", "rad"},
    };
    // Only dimensions are compared here, not scales; eV against J and hp against W differ in scale
    // but must agree in dimensions.
    for (const auto& [unit, definition] : same)
        EXPECT_EQ(parsed_ok(unit).dims, parsed_ok(definition).dims) << unit << " vs " << definition;
}

// Only these table symbols take a prefix (transcribed independently of the table).
TEST(ParseUnitText, PrefixesApplyOnlyToPrefixableSymbols) {
    const std::set<std::string> prefixable = {
        "A",  "C",  "F",  "H",  "J",  "K",  "L",  "N",   "S",   "T",   "V",   "W",   "g",  "m",   "s",
        "Pa", "Hz", "\u03A9", "Wb", "eV", "Wh", "VA", "mol", "rad", "bar", "ohm", "cal", "var", "VAr",
    };
    // Each table symbol gets "k" prepended. Prefixable symbols must scale by exactly 1e3 times the
    // entry scale and keep their dimensions. Any other symbol must fail with "unknown unit: " and
    // the whole text.
    for (const UnitTableEntry& entry : unit_table()) {
        if (entry.symbol == "%") continue;  // "%" is a token of its own, never part of a symbol
        const std::string text = "k" + std::string(entry.symbol);
        const TextResult<ParsedUnit> r = parse_unit_text(text);
        if (prefixable.contains(std::string(entry.symbol))) {
            ASSERT_TRUE(r.has_value()) << text;
            EXPECT_EQ(r->scale, 1e3 * entry.scale) << text;
            EXPECT_EQ(r->dims, parsed_ok(std::string(entry.symbol)).dims) << text;
        } else if (text != "kg") {
            EXPECT_EQ(r, TextResult<ParsedUnit>(std::unexpected("unknown unit: " + text))) << text;
        }
    }
    // This pins the table's size, so a new entry makes this test fail until it is weighed against
    // the prefixable list.
    EXPECT_EQ(unit_table().size(), 49u);
}

TEST(ParseUnitText, AcceptsSixtyCharactersAfterTrimmingButNotSixtyOne) {
    // "m" followed by 29 "*m" is 59 characters; one more "m" in a symbol makes 60.
    std::string sixty = "mm";
    for (int i = 0; i < 29; ++i) sixty += "*m";
    ASSERT_EQ(sixty.size(), 60u);
    const ParsedUnit u = parsed_ok("  " + sixty + "  ");
    EXPECT_EQ(dim_of(u.dims, BaseDimension::Length), (DimExponent{30, 1}));
    // One more "*m" makes 62 characters, and it is refused with the same message as an empty text.
    EXPECT_EQ(parse_unit_text(sixty + "*m").error(), "empty or oversized unit");
    // Characters, not bytes: 59 characters of which 20 take two bytes.
    std::string wide = "\u00B5m";
    for (int i = 0; i < 19; ++i) wide += "*\u00B5m";
    ASSERT_GT(wide.size(), 60u);
    EXPECT_EQ(dim_of(parsed_ok(wide).dims, BaseDimension::Length), (DimExponent{20, 1}));
    // The count is taken after normalisation: "\u00B2" becomes the three characters "^2".
    std::string squared = "m";
    for (int i = 0; i < 28; ++i) squared += "*m";
    EXPECT_TRUE(parse_unit_text(squared + "\u00B2").has_value());          // 59 after normalising
    EXPECT_EQ(parse_unit_text(squared + "*m\u00B2").error(), "empty or oversized unit");  // 61
}

// ---------------------------------------------------------------------------
// Failures

TEST(ParseUnitText, ReportsEachFailureWithItsMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Five messages appear. "not a unit" quotes the text exactly as given, while "unknown unit"
    // names only the unknown symbol, such as furlong. A space is not a product, digits other than
    // "1" are not units, and "^" must be followed directly by digits or a parenthesised slash
    // rational, with no plus sign. Powers do not chain. An offset unit may stand alone only.
    const Case cases[] = {
        {"", "empty or oversized unit"},
        {"   ", "empty or oversized unit"},
        {"\u2003", "empty or oversized unit"},
        {"kg m/s^2", "not a unit: kg m/s^2"},
        {"m s", "not a unit: m s"},
        {"10", "not a unit: 10"},
        {"1m", "not a unit: 1m"},
        {"1.5", "not a unit: 1.5"},
        {"1_", "not a unit: 1_"},
        {"m2", "not a unit: m2"},
        {"m^ 2", "not a unit: m^ 2"},
        {"m^", "not a unit: m^"},
        {"m^+2", "not a unit: m^+2"},
        {"m^(1/0)", "not a unit: m^(1/0)"},
        {"m^(0.5)", "not a unit: m^(0.5)"},
        {"m^(1/2", "not a unit: m^(1/2"},
        {"m^2^3", "not a unit: m^2^3"},
        {"m/", "not a unit: m/"},
        {"m)", "not a unit: m)"},
        {"*m", "not a unit: *m"},
        {"^2", "not a unit: ^2"},
        {"()", "not a unit: ()"},
        {"m-1", "not a unit: m-1"},
        {"m+s", "not a unit: m+s"},
        {" m s ", "not a unit:  m s "},  // the text exactly as given
        {"m\u00B2 s", "not a unit: m\u00B2 s"},
        {"\u2126", "not a unit: \u2126"},  // the ohm sign is not the Greek capital omega
        {"(kg m)/s", "unbalanced parenthesis"},
        {"(m", "unbalanced parenthesis"},
        {"((m)", "unbalanced parenthesis"},
        {"kkg", "unknown unit: kkg"},
        {"\u00B0F", "unknown unit: \u00B0F"},
        {"mdeg", "unknown unit: mdeg"},
        {"k\u00B0C", "unknown unit: k\u00B0C"},
        {"M", "unknown unit: M"},
        {"Tm", "unknown unit: Tm"},  // no tera
        {"dm", "unknown unit: dm"},  // no deci
        {"KG", "unknown unit: KG"},
        {"kg/furlong", "unknown unit: furlong"},
        {"\u00B0C^2", "an offset unit cannot be raised to a power"},
        {"degC^-1", "an offset unit cannot be raised to a power"},
        {"(\u00B0C)^2", "an offset unit cannot be raised to a power"},
        {"\u00B0C/s", "an offset unit cannot be combined with another unit"},
        {"1/\u00B0C", "an offset unit cannot be combined with another unit"},
        {"degC*degC", "an offset unit cannot be combined with another unit"},
        {"((m^9223372036854775807)^9223372036854775807)", "not a unit: ((m^9223372036854775807)^9223372036854775807)"},
        // A scale that leaves the doubles would turn every conversion into
        // inf, 0 or NaN.
        {"km^400", "not a unit: km^400"},
        {"yr^-1105410.5", "not a unit: yr^-1105410.5"},
        {"km^200/km^200", "not a unit: km^200/km^200"},
        {"(nm^40)^(1/2)", "not a unit: (nm^40)^(1/2)"},
    };
    for (const Case& c : cases) {
        const TextResult<ParsedUnit> r = parse_unit_text(c.text);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error(), c.message) << c.text;
    }
}

TEST(ParseUnitText, IllFormedUtf8IsRefusedNotMisread) {
    // An ill-formed UTF-8 sequence is refused as "not a unit", and the raw bytes are kept in the
    // message.
    EXPECT_EQ(parse_unit_text("m\xC3").error(), "not a unit: m\xC3");
    EXPECT_EQ(parse_unit_text("\xFF").error(), "not a unit: \xFF");
}

}  // namespace
}  // namespace zv
