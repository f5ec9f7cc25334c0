// The kept range of a question, units after numbers, stated lists, and the
// JSON of input values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/ask_models.hpp"
#include "zv/ask/stated_values.hpp"

namespace ask_stated_values_test {

namespace {

using ask_models::json;

// The kept tokens' texts joined with spaces.
std::string kept(std::string_view text) {
    // strip_question gives back a half-open pair of token indices, so only tokens[start] up to
    // tokens[end - 1] are kept; for "What is the speed" that range holds just "speed".
    const auto tokens = zv::tokenise_question(text);
    const auto [start, end] = zv::strip_question(tokens);
    std::string out;
    // Tokens are joined by single spaces whatever the spacing was in the input, so "x ," compares
    // as "x ," even if it was written "x,".
    for (std::size_t i = start; i < end; ++i) out += (out.empty() ? "" : " ") + tokens[i].text;
    return out;
}

// A leading phrase is dropped only when something follows it: "please" and "tell me" on their own
// stay whole. Only one "the" goes from "the the". Trailing ".?!" marks are all removed, but a
// trailing comma stays.
TEST(StripQuestion, LeadingPhrasesAndTrailingMarks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"please", "please"},
        {"what is x", "x"},
        {"What is the speed", "speed"},
        {"please, find x", ", find x"},
        {"Can you find me the mean?", "mean"},
        {"work out the x.?!", "x"},
        {"x ,", "x ,"},
        {"the the", "the"},
        {"?", ""},
        {"tell me", "tell me"},
        {"tell me x", "x"},
    };
    // Streaming the input text into the failure message names the case that broke.
    for (const auto& [text, expected] : cases) EXPECT_EQ(kept(text), expected) << text;
}

// tokens is how many tokens the unit spans after the number. For "3 kg/(m*s)" that is kg, /, (, m,
// *, s and ) for 7; for "20 °C" it is the two tokens ° and C.
struct UnitCase {
    std::string text;  // a number first
    std::string unit;  // "" for none
    std::size_t tokens;
};

