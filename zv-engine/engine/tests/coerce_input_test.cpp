// Typed input reading: every declared type read from request values and from
// typed texts, with the exact failure messages.
#include "support/json_texts.hpp"

#include <zv/request/coerce_input.hpp>
#include <zv/request/value_texts.hpp>
#include <zv/num/number_text.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zv::coerce_input_test {
namespace {

using zv_test::json;

// Parses the JSON text and wraps it with json_input, so a case can test a value that arrives
// already parsed rather than as typed text.
InputValue from_json(std::string_view text) { return json_input(json(text)); }

// Renders each double with float_repr, separated by ", " inside brackets. From the expectations,
// {1, 2.5} gives "[1.0, 2.5]".
std::string numbers_text(const std::vector<double>& xs) {
    std::string out = "[";
    for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? ", " : "") + float_repr(xs[i]);
    return out + "]";
}

// The outcome as one comparable line: "= <argument>", "! <message>" for a
// failure with a message, "~" for one without.
std::string outcome(const CoerceResult& result) {
    if (!result) return result.error().message ? "! " + *result.error().message : "~";
    // Each branch matches one alternative of the result's variant and prefixes the argument kind,
    // so a case fails if the value has the right text but the wrong kind.
    return std::visit(
        [](const auto& a) -> std::string {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, ProcedureArg::Number>) return "= Number " + float_repr(a.value);
            if constexpr (std::is_same_v<A, ProcedureArg::Integer>) return "= Integer " + std::to_string(a.value);
            // Angle brackets make leading and trailing spaces visible, so the text "  a b " shows
            // as "<  a b >".
            if constexpr (std::is_same_v<A, ProcedureArg::Text>) return "= Text <" + a.value + ">";
            if constexpr (std::is_same_v<A, ProcedureArg::Boolean>) return a.value ? "= Boolean true" : "= Boolean false";
            if constexpr (std::is_same_v<A, ProcedureArg::Vector>) return "= Vector " + numbers_text(a.values);
            if constexpr (std::is_same_v<A, ProcedureArg::Matrix>) {
                std::string out = "= Matrix [";
                for (std::size_t i = 0; i < a.rows.size(); ++i) out += (i ? ", " : "") + numbers_text(a.rows[i]);
                return out + "]";
            }
            if constexpr (std::is_same_v<A, ProcedureArg::Edges>) {
                std::string out = "= Edges [";
                for (std::size_t i = 0; i < a.edges.size(); ++i) {
                    const GraphEdge& e = a.edges[i];
                    // An edge shows as u|v, or as u|v|weight when a weight is present. For
                    // example, A-B with weight 4 gives "A|B|4.0".
                    out += (i ? ", " : "") + e.u + "|" + e.v + (e.weight ? "|" + float_repr(*e.weight) : "");
                }
                return out + "]";
            }
        },
        result->data);
}

// One row of a table test: the declared input, the value given, and the outcome line that
// outcome() must produce.
struct Case {
    InputSpec spec;
    InputValue value;
    const char* expected;
};

// All rows share one expectation, so the streamed type, symbol and input text identify which row
// failed.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(coerce_input(c.spec, c.value)), c.expected)
            << c.spec.type << " " << c.spec.symbol << " " << input_value_text(c.value);
    }
}

// Only the symbol and type are set; choices, bounds and lengths keep their defaults.
InputSpec typed(const char* symbol, const char* type) {
    InputSpec spec;
    spec.symbol = symbol;
    spec.type = type;
    return spec;
}
// Takes the spec by value and returns the changed copy, so it can wrap typed(...) directly. A
// nullopt leaves that side unbounded.
InputSpec lengths(InputSpec spec, std::optional<std::uint64_t> min, std::optional<std::uint64_t> max) {
    spec.min_length = min;
    spec.max_length = max;
    return spec;
}

// ---------------------------------------------------------------------------

TEST(CoerceInput, UnknownTypesAreRefusedWithTheTypeQuoted) {
    // Type names are matched exactly and by case: "vectors" and "Vector" are refused. A type
    // holding a single quote is quoted with double quotes instead.
    check({
        {typed("x", "number"), int_input(3), "! x: unknown input type 'number'"},
        {typed("x", ""), int_input(3), "! x: unknown input type ''"},
        {typed("x", "vectors"), text_input("1 2"), "! x: unknown input type 'vectors'"},
        {typed("x", "Vector"), text_input("1 2"), "! x: unknown input type 'Vector'"},
        {typed("x", "it's"), text_input("1"), "! x: unknown input type \"it's\""},
    });
}

