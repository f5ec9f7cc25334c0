// The figures of words: the readers of matrices, word inputs and prefixes,
// the letter shift of a text turned into another, and the answer for the
// prefixes of one or two words over stand-in capabilities.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/figure_data_readers.hpp"
#include "zv/figures/letter_shift.hpp"
#include "zv/figures/prefix_figures.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/native/native_result.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/solve.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::figure_words_test {
namespace {

// Parses a JSON literal that each test knows to be valid and returns its value.
JsonValue json(std::string_view text) { return *parse_json(text); }

// Counts the places where part occurs in text. The search resumes one character after each match,
// so overlapping matches each count.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Declares a figure input of kind "number" with the given symbol and type, setting both on the
// spec and on the input itself.
FigureInput declared(std::string symbol, std::string type) {
    FigureInput input;
    InputSpec spec;
    spec.symbol = symbol;
    spec.kind = "number";
    spec.type = type;
    input.spec = spec;
    input.symbol = std::move(symbol);
    input.type = std::move(type);
    return input;
}

// ---------------------------------------------------------------------------
// Readers

TEST(FigureDataReaders, MatricesOfNumbers) {
    const auto matrix = matrix_from_json(json("[[1, 2], [3, 4]]"));
    ASSERT_TRUE(matrix);
    EXPECT_EQ(*matrix, (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    // Builds a text of 41 one-column rows and a text of one row with 41 columns, each one past the
    // limit the reader accepts.
    std::string tall = "[";
    for (int i = 0; i < 41; ++i) tall += i ? ", [1]" : "[1]";
    tall += "]";
    std::string wide = "[[";
    for (int i = 0; i < 41; ++i) wide += i ? ", 1" : "1";
    wide += "]]";
    // Ragged rows, a string entry, no rows, an empty row, a flat list, an infinite entry and an
    // object are each refused.
    for (const char* text : {"[[1, 2], [3]]", "[[1, \"x\"]]", "[]", "[[]]", "[1, 2]", "[[1, 1e999]]", "{\"a\": 1}"})
        EXPECT_FALSE(matrix_from_json(json(text))) << text;
    EXPECT_FALSE(matrix_from_json(json(tall)));
    EXPECT_FALSE(matrix_from_json(json(wide)));
    // The text ends in ", [1]]". Starting 6 characters from the end and removing 5 takes away the
    // last ", [1]" but keeps the closing bracket, leaving 40 rows.
    tall.replace(tall.size() - 6, 5, "");  // 40 rows
    EXPECT_TRUE(matrix_from_json(json(tall)));
}

TEST(FigureDataReaders, PrefixLengths) {
    struct Case {
        std::size_t a;
        std::size_t n;
        std::vector<std::size_t> lengths;
    };
    // Each case asks for up to n lengths among 1 to a, and the result is checked against the
    // expected list. For a = 7 and n = 5 the lengths are 1, 2, 4, 5 and 7. When n is at least a,
    // every length is given. An n of 0 or 1 gives only the full length, as {7} for a = 7.
    const std::vector<Case> cases = {
        {7, 5, {1, 2, 4, 5, 7}}, {5, 3, {1, 3, 5}}, {3, 10, {1, 2, 3}}, {7, 1, {7}},
        {7, 0, {7}},             {5, 5, {1, 2, 3, 4, 5}}, {2, 2, {1, 2}}, {4, 3, {1, 2, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(prefix_lengths(c.a, c.n), c.lengths) << c.a << " " << c.n;
    // Forty distinct lengths from 1 to 60.
    const std::vector<std::size_t> sixty = prefix_lengths(60, 40);
    // Forty lengths out of sixty start with 1, 2, 4 and end at the full 60.
    ASSERT_EQ(sixty.size(), 40u);
    EXPECT_EQ(sixty.front(), 1u);
    EXPECT_EQ(sixty[1], 2u);
    EXPECT_EQ(sixty[2], 4u);
    EXPECT_EQ(sixty.back(), 60u);
}

TEST(FigureDataReaders, PrefixLabelsKeepTheEnd) {
    // A prefix of up to 6 characters is shown whole. A longer one keeps only its last 4 characters
    // after "..", so the 8-letter prefix reads "..efgh".
    const std::vector<std::size_t> lengths = {1, 6, 8};
    EXPECT_EQ(prefix_labels("abcdefgh", lengths), (std::vector<std::string>{"a", "abcdef", "..efgh"}));
    const std::vector<std::size_t> accented = {2, 7};
    // Lengths count code points, not bytes. The 7-character prefix of the accented text ends in "
    // caf" and is cut to ".. caf" without splitting a two-byte letter.
    EXPECT_EQ(prefix_labels("\xC3\xA9t\xC3\xA9 caf\xC3\xA9", accented),
              (std::vector<std::string>{"\xC3\xA9t", ".. caf"}));
}

TEST(FigureDataReaders, WordInputs) {
    FigureContext c;
    // w, v, u and z are declared as text inputs and n as a number input; x is named but never
    // declared.
    c.figure_inputs = {declared("w", "text"), declared("n", "number"), declared("v", "text"), declared("u", "text"),
                       declared("z", "text")};
    c.named_inputs = {{"n", text_input("three")},
                      {"w", text_input("ab")},
                      {"v", text_input("caf\xC3\xA9 cr\xC3\xA8me")},
                      {"u", text_input("abc1")},
                      {"x", text_input("undeclared")},
                      {"z", text_input("hello, world")},
                      {"w", text_input("Hello World")}};
    // Only v and the second w qualify. n is declared as a number, the first w has two letters, u
    // holds a digit, x is undeclared and z has a comma. The result follows the order of the named
    // inputs and stops at the count asked for, as the call with 1 shows.
    EXPECT_EQ(word_text_inputs(c, 2), (std::vector<WordInput>{{"v", "caf\xC3\xA9 cr\xC3\xA8me"}, {"w", "Hello World"}}));
    EXPECT_EQ(word_text_inputs(c, 1).size(), 1u);
    // The separators of a list make it no word.
    c.named_inputs = {{"w", text_input("red, green, blue")}};
    EXPECT_TRUE(word_text_inputs(c, 2).empty());
}

// A word input has 3 to 400 characters, counted as characters, not bytes.
TEST(FigureDataReaders, WordInputLengthBounds) {
    const std::string e_acute = "\xC3\xA9";
    const auto repeated = [](const std::string& piece, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += piece;
        return out;
    };
    const struct {
        std::string text;
        bool word;
    } cases[] = {
        {"ab", false},
        {"abc", true},
        {repeated("a", 399), true},
        {repeated("a", 400), true},
        {repeated("a", 401), false},
        {repeated("ab ", 133) + "a", true},  // 400 with spaces
        {repeated(e_acute, 400), true},     // 800 bytes, 400 characters
        {repeated(e_acute, 401), false},
    };
    FigureContext c;
    c.figure_inputs = {declared("w", "text")};
    for (const auto& one : cases) {
        c.named_inputs = {{"w", text_input(one.text)}};
        // The byte count in the message tells the failing case apart, since the characters may be
        // multi-byte.
        EXPECT_EQ(word_text_inputs(c, 2).size(), one.word ? 1u : 0u) << one.text.size() << " bytes";
    }
}

// ---------------------------------------------------------------------------
// Letter shift

FigureContext cipher(std::string plain, std::string coded) {
    // Builds a context for a shift-by-3 figure: an integer shift, the plain text, and an answer
    // whose coded output is the given text, alongside an unrelated numeric output.
    FigureContext c;
    c.figure_inputs = {declared("shift", "integer"), declared("plain", "text")};
    c.named_inputs = {{"shift", int_input(3)}, {"plain", text_input(std::move(plain))}};
    c.outputs = {{"count", "1", "", json("10")}, {"coded", "", "the coded text", JsonValue::string(std::move(coded))}};
    c.headline = "coded = Khoor";
    return c;
}

TEST(LetterShift, HelloWorldShiftedByThree) {
    const std::optional<FigureParts> parts = draw_letter_shift_figure(cipher("Hello, World", "Khoor, Zruog"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "How far each letter of plain moves");
    EXPECT_EQ(parts->caption,
              "For each letter of plain and the same position of coded: how many places along the alphabet (A to Z, "
              "wrapping round) it moved.");
    // Each letter label follows the 29-character marker with y="298", so the two characters after
    // it are the input letter and the output letter.
    std::vector<std::string> labels;
    for (std::size_t at = parts->body.find("y=\"298\" text-anchor=\"middle\">"); at != std::string::npos;
         at = parts->body.find("y=\"298\" text-anchor=\"middle\">", at + 1))
        labels.push_back(parts->body.substr(at + 29, 2));
    // Only letters get bars. The comma and space of "Hello, World" are passed over, leaving 10
    // pairs, each labeled with a shift of 3, as H to K.
    EXPECT_EQ(labels, (std::vector<std::string>{"HK", "eh", "lo", "lo", "or", "WZ", "or", "ru", "lo", "dg"}));
    EXPECT_EQ(count(parts->body, "text-anchor=\"middle\">3</text>"), 10u);
    EXPECT_TRUE(contains(parts->body, ">Letter (in, out)</text>"));
    EXPECT_TRUE(contains(parts->body, ">Shift in the alphabet</text>"));
}

TEST(LetterShift, TheAlphabetWrapsAndCaseDoesNotCount) {
    const std::optional<FigureParts> parts = draw_letter_shift_figure(cipher("zebra", "AFCSB"));
    ASSERT_TRUE(parts);
    // z moves to A by wrapping past the end of the alphabet, and lower case is matched against
    // upper case. Each of the 5 letters therefore has a shift of 1.
    EXPECT_EQ(count(parts->body, "text-anchor=\"middle\">1</text>"), 5u);
    EXPECT_TRUE(contains(parts->body, ">zA</text>"));
}

TEST(LetterShift, LengthsThatDoNotFit) {
    // Refused: a one-letter text, texts of different lengths, and texts with equal character
    // counts but different letter counts (4 against 5). 401 characters is also refused, while 400
    // is still drawn.
    EXPECT_FALSE(draw_letter_shift_figure(cipher("a", "b")));
    EXPECT_FALSE(draw_letter_shift_figure(cipher("abc", "bc")));
    EXPECT_FALSE(draw_letter_shift_figure(cipher("ab cd", "bcdef")));
    EXPECT_FALSE(draw_letter_shift_figure(cipher(std::string(401, 'a'), std::string(401, 'b'))));
    EXPECT_TRUE(draw_letter_shift_figure(cipher(std::string(400, 'a'), std::string(400, 'b'))));

    // 41 letters are drawn as 40 bars and the caption says so. With that many bars, no shift value
    // is written on them.
    const std::optional<FigureParts> long_text = draw_letter_shift_figure(cipher(std::string(41, 'a'), std::string(41, 'c')));
    ASSERT_TRUE(long_text);
    EXPECT_EQ(count(long_text->body, "text-anchor=\"middle\">2</text>"), 0u);  // 40 bars are too many to label
    EXPECT_EQ(count(long_text->body, "<rect class=\"zvp-b\""), 40u);
    EXPECT_TRUE(long_text->caption.ends_with(" it moved (first 40 letters)."));
}

TEST(LetterShift, TheFirstTextInputMustHaveAText) {
    FigureContext c = cipher("Hello", "Khoor");
    c.figure_inputs.push_back(declared("other", "text"));
    // With a text input named first whose value is a JSON list, the figure is refused rather than
    // moving on to plain.
    c.named_inputs.insert(c.named_inputs.begin(), {"other", json_input(json("[1, 2]"))});
    EXPECT_FALSE(draw_letter_shift_figure(c));
    // A later text input without a text is passed over.
    c.named_inputs.erase(c.named_inputs.begin());
    c.named_inputs.push_back({"other", json_input(json("[1, 2]"))});
    EXPECT_TRUE(draw_letter_shift_figure(c));
}

// ---------------------------------------------------------------------------
// Prefix figures

constexpr const char* words_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "distance", "name": "Distance", "primary": "d", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "number", "meaning": "first word", "type": "text"},
       {"symbol": "b", "kind": "number", "meaning": "second word", "type": "text"}
     ],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "Edit distance (steps)"}]},
    {"key": "score", "name": "Score", "primary": "s", "native": true,
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "a word", "type": "text"}],
     "outputs": [{"symbol": "s", "kind": "number", "meaning": "Score of the word"}]}
  ]
})json";

