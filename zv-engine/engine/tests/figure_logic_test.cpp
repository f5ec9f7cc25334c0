// The logic figures: the readers of truth assignments and formulas, the
// truth-table and Karnaugh-map grids, and the truth-table figure over a
// stand-in capability that reads assignments and one that checks formulas.
#include <gtest/gtest.h>

#include <chrono>
#include <cctype>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/logic_inputs.hpp"
#include "zv/figures/logic_readers.hpp"
#include "zv/figures/truth_grids.hpp"
#include "zv/figures/truth_table_figure.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/native/native_result.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_logic_test {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------
// BooleanAssignment texts

struct AssignmentCase {
    // The text that is read, as a byte string.
    std::string text;
    // Empty when the reader must refuse the text; otherwise each name with the byte range of its
    // value, so in "a = 1, b = false" the value "1" spans 4 to 5 and "false" spans 11 to 16.
    std::optional<std::vector<BooleanAssignment>> expected;
};

// Accepted cases show that '=' and ':' both join a name to its value, ',' and ';' split pieces,
// and blanks, tabs and newlines around them are skipped. Rejected cases cover a repeated name, a
// seventh name, values outside the accepted spellings, a trailing word, a name led by a digit, no
// joining sign, empty pieces and a vertical tab.
TEST(LogicReaders, Assignments) {
    using A = std::vector<BooleanAssignment>;
    const std::vector<AssignmentCase> cases = {
        {"a = 1, b = false", A{{"a", 4, 5}, {"b", 11, 16}}},
        {"a: TRUE; b=f", A{{"a", 3, 7}, {"b", 11, 12}}},
        {"_x1 = T", A{{"_x1", 6, 7}}},
        {"\ta=0\n", A{{"a", 3, 4}}},
        {"a=1,b=1,c=1,d=1,e=1,f=1", A{{"a", 2, 3}, {"b", 6, 7}, {"c", 10, 11}, {"d", 14, 15}, {"e", 18, 19}, {"f", 22, 23}}},
        {"a=1, a=0", std::nullopt},                // a repeated name
        {"a=1,b=1,c=1,d=1,e=1,f=1,g=1", std::nullopt},  // a seventh name
        {"a = yes", std::nullopt},
        {"a = 10", std::nullopt},
        {"a = 1 b", std::nullopt},
        {"1a = 1", std::nullopt},
        {"a - 1", std::nullopt},
        {",;", std::nullopt},
        {"", std::nullopt},
        {"a\v= 1", std::nullopt},  // a vertical tab is no separator
    };
    // The text goes into the failure message, so a failing case names itself.
    for (const AssignmentCase& c : cases) EXPECT_EQ(read_boolean_assignments(c.text), c.expected) << c.text;

    // Length is counted in bytes, before anything else is looked at.
    EXPECT_TRUE(read_boolean_assignments("a=1" + std::string(397, ' ')));
    // "a=1" is 3 bytes: with 397 blanks the text is 400 bytes and is read, with 398 it is 401
    // bytes and refused, though the extra bytes are only trailing blanks.
    EXPECT_FALSE(read_boolean_assignments("a=1" + std::string(398, ' ')));
}

// ---------------------------------------------------------------------------
// Formula texts

struct FormulaCase {
    // The formula text handed to boolean_formula_variables.
    std::string text;
    // Empty when the formula must be refused; otherwise its distinct variable names in the
    // expected order.
    std::optional<std::vector<std::string>> variables;
};