TEST(CoerceInput, Text) {
    const InputSpec one_or_more = lengths(typed("categories", "text"), 1, std::nullopt);
    const InputSpec at_most_4 = lengths(typed("s", "text"), std::nullopt, 4);
    // Typed text is kept as given, spaces included, and its length counts characters, not bytes.
    // The string "héllo" is 5 characters, so a 5..5 limit passes and an at-most-4 limit fails with
    // "got 5". Values that are not text are shown in Python-like form, such as None or ['a', 1].
    check({
        {typed("s", "text"), text_input("  a b "), "= Text <  a b >"},
        {typed("s", "text"), text_input(""), "= Text <>"},
        {one_or_more, text_input(""), "! categories: needs at least 1 entries, got 0"},
        {lengths(typed("s", "text"), 5, 5), text_input("h\u00e9llo"), "= Text <h\u00e9llo>"},  // 5 characters, 6 bytes
        {at_most_4, text_input("h\u00e9llo"), "! s: allows at most 4 entries, got 5"},
        // A JSON string given directly skips the length test.
        {at_most_4, from_json(R"("h\u00e9llo")"), "= Text <h\u00e9llo>"},
        {typed("s", "text"), int_input(5), "! s: expected text, got 5"},
        {typed("s", "text"), float_input(2.5), "! s: expected text, got 2.5"},
        {typed("s", "text"), from_json("null"), "! s: expected text, got None"},
        {typed("s", "text"), from_json(R"(["a", 1])"), "! s: expected text, got ['a', 1]"},
    });
}

TEST(CoerceInput, Boolean) {
    const InputSpec b = typed("b", "boolean");
    // The accepted texts are lower-case true, yes and 1, or false, no and 0, after trimming
    // whitespace, including a no-break space. The integers 1 and 0 are also accepted, but the
    // float 1.0 and the integer 2 are not. A refused text is quoted as given, untrimmed.
    check({
        {b, text_input("yes"), "= Boolean true"},
        {b, text_input("true"), "= Boolean true"},
        {b, text_input("1"), "= Boolean true"},
        {b, text_input(" 0 "), "= Boolean false"},
        {b, text_input("no"), "= Boolean false"},
        {b, text_input("\u00a0false\n"), "= Boolean false"},
        {b, int_input(1), "= Boolean true"},
        {b, int_input(0), "= Boolean false"},
        {b, from_json("true"), "= Boolean true"},
        {b, from_json("false"), "= Boolean false"},
        {b, text_input("True"), "! b: expected true or false, got 'True'"},
        {b, text_input("YES"), "! b: expected true or false, got 'YES'"},
        {b, text_input("1.0"), "! b: expected true or false, got '1.0'"},
        {b, text_input(" maybe "), "! b: expected true or false, got ' maybe '"},
        {b, float_input(1.0), "! b: expected true or false, got 1.0"},
        {b, int_input(2), "! b: expected true or false, got 2"},
        {b, from_json("null"), "! b: expected true or false, got None"},
        // A JSON string given directly shows as its JSON text, quotes included.
        {b, from_json(R"("yes")"), "! b: expected true or false, got 'yes'"},
    });
}

TEST(CoerceInput, Choice) {
    InputSpec act = typed("act", "choice");
    act.choices = {"relu", "tanh"};
    InputSpec digits = typed("k", "choice");
    digits.choices = {"1", "2"};
    // The text is trimmed and then matched exactly against the choices, and the result is the
    // matched choice as Text. The integer 1 matches the choice "1", but the float 1.0 does not.
    // With no choices, the list in the message is empty.
    check({
        {act, text_input(" relu "), "= Text <relu>"},
        {act, text_input("tanh"), "= Text <tanh>"},
        {act, text_input("RELU"), "! act: one of relu, tanh; got 'RELU'"},
        {act, text_input(" sigmoid "), "! act: one of relu, tanh; got ' sigmoid '"},
        {act, from_json("null"), "! act: one of relu, tanh; got None"},
        {digits, int_input(1), "= Text <1>"},
        {digits, text_input("2"), "= Text <2>"},
        {digits, float_input(1.0), "! k: one of 1, 2; got 1.0"},
        {typed("k", "choice"), text_input("a"), "! k: one of ; got 'a'"},
    });
}

