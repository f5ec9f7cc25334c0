// Expected values come from CPython 3.11 (str methods, unicodedata, and
// bytes.decode with an error handler that replaces one byte at a time) and
// from Perl's \p{...} classes for the binary properties Python does not
// expose. Where this system deliberately differs from Python, the case says so.
#include "zv/unicode/unicode.hpp"

#include "../src/unicode/case_mapping_internal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace zv::unicode::unicode_test {
namespace {

static_assert(std::forward_iterator<CodePointIterator>);

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// ---------------------------------------------------------------------------
// Decoding

struct DecodeCase {
    std::string bytes;
    std::u32string code_points;
    bool valid;
};

const std::vector<DecodeCase> decode_cases = {
    {"", {}, true},
    {"abc", {0x61, 0x62, 0x63}, true},
    {"\xC3\xA9", {0xE9}, true},
    {"\xE2\x82\xAC", {0x20AC}, true},
    {"\xF0\x9F\x98\x80", {0x1F600}, true},
    {"\xEF\xBF\xBD", {0xFFFD}, true},
    {"\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
    {"\xC2\x80\xDF\xBF", {0x80, 0x7FF}, true},
    {"\xE0\xA0\x80", {0x800}, true},
    {"\xED\x9F\xBF", {0xD7FF}, true},
    {"\xEE\x80\x80", {0xE000}, true},
    // Overlong forms.
    {"\xC0\x80", {0xFFFD, 0xFFFD}, false},
    {"\xC1\xBF", {0xFFFD, 0xFFFD}, false},
    {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xE0\x9F\xBF", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xF0\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xF0\x8F\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    // Surrogates and values above U+10FFFF.
    {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xED\xBF\xBF", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xF5\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    // Bytes that never start a sequence, and truncated sequences.
    {"\xFF", {0xFFFD}, false},
    {"\x80", {0xFFFD}, false},
    {"\xBF\xBF", {0xFFFD, 0xFFFD}, false},
    {"\xE2\x82", {0xFFFD, 0xFFFD}, false},
    {"\xE2\x82" "A", {0xFFFD, 0xFFFD, 0x41}, false},
    {"\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"\xF0\x9F\x98" "A", {0xFFFD, 0xFFFD, 0xFFFD, 0x41}, false},
    {"a\xC3", {0x61, 0xFFFD}, false},
    {"\xC3\xC3\xA9", {0xFFFD, 0xE9}, false},
    // Ill-formed bytes inside long ASCII runs, past the word-at-a-time scan.
    {"abcdefghijklmnop\x80qrstuvwxyz0123456789",
     U"abcdefghijklmnop\uFFFDqrstuvwxyz0123456789", false},
    {"0123456789abcdef\xC3\xA9", U"0123456789abcdef\u00E9", true},
};

TEST(UnicodeDecode, TextsReadAsPythonReplacingOneByteAtATime) {
    for (const auto& c : decode_cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(to_u32(c.bytes), c.code_points);
        EXPECT_EQ(count_code_points(c.bytes), c.code_points.size());
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);

        std::u32string walked;
        std::size_t invalid = 0;
        for (auto it = code_points(c.bytes).begin(); it != code_points(c.bytes).end(); ++it) {
            walked.push_back(*it);
            if (!it.valid()) ++invalid;
        }
        EXPECT_EQ(walked, c.code_points);
        EXPECT_EQ(invalid == 0, c.valid);

        std::vector<std::string> expected_chars;
        for (char32_t cp : c.code_points) expected_chars.push_back(encode_utf8(cp));
        EXPECT_EQ(split_chars(c.bytes), expected_chars);
        EXPECT_EQ(from_u32(to_u32(c.bytes)), std::string(from_u32(c.code_points)));
    }
}

TEST(UnicodeDecode, ReportsLengthsAndEnd) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
    struct Step {
        std::size_t offset;
        char32_t cp;
        std::uint32_t length;
        bool valid;
    };
    const Step steps[] = {{0, 'a', 1, true},        {1, 0xE9, 2, true},  {3, 0x20AC, 3, true},
                          {6, 0x1F600, 4, true},    {10, 0xFFFD, 1, false},
                          // A decode from the middle of a sequence sees a stray continuation byte.
                          {2, 0xFFFD, 1, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.offset);
        const Decoded d = decode_at(text, s.offset);
        EXPECT_EQ(d.code_point, s.cp);
        EXPECT_EQ(d.length, s.length);
        EXPECT_EQ(d.valid, s.valid);
    }
    EXPECT_EQ(decode_at(text, text.size()).length, 0u);
    EXPECT_EQ(decode_at(text, text.size() + 5).length, 0u);
}

TEST(UnicodeEncode, BoundariesAndNonScalarValues) {
    const std::pair<char32_t, std::string> cases[] = {
        {0x00, std::string(1, '\0')},  {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},            {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},       {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},      {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // Not scalar values: written as U+FFFD.
        {0xD800, "\xEF\xBF\xBD"},      {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},    {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& [cp, bytes] : cases) {
        SCOPED_TRACE(hex(cp));
        EXPECT_EQ(encode_utf8(cp), bytes);
        std::string appended = "x";
        append_utf8(appended, cp);
        EXPECT_EQ(appended, "x" + bytes);
    }
    EXPECT_EQ(from_u32(U"a\xD800z"), "a\xEF\xBF\xBDz");
}

TEST(UnicodeEncode, EveryScalarValueRoundTrips) {
    for (char32_t cp = 0; cp <= max_code_point; ++cp) {
        if (!is_scalar_value(cp)) continue;
        const std::string bytes = encode_utf8(cp);
        const Decoded d = decode_at(bytes, 0);
        ASSERT_TRUE(d.valid && d.code_point == cp && d.length == bytes.size()) << hex(cp);
    }
}

// ---------------------------------------------------------------------------
// Positions

// 10 ASCII, é, 16 ASCII, an emoji, z: code points 0..9, 10, 11..26, 27, 28.
const std::string mixed = "abcdefghij\xC3\xA9klmnopqrstuvwxyz\xF0\x9F\x98\x80z";

TEST(UnicodePositions, ByteOffsetOfCodePoint) {
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 0},   {1, 1},   {8, 8},   {9, 9},   {10, 10}, {11, 12}, {12, 13},
        {19, 20}, {26, 27}, {27, 28}, {28, 32}, {29, 33}, {30, 33}, {1000, 33},
    };
    for (const auto& [index, offset] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(byte_offset_of(mixed, index), offset);
    }
    EXPECT_EQ(count_code_points(mixed), 29u);
    EXPECT_EQ(byte_offset_of("", 0), 0u);
    EXPECT_EQ(byte_offset_of("", 3), 0u);
    // An ill-formed byte counts as one code point.
    EXPECT_EQ(byte_offset_of("\xFF\xFF" "ab", 2), 2u);
}

TEST(UnicodePositions, SlicesAndCharacters) {
    const std::string hello = "h\xC3\xA9llo";  // héllo
    struct Case {
        std::size_t start, end;
        std::string expected;
    };
    const Case cases[] = {
        {0, 5, hello}, {1, 3, "\xC3\xA9l"}, {1, 2, "\xC3\xA9"}, {4, 99, "o"},
        {5, 9, ""},    {3, 3, ""},          {3, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        EXPECT_EQ(code_point_slice(hello, c.start, c.end), c.expected);
    }
    EXPECT_EQ(code_point_slice(mixed, 10, 28), mixed.substr(10, 22));

    EXPECT_EQ(char_at(hello, 1), "\xC3\xA9");
    EXPECT_EQ(char_at(hello, 4), "o");
    EXPECT_EQ(char_at(hello, 5), std::nullopt);
    EXPECT_EQ(char_at(mixed, 27), "\xF0\x9F\x98\x80");
    EXPECT_EQ(char_at("a\x80" "b", 1), "\xEF\xBF\xBD");
}

TEST(UnicodePositions, IteratorGivesOffsetsAndWorksWithRanges) {
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> next;
    const auto cps = code_points("a\xC3\xA9\xF0\x9F\x98\x80" "b");
    for (auto it = cps.begin(); it != cps.end(); ++it) {
        offsets.push_back(it.offset());
        next.push_back(it.next_offset());
    }
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 3, 7}));
    EXPECT_EQ(next, (std::vector<std::size_t>{1, 3, 7, 8}));

    EXPECT_EQ(std::ranges::distance(code_points(mixed)), 29);
    EXPECT_EQ(std::ranges::count_if(code_points(mixed), [](char32_t c) { return c > 0x7F; }), 2);
    auto it = cps.begin();
    EXPECT_EQ(*it++, U'a');
    EXPECT_EQ(*it, U'\u00E9');
}

TEST(UnicodePositions, AsciiFastPathsAgreeWithDecodingOnLongTexts) {
    // Chunks of ASCII of every length from 0 to 19 between multi-byte and
    // ill-formed bytes, so the word scan starts and stops at every alignment.
    std::string text;
    std::u32string expected;
    for (int run = 0; run < 20; ++run) {
        for (int k = 0; k < run; ++k) {
            text.push_back(static_cast<char>('a' + k));
            expected.push_back(static_cast<char32_t>('a' + k));
        }
        text += (run % 3 == 0) ? "\xC3\xA9" : (run % 3 == 1) ? "\xFE" : "\xE2\x82\xAC";
        expected.push_back((run % 3 == 0) ? 0xE9 : (run % 3 == 1) ? 0xFFFD : 0x20AC);
    }
    EXPECT_EQ(to_u32(text), expected);
    EXPECT_EQ(count_code_points(text), expected.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i <= expected.size(); ++i) {
        ASSERT_EQ(byte_offset_of(text, i), offset) << i;
        if (i < expected.size()) offset += decode_at(text, offset).length;
    }
    EXPECT_FALSE(is_valid_utf8(text));
    EXPECT_FALSE(is_ascii(text));
    EXPECT_TRUE(is_ascii(std::string(37, 'q')));
    EXPECT_TRUE(is_ascii(""));
}

// ---------------------------------------------------------------------------
// Properties

TEST(UnicodeProperties, WhiteSpaceIsExactlyTheTwentyFiveCodePoints) {
    const std::set<char32_t> white = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                      0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                      0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                      0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t cp = 0; cp <= max_code_point + 1; ++cp) {
        ASSERT_EQ(is_white_space(cp), white.contains(cp)) << hex(cp);
    }
}