// Names come back once each, sorted by byte value, so "b => a" gives a, b and capitals come before
// small letters. Word operators such as and, AND, NOT, xnor and implies are not names, and 1 and
// true are allowed as constants while 2, 1x and 1.5 are not. A formula needs an operator and at
// least one variable, and holds at most six.
TEST(LogicReaders, FormulaVariables) {
    using V = std::vector<std::string>;
    const std::vector<FormulaCase> cases = {
        {"a and b", V{"a", "b"}},
        {"A or a", V{"A", "a"}},
        {"(p -> q) <-> r", V{"p", "q", "r"}},
        {"NOT x", V{"x"}},
        {"p AND q AND p", V{"p", "q"}},
        {"b => a", V{"a", "b"}},
        {"p <=> q", V{"p", "q"}},
        {"x & 1", V{"x"}},
        {"true | y_2", V{"y_2"}},
        {"\xC2\xAC" "a \xE2\x88\xA7 b \xE2\x8A\x95 c", V{"a", "b", "c"}},  // ¬a ∧ b ⊕ c
        {"a\xC2\xA0|\xE3\x80\x80" "b", V{"a", "b"}},                        // no-break and ideographic spaces
        {"Zed xnor alpha implies beta", V{"Zed", "alpha", "beta"}},           // byte order: capitals first
        {"a", std::nullopt},             // no operator
        {"a + b", std::nullopt},
        {"a & 2", std::nullopt},
        {"a & 1x", std::nullopt},
        {"a & 1.5", std::nullopt},
        {"a = b", std::nullopt},
        {"a < b", std::nullopt},
        {"a <= b", std::nullopt},
        {"a - b", std::nullopt},
        {"a, b & c", std::nullopt},
        {"true & false", std::nullopt},  // no variable
        {"a&b&c&d&e&f&g", std::nullopt},  // seven variables
        {"", std::nullopt},
        {"\xC3\xA9 & a", std::nullopt},  // a letter outside ASCII
    };
    // Presence is compared first, so a text read when it should be refused fails even though there
    // is no list to compare.
    for (const FormulaCase& c : cases) {
        const std::optional<FormulaVariables> read = boolean_formula_variables(c.text);
        EXPECT_EQ(read.has_value(), c.variables.has_value()) << c.text;
        if (read && c.variables) {
            EXPECT_EQ(read->variables, *c.variables) << c.text;
        }
    }
    // "a & b" is 5 bytes, so 395 blanks make 400 bytes and are read while 396 make 401 and are
    // refused: the same byte limit as for assignments.
    EXPECT_TRUE(boolean_formula_variables("a & b" + std::string(395, ' ')));
    EXPECT_FALSE(boolean_formula_variables("a & b" + std::string(396, ' ')));
}

// Occurrences, unlike the variable list, keep every appearance with its byte range and its
// spelling.
TEST(LogicReaders, OccurrencesKeepTheirPlaceAndCase) {
    const std::optional<FormulaVariables> read = boolean_formula_variables("p AND q AND p");
    ASSERT_TRUE(read);
    // p appears twice, at bytes 0 to 1 and 12 to 13, while the variable list names it only once.
    EXPECT_EQ(read->occurrences, (std::vector<VariableOccurrence>{{0, 1, "p"}, {6, 7, "q"}, {12, 13, "p"}}));
    const std::optional<FormulaVariables> arrows = boolean_formula_variables("\xE2\x86\x92 Ab");  // → Ab
    ASSERT_TRUE(arrows);
    // Ranges count bytes: the three escaped bytes and one blank put "Ab" at 4 to 6.
    EXPECT_EQ(arrows->occurrences, (std::vector<VariableOccurrence>{{4, 6, "Ab"}}));
    // Both an assignment text and a formula count as logic; a number followed by a word does not.
    EXPECT_TRUE(text_holds_logic("a = 1"));
    EXPECT_TRUE(text_holds_logic("a | b"));
    EXPECT_FALSE(text_holds_logic("3 apples"));
}

// ---------------------------------------------------------------------------
// Writing assignments into formulas