TEST(CoerceInput, IntegerReadsWholeNumbersWrittenExactly) {
    const InputSpec t = typed("t", "integer");
    // The text may carry a sign, a Unicode minus, commas or underscores between digits, a fraction
    // of zeros, or an exponent, as long as the value is whole. Commas are dropped rather than read
    // as grouping, so "1,5" gives 15. The range is that of a 64-bit signed integer, and one past
    // the maximum is refused. A float of 2^53 passes, but 2^53 + 2 is refused although it is
    // whole. Booleans get their own message.
    check({
        {t, int_input(3), "= Integer 3"},
        {t, text_input("3"), "= Integer 3"},
        {t, text_input(" +3 "), "= Integer 3"},
        {t, text_input("1,000"), "= Integer 1000"},
        {t, text_input("1_000"), "= Integer 1000"},
        {t, text_input("1,5"), "= Integer 15"},
        {t, text_input("\u22127"), "= Integer -7"},
        {t, text_input("3.0"), "= Integer 3"},
        {t, text_input("3e2"), "= Integer 300"},
        {t, text_input("-0.0"), "= Integer 0"},
        {t, from_json("3.0"), "= Integer 3"},
        {t, from_json("5"), "= Integer 5"},
        {t, from_json("-9223372036854775808"), "= Integer -9223372036854775808"},
        {t, text_input("9223372036854775807"), "= Integer 9223372036854775807"},
        {t, float_input(9007199254740992.0), "= Integer 9007199254740992"},
        {t, float_input(-9007199254740992.0), "= Integer -9007199254740992"},
        {t, text_input("3.5"), "! t: expected a whole number written exactly, got '3.5'"},
        {t, float_input(3.5), "! t: expected a whole number written exactly, got 3.5"},
        {t, text_input("9223372036854775808"), "! t: expected a whole number written exactly, got '9223372036854775808'"},
        {t, float_input(9007199254740994.0), "! t: expected a whole number written exactly, got 9007199254740994.0"},
        {t, text_input("1e20"), "! t: expected a whole number written exactly, got '1e20'"},
        {t, from_json("1e20"), "! t: expected a whole number written exactly, got 1e+20"},
        {t, from_json("true"), "! t: expected a whole number, got True"},
        {t, from_json("false"), "! t: expected a whole number, got False"},
        // Other failures are those of the number reader, passed on unchanged.
        {t, text_input("abc"), "! t: 'abc' is not a number"},
        {t, text_input(""), "! t: '' is not a number"},
        {t, from_json("null"), "! t: None is not a number"},
        {t, from_json("[1]"), "! t: [1] is not a number"},
        {t, text_input("inf"), "! t: 'inf' is not a finite number"},
        {t, float_input(std::numeric_limits<double>::quiet_NaN()), "! t: nan is not a finite number"},
    });
}

TEST(CoerceInput, IntegerBoundsAreInclusiveAndShowTheBoundText) {
    InputSpec at_least_1 = typed("t", "integer");
    at_least_1.min = InputBound{1.0, "1"};
    InputSpec at_most_1000 = typed("n", "integer");
    at_most_1000.max = InputBound{1000.0, "1000"};
    InputSpec half = typed("h", "integer");
    half.min = InputBound{0.5, "0.5"};
    half.max = InputBound{1e7, "1e+07"};
    // Both bounds are inclusive and are shown by their stored text. The value is shown with 6
    // significant digits, so 10000001 appears as "1e+07", equal to the bound's text although it
    // exceeds it. An integer input can still take a fractional bound such as 0.5.
    check({
        {at_least_1, int_input(0), "! t: must be at least 1, got 0"},
        {at_least_1, text_input("-5"), "! t: must be at least 1, got -5"},
        {at_least_1, int_input(1), "= Integer 1"},
        {at_most_1000, int_input(1000), "= Integer 1000"},
        {at_most_1000, text_input("1001"), "! n: must be at most 1000, got 1001"},
        // The value shown has 6 significant digits.
        {at_most_1000, int_input(1234567), "! n: must be at most 1000, got 1.23457e+06"},
        {half, int_input(0), "! h: must be at least 0.5, got 0"},
        {half, int_input(10000001), "! h: must be at most 1e+07, got 1e+07"},
        // A bad number is reported before any bound.
        {at_least_1, text_input("x"), "! t: 'x' is not a number"},
    });
}

