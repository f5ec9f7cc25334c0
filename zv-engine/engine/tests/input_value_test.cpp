// Request input values: reading from JSON, the texts messages show, quantity
// texts split into number and unit, and the per-request maps of solve.
#include "support/input_descriptions.hpp"
#include "support/json_texts.hpp"
#include "support/special_numbers.hpp"

#include <zv/formula/symbol_values.hpp>
#include <zv/base/text_lists.hpp>
#include <zv/request/input_from_json.hpp>
#include <zv/request/input_value.hpp>
#include <zv/request/split_quantity.hpp>
#include <zv/request/value_texts.hpp>
#include <zv/solve/solve_maps.hpp>
#include <zv/num/number_text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zv::input_value_test {
namespace {

using zv_test::describe;
using zv_test::json;
using zv_test::kInf;

// ---------------------------------------------------------------------------

TEST(InputFromJson, NumbersBecomeIntOrFloatByTheirLiteral) {
    // Each case pairs a JSON literal with the description that input_from_json's result must give;
    // the first word names the kind.
    struct Case {
        const char* literal;
        const char* expected;
    };
    // The kind follows the spelling, not the value: "3.0" and "1e3" are Float although whole, "-0"
    // is Int 0 while "-0.0" keeps its sign, and the first integer past the signed 64-bit range
    // already turns Float.
    const Case cases[] = {
        {"3", "Int 3"},
        {"-0", "Int 0"},
        {"-9223372036854775808", "Int -9223372036854775808"},
        {"9223372036854775807", "Int 9223372036854775807"},
        {"3.0", "Float 3.0"},
        {"1.0", "Float 1.0"},
        {"1e3", "Float 1000.0"},
        {"-0.0", "Float -0.0"},
        // One above the largest 64-bit integer, and twenty digits: the nearest double.
        {"9223372036854775808", "Float 9.223372036854776e+18"},
        {"12345678901234567890", "Float 1.2345678901234567e+19"},
        {"5e-324", "Float 5e-324"},
        // Beyond the double range: NaN, so that the value still reaches the procedure.
        {"1e400", "Float nan"},
        {"-1e400", "Float nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(input_from_json(json(c.literal))), c.expected) << c.literal;
    }
}

TEST(InputFromJson, StringsBecomeTextAndOtherValuesStayJson) {
    // A JSON string becomes Text without its quotes and is not split into number and unit here.
    EXPECT_EQ(describe(input_from_json(json(R"("3.5 km/h")"))), "Text 3.5 km/h");
    // Null, booleans, arrays and objects stay Json and describe back as the same JSON text.
    for (const char* text : {"null", "true", "false", "[1,\"a\"]", "{\"k\":[]}"}) {
        EXPECT_EQ(describe(input_from_json(json(text))), std::string("Json ") + text);
    }
}

TEST(JsonValueText, WritesValuesAsTheRuntimeShowsThem) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The texts follow Python's repr: None, True and False, the shortest float form with a
    // two-digit exponent, and single quotes unless a single quote and no double quote appear; with
    // both, the single quote is escaped.
    const Case cases[] = {
        {"null", "None"},
        {"true", "True"},
        {"false", "False"},
        {"-0", "0"},
        {"-0.0", "-0.0"},
        {"2.50", "2.5"},
        {"1e16", "1e+16"},
        {"1e-5", "1e-05"},
        {"0.0001", "0.0001"},
        {"9223372036854775808", "9.223372036854776e+18"},
        {"1e400", "nan"},
        {R"("a")", "'a'"},
        {R"("it's")", R"("it's")"},
        {R"("a\"b'c")", R"('a"b\'c')"},
        {"[]", "[]"},
        {"{}", "{}"},
        {R"([1, 2.50, "a"])", "[1, 2.5, 'a']"},
        {R"({"k": true})", "{'k': True}"},
        {R"({"a": [null, {"b": "x\ny"}], "c": -7})", R"({'a': [None, {'b': 'x\ny'}], 'c': -7})"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_value_text(json(c.json)), c.expected) << c.json;
}

TEST(JsonValueText, NestingBeyondTheShownDepthIsElided) {
    JsonValue value = JsonValue::array();
    // Wrapping an empty array 1100 times gives 1101 levels, and moving avoids copying the growing
    // tree on each pass.
    for (int i = 0; i < 1100; ++i) {
        JsonValue outer = JsonValue::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    const std::string text = json_value_text(value);
    // Exactly 1000 levels are written on each side; the remaining 101, the innermost empty array
    // included, become one "...".
    EXPECT_EQ(text, std::string(1000, '[') + "..." + std::string(1000, ']'));
}

TEST(ValueTexts, QuotedAndPlainFormsDifferOnlyForTexts) {
    struct Case {
        InputValue value;
        const char* quoted;
        const char* plain;
    };
    // Only Text differs between the forms: the quoted form follows json_value_text's quote rules,
    // and the plain form gives the characters unchanged, spaces and empty text included.
    const Case cases[] = {
        {text_input("abc"), "'abc'", "abc"},
        {text_input(" a b "), "' a b '", " a b "},
        {text_input("it's"), R"("it's")", "it's"},
        {text_input(""), "''", ""},
        {int_input(-42), "-42", "-42"},
        {float_input(1.0), "1.0", "1.0"},
        {float_input(1e-8), "1e-08", "1e-08"},
        {float_input(std::nan("")), "nan", "nan"},
        {float_input(-kInf), "-inf", "-inf"},
        {json_input(json("true")), "True", "True"},
        // A JSON string keeps its quotes in both forms: it shows as the JSON value it is.
        {json_input(json(R"("x")")), "'x'", "'x'"},
        {json_input(json(R"(["A", "B", 1])")), "['A', 'B', 1]", "['A', 'B', 1]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input_value_text(c.value), c.quoted);
        EXPECT_EQ(plain_value_text(c.value), c.plain);
    }
}

// ---------------------------------------------------------------------------

TEST(SplitQuantity, TextsGiveTheirNumberAndUnit) {
    struct Case {
        const char* text;
        double number;
        const char* unit;
    };
    // The longest leading number is read and the trimmed rest becomes the unit, or the default
    // when nothing is left; an "e" without exponent digits stays in the unit, "12.5.3 m" stops at
    // the second dot, and inner spaces are kept.
    const Case cases[] = {
        {"3.5 km/h", 3.5, "km/h"},
        {"-2e3m", -2000.0, "m"},
        {" 7 ", 7.0, "DEF"},
        {"7", 7.0, "DEF"},
        {".5", 0.5, "DEF"},
        {"5.", 5.0, "DEF"},
        {"5.m", 5.0, "m"},
        {"5m", 5.0, "m"},
        {"5 e", 5.0, "e"},
        {"5e", 5.0, "e"},
        {"5e+", 5.0, "e+"},
        {"5E-2 s", 0.05, "s"},
        {"+.5e-1 s", 0.05, "s"},
        {"-0", -0.0, "DEF"},
        {"12.5.3 m", 12.5, ".3 m"},
        {"\u00a0\u20033 kg\u3000", 3.0, "kg"},  // Unicode white space on both sides
        {"1e400 m", kInf, "m"},                 // overflow reaches the procedure as an infinity
        {"3 km / h ", 3.0, "km / h"},
    };
    for (const Case& c : cases) {
        const auto q = split_quantity(text_input(c.text), "DEF");
        ASSERT_TRUE(q.has_value()) << c.text;
        // EXPECT_EQ counts -0.0 as equal to 0.0, so the sign of the "-0" case is checked on the
        // next line.
        EXPECT_EQ(q->number, c.number) << c.text;
        EXPECT_EQ(std::signbit(q->number), std::signbit(c.number)) << c.text;
        EXPECT_EQ(q->unit, c.unit) << c.text;
    }
}

TEST(SplitQuantity, TextsThatDoNotStartWithANumberFail) {
    // Each text lacks a digit after at most one sign and dot: bare or doubled signs, a sign
    // followed by a space, a dot alone, a letter first, or U+2212, which is not taken as a minus.
    for (const char* text : {"", "   ", "e5", "kg", "-", "+", "- 5", "--5", ".", ".e5", "+.", "m 5", "\u22125"}) {
        EXPECT_FALSE(split_quantity(text_input(text), "m").has_value()) << text;
    }
}

TEST(SplitQuantity, NumbersTakeTheDefaultUnitAndJsonFails) {
    // 9007199254740993 is 2^53 + 1; 2^53 and 2^53 + 2 are equally near, and the tie goes to 2^53,
    // whose last mantissa bit is even.
    const auto from_int = split_quantity(int_input(9007199254740993), "kg");
    ASSERT_TRUE(from_int.has_value());
    EXPECT_EQ(from_int->number, 9007199254740992.0);  // rounded to nearest (ties to even)
    EXPECT_EQ(from_int->unit, "kg");

    // A NaN float still splits and carries the default unit, which may be empty.
    const auto from_nan = split_quantity(float_input(std::nan("")), "");
    ASSERT_TRUE(from_nan.has_value());
    EXPECT_TRUE(std::isnan(from_nan->number));
    EXPECT_EQ(from_nan->unit, "");

    // Json input never splits, not even the JSON number 3.
    for (const char* text : {"null", "true", "[1]", "{}", "3"}) {
        EXPECT_FALSE(split_quantity(json_input(json(text)), "m").has_value()) << text;
    }
}

// ---------------------------------------------------------------------------

TEST(SolveMaps, InsertingANameAgainReplacesItsValue) {
    ValueMap values;
    // order records each name at its first insertion, and si_rows lists the rows in that order.
    std::vector<std::string> order;
    // The second "b" replaces 1.0 with 3.0 but keeps its first place, so the rows read (b, 3) then
    // (a, 2).
    for (const auto& [name, value] : std::vector<std::pair<std::string, double>>{{"b", 1.0}, {"a", 2.0}, {"b", 3.0}}) {
        if (!value_map_contains(values, name)) order.push_back(name);
        insert_si_value(values, name, value);
    }
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("b"), 3.0);
    const auto rows = si_rows(order, values);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, double>{"b", 3.0}));
    EXPECT_EQ(rows[1], (std::pair<std::string, double>{"a", 2.0}));
    EXPECT_FALSE(value_map_contains(values, "c"));
}

TEST(SolveMaps, SiRowsOfANameMissingFromTheMapGiveNaN) {
    const ValueMap values{{"a", 1.0}};
    const std::vector<std::string> order{"a", "ghost"};
    // An absent name keeps its place in the rows with NaN instead of failing.
    const auto rows = si_rows(order, values);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].first, "ghost");
    EXPECT_TRUE(std::isnan(rows[1].second));
}

TEST(SolveMaps, InsertTextValueGivesTheReplacedText) {
    InputTextMap texts;
    // A new name gives nothing; a repeat gives the replaced text and still leaves one entry.
    EXPECT_EQ(insert_text_value(texts, "act", "relu"), std::nullopt);
    EXPECT_EQ(insert_text_value(texts, "act", "tanh"), std::optional<std::string>("relu"));
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.at("act"), "tanh");
}

TEST(TextLists, ContainAndExcept) {
    // Matching is exact and case-sensitive; texts_except drops every equal entry, both "a"s here,
    // and returns the list unchanged for nullopt or an absent text.
    const std::vector<std::string> texts{"a", "b", "a"};
    EXPECT_TRUE(texts_contain(texts, "b"));
    EXPECT_FALSE(texts_contain(texts, "B"));
    EXPECT_FALSE(texts_contain({}, ""));
    EXPECT_EQ(texts_except(texts, "a"), std::vector<std::string>{"b"});
    EXPECT_EQ(texts_except(texts, std::nullopt), texts);
    EXPECT_EQ(texts_except(texts, "c"), texts);
}

}  // namespace
}  // namespace zv