TEST(LogicInputs, AssignmentsWrittenIntoAFormula) {
    const std::vector<std::string> variables = {"a", "b"};
    const std::vector<std::uint8_t> bits = {1, 0};
    const std::vector<VariableOccurrence> occurrences = {{0, 1, "a"}, {5, 6, "b"}};
    // Each occurrence's byte range is replaced by the spelling for its variable's bit, looked up
    // by position in variables: a has bit 1 and becomes "true", b has bit 0 and becomes "false".
    // The text between, "!" included, is kept as written.
    EXPECT_EQ(substitute_variables("a & !b", occurrences, variables, bits, {"true", "false"}), "true & !false");
    EXPECT_EQ(substitute_variables("a & !b", occurrences, variables, bits, {"1", "0"}), "1 & !0");
    // A name that is no variable reads as 0.
    EXPECT_EQ(lookup_variable_bit(variables, bits, "c"), 0);
    // assignment_bits(n, row) writes row as n bits, most significant first: 5 is binary 101,
    // giving a = 1, b = 0, c = 1.
    EXPECT_EQ(assignment_bits(3, 5), (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(assignment_bits(3, 0), (std::vector<std::uint8_t>{0, 0, 0}));
    // Each variable is paired with its bit in the form "name = bit", in variable order.
    EXPECT_EQ(assignment_texts(variables, bits), (std::vector<std::string>{"a = 1", "b = 0"}));
}

// ---------------------------------------------------------------------------
// The grids

TEST(TruthGrids, TwoVariablesOneColumn) {
    const std::vector<std::string> variables = {"a", "b"};
    // One value per row; an empty entry stands for no value, and -2.5 shows that any nonzero value
    // counts as set.
    const std::vector<TruthColumn> columns = {{"out", {0.0, 1.0, -2.5, std::nullopt}}};
    // Row 3 is the one ringed, and "note" is written as the heading at the top left.
    const std::string body = draw_truth_table(variables, columns, 3, "note");
    EXPECT_TRUE(body.starts_with("<text class=\"zvp-mt\" x=\"96\" y=\"20\">note</text>"
                                 "<text class=\"zvp-bt\" x=\"188.0\" y=\"141.3\" text-anchor=\"middle\" "
                                 "style=\"font-size:14px\">a</text>"))
        << body;
    // The rules between the variables and the column, and under the headings.
    EXPECT_TRUE(contains(body, "<line class=\"zvp-g\" x1=\"296.0\" y1=\"124.0\" x2=\"296.0\" y2=\"244.0\"/>"
                               "<line class=\"zvp-g\" x1=\"152.0\" y1=\"148.0\" x2=\"368.0\" y2=\"148.0\"/>"));
    // Row 0: both variables 0, a value 0 told apart from the others.
    EXPECT_TRUE(contains(body, "<text class=\"zvp-t\" x=\"188.0\" y=\"165.3\" text-anchor=\"middle\" style=\"font-size:14px\">0</text>"));
    // The table spans x 152 to 368 in three columns 72 wide, with a rule at x 296 before the value
    // column. Rows are 24 high and start under the heading rule at y 148. The cell is inset 3
    // pixels across and 1 down, giving x 299 and y 149, with 66 by 22 left. zvp-b4 marks a value
    // of exactly 0.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b4\" x=\"299.0\" y=\"149.0\" width=\"66.0\" height=\"22.0\"/>"
                               "<text class=\"zvp-bt\" x=\"332.0\" y=\"165.3\" text-anchor=\"middle\" style=\"font-size:14px\">0</text>"));
    // Row 2 starts at 148 + 2 × 24 = 196, so its cell starts at 197; the nonzero value -2.5 takes
    // the plain zvp-b class.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"299.0\" y=\"197.0\" width=\"66.0\" height=\"22.0\"/>"
                               "<text class=\"zvp-bt\" x=\"332.0\" y=\"213.3\" text-anchor=\"middle\" style=\"font-size:14px\">-2.5</text>"));
    // Row 3 has no value; the ring round it comes after its cells.
    EXPECT_TRUE(body.ends_with("<text class=\"zvp-t\" x=\"332.0\" y=\"237.3\" text-anchor=\"middle\" style=\"font-size:14px\">-</text>"
                               "<rect class=\"zvp-k\" x=\"150.0\" y=\"220.0\" width=\"220.0\" height=\"24.0\"/>"))
        << body;
    // Only rows 1 (1.0) and 2 (-2.5) are nonzero; row 3, with no value, shows "-" and gets no
    // cell.
    EXPECT_EQ(count(body, "<rect class=\"zvp-b\""), 2u);
    EXPECT_EQ(count(body, "<rect class=\"zvp-k\""), 1u);
}

TEST(TruthGrids, FourVariablesShrinkTheRowsAndShortenHeadings) {
    const std::vector<std::string> variables = {"a", "b", "c", "d"};
    const std::vector<TruthColumn> one = {{"x", {}}};
    const std::string tall = draw_truth_table(variables, one, std::nullopt, "");
    // h = 300 / 17; the table fills y 34 to 334.
    EXPECT_TRUE(contains(tall, "style=\"font-size:12.705882352941178px\""));
    EXPECT_TRUE(contains(tall, "y1=\"34.0\" x2=\"368.0\" y2=\"334.0\""));
    // 16 rows of a column with no values show 16 dashes.
    EXPECT_EQ(count(tall, ">-</text>"), 16u);  // a column without values
    // With no row to ring, no zvp-k shape is drawn at all.
    EXPECT_EQ(count(tall, "zvp-k"), 0u);

    // Three columns plus four variables make seven columns; the long heading is cut to six
    // characters followed by "...".
    const std::vector<TruthColumn> three = {{"long_column_name", {1.0}}, {"y", {}}, {"z", {}}};
    const std::string wide = draw_truth_table(variables, three, std::nullopt, "");
    EXPECT_TRUE(contains(wide, ">long_c...</text>"));
    EXPECT_TRUE(contains(wide, "x1=\"40.0\""));  // x0 = 40 for seven columns of 440 / 7
    // Row 0 has every variable 0, the last row every variable 1.
    EXPECT_TRUE(contains(wide, "<text class=\"zvp-t\" x=\"71.4\" y=\"64.4\" text-anchor=\"middle\" style=\"font-size:12.705882352941178px\">0</text>"));
    // Row 15 begins at 34 + 16 × 17.647 = 316.4, so its text lands at 316.4 + 12.7 = 329.1.
    EXPECT_TRUE(contains(wide, "<text class=\"zvp-t\" x=\"71.4\" y=\"329.1\" text-anchor=\"middle\" style=\"font-size:12.705882352941178px\">1</text>"));
}