TEST(CoerceInput, Vector) {
    const InputSpec w = typed("w", "vector");
    // Text items may be bracketed and separated by spaces, commas or semicolons. Items given as
    // JSON text use the same number grammar, and a JSON object gives its keys as items. With a max
    // length of 2, "1 2 x" reports 'x', so items are read before the count is tested. Shapes that
    // are not lists fail without a message.
    check({
        {w, text_input("[1, 2, 3]"), "= Vector [1.0, 2.0, 3.0]"},
        {w, text_input("1 2 3"), "= Vector [1.0, 2.0, 3.0]"},
        {w, text_input("1;2;3"), "= Vector [1.0, 2.0, 3.0]"},
        {w, from_json("[1, 2, 3]"), "= Vector [1.0, 2.0, 3.0]"},
        {w, from_json(R"([" 1,000 ", -2.5e-1, "\u22123"])"), "= Vector [1000.0, -0.25, -3.0]"},
        {w, from_json(R"({"1": 0, "2.5": 0})"), "= Vector [1.0, 2.5]"},
        {w, text_input(""), "= Vector []"},
        {w, from_json("[]"), "= Vector []"},
        {lengths(w, 1, std::nullopt), text_input(""), "! w: needs at least 1 entries, got 0"},
        {lengths(w, std::nullopt, 2), text_input("1 2 3"), "! w: allows at most 2 entries, got 3"},
        {lengths(w, std::nullopt, 2), text_input("1 2 x"), "! w: 'x' is not a number"},
        {w, text_input("[1, x]"), "! w: 'x' is not a number"},
        {w, text_input("1 inf"), "! w: 'inf' is not a finite number"},
        {w, from_json("[1, true]"), "! w: expected a number, got True"},
        {w, from_json("[1, null]"), "! w: None is not a number"},
        // A list element beyond the double range arrives as a NaN double.
        {w, from_json("[1, 1e400]"), "! w: nan is not a finite number"},
        {w, from_json("[[1, 2]]"), "! w: [1, 2] is not a number"},
        {w, int_input(5), "~"},
        {w, float_input(5.0), "~"},
        {w, from_json("null"), "~"},
        {w, from_json("true"), "~"},
    });
}

// Typed vector and matrix texts are cut and read in place, item by item: the
// number grammar, the separators and the refusals of any item are those of a
// single typed item. Expected values as CPython's float() reads each item.
TEST(CoerceInput, TypedListTextsReadEveryItemAsOneNumber) {
    const InputSpec w = typed("w", "vector");
    const InputSpec m = typed("m", "matrix");
    // Signed zeros are kept, and values below the subnormal range become 0.0. Integers past 2^53
    // round to the nearest double, so 9007199254740993 gives ...992. Separators include tab,
    // vertical tab, form feed, no-break space, ideographic space and line separator. In text, a
    // value out of range such as 1e400 is refused by name as not finite. Doubled underscores, hex
    // and a bare exponent are refused.
    check({
        {w, text_input("[1e3, 2E-2, -3.5e+1, .5, 5.]"), "= Vector [1000.0, 0.02, -35.0, 0.5, 5.0]"},
        {w, text_input("[-0, +0, -0.0]"), "= Vector [-0.0, 0.0, -0.0]"},
        {w, text_input("[1e-400, 4.9e-324, 2.2250738585072014e-308]"),
         "= Vector [0.0, 5e-324, 2.2250738585072014e-308]"},
        {w, text_input("[1e308, -1.7976931348623157e308]"), "= Vector [1e+308, -1.7976931348623157e+308]"},
        {w, text_input("[123456789012345678901234567890, 9007199254740993]"),
         "= Vector [1.2345678901234568e+29, 9007199254740992.0]"},
        {w, text_input("[1_000, 2_5.5_0]"), "= Vector [1000.0, 25.5]"},
        {w, text_input("\u22122.5 \u22121e2"), "= Vector [-2.5, -100.0]"},
        {w, text_input("1\t2\n3\r4\v5\f6"), "= Vector [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]"},
        {w, text_input(" \u00a0[1\u00a02\u30003\u2028]\u2003"), "= Vector [1.0, 2.0, 3.0]"},
        {w, text_input("1 nan"), "! w: 'nan' is not a finite number"},
        {w, text_input("[1, -inf]"), "! w: '-inf' is not a finite number"},
        {w, text_input("[1, Infinity]"), "! w: 'Infinity' is not a finite number"},
        {w, text_input("[1, 1e400]"), "! w: '1e400' is not a finite number"},
        {w, text_input("[1__0]"), "! w: '1__0' is not a number"},
        {w, text_input("[1e5x]"), "! w: '1e5x' is not a number"},
        {w, text_input("[0x10]"), "! w: '0x10' is not a number"},
        {w, text_input("[1e]"), "! w: '1e' is not a number"},
        {w, text_input("[--1]"), "! w: '--1' is not a number"},
        // An ill-formed byte is no separator: it stays in its item.
        {w, text_input("1\xff" "2"), "! w: '1\xff" "2' is not a number"},
        {m, text_input("[[1e3 -0] [\u22122 4.9e-324]]"), "= Matrix [[1000.0, -0.0], [-2.0, 5e-324]]"},
        {m, text_input("1\u00a02;\t3 4 ;"), "= Matrix [[1.0, 2.0], [3.0, 4.0]]"},
        {m, text_input("[[1, 2],\n [3, 4]]"), "= Matrix [[1.0, 2.0], [3.0, 4.0]]"},
        {m, text_input("[[1, nan], [3, 4]]"), "! m: 'nan' is not a finite number"},
        {m, text_input("[[1, 2], [3, 4e999]]"), "! m: '4e999' is not a finite number"},
        {m, text_input("[[1, 2], [3, 4, 5]]"), "! m: expected a rectangular matrix (rows of equal length)"},
    });
}