// Shared switch that makes the score procedure return the same value for every word.
struct WordSettings {
    bool constant = false;
};

// Reads a text argument of a native call by name. It expects the argument to exist and to hold the
// Text alternative.
std::string text_arg(const ArgMap& args, const char* name) {
    return std::get<ProcedureArg::Text>(args.at(name).data).value;
}

// The model is loaded once into a static pack, and each instance copies it and installs its own
// native handler. The handler shares the fixture's settings pointer, so changing settings after
// construction changes the answers of later solves and figure evaluations.
struct Fixture {
    ModelPack pack;
    std::shared_ptr<WordSettings> settings = std::make_shared<WordSettings>();

    Fixture() {
        static const ModelPack loaded = *load_model_pack(words_model);
        pack = loaded;
        pack.native = [settings = settings](std::string_view key, const ArgMap& args) -> NativeResult {
            NativeResult::Solved solved;
            if (key == "distance") {
                // 10 x the length of a plus the length of b: every cell tells its prefixes.
                const double d = 10.0 * static_cast<double>(unicode::count_code_points(text_arg(args, "a"))) +
                                 static_cast<double>(unicode::count_code_points(text_arg(args, "b")));
                solved.outputs = {{"d", JsonValue::number(d)}};
            } else {
                // The score is the square of the code point count, 9 for "abc". When constant is
                // set, every word scores 1.
                const double n = static_cast<double>(unicode::count_code_points(text_arg(args, "w")));
                solved.outputs = {{"s", JsonValue::number(settings->constant ? 1.0 : n * n)}};
            }
            return NativeResult{std::move(solved)};
        };
    }

