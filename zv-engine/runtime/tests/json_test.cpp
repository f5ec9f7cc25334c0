/*
 * Tests the JSON tree reader and writer: parse_json turns text into a JsonValue or into an error
 * with a line, column, byte offset and message, and write_json and write_json_indented turn a
 * value back into text. Number values keep their literal text, so writing and equality see "1.0",
 * "-0" and "1e400" as written, while number_as_double and number_as_int64 convert only when asked.
 * Tables of valid and invalid documents check the compact text written back and the exact place of
 * each error. A seeded generator builds random trees whose compact and indented forms must both
 * read back as equal values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "support/double_bits.hpp"
#include "support/json_texts.hpp"
#include "support/repeated_text.hpp"
#include "support/special_numbers.hpp"
#include "zv/json/json.hpp"
#include "zv/unicode/unicode.hpp"

namespace json_test {

namespace {

using zv::JsonType;
using zv::JsonValue;
using zv::parse_json;
using zv::write_json;
using zv_test::json;
using zv_test::kInf;
using zv_test::repeated;
using zv_test::same_bits;

// Wraps inner in depth brackets on each side, for example nested(2, "1") gives "[[1]]".
std::string nested(int depth, std::string_view inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<std::size_t>(depth), ']');
}

// ---------------------------------------------------------------------------
// Valid documents: the compact text written back from what was read.

struct ValidCase {
    // The document as given, possibly with spaces, escapes and duplicate names.
    std::string text;
    // What write_json gives for it: no spaces, numbers exactly as written, and strings escaped
    // only where required.
    std::string compact;
};

// Each case is checked twice: first the compact text, then that this text reads back as an equal
// value. Because equality compares number literals, the second check also shows that literals
// survive the round trip.
TEST(JsonReader, ValidDocumentsReadAndWriteBack) {
    const ValidCase cases[] = {
        {R"(  {"a":1,"b":[true,null]}  )", R"({"a":1,"b":[true,null]})"},
        {"{ \"a\" :\t1 ,\r\n \"b\" : [ true , null ] }\n", R"({"a":1,"b":[true,null]})"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ [ ] , { } ]", "[[],{}]"},
        {"true", "true"},
        {" false ", "false"},
        {"null", "null"},
        // Numbers keep their literal text.
        {"0", "0"},
        {"-0", "-0"},
        {"1.0", "1.0"},
        {"[1, 1.0, 1e2, 1E+2, -1e-2, 0.5e007]", "[1,1.0,1e2,1E+2,-1e-2,0.5e007]"},
        {"1e400", "1e400"},
        {"-1E-400", "-1E-400"},
        {std::string(3000, '7'), std::string(3000, '7')},
        // Member names and duplicates are kept in order.
        {R"({"b":1,"a":2,"b":3})", R"({"b":1,"a":2,"b":3})"},
        {R"({"":0})", R"({"":0})"},
        // Escapes are decoded; the writer escapes only what it must.
        {R"("\u00e9\u20AC")", "\"\u00e9\u20ac\""},
        {R"("\ud83d\ude00")", "\"\U0001F600\""},
        {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
        {R"("\u0000\u001f\u007f")", std::string("\"\\u0000\\u001f\x7f\"")},
        {"\"\u00e9\u20ac\U0001F600 raw\"", "\"\u00e9\u20ac\U0001F600 raw\""},
        {"\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\"", "\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},  // U+FFFF, U+10FFFF
        {nested(zv::json_max_depth, "1"), nested(zv::json_max_depth, "1")},
    };
    for (const auto& c : cases) {
        // The trace is cut to 80 characters because one case is 3000 digits long.
        SCOPED_TRACE(c.text.substr(0, 80));
        auto v = parse_json(c.text);
        ASSERT_TRUE(v.has_value()) << v.error().text();
        EXPECT_EQ(write_json(*v), c.compact);
        // What the writer gives reads back as the same value.
        auto again = parse_json(write_json(*v));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, *v);
    }
}

TEST(JsonReader, ReadsStructureAndTypes) {
    // Both members named "a" are kept, so the object has four members and the last is the second
    // "a", which holds 2.
    const JsonValue v = json(R"({"n":-12,"s":"x","a":[false,{"k":null}],"a":2})");
    ASSERT_TRUE(v.is_object());
    ASSERT_EQ(v.members().size(), 4u);
    EXPECT_EQ(v.members()[3].name, "a");
    EXPECT_EQ(v.find("n")->number_as_int64(), -12);
    EXPECT_EQ(v.find("s")->as_string(), "x");
    // find gives the first of duplicate members.
    const JsonValue* a = v.find("a");
    ASSERT_TRUE(a && a->is_array());
    ASSERT_EQ(a->items().size(), 2u);
    EXPECT_TRUE(a->items()[0].is_bool());
    EXPECT_FALSE(a->items()[0].as_bool());
    EXPECT_EQ(a->items()[1].find("k")->type(), JsonType::Null);
    EXPECT_EQ(v.find("missing"), nullptr);
    // find on a value that is not an object returns null instead of failing.
    EXPECT_EQ(a->find("k"), nullptr);  // not an object
}

TEST(JsonReader, EscapedNulIsKeptInsideTheString) {
    const JsonValue v = json(R"("a\u0000b")");
    // The expected string is built with an explicit length of 3, since a plain char* literal would
    // stop at the NUL.
    EXPECT_EQ(v.as_string(), std::string("a\0b", 3));
}

// ---------------------------------------------------------------------------
// Invalid documents: the message and where it points (columns in code points).

struct InvalidCase {
    std::string text;
    // The line of the error, counted from 1.
    std::size_t line;
    // Counted in code points, so a multi-byte character such as é advances it by one.
    std::size_t column;
    // A substring that must appear in the message; the full message may add more, such as ", found
    // the end of the input".
    std::string message_part;
};

TEST(JsonReader, InvalidDocumentsReportWhereAndWhat) {
    // In the depth cases, 129 brackets fail at column 129. One bracket and 127 `{"a":` make 128
    // levels, and the input ends at column 1 + 127×5 + 1 = 637. After 100 brackets, the 29th
    // object opens level 129 at column 100 + 28×5 + 1 = 241.
    const InvalidCase cases[] = {
        {"", 1, 1, "expected a value, found the end of the input"},
        {"   ", 1, 4, "expected a value, found the end of the input"},
        {"[", 1, 2, "expected a value, found the end of the input"},
        {"[1,2", 1, 5, "expected ',' or ']', found the end of the input"},
        {"{", 1, 2, "expected a member name"},
        {R"({"a":)", 1, 6, "expected a value"},
        // Trailing commas.
        {"[1,]", 1, 4, "expected a value"},
        {R"({"a":1,})", 1, 8, "expected a member name"},
        // Separators.
        {"[1 2]", 1, 4, "expected ',' or ']'"},
        {R"({"a" 1})", 1, 6, "expected ':'"},
        {R"({"a":1 "b":2})", 1, 8, "expected ',' or '}'"},
        {"{a:1}", 1, 2, "expected a member name"},
        {"{'a':1}", 1, 2, "expected a member name"},
        // Numbers.
        {"01", 1, 2, "leading zeros"},
        {"[-01]", 1, 4, "leading zeros"},
        {"+1", 1, 1, "expected a value"},
        {"-", 1, 2, "expected a digit after '-', found the end of the input"},
        {"1.", 1, 3, "expected a digit after '.'"},
        {".5", 1, 1, "expected a value"},
        {"1.e5", 1, 3, "expected a digit after '.'"},
        {"[1e]", 1, 4, "expected a digit in the exponent"},
        {"1e+", 1, 4, "expected a digit in the exponent"},
        {"NaN", 1, 1, "expected a value"},
        {"Infinity", 1, 1, "expected a value"},
        {"-Infinity", 1, 2, "expected a digit after '-'"},
        // Literals.
        {"nul", 1, 1, "invalid literal"},
        {"[tru]", 1, 2, "invalid literal"},
        {"True", 1, 1, "expected a value"},
        {"nulll", 1, 5, "unexpected data after the JSON value"},
        // Trailing data and comments.
        {"[1] x", 1, 5, "unexpected data after the JSON value"},
        {"1 2", 1, 3, "unexpected data after the JSON value"},
        {std::string("1\0", 2), 1, 2, "unexpected data after the JSON value"},
        {"// c\n1", 1, 1, "expected a value"},
        {"[1]/* c */", 1, 4, "unexpected data after the JSON value"},
        // Strings and escapes.
        {R"(["abc)", 1, 2, "unterminated string"},
        {"\"a\tb\"", 1, 3, "control character"},
        {"\"a\nb\"", 1, 3, "control character"},
        {R"("\x")", 1, 2, "invalid escape sequence"},
        {R"("\U0041")", 1, 2, "invalid escape sequence"},
        {R"("\)", 1, 2, "unterminated escape sequence"},
        {R"("\u12")", 1, 2, "four hexadecimal digits"},
        {R"("\u12g4")", 1, 2, "four hexadecimal digits"},
        {R"("\ud800")", 1, 2, "high surrogate"},
        {R"("ab\ud800\u0041")", 1, 4, "high surrogate"},
        {R"("\ud800\n")", 1, 2, "high surrogate"},
        {R"("\ud800\u12")", 1, 8, "four hexadecimal digits"},
        {R"("\udc00")", 1, 2, "low surrogate"},
        {R"("\ud800\ud800")", 1, 2, "high surrogate"},
        // Malformed UTF-8.
        {"\"\xff\"", 1, 2, "invalid UTF-8"},
        {"\"\x80\"", 1, 2, "invalid UTF-8"},                  // stray continuation byte
        {"\"\xc0\xaf\"", 1, 2, "invalid UTF-8"},              // overlong '/'
        {"\"\xc1\xbf\"", 1, 2, "invalid UTF-8"},              // overlong
        {"\"\xe0\x80\xaf\"", 1, 2, "invalid UTF-8"},          // overlong, three bytes
        {"\"\xf0\x80\x80\xaf\"", 1, 2, "invalid UTF-8"},      // overlong, four bytes
        {"\"\xed\xa0\x80\"", 1, 2, "invalid UTF-8"},          // encoded surrogate U+D800
        {"\"\xf4\x90\x80\x80\"", 1, 2, "invalid UTF-8"},      // above U+10FFFF
        {"\"\xe2\x82\"", 1, 2, "invalid UTF-8"},              // cut short before the quote
        {"\"\xf0\x9f\x98", 1, 2, "invalid UTF-8"},            // cut short by the end
        {"\"\u00e9\xff\"", 1, 3, "invalid UTF-8"},            // é counts as one column
        {"\xef\xbb\xbf[]", 1, 1, "byte order mark"},
        {"\xc3\xa9", 1, 1, "expected a value"},
        // Lines and code-point columns.
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7, "expected ':'"},
        {"[\"\u00e9\u20ac\U0001F600\", x]", 1, 9, "expected a value"},
        {"[1,\r\n 2,\n\n   ]", 4, 4, "expected a value"},
        // Depth.
        {nested(zv::json_max_depth + 1), 1, static_cast<std::size_t>(zv::json_max_depth) + 1,
         "nesting deeper than 128 levels"},
        {"[" + repeated(R"({"a":)", zv::json_max_depth - 1), 1, 637, "expected a value"},
        {std::string(100, '[') + repeated(R"({"a":)", 29), 1, 241, "nesting deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        auto v = parse_json(c.text);
        ASSERT_FALSE(v.has_value());
        const auto& e = v.error();
        EXPECT_EQ(e.line, c.line) << e.text();
        EXPECT_EQ(e.column, c.column) << e.text();
        // Only part of the message is matched; line and column must match exactly.
        EXPECT_NE(e.message.find(c.message_part), std::string::npos) << e.text();
    }
}

