// The readers behind typed input reading: request values as lists, vector and
// matrix texts, edge texts, number items and whole-number texts.
#include "support/input_descriptions.hpp"
#include "support/json_texts.hpp"

#include <zv/request/text_readers.hpp>
#include <zv/num/number_text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zv::text_readers_test {
namespace {

using zv_test::describe;
using zv_test::json;

using Texts = std::vector<std::string>;
using Rows = std::vector<Texts>;

// Turns each item from input_as_list into its describe() text, such as "Int 1", so one comparison
// checks both the kind and the value. It returns nullopt when the value is not a list at all, so a
// case can tell "not a list" apart from an empty list.
std::optional<Texts> list_of(const InputValue& value) {
    auto items = input_as_list(value);
    if (!items) return std::nullopt;
    Texts out;
    for (const InputValue& item : *items) out.push_back(describe(item));
    return out;
}

// ---------------------------------------------------------------------------

TEST(InputAsList, ArraysGiveTheirElementsAndObjectsTheirNames) {
    // Elements keep their own kinds: "3" stays Text, while null, true and [4] stay Json. 1e400 is
    // expected as Float nan. 9223372036854775808, one past the largest int64, becomes a Float
    // rounded to 9.223372036854776e+18 instead of an Int.
    EXPECT_EQ(list_of(json_input(json(R"([1, 2.5, "3", null, true, [4], 1e400, 9223372036854775808])"))),
              (Texts{"Int 1", "Float 2.5", "Text 3", "Json null", "Json true", "Json [4]", "Float nan",
                     "Float 9.223372036854776e+18"}));
    // An object gives its member names as Text items, and its values are dropped.
    EXPECT_EQ(list_of(json_input(json(R"({"a": 1, "b": [2]})"))), (Texts{"Text a", "Text b"}));
    // An empty array gives an empty list, not nullopt.
    EXPECT_EQ(list_of(json_input(json("[]"))), Texts{});
}

// As a dict holds them: a repeated name counts once, at its first place, and
// names are equal only when their bytes are.
TEST(InputAsList, AnObjectGivesEachNameOnceAtItsFirstPlace) {
    using namespace std::string_literals;
    struct Case {
        const char* object;
        Texts names;
    };
    const Case cases[] = {
        {R"({})", {}},
        {R"({"b": 1, "a": 2, "b": 3})", {"Text b", "Text a"}},
        {R"({"x": 1, "y": 2, "x": 3, "z": 4, "y": 5, "x": 6})", {"Text x", "Text y", "Text z"}},
        {R"({"a": 1, "a": 2, "a": 3})", {"Text a"}},
        // Letter case, white space and Unicode normalisation make other names:
        // U+00E9 and "e" with U+0301 look alike but are different texts.
        {R"({"a": 1, "A": 2, "a ": 3, "a": 4})", {"Text a", "Text A", "Text a "}},
        {R"({"\u00e9": 1, "e\u0301": 2, "\u00e9": 3})", {"Text \u00e9", "Text e\u0301"}},
        {R"({"": 1, "a": 2, "": 3})", {"Text ", "Text a"}},
        // A name holding U+0000 is not cut short there.
        {R"({"a\u0000b": 1, "a\u0000c": 2, "a": 3, "a\u0000b": 4})", {"Text a\0b"s, "Text a\0c"s, "Text a"}},
        {R"({"1": [1], "01": [2], "1.0": [3], "1": [4]})", {"Text 1", "Text 01", "Text 1.0"}},
    };
    // The object text is streamed on failure so the failing case can be told apart from the others
    // in the table.
    for (const Case& c : cases) EXPECT_EQ(list_of(json_input(json(c.object))), c.names) << c.object;
}

TEST(InputAsList, ValuesThatAreNotListsGiveNone) {
    // Only JSON arrays and objects count as lists. A text that looks like an array, a JSON string,
    // numbers, null and booleans all give none.
    for (const InputValue& value : {text_input("[1, 2]"), int_input(3), float_input(2.5), json_input(json("null")),
                                    json_input(json("true")), json_input(json("3")), json_input(json(R"("ab")"))}) {
        EXPECT_EQ(list_of(value), std::nullopt) << describe(value);
    }
}

TEST(SplitVectorText, CutsAtRunsOfSeparatorsInsideOneBracketPair) {
    struct Case {
        const char* text;
        Texts items;
    };
    // A run of commas, semicolons and white space (Unicode spaces too) counts as one cut. Only one
    // outer bracket pair is stripped, so "[[1, 2]]" leaves "[1" and "2]". A lone "[" or "]" stays
    // as an item. The U+2212 minus stays inside its item.
    const Case cases[] = {
        {"[1, 2, 3]", {"1", "2", "3"}},
        {"1 2 3", {"1", "2", "3"}},
        {"1;2;3", {"1", "2", "3"}},
        {"1,, 2 ;3", {"1", "2", "3"}},
        {"[1 2 3]", {"1", "2", "3"}},
        {"  [ 1,2 ]  ", {"1", "2"}},
        {"[[1, 2]]", {"[1", "2]"}},
        {"[ ]", {}},
        {"[]", {}},
        {"", {}},
        {" \t\n", {}},
        {"[", {"["}},
        {"]", {"]"}},
        {"1\u00a02\u20033\u30004", {"1", "2", "3", "4"}},  // Unicode white space separates
        {"\u22121,5 x", {"\u22121", "5", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_vector_text(c.text), c.items) << c.text;
}

TEST(SplitMatrixText, BracketedAndSemicolonForms) {
    struct Case {
        const char* text;
        Rows rows;
    };
    // The bracketed form needs "[[" at the start, and its rows are cut at "]" junctions. Otherwise
    // rows are cut at semicolons and each row's brackets are stripped. Blank rows are dropped, as
    // in "1 2;; ;3 4;" and "[[ ], [1]]". Extra outer brackets, as in "[[[1, 2]]]", still give one
    // row.
    const Case cases[] = {
        {"[[1, 2], [3, 4]]", {{"1", "2"}, {"3", "4"}}},
        {"[[1 2][3 4]]", {{"1", "2"}, {"3", "4"}}},
        {"[[1, 2] ,\n [3, 4]]", {{"1", "2"}, {"3", "4"}}},
        {"1, 2; 3, 4", {{"1", "2"}, {"3", "4"}}},
        {"1 2; 3 4", {{"1", "2"}, {"3", "4"}}},
        {"[1, 2]; [3, 4]", {{"1", "2"}, {"3", "4"}}},
        {"1 2 3", {{"1", "2", "3"}}},
        {"1 2;; ;3 4;", {{"1", "2"}, {"3", "4"}}},
        {"[[[1, 2]]]", {{"1", "2"}}},
        // A single "[" at the start is not the bracketed form.
        {"[1, 2], [3, 4]", {{"1", "2]", "[3", "4"}}},
        // Two commas between rows are no junction: the row runs on.
        {"[[1], , [2]]", {{"1]", "[2"}}},
        {"[[1, 2], [3]]", {{"1", "2"}, {"3"}}},
        {"[[]]", {}},
        {"[[ ], [1]]", {{"1"}}},
        {"[[1], [,], [2]]", {{"1"}, {}, {"2"}}},  // a row of separators only is not blank
        {"", {}},
        {" ; ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_matrix_text(c.text), c.rows) << c.text;
}

TEST(SplitBracketRows, OnlyAFullJunctionEndsARow) {
    // Rows end only at "]" followed by a run of separators and then "["; the junction itself is
    // removed.
    EXPECT_EQ(split_bracket_rows("1, 2], [3, 4"), (Texts{"1, 2", "3, 4"}));
    EXPECT_EQ(split_bracket_rows("1] \u00a0[2"), (Texts{"1", "2"}));
    // "]x[" has a non-separator inside and "1]]" has no "[" after it, so neither is a junction and
    // the text stays one row.
    EXPECT_EQ(split_bracket_rows("1]x[2"), (Texts{"1]x[2"}));
    EXPECT_EQ(split_bracket_rows("1]]"), (Texts{"1]]"}));
    // Empty text gives one empty row, unlike split_matrix_text, which gives no rows for "".
    EXPECT_EQ(split_bracket_rows(""), (Texts{""}));
}

// ---------------------------------------------------------------------------

TEST(ReadEdgeText, DashAndSpaceForms) {
    struct Case {
        const char* text;
        Rows edges;
    };
    // The dash form "A-B w" takes a hyphen or an en dash, and the space form is "A B w". Pieces
    // are cut at commas and semicolons, and empty pieces are dropped. The weight is kept as text,
    // so "1.2.3" passes here. "A-B e5" does not read as the dash form, so the space form reads
    // "A-B" and "e5" as two names.
    const Case cases[] = {
        {"A-B 4, B-C 2", {{"A", "B", "4"}, {"B", "C", "2"}}},
        {"A-B 4; B\u2013C 2.5, C D 1", {{"A", "B", "4"}, {"B", "C", "2.5"}, {"C", "D", "1"}}},
        {"A-B, B C", {{"A", "B"}, {"B", "C"}}},
        {"A-B 4,", {{"A", "B", "4"}}},
        {"", {}},
        {" , ; ", {}},
        {"A B 4;;B C 5", {{"A", "B", "4"}, {"B", "C", "5"}}},
        {"A - B \u22123e-2", {{"A", "B", "\u22123e-2"}}},
        {"A\u2013B 1e5", {{"A", "B", "1e5"}}},
        {"A-B -4", {{"A", "B", "-4"}}},
        {"A-B +.5", {{"A", "B", "+.5"}}},
        {"A-B 1.2.3", {{"A", "B", "1.2.3"}}},  // refused later, as a weight
        {"A\u00a0B 2", {{"A", "B", "2"}}},
        // Names may hold dashes in the space form.
        {"A-B e5", {{"A-B", "e5"}}},
        {"x-y 4 5", {{"x-y", "4", "5"}}},
    };
    for (const Case& c : cases) {
        // The second argument, "g", is the input's name. It begins every refusal message.
        const auto edges = read_edge_text(c.text, "g");
        ASSERT_TRUE(edges.has_value()) << c.text;
        EXPECT_EQ(*edges, c.edges) << c.text;
    }
}

TEST(ReadEdgeText, PiecesOfNeitherFormAreRefusedByName) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The refused piece is trimmed and quoted in Python-repr style: a newline shows as \n, a tab
    // as \t, and a piece holding a single quote is wrapped in double quotes. A newline is not a
    // separator, so two lines form one piece. Earlier good pieces do not hide a later bad one.
    const Case cases[] = {
        {"A", "g: cannot read the edge 'A'; write 'A-B 4' or 'A B 4'"},
        {"A-B-C", "g: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'"},
        {"A B C D", "g: cannot read the edge 'A B C D'; write 'A-B 4' or 'A B 4'"},
        // Two edges on separate lines without a separator form one piece.
        {"A-B 4\nB-C 2", "g: cannot read the edge 'A-B 4\\nB-C 2'; write 'A-B 4' or 'A B 4'"},
        {"A-B 4,  C  ", "g: cannot read the edge 'C'; write 'A-B 4' or 'A B 4'"},
        {"A B\tx", "g: cannot read the edge 'A B\\tx'; write 'A-B 4' or 'A B 4'"},
        {"it's", "g: cannot read the edge \"it's\"; write 'A-B 4' or 'A B 4'"},
    };
    for (const Case& c : cases) {
        const auto edges = read_edge_text(c.text, "g");
        ASSERT_FALSE(edges.has_value()) << c.text;
        EXPECT_EQ(edges.error().message, std::optional<std::string>(c.message)) << c.text;
    }
}

TEST(ReadEdgeText, PiecesHoldingIllFormedBytesAreRefused) {
    // No pattern item matches an ill-formed byte, so a piece that holds one
    // matches neither form (instead of being read from just after the byte).
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"A\xC3" "-B 4", "g: cannot read the edge 'A\xC3" "-B 4'; write 'A-B 4' or 'A B 4'"},
        {"\xFF" "-B 4", "g: cannot read the edge '\xFF" "-B 4'; write 'A-B 4' or 'A B 4'"},
        {"A-B 4, \xFF\xFE" "-C 2", "g: cannot read the edge '\xFF\xFE" "-C 2'; write 'A-B 4' or 'A B 4'"},
        {"A-B 4\xFF", "g: cannot read the edge 'A-B 4\xFF'; write 'A-B 4' or 'A B 4'"},
    };
    for (const Case& c : cases) {
        const auto edges = read_edge_text(c.text, "g");
        ASSERT_FALSE(edges.has_value()) << c.text;
        EXPECT_EQ(edges.error().message, std::optional<std::string>(c.message)) << c.text;
    }
    // The byte stays out of the pieces around it.
    const auto around = read_edge_text("A-B 4;\xFF, B-C 2", "g");
    ASSERT_FALSE(around.has_value());
    // Only the piece between the separators, the byte alone, is named. The well-formed "A-B 4"
    // before it and "B-C 2" after it are left out.
    EXPECT_EQ(around.error().message, std::optional<std::string>("g: cannot read the edge '\xFF'; write 'A-B 4' or 'A B 4'"));
}

// ---------------------------------------------------------------------------

TEST(ReadNumberItem, ReadsFiniteDoubles) {
    struct Case {
        InputValue item;
        double expected;
    };
    // Integers become doubles, so 2^53+1 rounds to 9007199254740992. Commas and underscores are
    // dropped as digit separators wherever they fall, so "1,0.5" reads as 10.5. The U+2212 minus
    // reads as a sign, white space is trimmed, and a JSON string is read like a text.
    const Case cases[] = {
        {int_input(9007199254740993), 9007199254740992.0},
        {float_input(-0.5), -0.5},
        {text_input("1,0.5"), 10.5},
        {text_input("\u22122.5"), -2.5},
        {text_input(" 1e-8 "), 1e-8},
        {text_input("1_000"), 1000.0},
        {text_input("+.5"), 0.5},
        {text_input("1,000,000"), 1e6},
        {json_input(json(R"("2.5")")), 2.5},
        {json_input(json("2.50")), 2.5},
        {json_input(json("-7")), -7.0},
    };
    for (const Case& c : cases) {
        const auto x = read_number_item(c.item, "x");
        ASSERT_TRUE(x.has_value()) << describe(c.item) << ": " << x.error();
        EXPECT_EQ(*x, c.expected) << describe(c.item);
    }
}

TEST(ReadNumberItem, FailureMessages) {
    struct Case {
        InputValue item;
        const char* message;
    };
    // The message starts with the name, and the item is shown Python-style: texts quoted, null as
    // None, objects as {'a': 1}. Booleans get "expected a number, got True". Texts that read to
    // inf or nan give "not a finite number". JSON 1e400 arrives as nan and gets "is not a number".
    const Case cases[] = {
        {text_input("x"), "w: 'x' is not a number"},
        {text_input(""), "w: '' is not a number"},
        {text_input("0x10"), "w: '0x10' is not a number"},
        {text_input("1__0"), "w: '1__0' is not a number"},
        {text_input("1.2.3"), "w: '1.2.3' is not a number"},
        {json_input(json(R"("abc")")), "w: 'abc' is not a number"},
        {json_input(json("null")), "w: None is not a number"},
        {json_input(json("[1, 2]")), "w: [1, 2] is not a number"},
        {json_input(json(R"({"a": 1})")), "w: {'a': 1} is not a number"},
        {json_input(json("1e400")), "w: nan is not a number"},
        {json_input(json("true")), "w: expected a number, got True"},
        {json_input(json("false")), "w: expected a number, got False"},
        {text_input("inf"), "w: 'inf' is not a finite number"},
        {text_input("-Infinity"), "w: '-Infinity' is not a finite number"},
        {text_input("nan"), "w: 'nan' is not a finite number"},
        {text_input("1e400"), "w: '1e400' is not a finite number"},
        {json_input(json(R"("inf")")), "w: 'inf' is not a finite number"},
        {float_input(std::numeric_limits<double>::quiet_NaN()), "w: nan is not a finite number"},
        {float_input(-std::numeric_limits<double>::infinity()), "w: -inf is not a finite number"},
    };
    for (const Case& c : cases) {
        const auto x = read_number_item(c.item, "w");
        ASSERT_FALSE(x.has_value()) << describe(c.item);
        EXPECT_EQ(x.error(), c.message);
    }
}

TEST(LooksLikeInteger, SignThenDigitsAndSeparators) {
    // An optional sign (ASCII or U+2212) comes first, then a digit, then any digits, commas or
    // underscores, even trailing or doubled ones. Surrounding white space is allowed.
    for (const char* text : {"12", "+1,000", "\u22125", "1_0", "1,,2", " -7 ", "0", "1,", "1_"}) {
        EXPECT_TRUE(looks_like_integer(text)) << text;
    }
    // These are refused: a lone sign, a decimal point or exponent, white space after the sign or
    // between digits, a leading separator, two signs, and the non-ASCII digit U+0663.
    for (const char* text : {"", "-", "+", "1.0", "1e3", "0x10", " - 5", "+-1", ",1", "_1", "\u0663", "1 000"}) {
        EXPECT_FALSE(looks_like_integer(text)) << text;
    }
}

TEST(ReadIntegerText, ReadsExactlyWithinSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // Separators are removed before reading, so "1,5" is 15, not a decimal. Leading zeros beyond
    // nineteen digits are fine. Any value outside the int64 range gives nullopt instead of
    // wrapping.
    const Case cases[] = {
        {"3", 3},
        {" +3 ", 3},
        {"1,000", 1000},
        {"1_000", 1000},
        {"1,5", 15},
        {"\u22127", -7},
        {"-0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9,223,372,036,854,775,808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"000000000000000000000000042", 42},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_integer_text(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zv