// Thousands of items: every one read, in order, none lost at a separator.
TEST(CoerceInput, LongTypedTextsKeepEveryItem) {
    // The vector text is "[0.5, 1.5, ..., 4999.5". The matrix text opens row 0 with "[" and later
    // rows with "], [", so the rows are "[[0e-1 1e-1 ... 29e-1], [30e-1 ...". The closing brackets
    // are added at the coerce calls.
    std::string vector_text = "[";
    std::string matrix_text = "[";
    for (int i = 0; i < 5000; ++i) vector_text += (i ? ", " : "") + std::to_string(i) + ".5";
    for (int r = 0; r < 100; ++r) {
        matrix_text += r ? "], [" : "[";
        for (int c = 0; c < 30; ++c) matrix_text += (c ? " " : "") + std::to_string(r * 30 + c) + "e-1";
    }
    const CoerceResult vector = coerce_input(typed("w", "vector"), text_input(vector_text + "]"));
    ASSERT_TRUE(vector.has_value());
    const std::vector<double>& values = std::get<ProcedureArg::Vector>(vector->data).values;
    ASSERT_EQ(values.size(), 5000u);
    // Each i + 0.5 below 5000 is exact in a double, so exact equality checks both the parse and
    // the order.
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], static_cast<double>(i) + 0.5) << i;

    const CoerceResult matrix = coerce_input(typed("m", "matrix"), text_input(matrix_text + "]]"));
    ASSERT_TRUE(matrix.has_value());
    const std::vector<std::vector<double>>& rows = std::get<ProcedureArg::Matrix>(matrix->data).rows;
    ASSERT_EQ(rows.size(), 100u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 30u) << r;
        // "ke-1" reads as the double nearest k / 10, which is what k / 10.0 rounds to.
        for (std::size_t c = 0; c < 30; ++c) ASSERT_EQ(rows[r][c], static_cast<double>(r * 30 + c) / 10.0) << r << "," << c;
    }
}

TEST(CoerceInput, Matrix) {
    const InputSpec m = typed("m", "matrix");
    const char* two_by_two = "= Matrix [[1.0, 2.0], [3.0, 4.0]]";
    const char* not_rectangular = "! m: expected a rectangular matrix (rows of equal length)";
    // A JSON text row yields one item per character, and object keys become rows. A single number
    // gives a 1x1 matrix. Empty text, an empty list and empty rows all count as not rectangular.
    // In "[1, 2], [3, 4]" the item cut out is "2]", and that is the one reported.
    check({
        {m, text_input("[[1, 2], [3, 4]]"), two_by_two},
        {m, text_input("1 2; 3 4"), two_by_two},
        {m, from_json("[[1, 2], [3, 4]]"), two_by_two},
        {m, from_json(R"(["12", "34"])"), two_by_two},  // a text row gives one item per character
        {m, from_json(R"({"12": 0, "34": 0})"), two_by_two},
        {m, text_input("5"), "= Matrix [[5.0]]"},
        {m, text_input("[[1, 2], [3]]"), not_rectangular},
        {m, text_input(""), not_rectangular},
        {m, from_json("[]"), not_rectangular},
        {m, from_json("[[]]"), not_rectangular},
        {m, from_json("[[], [1]]"), not_rectangular},
        {m, text_input("[1, 2], [3, 4]"), "! m: '2]' is not a number"},
        {m, from_json("[[1, true]]"), "! m: expected a number, got True"},
        // Items are read before the shape is tested.
        {m, text_input("[[1, 2], [x]]"), "! m: 'x' is not a number"},
        // Lengths do not apply to matrices.
        {lengths(m, 5, 1), text_input("1 2; 3 4"), two_by_two},
        {m, int_input(5), "~"},
        {m, from_json("null"), "~"},
        {m, from_json("[1, 2]"), "~"},
        // A row that is not list-shaped fails the whole input, whatever comes before it.
        {m, from_json(R"([["x"], 3])"), "~"},
    });
}