TEST(JsonReader, ErrorTextNamesLineAndColumn) {
    auto v = parse_json("{\n  \"a\": 1,\n  \"b\" 2\n}");
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error().text(), "line 3, column 7: expected ':' after the member name");
    EXPECT_EQ(v.error().offset, 18u);
}

// The reader stops at the 129th bracket, column 129, instead of going on through all one million.
TEST(JsonReader, DeepNestingFailsWithoutExhaustingTheStack) {
    const std::string deep(1'000'000, '[');
    auto v = parse_json(deep);
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error().column, 129u);
}

// ---------------------------------------------------------------------------
// Numbers: literal checks and their values.

TEST(JsonNumber, LiteralGrammar) {
    // Digits beyond any integer range still form a valid literal, and number_text returns the
    // literal unchanged.
    for (std::string_view ok : {"0", "-0", "7", "-12", "0.5", "1e5", "1E-5", "1e+05", "-0.0e0",
                                "123456789012345678901234567890"}) {
        EXPECT_TRUE(zv::is_json_number_literal(ok)) << ok;
        auto v = JsonValue::number_literal(ok);
        ASSERT_TRUE(v.has_value()) << ok;
        EXPECT_EQ(v->number_text(), ok);
    }
    // Leading or trailing spaces, a plus sign, hexadecimal, digit separators and named non-finite
    // values are all rejected, both by the free check and by the factory.
    for (std::string_view bad : {"", "-", "+1", "01", "-01", "1.", ".5", "1e", "1e+", "1.e2", " 1",
                                 "1 ", "0x10", "1_000", "NaN", "inf", "--1", "1e5.0"}) {
        EXPECT_FALSE(zv::is_json_number_literal(bad)) << bad;
        EXPECT_FALSE(JsonValue::number_literal(bad).has_value()) << bad;
    }
}