TEST(TruthGrids, KarnaughMapOfFiveVariables) {
    const std::vector<std::string> variables = {"a", "b", "c", "d", "e"};
    std::vector<std::optional<double>> values;
    // Each cell's value is its own row number, which lets the test find a cell by the number it
    // shows.
    for (int r = 0; r < 32; ++r) values.push_back(r);
    // Row number 5 is given no value, to show the empty outline.
    values[5] = std::nullopt;
    const std::string body = draw_karnaugh_map(variables, values, 26, "");
    // Columns: c d e in Gray code; rows: a b.
    EXPECT_TRUE(body.starts_with("<text class=\"zvp-l\" x=\"310.0\" y=\"48\" text-anchor=\"middle\">c d e</text>"
                                 "<text class=\"zvp-l\" x=\"80.0\" y=\"68.0\" text-anchor=\"end\">a b</text>"))
        << body;
    std::vector<std::string> column_labels;
    // Each column code is the three bytes after the label's fixed 30-byte prefix, which ends in
    // text-anchor="middle">.
    for (std::size_t at = body.find("y=\"68.0\" text-anchor=\"middle\">"); at != std::string::npos;
         at = body.find("y=\"68.0\" text-anchor=\"middle\">", at + 1))
        column_labels.push_back(body.substr(at + 30, 3));
    // Gray order: neighbouring codes differ in one bit, and the last, 100, differs from the first
    // in one bit too.
    EXPECT_EQ(column_labels, (std::vector<std::string>{"000", "001", "011", "010", "110", "111", "101", "100"}));
    std::vector<std::string> row_labels;
    // The search starts after the "a b" heading, which also ends in text-anchor="end">; each row
    // code is the 2 bytes after that 18-byte marker.
    for (std::size_t at = body.find("text-anchor=\"end\">", body.find("a b</text>")); at != std::string::npos;
         at = body.find("text-anchor=\"end\">", at + 1))
        row_labels.push_back(body.substr(at + 18, 2));
    EXPECT_EQ(row_labels, (std::vector<std::string>{"00", "01", "11", "10"}));
    // Row code 11 and column code 010 hold row number 26, ringed right after.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"262.5\" y=\"169.0\" width=\"45.5\" height=\"45.5\"/>"
                               "<text class=\"zvp-bt\" x=\"285.2\" y=\"197.7\" text-anchor=\"middle\" style=\"font-size:14px\">26</text>"
                               "<rect class=\"zvp-k\" x=\"260.5\" y=\"167.0\" width=\"49.5\" height=\"49.5\"/>"));
    // Row number 5 (row 00, column 101, the seventh) has no value: an empty outline.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-f\" x=\"405.0\" y=\"74.0\" width=\"45.5\" height=\"45.5\"/>"));
    // Only row number 0 holds the value 0; every other present value is nonzero.
    EXPECT_EQ(count(body, "<rect class=\"zvp-b4\""), 1u);  // row number 0
}

TEST(TruthGrids, KarnaughMapOfSixVariablesAndShortValues) {
    const std::vector<std::string> variables = {"a", "b", "c", "d", "e", "f"};
    const std::vector<std::optional<double>> values = {1.0, 0.0};
    const std::string body = draw_karnaugh_map(variables, values, std::nullopt, "");
    // Six variables make an 8 by 8 map of 28-pixel cells with 12-pixel text; value 1 belongs to
    // row number 1, code 000 001.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"190.0\" y=\"74.0\" width=\"28.0\" height=\"28.0\"/>"
                               "<text class=\"zvp-bt\" x=\"204.0\" y=\"93.2\" text-anchor=\"middle\" style=\"font-size:12px\">1</text>"));
    // Values past the end of the list are empty outlines.
    EXPECT_EQ(count(body, "<rect class=\"zvp-f\""), 62u);
    // Digits are padded with leading zeros to the width asked for, and a width of 0 gives no
    // digits.
    EXPECT_EQ(binary_digits(5, 4), "0101");
    EXPECT_EQ(binary_digits(5, 0), "");
}

TEST(TruthGrids, SparseColumnsAndNames) {
    // A list with no columns counts as sparse.
    EXPECT_TRUE(all_columns_sparse({}));
    EXPECT_TRUE(all_columns_sparse(std::vector<TruthColumn>{{"a", {1.0, std::nullopt}}, {"b", {}}}));
    EXPECT_FALSE(all_columns_sparse(std::vector<TruthColumn>{{"a", {1.0}}, {"b", {std::nullopt, 0.0, 1.0}}}));
    // Order is kept and only the named column is dropped.
    EXPECT_EQ(names_except(std::vector<TruthColumn>{{"f", {}}, {"out", {}}, {"g", {}}}, "out"),
              (std::vector<std::string>{"f", "g"}));
}