// A unit must close properly to be taken whole: "kg/(m*s" without its ")" falls back to "kg". "m /
// s" with spaces stops at "m". A second number, a list, a relation mark or a plain word after the
// number gives no unit.
TEST(ReadUnitAfter, LongestRunThatReadsAsAUnit) {
    const std::vector<UnitCase> cases = {
        {"3 m/s", "m/s", 3},
        {"3 m / s", "m", 1},
        {"3 kg/(m*s)", "kg/(m*s)", 7},
        {"3 kg/(m*s", "kg", 1},
        {"3 4 m", "", 0},
        {"3 [1] m", "", 0},
        {"5 %", "%", 1},
        {"20 \u00b0C", "\u00b0C", 2},
        {"2 m^2", "m^2", 3},
        {"2 = m", "", 0},
        {"2 apples", "", 0},
        {"3", "", 0},
    };
    for (const UnitCase& c : cases) {
        const auto tokens = zv::tokenise_question(c.text);
        // The second argument bounds how far the reading may go, as the bounded call below shows,
        // and in every case the number sits at index 0.
        const auto unit = zv::read_unit_after(tokens, tokens.size(), 0);
        if (c.unit.empty()) {
            EXPECT_FALSE(unit.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(unit.has_value()) << c.text;
        EXPECT_EQ(unit->text, c.unit) << c.text;
        EXPECT_EQ(unit->tokens, c.tokens) << c.text;
    }
    // The token count given bounds the reading.
    const auto tokens = zv::tokenise_question("3 m/s");
    // "3 m/s" tokenises as 3, m, / and s; a bound of 2 leaves only "3" and "m" visible, so the
    // unit stops at "m".
    EXPECT_EQ(zv::read_unit_after(tokens, 2, 0)->text, "m");
    const auto scale = zv::read_unit_after(zv::tokenise_question("7 cm"), 2, 0);
    ASSERT_TRUE(scale.has_value());
    // Besides its text, a unit carries a scale: centimetres read as 0.01.
    EXPECT_DOUBLE_EQ(scale->unit.scale, 0.01);
}

// "none" stands for an empty optional, which keeps refusals and accepted lists in one string
// table.
std::string list_text(std::string_view text) {
    const auto list = zv::read_stated_list(text);
    return list ? zv::write_json(*list) : "none";
}

// Builds "[0,1,...,n-1]"; for example numbers(3) is "[0,1,2]", a list of n items for probing the
// item limit.
std::string numbers(std::size_t n) {
    std::string text = "[";
    for (std::size_t i = 0; i < n; ++i) text += (i ? "," : "") + std::to_string(i);
    return text + "]";
}

// A trailing comma sends the text to the lenient reader, whose numbers come back as floats ("[1,
// 2,]" gives "[1.0,2.0]"). Strict lists keep integers as written. Three levels of nesting are
// accepted and four are refused. Parentheses read like brackets. Strings, objects, numbers that
// overflow and unbalanced brackets are refused.
TEST(ReadStatedList, Table) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(1, 2)", "[1,2]"},
        {"[1, 2,]", "[1.0,2.0]"},
        {" [ 1 ,2 ] ", "[1,2]"},
        {"[1,,2]", "none"},
        {"[1 2]", "none"},
        {"[[[1]]]", "[[[1]]]"},
        {"[[[1,]]]", "[[[1.0]]]"},
        {"[[[[1]]]]", "none"},
        {"[[[[1,]]]]", "none"},
        {"5", "none"},
        {"[]", "[]"},
        {"[ ]", "[]"},
        {"[\"a\"]", "none"},
        {"{\"a\": 1}", "none"},
        {"[1e999,]", "none"},
        {"[.5, -2e3, +1,]", "[0.5,-2000.0,1.0]"},
        {"[1,2", "none"},
        {"[1,2]]", "none"},
        {"(1, [2])", "[1,[2]]"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(list_text(text), expected) << text;
    // The item limit sits exactly at 2000: 2000 items are read and 2001 are refused.
    EXPECT_NE(list_text(numbers(2000)), "none");
    EXPECT_EQ(list_text(numbers(2001)), "none");
    // The lenient reader (a comma before "]") counts items too.
    std::string lenient = numbers(2000);
    // Inserting before the final "]" gives "[0,...,1999,]", which only the lenient reader accepts.
    lenient.insert(lenient.size() - 1, ",");
    EXPECT_NE(list_text(lenient), "none");
    lenient = numbers(2001);
    lenient.insert(lenient.size() - 1, ",");
    EXPECT_EQ(list_text(lenient), "none");
}

// Values compare by number inside matching shapes. 3.0000000001 is 1e-10 away from 3 and passes,
// while 2.00001 is 1e-5 away and fails. A differing length fails, strings never match even when
// identical, 1e400 never matches, and 0 matches -0.0.
TEST(NumericValuesEqual, ByValueWithin1e9) {
    EXPECT_TRUE(zv::numeric_values_equal(json("[1, [2, 3]]"), json("[1.0, [2, 3.0000000001]]")));
    EXPECT_FALSE(zv::numeric_values_equal(json("[1, 2]"), json("[1, 2.00001]")));
    EXPECT_FALSE(zv::numeric_values_equal(json("[1, 2]"), json("[1, 2, 3]")));
    EXPECT_FALSE(zv::numeric_values_equal(json("\"1\""), json("\"1\"")));
    EXPECT_FALSE(zv::numeric_values_equal(json("1e400"), json("1e400")));
    EXPECT_TRUE(zv::numeric_values_equal(json("0"), json("-0.0")));
}

// The default tolerance lies between 1e-10 and 1e-8. NaN and infinity are never close, even to
// themselves. A third argument sets the tolerance: a gap of 5e-7 passes at 1e-6, while a gap of
// 1e-5 fails.
TEST(CloseValues, RelativeToTheLargerMagnitude) {
    EXPECT_TRUE(zv::close_values(1.0, 1.0 + 1e-10));
    EXPECT_FALSE(zv::close_values(1.0, 1.0 + 1e-8));
    EXPECT_TRUE(zv::close_values(0.0, 1e-310));
    EXPECT_FALSE(zv::close_values(std::nan(""), std::nan("")));
    EXPECT_FALSE(zv::close_values(HUGE_VAL, HUGE_VAL));
    EXPECT_TRUE(zv::close_values(1.0, 1.0000005, 1e-6));
    EXPECT_FALSE(zv::close_values(1.0, 1.00001, 1e-6));
}

// Floats take their shortest text with ".0" kept for whole values, non-finite floats become null,
// and a JSON input is written back unchanged, even the 1e400 inside it.
TEST(InputValueJson, EveryForm) {
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::text_input("3 kg"))), "\"3 kg\"");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::int_input(-12))), "-12");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::float_input(0.1))), "0.1");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::float_input(2.0))), "2.0");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::float_input(std::nan("")))), "null");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::float_input(-HUGE_VAL))), "null");
    EXPECT_EQ(zv::write_json(zv::input_value_json(zv::json_input(json("[1, {\"a\": 1e400}]")))), "[1,{\"a\":1e400}]");
}

// Equality is exact: object members may come in any order, but array order, 1 against 1.0, and "1"
// against 1 all count as differences.
TEST(JsonEqual, ExactTextsAndMembersInAnyOrder) {
    EXPECT_TRUE(zv::json_equal(json("{\"a\": 1, \"b\": [true, null]}"), json("{\"b\": [true, null], \"a\": 1}")));
    EXPECT_FALSE(zv::json_equal(json("1"), json("1.0")));
    EXPECT_FALSE(zv::json_equal(json("[1, 2]"), json("[2, 1]")));
    EXPECT_FALSE(zv::json_equal(json("{\"a\": 1}"), json("{\"a\": 1, \"b\": 2}")));
    EXPECT_FALSE(zv::json_equal(json("\"1\""), json("1")));
    EXPECT_TRUE(zv::json_equal(json("null"), json("null")));
}

}  // namespace

}  // namespace ask_stated_values_test