struct PropertyRow {
    char32_t cp;
    bool white_space, alphabetic, letter, numeric, digit, decimal, uppercase, lowercase, cased,
        case_ignorable, titlecase, printable;
};

// Columns: White_Space, Alphabetic (Perl), isalpha, isnumeric, isdigit,
// isdecimal (Python), Uppercase, Lowercase, Cased, Case_Ignorable (Perl),
// category Lt, isprintable (Python).
const PropertyRow property_rows[] = {
    {0x41, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},     // LATIN CAPITAL LETTER A
    {0x7A, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},     // LATIN SMALL LETTER Z
    {0x35, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1},     // DIGIT FIVE
    {0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},     // SPACE
    {0x9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // tab
    {0x5F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},     // LOW LINE
    {0x2E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1},     // FULL STOP
    {0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1},     // APOSTROPHE
    {0x1C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // file separator (Python's isspace says 1)
    {0x85, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // next line
    {0xA0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // NO-BREAK SPACE
    {0xAA, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},     // FEMININE ORDINAL INDICATOR
    {0xAD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},     // SOFT HYPHEN
    {0xB2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},     // SUPERSCRIPT TWO
    {0xB5, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},     // MICRO SIGN
    {0xB9, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},     // SUPERSCRIPT ONE
    {0xBD, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},     // VULGAR FRACTION ONE HALF
    {0xDF, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},     // LATIN SMALL LETTER SHARP S
    {0x130, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},    // LATIN CAPITAL LETTER I WITH DOT ABOVE
    {0x149, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},    // LATIN SMALL LETTER N PRECEDED BY APOSTROPHE
    {0x1C4, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},    // LATIN CAPITAL LETTER DZ WITH CARON
    {0x1C5, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1},    // LATIN CAPITAL LETTER D WITH SMALL LETTER Z WITH CARON
    {0x1C6, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},    // LATIN SMALL LETTER DZ WITH CARON
    {0x1C8, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1},    // LATIN CAPITAL LETTER L WITH SMALL LETTER J
    {0x345, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1},    // COMBINING GREEK YPOGEGRAMMENI
    {0x307, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1},    // COMBINING DOT ABOVE
    {0x3A3, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},    // GREEK CAPITAL LETTER SIGMA
    {0x3C2, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},    // GREEK SMALL LETTER FINAL SIGMA
    {0x660, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1},    // ARABIC-INDIC DIGIT ZERO
    {0x663, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1},    // ARABIC-INDIC DIGIT THREE
    {0x9F9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},    // BENGALI CURRENCY DENOMINATOR SIXTEEN
    {0xF33, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},    // TIBETAN DIGIT HALF ZERO
    {0x1369, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},   // ETHIOPIC DIGIT ONE
    {0x1680, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // OGHAM SPACE MARK
    {0x200B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},   // ZERO WIDTH SPACE
    {0x2028, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // LINE SEPARATOR
    {0x2070, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},   // SUPERSCRIPT ZERO
    {0x2160, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},   // ROMAN NUMERAL ONE
    {0x216B, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},   // ROMAN NUMERAL TWELVE
    {0x2460, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1},   // CIRCLED DIGIT ONE
    {0x3000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // IDEOGRAPHIC SPACE
    {0x3007, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},   // IDEOGRAPHIC NUMBER ZERO
    {0x4E00, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1},   // CJK UNIFIED IDEOGRAPH-4E00
    {0xFB01, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1},   // LATIN SMALL LIGATURE FI
    {0xFFFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},   // REPLACEMENT CHARACTER
    {0x10107, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1},  // AEGEAN NUMBER ONE
    {0x1D400, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1},  // MATHEMATICAL BOLD CAPITAL A
    {0x1D7CE, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1},  // MATHEMATICAL BOLD DIGIT ZERO
    {0xE000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // private use
    {0x378, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    // unassigned
    {0x1F600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // GRINNING FACE
    {0x1F88, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1},   // GREEK CAPITAL LETTER ALPHA WITH PSILI AND PROSGEGRAMMENI
    // Not scalar values: no property holds.
    {0xD800, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0x110000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(UnicodeProperties, TableOfCodePoints) {
    for (const auto& r : property_rows) {
        SCOPED_TRACE(hex(r.cp));
        EXPECT_EQ(is_white_space(r.cp), r.white_space);
        EXPECT_EQ(is_alphabetic(r.cp), r.alphabetic);
        EXPECT_EQ(is_letter(r.cp), r.letter);
        EXPECT_EQ(is_numeric(r.cp), r.numeric);
        EXPECT_EQ(is_digit(r.cp), r.digit);
        EXPECT_EQ(is_decimal(r.cp), r.decimal);
        EXPECT_EQ(is_uppercase(r.cp), r.uppercase);
        EXPECT_EQ(is_lowercase(r.cp), r.lowercase);
        EXPECT_EQ(is_cased(r.cp), r.cased);
        EXPECT_EQ(is_case_ignorable(r.cp), r.case_ignorable);
        EXPECT_EQ(is_titlecase_letter(r.cp), r.titlecase);
        EXPECT_EQ(is_printable(r.cp), r.printable);
        EXPECT_EQ(is_ascii_digit(r.cp), r.cp >= '0' && r.cp <= '9');
    }
}

TEST(UnicodeProperties, AsciiAnswersMatchTheTables) {
    // ASCII is answered without the tables; Python agrees on every value.
    for (char32_t cp = 0; cp < 0x80; ++cp) {
        SCOPED_TRACE(hex(cp));
        const bool upper = cp >= 'A' && cp <= 'Z';
        const bool lower = cp >= 'a' && cp <= 'z';
        const bool digit = cp >= '0' && cp <= '9';
        EXPECT_EQ(is_alphabetic(cp), upper || lower);
        EXPECT_EQ(is_letter(cp), upper || lower);
        EXPECT_EQ(is_uppercase(cp), upper);
        EXPECT_EQ(is_lowercase(cp), lower);
        EXPECT_EQ(is_cased(cp), upper || lower);
        EXPECT_EQ(is_decimal(cp), digit);
        EXPECT_EQ(is_digit(cp), digit);
        EXPECT_EQ(is_numeric(cp), digit);
        EXPECT_EQ(is_printable(cp), cp >= 0x20 && cp < 0x7F);
    }
}

TEST(UnicodeProperties, DecimalValues) {
    const std::pair<char32_t, std::optional<int>> cases[] = {
        {'0', 0},      {'7', 7},           {0x663, 3},          {0x1D7CE, 0},  {0xFF19, 9},
        {0xB2, std::nullopt}, {0xBD, std::nullopt}, {'a', std::nullopt}, {0xD800, std::nullopt},
    };
    for (const auto& [cp, value] : cases) {
        SCOPED_TRACE(hex(cp));
        EXPECT_EQ(decimal_value(cp), value);
    }
}

TEST(UnicodeProperties, AllAsciiDigits) {
    // Only the bytes '0' to '9' count: other decimal digits, signs and the
    // bytes of a multi-byte character do not, and the empty text holds none.
    const std::pair<std::string_view, bool> cases[] = {
        {"0", true},        {"0123456789", true}, {"", false},
        {"12a", false},     {" 1", false},        {"1 ", false},
        {"+1", false},      {"1.5", false},       {"\u0663", false},  // ARABIC-INDIC DIGIT THREE
        {"1\uFF19", false}, {"/", false},         {":", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(all_ascii_digits(text), expected);
    }
}

TEST(UnicodeTrim, RemovesWhiteSpaceAtTheEnds) {
    struct Case {
        std::string text, start, end, both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\n", "", "", ""},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\xE3\x80\x80x\xE3\x80\x80", "x\xE3\x80\x80", "\xE3\x80\x80x", "x"},  // U+3000
        {"\xC2\xA0x\xE2\x80\xA8", "x\xE2\x80\xA8", "\xC2\xA0x", "x"},          // U+00A0, U+2028
        {"\x1Fx\x1F", "\x1Fx\x1F", "\x1Fx\x1F", "\x1Fx\x1F"},                   // not white space
        {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B",
         "\xE2\x80\x8Bx\xE2\x80\x8B"},  // U+200B is not white space
        // Ill-formed bytes are U+FFFD, which stays; a truncated U+3000 is not U+3000.
        {" \xFF ", "\xFF ", " \xFF", "\xFF"},
        {"x \xE3\x80", "x \xE3\x80", "x \xE3\x80", "x \xE3\x80"},
        {"x\x80\x80\x80\x80 ", "x\x80\x80\x80\x80 ", "x\x80\x80\x80\x80", "x\x80\x80\x80\x80"},
        {"\xE3\x80\x80 \xC2\x85", "", "", ""},
        // ASCII and other white space in turns at both ends.
        {"\t\xC2\xA0 x \xE3\x80\x80\n", "x \xE3\x80\x80\n", "\t\xC2\xA0 x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(trim_white_space_start(c.text), c.start);
        EXPECT_EQ(trim_white_space_end(c.text), c.end);
        EXPECT_EQ(trim_white_space(c.text), c.both);
    }
}

// ---------------------------------------------------------------------------
// Case mapping

struct CaseRow {
    std::string text, upper, lower, folded, capitalized;
};

// upper, lower and casefold as Python gives them. The capitalized column
// differs from Python's capitalize where the first character has a distinct
// title case: this system upper-cases it ("ßa" gives "SSa", Python "Ssa").
const CaseRow case_rows[] = {
    {"", "", "", "", ""},
    {"hello World 123", "HELLO WORLD 123", "hello world 123", "hello world 123", "Hello world 123"},
    {"hello-world", "HELLO-WORLD", "hello-world", "hello-world", "Hello-world"},
    {"ß", "SS", "ß", "ss", "SS"},
    {"straße", "STRASSE", "straße", "strasse", "Straße"},
    {"ßa", "SSA", "ßa", "ssa", "SSa"},
    {"1ß", "1SS", "1ß", "1ss", "1ß"},
    // Final sigma: a capital sigma after a cased letter (case-ignorables
    // skipped) and not before one.
    {"ΟΔΟΣ", "ΟΔΟΣ", "οδος", "οδοσ", "Οδος"},
    {"ΑΣ.ΒΣ", "ΑΣ.ΒΣ", "ασ.βς", "ασ.βσ", "Ασ.βς"},
    {"ΣΣ", "ΣΣ", "σς", "σσ", "Σς"},
    {"Σ", "Σ", "σ", "σ", "Σ"},
    {"ΣΑ", "ΣΑ", "σα", "σα", "Σα"},
    {"ΑΣ\u0301", "ΑΣ\u0301", "ας\u0301", "ασ\u0301", "Ας\u0301"},
    {"ΑΣ\u0301Β", "ΑΣ\u0301Β", "ασ\u0301β", "ασ\u0301β", "Ασ\u0301β"},
    {"A\u00ADΣ", "A\u00ADΣ", "a\u00ADς", "a\u00ADσ", "A\u00ADς"},
    {"Α\u0345Σ", "ΑΙΣ", "α\u0345ς", "αισ", "Α\u0345ς"},
    {"ὈΔΟΣ ΣΑ Σ", "ὈΔΟΣ ΣΑ Σ", "ὀδος σα σ", "ὀδοσ σα σ", "Ὀδος σα σ"},
    // One character to several, and special lower-casing.
    {"İSTANBUL", "İSTANBUL", "i\u0307stanbul", "i\u0307stanbul", "İstanbul"},
    {"ǅungla", "ǄUNGLA", "ǆungla", "ǆungla", "Ǆungla"},  // Python capitalizes to ǅungla
    {"ǆa", "ǄA", "ǆa", "ǆa", "Ǆa"},                      // Python: ǅa
    {"ﬁne", "FINE", "ﬁne", "fine", "FIne"},              // Python: Fine
    {"ŉ", "\u02BCN", "ŉ", "\u02BCn", "\u02BCN"},
    {"ΐ", "Ι\u0308\u0301", "ΐ", "ι\u0308\u0301", "Ι\u0308\u0301"},
    {"ᾳ", "ΑΙ", "ᾳ", "αι", "ΑΙ"},                        // Python: ᾼ
    {"\u212A", "\u212A", "k", "k", "\u212A"},            // KELVIN SIGN
    {"\u00B5", "\u039C", "\u00B5", "\u03BC", "\u039C"},  // MICRO SIGN
    {"\U00010400x", "\U00010400X", "\U00010428x", "\U00010428x", "\U00010400x"},
    {"ⓐ", "Ⓐ", "ⓐ", "ⓐ", "Ⓐ"},
    {"ԱԲ", "ԱԲ", "աբ", "աբ", "Աբ"},
    // Ill-formed bytes come out as U+FFFD.
    {"a\xFF" "b", "A\uFFFDB", "a\uFFFDb", "a\uFFFDb", "A\uFFFDb"},
    {"\xFF" "AB", "\uFFFDAB", "\uFFFDab", "\uFFFDab", "\uFFFDab"},
};

TEST(UnicodeCase, FullMappingsOfTexts) {
    for (const auto& r : case_rows) {
        SCOPED_TRACE(testing::PrintToString(r.text));
        EXPECT_EQ(to_upper(r.text), r.upper);
        EXPECT_EQ(to_lower(r.text), r.lower);
        EXPECT_EQ(fold_case(r.text), r.folded);
        EXPECT_EQ(capitalize(r.text), r.capitalized);
    }
}

TEST(UnicodeCase, FullMappingsOfOneCodePoint) {
    struct Row {
        char32_t cp;
        std::string upper, lower, title;
    };
    const Row rows[] = {
        {0x0061, "A", "a", "A"},
        {0x0031, "1", "1", "1"},
        {0x00DF, "SS", "ß", "Ss"},
        {0x01C6, "Ǆ", "ǆ", "ǅ"},
        {0x01C5, "Ǆ", "ǆ", "ǅ"},
        {0x01C4, "Ǆ", "ǆ", "ǅ"},
        {0xFB01, "FI", "ﬁ", "Fi"},
        {0xFB03, "FFI", "ﬃ", "Ffi"},
        {0x0390, "Ι\u0308\u0301", "ΐ", "Ι\u0308\u0301"},
        {0x0130, "İ", "i\u0307", "İ"},
        {0x03A3, "Σ", "σ", "Σ"},  // alone, a capital sigma has no cased letter before it
        {0x03C2, "Σ", "ς", "Σ"},
        {0x0149, "\u02BCN", "ŉ", "\u02BCN"},
        {0x1FB3, "ΑΙ", "ᾳ", "ᾼ"},
        {0x0345, "Ι", "\u0345", "Ι"},
        {0x10428, "\U00010400", "\U00010428", "\U00010400"},
        {0xD800, "\uFFFD", "\uFFFD", "\uFFFD"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(hex(r.cp));
        EXPECT_EQ(upper_of(r.cp), r.upper);
        EXPECT_EQ(lower_of(r.cp), r.lower);
        EXPECT_EQ(title_of(r.cp), r.title);
    }
}

TEST(UnicodeCase, PiecesMapAsTheWholeText) {
    using case_mapping::CaseMapping;
    using case_mapping::map_case;
    // Runs of cased and case-ignorable characters are at most five long, so
    // every piece of seven or more units can end at a clean point.
    const std::string text = "ΑΣ ΟΔΟΣ ΣΑ Σ ΑΣ.ΒΣ 1ΑΣ straße ﬁ ΐ \U00010400Σ\xFF" "ΑΣ";
    const std::string upper = "ΑΣ ΟΔΟΣ ΣΑ Σ ΑΣ.ΒΣ 1ΑΣ STRASSE FI Ι\u0308\u0301 \U00010400Σ\uFFFDΑΣ";
    const std::string lower = "ας οδος σα σ ασ.βς 1ας straße ﬁ ΐ \U00010428ς\uFFFDας";
    const std::string folded = "ασ οδοσ σα σ ασ.βσ 1ασ strasse fi ι\u0308\u0301 \U00010428σ\uFFFDασ";
    for (std::size_t units = 7; units <= 48; ++units) {
        SCOPED_TRACE(units);
        EXPECT_EQ(map_case(text, CaseMapping::Upper, units), upper);
        EXPECT_EQ(map_case(text, CaseMapping::Lower, units), lower);
        EXPECT_EQ(map_case(text, CaseMapping::Fold, units), folded);
    }
    EXPECT_EQ(to_lower(text), lower);

    // With no clean point a piece is cut where it is full; nothing is lost.
    std::string accents;
    std::string accents_lower;
    for (int i = 0; i < 50; ++i) {
        accents += "\xC3\x89\xF0\x90\x90\x80";        // É and U+10400
        accents_lower += "\xC3\xA9\xF0\x90\x90\xA8";  // é and U+10428
    }
    for (std::size_t units : {0, 1, 2, 3, 5, 64}) {
        SCOPED_TRACE(units);
        EXPECT_EQ(map_case(accents, CaseMapping::Lower, units), accents_lower);
    }
}

TEST(UnicodeCase, LongTextsBeyondOnePiece) {
    // Longer than the default piece, so the public functions cut it too.
    std::string text;
    std::string expected;
    while (text.size() < 3 * case_mapping::default_piece_units) {
        text += "ΟΔΟΣ ";
        expected += "οδος ";
    }
    EXPECT_EQ(to_lower(text), expected);
    const std::string ascii(2 * case_mapping::default_piece_units + 3, 'Q');
    EXPECT_EQ(to_lower(ascii), std::string(ascii.size(), 'q'));
}

}  // namespace
}  // namespace zv::unicode