// ---------------------------------------------------------------------------
// The truth-table figure

constexpr const char* logic_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "gate", "name": "Gate", "primary": "out", "native": true,
     "inputs": [{"symbol": "values", "kind": "number", "meaning": "truth values", "type": "text"}],
     "outputs": [{"symbol": "out", "kind": "number", "meaning": "The output (as a row number)"}]},
    {"key": "check", "name": "Check", "primary": "holds", "native": true,
     "inputs": [
       {"symbol": "f", "kind": "number", "meaning": "first formula", "type": "text"},
       {"symbol": "g", "kind": "number", "meaning": "second formula", "type": "text", "required": false}
     ],
     "outputs": [
       {"symbol": "holds", "kind": "number", "meaning": "Whether both formulas hold"},
       {"symbol": "model", "kind": "number", "meaning": "a satisfying assignment"}
     ]}
  ]
})json";

// Lowers each byte through unsigned char, since std::tolower needs a value an unsigned char can
// hold.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips only blanks and tabs from both ends; a text of nothing else gives the empty string.
std::string trimmed(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

// "name = value" pieces separated by "," or ";": the row number of the
// truth values, the first name the most significant bit.
double row_number(const std::string& text) {
    // Each value shifts the row left one bit and adds its own bit. "A=TRUE, b=0" gives 1, then 2 ×
    // 1 + 0 = 2. A piece without '=' or ':' adds no bit, and any value other than true, t or 1, in
    // any case, adds 0.
    double row = 0.0;
    std::size_t start = 0;
    // Looping while start is at most the size lets the piece after the last separator be read;
    // start then moves past the end, to size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const std::size_t sign = piece.find_first_of("=:");
        if (sign != std::string::npos) {
            const std::string value = lower(trimmed(piece.substr(sign + 1)));
            row = 2.0 * row + (value == "true" || value == "t" || value == "1" ? 1.0 : 0.0);
        }
        start = end + 1;
    }
    return row;
}

// A formula of !, &, |, parentheses and constants; a name reads as false.
struct FormulaEvaluator {
    // The formula; every parse step reads it through the cursor below.
    std::string text;
    // The cursor, moved forward by the parse methods; an evaluator is read once, from 0.
    std::size_t at = 0;

    void blank() {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    // '|' binds more loosely than '&', which binds more loosely than '!'. The operand to the right
    // is parsed before it is combined, so every operand is consumed even when v already decides
    // the result; written the other way round, short-circuiting would leave the cursor on the
    // skipped operand.
    bool any() {
        bool v = all();
        for (blank(); at < text.size() && text[at] == '|'; blank()) {
            ++at;
            v = all() || v;
        }
        return v;
    }
    // The same pattern as any, one level down: each '&' operand is parsed before it is combined
    // with v.
    bool all() {
        bool v = one();
        for (blank(); at < text.size() && text[at] == '&'; blank()) {
            ++at;
            v = one() && v;
        }
        return v;
    }
    // '!' applies to the next single operand, so "!a & b" negates only a. After '(' a whole any()
    // is read, blanks are skipped, and one more byte is stepped over as the closing parenthesis. A
    // word reads true only when it is "1" or "true"; names, "0" and "false" read false.
    bool one() {
        blank();
        if (at < text.size() && text[at] == '!') {
            ++at;
            return !one();
        }
        if (at < text.size() && text[at] == '(') {
            ++at;
            const bool v = any();
            blank();
            ++at;
            return v;
        }
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        const std::string word = text.substr(start, at - start);
        return word == "1" || word == "true";
    }
};

struct LogicSettings {
    // When false, the check procedure rejects any formula holding a 0 or 1 byte.
    bool digits = true;  // the formulas may be written with 1 and 0
    // When false, the check procedure rejects any formula holding "true" or "false".
    bool words = true;   // ... and with true and false
    // Every text the native procedures were handed, in order; context() empties it, so it records
    // only the figure's own calls.
    std::vector<std::string> seen;
};

// Holds a pack whose native procedures run in this test, with settings shared by pointer between
// the test and the procedures.
struct Fixture {
    ModelPack pack;
    std::shared_ptr<LogicSettings> settings = std::make_shared<LogicSettings>();

