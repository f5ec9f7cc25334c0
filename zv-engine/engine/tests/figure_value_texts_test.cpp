// Reading numbers out of inputs and answers, and the texts the figures build
// from them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/complex_numbers.hpp"
#include "zv/figures/figure_data_readers.hpp"
#include "zv/figures/value_texts.hpp"

namespace zv::figure_value_texts_test {
namespace {

// Parses a JSON literal for the cases below. A text that fails to parse is reported as a test
// failure and yields a default JsonValue, so the remaining checks still run.
JsonValue json(std::string_view text) {
    auto value = parse_json(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? std::move(*value) : JsonValue();
}

// Builds an answer output from a symbol, a unit, a meaning and a JSON literal for its value, in
// the order AnswerOutput takes them.
AnswerOutput output(std::string symbol, std::string unit, std::string meaning, std::string_view value) {
    return AnswerOutput{std::move(symbol), std::move(unit), std::move(meaning), json(value)};
}

TEST(ReadNumberWithUnit, NumbersUnitsAndRefusals) {
    struct Case {
        std::string text;
        std::optional<double> value;
        std::string unit;
    };
    // Each case pairs a text with the number expected from it, or nullopt where the text must be
    // refused. An "e" is read as an exponent only when digits follow it, so "2em" gives 2 with
    // unit "em" and "2e+" gives 2 with unit "e+". A Unicode minus counts as a sign, and
    // surrounding spaces are dropped. An overflowing 1e400 is refused, as are text before the
    // number, operators, brackets and a second number.
    const std::vector<Case> cases = {
        {"3.5 kg", 3.5, "kg"},
        {"\u22122e3 m/s", -2000.0, "m/s"},
        {"2em", 2.0, "em"},
        {"4", 4.0, ""},
        {"  +0.5  ", 0.5, ""},
        {"1E-3s", 0.001, "s"},
        {"2e+", 2.0, "e+"},
        {".5", 0.5, ""},
        {"1.2.3", std::nullopt, ""},
        {"x = 3", std::nullopt, ""},
        {"5 * 2", std::nullopt, ""},
        {"5 (kg)", std::nullopt, ""},
        {"3 -1", std::nullopt, ""},
        {"1e400", std::nullopt, ""},
        {"-", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<NumberWithUnit> read = read_number_with_unit(c.text);
        // A mismatch in presence ends the test here, since the value checks below would
        // dereference an empty optional.
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (!read) continue;
        // Exact equality holds because each expected value is the same decimal the reader parses,
        // such as 1E-3 against 0.001.
        EXPECT_EQ(read->value, *c.value) << c.text;
        EXPECT_EQ(read->unit, c.unit) << c.text;
    }
}

// Text inputs come back exactly as typed, leading space kept. Integers and floats are written as
// numbers, as -7, 2.0 and 1e-08. Of JSON inputs only booleans and strings give a text; a list, a
// JSON number and a null give none.
TEST(PlainInputText, TextsAsTypedAndNoneForOtherJson) {
    EXPECT_EQ(plain_input_text(text_input(" 3 kg")), " 3 kg");
    EXPECT_EQ(plain_input_text(int_input(-7)), "-7");
    EXPECT_EQ(plain_input_text(float_input(1e-8)), "1e-08");
    EXPECT_EQ(plain_input_text(float_input(2.0)), "2.0");
    EXPECT_EQ(plain_input_text(json_input(JsonValue::boolean(true))), "true");
    EXPECT_EQ(plain_input_text(json_input(JsonValue::string("abc"))), "abc");
    EXPECT_EQ(plain_input_text(json_input(json("[1, 2]"))), std::nullopt);
    EXPECT_EQ(plain_input_text(json_input(json("3"))), std::nullopt);
    EXPECT_EQ(plain_input_text(json_input(JsonValue())), std::nullopt);
}

// A boolean reads as yes or no. A string is shown only when it has 1 to 48 characters: 48 'x'
// pass, while 49 or an empty string give nothing. Numbers and lists give no short text.
TEST(ShortValueText, BooleansAndShortStrings) {
    EXPECT_EQ(short_value_text(JsonValue::boolean(true)), "yes");
    EXPECT_EQ(short_value_text(JsonValue::boolean(false)), "no");
    EXPECT_EQ(short_value_text(JsonValue::string(std::string(48, 'x'))), std::string(48, 'x'));
    EXPECT_EQ(short_value_text(JsonValue::string(std::string(49, 'x'))), std::nullopt);
    EXPECT_EQ(short_value_text(JsonValue::string("")), std::nullopt);
    EXPECT_EQ(short_value_text(json("1")), std::nullopt);
    EXPECT_EQ(short_value_text(json("[\"a\"]")), std::nullopt);
}

TEST(OutputValueText, NumbersComplexListsAndTexts) {
    // A number keeps four significant digits, so 0.0012345 becomes 0.001234. A unit of "1", or an
    // empty unit, is left off the text.
    EXPECT_EQ(output_value_text(output("lr", "1/s", "", "0.0012345")), "lr = 0.001234 1/s");
    EXPECT_EQ(output_value_text(output("x", "1", "", "2")), "x = 2");
    EXPECT_EQ(output_value_text(output("z", "m", "", R"({"re": 1.5, "im": -2})")), "z = 1.5 - 2i");
    // A list shows at most its first four entries followed by "...". A list of exactly four prints
    // in full, with its unit after the bracket.
    EXPECT_EQ(output_value_text(output("w", "1", "", "[0.1, 0.2, 0.3, 0.4, 0.5]")), "w = [0.1, 0.2, 0.3, 0.4, ...]");
    EXPECT_EQ(output_value_text(output("w", "kg", "", "[0.1, 0.2, 0.3, 0.4]")), "w = [0.1, 0.2, 0.3, 0.4] kg");
    EXPECT_EQ(output_value_text(output("converged", "", "", "true")), "converged = yes");
    EXPECT_EQ(output_value_text(output("c", "", "", "\"cat\"")), "c = cat");
    // A string over 48 characters, a list with a non-number, a list of 401 numbers and a null all
    // leave the output without a value text.
    EXPECT_EQ(output_value_text(output("s", "", "", "\"" + std::string(49, 'a') + "\"")), std::nullopt);
    EXPECT_EQ(output_value_text(output("w", "", "", "[1, \"a\"]")), std::nullopt);
    std::string long_list = "[0";
    for (int i = 0; i < 400; ++i) long_list += ", 1";
    long_list += "]";
    EXPECT_EQ(output_value_text(output("w", "", "", long_list)), std::nullopt);
    EXPECT_EQ(output_value_text(output("n", "", "", "null")), std::nullopt);
}

TEST(OutputAxisTitle, MeaningEntryAndUnitParts) {
    const std::vector<AnswerOutput> outputs = {
        output("w_new", "1", "parameters after the step", "[1, 2]"),
        output("lr", "1/s", "learning rate", "0.1"),
        output("w", "1", "", "[1]"),
        output("long", "", std::string(60, 'm'), "1"),
    };
    // The title is the meaning with its first letter capitalized, then ", entry" and the 0-based
    // index plus one, so index 1 reads entry 2. A unit of "1" is not shown, while "1/s" is added
    // in parentheses.
    EXPECT_EQ(output_axis_title(outputs, {"w_new", 1}), "Parameters after the step, entry 2");
    EXPECT_EQ(output_axis_title(outputs, {"lr", std::nullopt}), "Learning rate (1/s)");
    // A symbol standing for its output is written as it is.
    EXPECT_EQ(output_axis_title(outputs, {"w", 0}), "w, entry 1");
    // A symbol with no output is its own title. A 60-character meaning is cut to 45 characters and
    // followed by "...".
    EXPECT_EQ(output_axis_title(outputs, {"missing", std::nullopt}), "missing");
    EXPECT_EQ(output_axis_title(outputs, {"long", std::nullopt}), "M" + std::string(44, 'm') + "...");
    // output_label gives the meaning exactly as written, lower case kept. It falls back to the
    // symbol when the meaning is empty or the symbol has no output.
    EXPECT_EQ(output_label(outputs, "lr"), "learning rate");
    EXPECT_EQ(output_label(outputs, "w"), "w");
    EXPECT_EQ(output_label(outputs, "nope"), "nope");
    // indexed_name writes the 0-based index one higher in brackets, so index 0 becomes w_new[1].
    EXPECT_EQ(indexed_name({"w_new", 0}), "w_new[1]");
    EXPECT_EQ(indexed_name({"w_new", std::nullopt}), "w_new");
}

TEST(OutputAxisTitle, AFormulaMeaningIsTitledByItsSymbol) {
    const std::vector<AnswerOutput> outputs = {
        output("f1", "", "2 TP / (2 TP + FP + FN)", "0.8"),
        output("lr", "1/s", "eta_min + (lr_max - eta_min)(1 + cos(pi t / T_max)) / 2", "0.05"),
        output("euclidean", "", "sqrt(sum (x - z)^2)", "5"),
        output("K", "", "kernel matrix K_ij = exp(-gamma d_ij^2)", "[[1]]"),
        output("pos", "", "recall of the positives (TP / (TP + FN))", "0.5"),
    };
    struct Case {
        OutputSelector selector;
        std::string axis_title;
        std::string label;
        std::string title;
    };
    // Meanings that are only a formula (those of f1, lr and euclidean) are replaced by the symbol
    // in the axis title, label and title. Meanings that open with words (those of K and pos) are
    // kept, capitalized in the titles. The lr case also shows the entry and unit parts added after
    // the symbol.
    const Case cases[] = {
        {{"f1", std::nullopt}, "f1", "f1", "f1"},
        {{"lr", 0}, "lr, entry 1 (1/s)", "lr", "lr"},
        {{"euclidean", std::nullopt}, "euclidean", "euclidean", "euclidean"},
        {{"K", std::nullopt}, "Kernel matrix K_ij = exp(-gamma d_ij^2)", "kernel matrix K_ij = exp(-gamma d_ij^2)",
         "Kernel matrix K_ij = exp(-gamma d_ij^2)"},
        {{"pos", std::nullopt}, "Recall of the positives (TP / (TP + FN))", "recall of the positives (TP / (TP + FN))",
         "Recall of the positives (TP / (TP + FN))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_axis_title(outputs, c.selector), c.axis_title) << c.selector.symbol;
        EXPECT_EQ(output_label(outputs, c.selector.symbol), c.label) << c.selector.symbol;
        EXPECT_EQ(output_title(outputs, c.selector.symbol), c.title) << c.selector.symbol;
    }
    // Its title without the remark of a word.
    EXPECT_EQ(strip_trailing_parenthesis(output_title(outputs, "pos")), "Recall of the positives");
}

TEST(SampleValueTexts, LabelsWithValuesOrNoAnswer) {
    const std::vector<std::string> labels = {"nats", "bits", "bans"};
    // Each value keeps four significant digits with trailing zeros dropped: 1.0397... rounds to
    // 1.040 and prints as 1.04, while 0.45154... prints as 0.4515. A missing value reads "no
    // answer".
    const std::vector<std::optional<double>> values = {1.0397207708399179, std::nullopt, 0.4515449934959718};
    EXPECT_EQ(sample_value_texts(labels, values, 0, 3),
              (std::vector<std::string>{"nats: 1.04", "bits: no answer", "bans: 0.4515"}));
    // The last two arguments act as begin and end positions, so an equal pair selects no label.
    EXPECT_TRUE(sample_value_texts(labels, values, 2, 2).empty());
}

TEST(AnswerNumbers, NumberListsAndSelectors) {
    // Every item must be a finite number for the list to be read. An empty list gives an empty
    // vector, while a null item or an overflowing 1e400 refuses the whole list.
    EXPECT_EQ(json_number_list(json("[1, 2.5, -0]").items()), (std::vector<double>{1.0, 2.5, -0.0}));
    EXPECT_EQ(json_number_list(json("[]").items()), std::vector<double>{});
    EXPECT_EQ(json_number_list(json("[1, null]").items()), std::nullopt);
    EXPECT_EQ(json_number_list(json("[1e400]").items()), std::nullopt);

    // The outputs hold a mixed list, the symbol x twice and a string, to probe how a selector
    // picks its number.
    const std::vector<AnswerOutput> outputs = {
        output("w", "", "", "[1, \"a\", 3]"),
        output("x", "", "", "2.5"),
        output("x", "", "", "9"),
        output("t", "", "", "\"text\""),
    };
    // An index reaches into a list only where that entry is a number: w[1] is a string and w[3]
    // lies past the end.
    EXPECT_EQ(output_number(outputs, {"w", 0}), 1.0);
    EXPECT_EQ(output_number(outputs, {"w", 1}), std::nullopt);
    EXPECT_EQ(output_number(outputs, {"w", 3}), std::nullopt);  // index equal to the length
    // A list selected without an index, a scalar selected with one, a string and an unknown symbol
    // all give no number.
    EXPECT_EQ(output_number(outputs, {"w", std::nullopt}), std::nullopt);
    EXPECT_EQ(output_number(outputs, {"x", std::nullopt}), 2.5);  // the first of that symbol only
    EXPECT_EQ(output_number(outputs, {"x", 0}), std::nullopt);
    EXPECT_EQ(output_number(outputs, {"t", std::nullopt}), std::nullopt);
    EXPECT_EQ(output_number(outputs, {"none", std::nullopt}), std::nullopt);
}

TEST(ComplexNumbers, ReadAndWritten) {
    // An object with numeric "re" and "im" is read as a complex number.
    const auto z = complex_from_json(json(R"({"re": 1, "im": -1})"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->re, 1.0);
    EXPECT_EQ(z->im, -1.0);
    // A plain number is read as a real number. An object without "im", one with a string part, one
    // with an infinite part, and a list are all refused.
    EXPECT_EQ(complex_from_json(json("2.5"))->re, 2.5);
    EXPECT_FALSE(complex_from_json(json(R"({"re": 1})")));
    EXPECT_FALSE(complex_from_json(json(R"({"re": "1", "im": 0})")));
    EXPECT_FALSE(complex_from_json(json(R"({"re": 1, "im": 1e999})")));
    EXPECT_FALSE(complex_from_json(json("[1, 2]")));
    // An imaginary part equal to zero, including -0.0, is dropped, so 1 - 0i prints as "1".
    // Otherwise its sign picks " + " or " - " and its magnitude follows, as in "1 - 2i".
    EXPECT_EQ(complex_text({3.0, 0.0}), "3");
    EXPECT_EQ(complex_text({0.0, 1.0}), "0 + 1i");
    EXPECT_EQ(complex_text({1.0, -2.0}), "1 - 2i");
    EXPECT_EQ(complex_text({1.0, -0.0}), "1");
}

TEST(MatrixFromJson, RectangularRowsOfFiniteNumbers) {
    // A matrix needs at least one row, rows of one nonzero length, and only numbers. A flat list
    // of numbers is not a matrix.
    EXPECT_EQ(matrix_from_json(json("[[1, 2], [3, 4]]")), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_FALSE(matrix_from_json(json("[[1, 2], [3]]")));
    EXPECT_FALSE(matrix_from_json(json("[[1, \"x\"]]")));
    EXPECT_FALSE(matrix_from_json(json("[]")));
    EXPECT_FALSE(matrix_from_json(json("[[]]")));
    EXPECT_FALSE(matrix_from_json(json("[1, 2]")));
    // Builds 41 rows of one entry each, one more row than the reader accepts.
    std::string rows41 = "[[1]";
    for (int i = 0; i < 40; ++i) rows41 += ", [1]";
    rows41 += "]";
    EXPECT_FALSE(matrix_from_json(json(rows41)));
    // Builds one row of 40 numbers. Closing it gives a valid matrix, while appending a 41st entry
    // goes over the column limit.
    std::string row40 = "[[0";
    for (int i = 0; i < 39; ++i) row40 += ", 1";
    EXPECT_TRUE(matrix_from_json(json(row40 + "]]")));
    EXPECT_FALSE(matrix_from_json(json(row40 + ", 2]]")));
}

}  // namespace
}  // namespace zv::figure_value_texts_test