// 9007199254740993 (2^53 + 1) lies exactly halfway between two doubles and goes to the even one,
// 2^53. Any further nonzero digit, however far out, moves it up to 2^53 + 2, so the whole literal
// decides the rounding.
TEST(JsonNumber, AsDoubleIsTheNearestDouble) {
    // Expected values from CPython's float() of the same literal.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"-0.0e5", -0.0},
        {"0.1", 0.1},
        {"0.1e-2", 0.001},
        {"7e-10", 7e-10},
        {"123456789012345678901234567890", 1.2345678901234568e+29},
        {"9007199254740993", 9007199254740992.0},  // tie to even
        {"9007199254740993.000000000000000000001", 9007199254740994.0},
        {"1" + std::string(400, '0') + "e-400", 1.0},
        {"0." + std::string(400, '0') + "1e401", 1.0},
        {std::string(309, '1'), 1.1111111111111112e+308},
        {"1.7976931348623158e+308", 1.7976931348623157e+308},
        {"-4.9406564584124654e-324", -5e-324},
        {"2.4703282292062328e-324", 5e-324},
        // Beyond the range: infinities; below it: zeros with the literal's sign.
        {"1.7976931348623159e+308", kInf},
        {"1e400", kInf},
        {"-1E400", -kInf},
        {std::string(2000, '1'), kInf},
        {"1e99999999999999999999999999", kInf},
        {"0.00000001e310", 1e302},
        {"2.4703282292062327e-324", 0.0},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"-1e-99999999999999999999999999", -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        auto v = JsonValue::number_literal(c.text);
        ASSERT_TRUE(v.has_value());
        // same_bits compares bit patterns, so a result of -0.0 is told apart from 0.0 and the sign
        // of an underflowed literal is checked.
        EXPECT_TRUE(same_bits(v->number_as_double(), c.value)) << v->number_as_double();
    }
}