TEST(CoerceInput, Edges) {
    const InputSpec g = typed("g", "edges");
    const char* every_or_none = "! g: give a weight for every edge or for none";
    // Text pieces are cut at commas or semicolons but not at newlines, and a trailing comma adds
    // nothing. A piece splits into two names at a hyphen or space, with an optional weight. In
    // JSON, an edge is a two- or three-item list, or a string whose characters are the items.
    // Names are trimmed, and names that are not strings appear in Python form, such as None or
    // False. Blank names are refused. A JSON element that is not list-shaped fails without a
    // message.
    check({
        {g, text_input("A-B 4, B-C 2"), "= Edges [A|B|4.0, B|C|2.0]"},
        {g, text_input("A-B, B C"), "= Edges [A|B, B|C]"},
        {g, text_input("A-B \u22122"), "= Edges [A|B|-2.0]"},
        {g, text_input("A-B 4,"), "= Edges [A|B|4.0]"},
        {g, text_input(""), "= Edges []"},
        {g, from_json(R"([["A", "B", 1], [" C ", "D", "2.5"]])"), "= Edges [A|B|1.0, C|D|2.5]"},
        {g, from_json(R"(["AB", "BC"])"), "= Edges [A|B, B|C]"},
        {g, from_json(R"([[1, 2, 0.5]])"), "= Edges [1|2|0.5]"},
        {g, from_json(R"([[null, false]])"), "= Edges [None|False]"},
        {g, from_json(R"({"AB": 1})"), "= Edges [A|B]"},
        {g, text_input("A-B 4, B-C"), every_or_none},
        // "B-C x" reads as the two names "B-C" and "x" without a weight.
        {g, text_input("A-B 4, B-C x"), every_or_none},
        {g, text_input("A"), "! g: cannot read the edge 'A'; write 'A-B 4' or 'A B 4'"},
        // A piece with an ill-formed byte is refused as it stands, not read
        // from after the byte as an edge without a weight.
        {g, text_input("A-B 4, \xFF\xFE" "-C 2"), "! g: cannot read the edge '\xFF\xFE" "-C 2'; write 'A-B 4' or 'A B 4'"},
        {g, text_input("A-B 4\nB-C 2"), "! g: cannot read the edge 'A-B 4\\nB-C 2'; write 'A-B 4' or 'A B 4'"},
        {g, text_input("A-B 1.2.3"), "! g: '1.2.3' is not a number"},
        {g, from_json(R"([["A", "B", 1, 2]])"), "! g: each edge is (u, v) or (u, v, weight); got ['A', 'B', 1, 2]"},
        {g, from_json(R"([["A"]])"), "! g: each edge is (u, v) or (u, v, weight); got ['A']"},
        {g, from_json(R"(["ABCD"])"), "! g: each edge is (u, v) or (u, v, weight); got ['A', 'B', 'C', 'D']"},
        {g, from_json(R"([["A", " ", 1]])"), "! g: an edge needs two node names; got ['A', ' ', 1]"},
        {g, from_json(R"([["", "B"]])"), "! g: an edge needs two node names; got ['', 'B']"},
        {g, from_json(R"([["A", "B", "x"]])"), "! g: 'x' is not a number"},
        {g, from_json(R"([["A", "B", true]])"), "! g: expected a number, got True"},
        // Each edge is checked in order before the weights are compared.
        {g, from_json(R"([["A", "B"], ["B", "C", "x"]])"), "! g: 'x' is not a number"},
        {lengths(g, 2, std::nullopt), text_input("A-B"), "! g: needs at least 2 entries, got 1"},
        {lengths(g, std::nullopt, 1), text_input("A-B; B-C"), "! g: allows at most 1 entries, got 2"},
        {g, int_input(5), "~"},
        {g, from_json("null"), "~"},
        {g, from_json("[5]"), "~"},
        {g, from_json(R"([["A", "B"], 5])"), "~"},
    });
}

}  // namespace
}  // namespace zv