    Fixture() {
        // The JSON is parsed once per process and copied into each fixture, so each fixture can
        // carry its own native function and settings.
        static const ModelPack loaded = *load_model_pack(logic_model);
        pack = loaded;
        // The lambda keeps its own copy of the shared pointer, so changes a test makes to digits
        // or words after construction apply to later calls.
        pack.native = [settings = settings](std::string_view key, const ArgMap& args) -> NativeResult {
            NativeResult::Solved solved;
            // Gives nothing for an argument that was not passed, which is how the optional g is
            // skipped; std::get throws if the argument is not text.
            const auto text = [&args](const char* name) -> std::optional<std::string> {
                const auto found = args.find(name);
                if (found == args.end()) return std::nullopt;
                return std::get<ProcedureArg::Text>(found->second.data).value;
            };
            // gate records its text and answers the row number that text spells.
            if (key == "gate") {
                const std::string values = *text("values");
                settings->seen.push_back(values);
                solved.outputs = {{"out", JsonValue::number(row_number(values))}};
                return NativeResult{std::move(solved)};
            }
            // holds starts true and is combined with each formula given; the evaluation is written
            // first, so every formula is evaluated even after one is false.
            bool holds = true;
            for (const char* name : {"f", "g"}) {
                const std::optional<std::string> formula = text(name);
                if (!formula) continue;
                settings->seen.push_back(*formula);
                // A 0 or 1 byte anywhere counts as a digit constant, even inside a name such as
                // y_2, and true or false are found as substrings.
                const bool digit = formula->find_first_of("01") != std::string::npos;
                const bool word = formula->find("true") != std::string::npos || formula->find("false") != std::string::npos;
                if ((digit && !settings->digits) || (word && !settings->words))
                    return NativeResult{NativeResult::Rejected{"no constants here"}};
                FormulaEvaluator evaluator{*formula};
                holds = evaluator.any() && holds;
            }
            // The model output is the same assignment whatever the formulas are; the figure rings
            // the row it names, and in the three-variable test the caption shows c = 0.
            solved.outputs = {{"holds", JsonValue::boolean(holds)},
                              {"model", *parse_json(R"({"a": true, "b": 0})")}};
            return NativeResult{std::move(solved)};
        };
    }

    FigureEvaluator evaluator(std::string_view key, std::optional<std::uint64_t> budget) const {
        // The clock always reports zero elapsed time, so only the budget can stop the figure's
        // evaluations.
        FigureEvaluator e = make_figure_evaluator(pack, key, std::nullopt, budget, std::nullopt,
                                                  [] { return std::chrono::nanoseconds(0); });
        take_known_solve_cost(e, 0);
        return e;
    }

    // Solves once with the user's inputs, fills the context the figure reads, then clears seen so
    // that only the figure's own calls are recorded.
    FigureContext context(std::string_view key, RequestInputs inputs) const {
        const SolveResult answer = solve(pack, key, inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, key, answer);
        c.primary_symbol = primary_symbol_for(pack, key, answer);
        c.plotted_outputs = choose_plotted_outputs(c.outputs, c.primary_symbol);
        c.headline = compose_headline(c.outputs, c.primary_symbol, c.plotted_outputs);
        c.figure_inputs = figure_inputs_for(pack, key);
        c.named_inputs = std::move(inputs);
        settings->seen.clear();
        return c;
    }
};

TEST(TruthTableFigure, AssignmentsRewrittenRowByRow) {
    Fixture f;
    // "A=TRUE, b=0" is row 2, so the answer in hand serves that row and only rows 0, 1 and 3 are
    // computed, each rewritten with the user's spelling: TRUE and FALSE for A, 0 and 1 for b.
    const FigureContext c = f.context("gate", {{"values", text_input("A=TRUE, b=0")}});
    FigureEvaluator e = f.evaluator("gate", std::nullopt);
    const std::optional<FigureParts> parts = draw_truth_table_figure(e, c);
    ASSERT_TRUE(parts);
    // The user's own row (2) is the answer in hand.
    EXPECT_EQ(f.settings->seen, (std::vector<std::string>{"A=FALSE, b=0", "A=FALSE, b=1", "A=TRUE, b=1"}));
    EXPECT_EQ(parts->title, "Truth table: out for every value of A, b");
    EXPECT_EQ(parts->caption,
              "The output for each of the 4 assignments of 0 and 1 to A, b, each computed with that assignment as "
              "values and your other inputs as entered; 3 of 4 give a nonzero value. Ringed row: your values "
              "(A=TRUE, b=0) gives out = 2.");
    // Each row computes its own row number; the third row is ringed.
    for (const char* value : {">0</text>", ">1</text>", ">2</text>", ">3</text>"}) EXPECT_TRUE(contains(parts->body, value));
    // Row 2 begins at 148 + 2 × 24 = 196, where the ring starts.
    EXPECT_TRUE(contains(parts->body, "<rect class=\"zvp-k\" x=\"150.0\" y=\"196.0\""));
    // The heading is the context's headline.
    EXPECT_TRUE(parts->body.starts_with("<text class=\"zvp-mt\" x=\"96\" y=\"20\">out = 2</text>"));
}

// Each text has one variable, so only the other row is computed. The cases show that all capitals
// stay capitals, a capital first letter stays, a single letter keeps its case, 1 becomes 0, and
// mixed case such as tRUE or FaLSE turns into small letters.
TEST(TruthTableFigure, ValuesKeepTheirSpelling) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x: True", "x: False"}, {"p = t", "p = f"},     {"q=T", "q=F"},
        {"r = TRUE", "r = FALSE"}, {"s=1", "s=0"},       {"u = tRUE", "u = false"},
        {"v = FaLSE", "v = true"},
    };
    for (const auto& [text, other] : cases) {
        Fixture f;
        const FigureContext c = f.context("gate", {{"values", text_input(text)}});
        FigureEvaluator e = f.evaluator("gate", std::nullopt);
        ASSERT_TRUE(draw_truth_table_figure(e, c)) << text;
        EXPECT_EQ(f.settings->seen, std::vector<std::string>{other}) << text;
    }
}