// Only literals with no fraction and no exponent convert, and only within int64.
// 9223372036854775808 is one past the maximum and fails, while its negation is exactly the
// minimum.
TEST(JsonNumber, AsInt64OnlyForIntegerLiteralsInRange) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"12345", 12345},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonValue::number_literal(c.text)->number_as_int64(), c.value);
    }
    // A string that holds digits is not a number, so it gives no integer.
    EXPECT_EQ(JsonValue::string("1").number_as_int64(), std::nullopt);
}

// ---------------------------------------------------------------------------
// Building values and writing them.

TEST(JsonValueBuild, FactoriesWriteTheirNumbers) {
    // number(double) adds ".0" to integral values. 1e-6 and 1e16 take exponent form, while 0.00001
    // stays in plain form.
    EXPECT_EQ(write_json(JsonValue::number(0.1)), "0.1");
    EXPECT_EQ(write_json(JsonValue::number(2.0)), "2.0");
    EXPECT_EQ(write_json(JsonValue::number(-0.0)), "-0.0");
    // -0.0 + 0.0 is +0.0 in IEEE arithmetic, so the sign is lost and no minus is written.
    EXPECT_EQ(write_json(JsonValue::number(-0.0 + 0.0)), "0.0");
    EXPECT_EQ(write_json(JsonValue::number(1e-6)), "1e-6");
    EXPECT_EQ(write_json(JsonValue::number(0.00001)), "0.00001");
    EXPECT_EQ(write_json(JsonValue::number(1e16)), "1e+16");
    // NaN and the infinities have no JSON form, and the factory turns them into null.
    EXPECT_TRUE(JsonValue::number(std::nan("")).is_null());
    EXPECT_TRUE(JsonValue::number(-std::numeric_limits<double>::infinity()).is_null());
    EXPECT_EQ(write_json(JsonValue::integer(std::numeric_limits<std::int64_t>::min())),
              "-9223372036854775808");
    EXPECT_EQ(write_json(JsonValue::integer(42)), "42");
    // A written double reads back as itself.
    EXPECT_EQ(JsonValue::number(5e-324).number_as_double(), 5e-324);
}