    // The clock passed in always reads zero nanoseconds, and the known solve cost is given as 0.
    FigureEvaluator evaluator(std::string_view key, std::optional<std::uint64_t> budget) const {
        FigureEvaluator e = make_figure_evaluator(pack, key, std::nullopt, budget, std::nullopt,
                                                  [] { return std::chrono::nanoseconds(0); });
        take_known_solve_cost(e, 0);
        return e;
    }

    FigureContext context(std::string_view key, RequestInputs inputs) const {
        // Solves the user's inputs first. The outputs, primary symbol, plotted outputs and
        // headline are then derived in that order, since each step reads the ones before. The
        // inputs are moved in last as the named inputs.
        const SolveResult answer = solve(pack, key, inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, key, answer);
        c.primary_symbol = primary_symbol_for(pack, key, answer);
        c.plotted_outputs = choose_plotted_outputs(c.outputs, c.primary_symbol);
        c.headline = compose_headline(c.outputs, c.primary_symbol, c.plotted_outputs);
        c.figure_inputs = figure_inputs_for(pack, key);
        c.named_inputs = std::move(inputs);
        return c;
    }
};

TEST(PrefixFigures, GridOverThePrefixesOfTwoWords) {
    Fixture f;
    const FigureContext c = f.context("distance", {{"a", text_input("abcde")}, {"b", text_input("abcdefg")}});
    FigureEvaluator e = f.evaluator("distance", 30);
    const std::optional<FigureParts> parts = draw_prefix_figure(e, c);
    ASSERT_TRUE(parts);
    // With d = 10 x len(a) + len(b), each cell text reads as the row length followed by the column
    // length, so "24" is 2 letters of a and 4 of b.
    EXPECT_EQ(e.evaluations, 24u);  // 5 x 5 cells, the bottom-right one the user's answer
    EXPECT_EQ(parts->title, "Edit distance for the prefixes of a and b");
    EXPECT_EQ(parts->caption,
              "Each cell: edit distance for the first letters of a (row, its last letters shown) and of b (column); "
              "the bottom-right cell is your full input.");
    // Rows 1 to 5 letters of a, columns 1, 2, 4, 5, 7 letters of b.
    std::vector<std::string> cells;
    // Collects the text of each element with class zvp-ht: the characters between its '>' and the
    // next '<'.
    for (std::size_t at = parts->body.find("class=\"zvp-ht\""); at != std::string::npos;
         at = parts->body.find("class=\"zvp-ht\"", at + 1)) {
        const std::size_t start = parts->body.find('>', at) + 1;
        cells.push_back(parts->body.substr(start, parts->body.find('<', start) - start));
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"11", "12", "14", "15", "17", "21", "22", "24", "25", "27", "31", "32",
                                               "34", "35", "37", "41", "42", "44", "45", "47", "51", "52", "54", "55",
                                               "57"}));
    // Prefix labels up to 6 characters are shown whole, while b's 7-letter prefix is shown as ".."
    // and its last 4 letters.
    for (const char* label : {">abcde</text>", ">abcd</text>", ">..defg</text>", ">ab</text>"})
        EXPECT_TRUE(contains(parts->body, label)) << label;
}