TEST(TruthTableFigure, AssignmentsNeedARowForEveryAssignment) {
    Fixture f;
    const FigureContext c = f.context("gate", {{"values", text_input("a=1, b=0, c=1")}});
    // Three variables make 8 rows less the user's own, 7 evaluations; a budget of 6 is refused
    // before any evaluation is spent.
    FigureEvaluator six = f.evaluator("gate", 6);
    EXPECT_FALSE(draw_truth_table_figure(six, c));
    EXPECT_EQ(six.evaluations, 0u);
    FigureEvaluator seven = f.evaluator("gate", 7);
    EXPECT_TRUE(draw_truth_table_figure(seven, c));
    EXPECT_EQ(seven.evaluations, 7u);
}

TEST(TruthTableFigure, FiveVariablesMakeAKarnaughMap) {
    Fixture f;
    // a=1,b=0,c=0,d=0,e=1 is 10001, row 17; the other 31 rows are computed, and only row 0 gives a
    // zero.
    const FigureContext c = f.context("gate", {{"values", text_input("a=1,b=0,c=0,d=0,e=1")}});
    FigureEvaluator e = f.evaluator("gate", std::nullopt);
    const std::optional<FigureParts> parts = draw_truth_table_figure(e, c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(e.evaluations, 31u);
    EXPECT_TRUE(contains(parts->caption, " to a, b, c, d, e (cells ordered as a Karnaugh map), each computed"));
    EXPECT_TRUE(contains(parts->caption, "; 31 of 32 give a nonzero value. Ringed cell: your values"));
    EXPECT_TRUE(parts->caption.ends_with("gives out = 17."));
    EXPECT_TRUE(contains(parts->body, "text-anchor=\"middle\">c d e</text>"));
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-k\""), 1u);
}

TEST(TruthTableFigure, OneFormulaThatMatters) {
    Fixture f;
    // The only formula holds one "!" and uses names a and b, which the substitutions turn into 0
    // and 1.
    const FigureContext c = f.context("check", {{"f", text_input("a & !b")}});
    FigureEvaluator e = f.evaluator("check", std::nullopt);
    const std::optional<FigureParts> parts = draw_truth_table_figure(e, c);
    ASSERT_TRUE(parts);
    // The probe with "1", the check that f matters, then its four rows.
    EXPECT_EQ(f.settings->seen, (std::vector<std::string>{"1", "0", "0 & !0", "0 & !1", "1 & !0", "1 & !1"}));
    EXPECT_EQ(parts->title, "Truth table of f over a, b");
    EXPECT_EQ(parts->caption,
              "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the variables of f "
              "replaced by those values. Column f: the formula's value in that row; 1 of 4 rows make it true. "
              "Ringed: model (a = 1, b = 0).");
    // a & !b holds only for a = 1, b = 0: three zero cells and one nonzero.
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b4\""), 3u);
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\""), 1u);
    EXPECT_TRUE(contains(parts->body, "<rect class=\"zvp-k\" x=\"150.0\" y=\"196.0\""));  // row a = 1, b = 0
}