// set replaces the value of an existing member in its place and appends a new name at the end, so
// "a" stays first after it is set again.
TEST(JsonValueBuild, SetKeepsThePlaceOfAnExistingMember) {
    JsonValue o = JsonValue::object();
    o.set("a", JsonValue::integer(1));
    o.set("b", JsonValue::integer(2));
    o.set("a", JsonValue::string("x"));
    o.set("c", JsonValue());
    EXPECT_EQ(write_json(o), R"({"a":"x","b":2,"c":null})");

    // With duplicates (as read), set changes the first one only.
    JsonValue d = json(R"({"k":1,"k":2})");
    // With duplicate names, only the first "k" changes.
    d.set("k", JsonValue::boolean(true));
    EXPECT_EQ(write_json(d), R"({"k":true,"k":2})");

    // append_member adds another entry even when the name is already present.
    d.append_member("k", JsonValue::array());
    EXPECT_EQ(write_json(d), R"({"k":true,"k":2,"k":[]})");
}

// Equality compares number literals and member order rather than numeric value or sets of names: 1
// and 1.0 differ, as do 0 and -0 and objects with their members swapped.
TEST(JsonValueBuild, EqualityComparesLiteralsAndOrder) {
    EXPECT_EQ(json("[1,{\"a\":null}]"), json(" [ 1 , { \"a\" : null } ] "));
    EXPECT_NE(json("1"), json("1.0"));
    EXPECT_NE(json("0"), json("-0"));
    EXPECT_NE(json(R"({"a":1,"b":2})"), json(R"({"b":2,"a":1})"));
    EXPECT_NE(json(R"("1")"), json("1"));
    EXPECT_NE(json("[]"), json("{}"));
    // A default-built JsonValue is null.
    EXPECT_EQ(JsonValue(), JsonValue::null());
}

TEST(JsonWriter, EscapesOnlyWhatItMust) {
    std::string s;
    // Starts with every control character from 0x00 to 0x1F, then adds quote, backslash, slash,
    // DEL and multi-byte characters.
    for (char c = 0; c < 0x20; ++c) s.push_back(c);
    s += "\"\\/\x7f\u00e9\u20ac\U0001F600";
    // json.dumps(s, ensure_ascii=False) in CPython.
    const std::string expected =
        "\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r"
        "\\u000e\\u000f\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019"
        "\\u001a\\u001b\\u001c\\u001d\\u001e\\u001f\\\"\\\\/\x7f\u00e9\u20ac\U0001F600\"";
    EXPECT_EQ(write_json(JsonValue::string(s)), expected);
    // Reading the expected text back gives the original string, including the NUL at its start.
    EXPECT_EQ(json(expected).as_string(), s);
}