TEST(PrefixFigures, TooFewEvaluationsForAGrid) {
    Fixture f;
    const FigureContext c = f.context("distance", {{"a", text_input("abcde")}, {"b", text_input("abcdefg")}});
    // A budget of 8 refuses the figure before any evaluation. A budget of 9 draws a 3 x 3 grid: 8
    // evaluated cells plus the user's answer.
    FigureEvaluator e = f.evaluator("distance", 8);
    EXPECT_FALSE(draw_prefix_figure(e, c));
    EXPECT_EQ(e.evaluations, 0u);
    FigureEvaluator nine = f.evaluator("distance", 9);
    ASSERT_TRUE(draw_prefix_figure(nine, c));  // a 3 x 3 grid
    EXPECT_EQ(nine.evaluations, 8u);
}

TEST(PrefixFigures, LineOverThePrefixesOfOneWord) {
    Fixture f;
    const FigureContext c = f.context("score", {{"w", text_input("abc")}});
    FigureEvaluator e = f.evaluator("score", 3);
    const std::optional<FigureParts> parts = draw_prefix_figure(e, c);
    ASSERT_TRUE(parts);
    // Prefixes of 1 and 2 letters are evaluated. The 3-letter prefix is the user's answer, whose s
    // of 9 appears in the caption.
    EXPECT_EQ(e.evaluations, 2u);
    EXPECT_EQ(parts->title, "Score of the word for growing prefixes of w");
    EXPECT_EQ(parts->caption,
              "Score of the word for the first 1, 2, ... letters of w; the last point is your full input (s = 9).");
    EXPECT_TRUE(contains(parts->body, ">Length of the prefix of w</text>"));
    EXPECT_TRUE(contains(parts->body, ">your full input</text>"));
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\""), 3u);

    const FigureContext sixty = f.context("score", {{"w", text_input(std::string(60, 'q'))}});
    FigureEvaluator hundred = f.evaluator("score", 100);
    ASSERT_TRUE(draw_prefix_figure(hundred, sixty));
    // prefix_lengths(60, 40) yields 40 points, so 39 evaluations stay within the budget of 100.
    EXPECT_EQ(hundred.evaluations, 39u);  // 40 points, the last one the user's
}

TEST(PrefixFigures, NothingForFlatLinesOrOtherTexts) {
    Fixture f;
    // With every prefix scoring 1 the line would be flat, so no figure is drawn even when no
    // budget is given.
    f.settings->constant = true;
    const FigureContext flat = f.context("score", {{"w", text_input("abcd")}});
    FigureEvaluator e = f.evaluator("score", std::nullopt);
    EXPECT_FALSE(draw_prefix_figure(e, flat));
    f.settings->constant = false;
    // Each text is refused as a word (too short, holding a digit, or split by commas) before any
    // evaluation takes place.
    for (const char* text : {"ab", "abc1", "a,b,c"}) {
        const FigureContext c = f.context("score", {{"w", text_input(text)}});
        FigureEvaluator none = f.evaluator("score", std::nullopt);
        EXPECT_FALSE(draw_prefix_figure(none, c)) << text;
        EXPECT_EQ(none.evaluations, 0u) << text;
    }
}

}  // namespace
}  // namespace zv::figure_words_test