TEST(TruthTableFigure, TwoFormulasAndTheAnswerColumn) {
    Fixture f;
    f.settings->digits = false;  // only true and false are accepted
    // Digits are refused, so rows must be written with true and false.
    const FigureContext c = f.context("check", {{"f", text_input("a | b")}, {"g", text_input("!a")}});
    FigureEvaluator e = f.evaluator("check", std::nullopt);
    const std::optional<FigureParts> parts = draw_truth_table_figure(e, c);
    ASSERT_TRUE(parts);
    // The probe first tries "1", which is rejected, and then "true".
    EXPECT_EQ(f.settings->seen.front(), "1");
    EXPECT_EQ(f.settings->seen[1], "true");
    // 16 evaluations in all: the two probe calls above, two more, and 4 rows of 3 each, one for
    // each of the columns f, g and holds.
    EXPECT_EQ(e.evaluations, 2u + 2u + 4u * 3u);
    EXPECT_EQ(parts->title, "Truth table of f and g over a, b");
    EXPECT_EQ(parts->caption,
              "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the variables of f "
              "and g replaced by those values. Columns f, g: each formula's value in that row; column holds "
              "(whether both formulas hold): the answer for that row's values alone; 1 of 4 rows give true. "
              "Ringed: model (a = 1, b = 0).");
    // f: 0 1 1 1; g: 1 1 0 0; holds: 0 1 0 0.
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\""), 6u);
    // Over the 12 cells listed above, f is nonzero 3 times, g twice and holds once, 6 in all,
    // which leaves 6 zeros.
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b4\""), 6u);
}

TEST(TruthTableFigure, FormulasWithoutAcceptedConstantsOrBudget) {
    Fixture f;
    f.settings->digits = false;
    f.settings->words = false;
    const FigureContext c = f.context("check", {{"f", text_input("a & b")}});
    FigureEvaluator e = f.evaluator("check", std::nullopt);
    // Both kinds of constant are refused, so the figure stops after spending 2 evaluations and
    // draws nothing.
    EXPECT_FALSE(draw_truth_table_figure(e, c));
    EXPECT_EQ(e.evaluations, 2u);

    Fixture g;
    const FigureContext three = g.context("check", {{"f", text_input("a & b & c")}});
    FigureEvaluator eight = g.evaluator("check", 8);
    // Three variables need 8 rows besides the probe, so a budget of 8 is refused before anything
    // is evaluated.
    EXPECT_FALSE(draw_truth_table_figure(eight, three));
    EXPECT_EQ(eight.evaluations, 0u);
    // Nine are enough: the probe, then no room to try whether f matters, so
    // the answer column alone.
    FigureEvaluator nine = g.evaluator("check", 9);
    // A budget of exactly 9 spends all 9: one probe and one evaluation for each of the 8 rows.
    const std::optional<FigureParts> parts = draw_truth_table_figure(nine, three);
    ASSERT_TRUE(parts);
    EXPECT_EQ(nine.evaluations, 9u);
    EXPECT_TRUE(parts->caption.ends_with(" replaced by those values. Column holds (whether both formulas hold): the "
                                         "answer for that row's values alone; 1 of 8 rows give true. Ringed: model "
                                         "(a = 1, b = 0, c = 0)."))
        << parts->caption;
}

TEST(TruthTableFigure, FiveFormulaVariablesMakeAKarnaughMap) {
    Fixture f;
    const FigureContext c = f.context("check", {{"f", text_input("a & b | c & d | e")}});
    FigureEvaluator e = f.evaluator("check", std::nullopt);
    const std::optional<FigureParts> parts = draw_truth_table_figure(e, c);
    ASSERT_TRUE(parts);
    // Five formula variables give 32 cells, shown as a Karnaugh map.
    EXPECT_TRUE(contains(parts->caption, "(32 cells, ordered as a Karnaugh map)"));
    EXPECT_TRUE(contains(parts->body, ">c d e</text>"));
    // Every one of the 32 cells has a value, so no empty outline is drawn.
    EXPECT_EQ(count(parts->body, "class=\"zvp-f\""), 0u);
}

TEST(TruthTableFigure, NothingWithoutLogicOrATruthValue) {
    Fixture f;
    const FigureContext plain = f.context("check", {{"f", text_input("1")}});
    FigureEvaluator e = f.evaluator("check", std::nullopt);
    // "1" holds no variable, so no figure is drawn and no evaluation is spent.
    EXPECT_FALSE(draw_truth_table_figure(e, plain));
    EXPECT_EQ(e.evaluations, 0u);
    FigureContext no_output = f.context("gate", {{"values", text_input("a = 1")}});
    // The primary output is turned into text, which is no truth value, so nothing is drawn.
    no_output.outputs.front().value = JsonValue::string("text");
    EXPECT_FALSE(draw_truth_table_figure(e, no_output));
    EXPECT_EQ(e.evaluations, 0u);
}

}  // namespace
}  // namespace zv::figure_logic_test