// Each bad byte becomes U+FFFD (EF BF BD) when written. The encoded surrogate ED A0 80 gives three
// replacements and the cut-short E2 82 gives two, while valid é passes through unchanged.
TEST(JsonWriter, MalformedUtf8IsReplacedSoTheOutputStaysValid) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\u00e9", "\"\u00e9\""},
    };
    for (const auto& c : cases) {
        const std::string text = write_json(JsonValue::string(c.in));
        EXPECT_EQ(text, c.out);
        // The output must parse again, which the raw bytes would not, as the reader rejects
        // malformed UTF-8.
        EXPECT_TRUE(parse_json(text).has_value());
    }
}

TEST(JsonWriter, IndentedLayout) {
    const JsonValue v =
        json(R"({"name":"x","list":[1,2.5,[],{}],"nested":{"a":null,"b":[true,false]}})");
    // json.dumps(..., indent=2) in CPython.
    const char* expected = R"({
  "name": "x",
  "list": [
    1,
    2.5,
    [],
    {}
  ],
  "nested": {
    "a": null,
    "b": [
      true,
      false
    ]
  }
})";
    // Without an indent argument the output matches two-space indentation. Empty arrays and
    // objects stay "[]" and "{}" on one line, and a lone scalar is written with no newline.
    EXPECT_EQ(zv::write_json_indented(v), expected);
    EXPECT_EQ(json(zv::write_json_indented(v)), v);
    EXPECT_EQ(zv::write_json_indented(JsonValue::integer(3)), "3");
}

// Random trees written and read back give the same value.
JsonValue random_value(std::mt19937_64& gen, int depth) {
    // Returns gen() % n, a value from 0 to n - 1.
    const auto pick = [&](std::uint64_t n) { return gen() % n; };
    const auto random_text = [&] {
        std::string s;
        const std::size_t length = pick(8);
        for (std::size_t i = 0; i < length; ++i) {
            // The samples mix characters the writer escapes (quote, backslash, newline, NUL,
            // 0x1F), characters it leaves raw (DEL, slash, space) and multi-byte ones up to
            // U+10FFFF.
            static constexpr char32_t samples[] = {U'a', U'"', U'\\', U'\n', U'\0', U'\x1f',
                                                   U'\x7f', U'\u00e9', U'\u20ac', U'\U0001F600',
                                                   U'\uFFFF', U'\U0010FFFF', U'/', U' '};
            zv::unicode::append_utf8(s, samples[pick(std::size(samples))]);
        }
        return s;
    };
    // From depth 6 on, only cases 0 to 4 can be picked, all of them scalars, so recursion ends.
    // Containers appear only at depths 0 to 5, which keeps every tree far below the 128-level
    // limit.
    switch (depth >= 6 ? pick(5) : pick(7)) {
    case 0: return JsonValue();
    case 1: return JsonValue::boolean(pick(2) == 1);
    // Random bits read as a double can be NaN or infinite; number() turns those into null, which
    // still reads back as an equal value.
    case 2: return JsonValue::number(std::bit_cast<double>(gen()));
    case 3: return JsonValue::integer(static_cast<std::int64_t>(gen()));
    case 4: return JsonValue::string(random_text());
    case 5: {
        JsonValue a = JsonValue::array();
        // Each container gets from 0 to 4 elements.
        for (std::uint64_t n = pick(5); n > 0; --n) a.push_back(random_value(gen, depth + 1));
        return a;
    }
    default: {
        JsonValue o = JsonValue::object();
        for (std::uint64_t n = pick(5); n > 0; --n)
            o.append_member(random_text(), random_value(gen, depth + 1));
        return o;
    }
    }
}

TEST(JsonRoundTrip, RandomTreesSurviveWriteAndRead) {
    // The fixed seed gives the same 2000 trees on every run, so a failure can be repeated.
    std::mt19937_64 gen(20240611);
    for (int i = 0; i < 2000; ++i) {
        const JsonValue v = random_value(gen, 0);
        const std::string compact = write_json(v);
        auto back = parse_json(compact);
        ASSERT_TRUE(back.has_value()) << compact << "\n" << back.error().text();
        ASSERT_EQ(*back, v) << compact;
        // An indent of 3 checks that another width also reads back as the same value.
        auto indented = parse_json(zv::write_json_indented(v, 3));
        ASSERT_TRUE(indented.has_value());
        ASSERT_EQ(*indented, v);
    }
}

}  // namespace

}  // namespace json_test
