// The figure builder: what it works out about an answer (plotted outputs,
// shade output, headline, inputs note) and the order, count and budget of
// the figures it draws for a stand-in procedure.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/native/arg_map.hpp"
#include "zv/native/native_result.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/figures/figure_builder.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/sweep_plot.hpp"
#include "zv/py/work_budget.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_builder_test {
namespace {

// Parses a JSON text and unwraps the result without a check. Every call in these tests passes a
// fixed literal.
JsonValue json(std::string_view text) { return *parse_json(text); }

// Builds one answer output. The value comes before the meaning here so the meaning can default to
// empty, while AnswerOutput itself takes symbol, unit, meaning, then value.
AnswerOutput out(std::string symbol, std::string unit, std::string_view value, std::string meaning = "") {
    return AnswerOutput{std::move(symbol), std::move(unit), std::move(meaning), json(value)};
}

using Selectors = std::vector<OutputSelector>;
using Outputs = std::vector<AnswerOutput>;

// A clock that never moves: on a loaded machine (a sanitizer run beside
// other builds) the real one can pass the time cap and drop a figure.
FigureClock frozen_clock() {
    // Each reading returns zero, so every interval the builder measures between two readings is
    // zero and no time cap is ever reached.
    return [] { return std::chrono::nanoseconds(0); };
}

// Only the expectations pin the rule here. With entropy as primary, the two other unit-1 outputs
// are left out. With a (2 m) as primary, b (3 m) and e (4 m) follow it, while c at 100 m, d at 0
// m, t in seconds and f at 5 m are not chosen.
TEST(PlottedOutputs, OneUnitOfComparableSize) {
    const std::vector<AnswerOutput> entropy = {out("entropy", "1", "1.5"), out("perplexity", "1", "2.828"),
                                               out("max_entropy", "1", "1.585")};
    // A std::nullopt index selects the whole output rather than one entry of a list.
    EXPECT_EQ(choose_plotted_outputs(entropy, "entropy"), (Selectors{{"entropy", std::nullopt}}));

    const std::vector<AnswerOutput> lengths = {out("b", "m", "3"),   out("a", "m", "2"), out("c", "m", "100"),
                                               out("d", "m", "0"),   out("t", "s", "2"), out("e", "m", "4"),
                                               out("f", "m", "5")};
    // The primary a leads even though b stands before it in the outputs, and the result holds
    // exactly three selectors.
    EXPECT_EQ(choose_plotted_outputs(lengths, "a"),
              (Selectors{{"a", std::nullopt}, {"b", std::nullopt}, {"e", std::nullopt}}));
    // Without a numeric primary output the first numeric one leads.
    EXPECT_EQ(choose_plotted_outputs(lengths, "zz").front(), (OutputSelector{"b", std::nullopt}));
}

// When no output is a plain number, the entries of a list are plotted one by one, and each
// selector carries its entry's index.
TEST(PlottedOutputs, EntriesOfAShortListWhenNoOutputIsANumber) {
    const std::vector<AnswerOutput> adam = {out("m_new", "1", "[0.05, -0.1]"), out("v_new", "1", "[0.00025, 0.001]"),
                                            out("w_new", "1", "[0.999, -1.999]")};
    // Both entries of the two-entry primary list are chosen, and m_new and v_new add nothing.
    EXPECT_EQ(choose_plotted_outputs(adam, "w_new"), (Selectors{{"w_new", 0}, {"w_new", 1}}));
    // The seven-entry primary a is passed over for the six-entry b, and only the first four of b's
    // entries are selected.
    const std::vector<AnswerOutput> long_lists = {out("a", "1", "[1, 2, 3, 4, 5, 6, 7]"), out("b", "1", "[1, 2, 3, 4, 5, 6]")};
    EXPECT_EQ(choose_plotted_outputs(long_lists, "a"), (Selectors{{"b", 0}, {"b", 1}, {"b", 2}, {"b", 3}}));
    // A text output and a list holding a text give no selectors at all.
    EXPECT_TRUE(choose_plotted_outputs(Outputs{out("s", "", "\"text\""), out("l", "", "[1, \"a\"]")}, "s").empty());
}

// The numeric x, r_exact and normal_form are all passed over, so the boolean converged is chosen
// ahead of the later text label.
TEST(ShadeOutput, FirstShortTextNotExactNorForm) {
    EXPECT_EQ(choose_shade_output(Outputs{out("x", "1", "1"), out("r_exact", "", "\"1/3\""), out("normal_form", "", "\"ab\""),
                                   out("converged", "", "true"), out("label", "", "\"cat\"")}),
              "converged");
    // With only a numeric output there is no shade output.
    EXPECT_EQ(choose_shade_output(Outputs{out("x", "1", "1")}), std::nullopt);
}

// The second output is shortened, 2.8284271247 becoming 2.828, and joined to the first with a
// semicolon and two spaces.
TEST(Headline, TheMainOutputJoinedWithAShortSecondOne) {
    EXPECT_EQ(compose_headline(Outputs{out("entropy", "1", "1.5"), out("perplexity", "1", "2.8284271247")}, "entropy",
                               Selectors{{"entropy", std::nullopt}}),
              "entropy = 1.5;  perplexity = 2.828");
    // A headline of more than 34 characters stands alone.
    const std::string long_symbol(30, 'q');
    // The main part, thirty q's plus " = 1.5", is 36 characters, above 34, so p is not appended.
    EXPECT_EQ(compose_headline(Outputs{out(long_symbol, "1", "1.5"), out("p", "1", "2")}, long_symbol, {}),
              long_symbol + " = 1.5");
    // A list first unless both together exceed 60 characters; whole, as the
    // note line cuts it once.
    EXPECT_EQ(compose_headline(Outputs{out("w_new", "1", "[0.999, -1.999]"), out("loss", "1", "0.25")}, "w_new",
                               Selectors{{"w_new", 0}}),
              "w_new = [0.999, -1.999];  loss = 0.25");
    // The list part is 37 characters and the loss part 30, together past 60. So the number comes
    // first, and the list is cut to its first four entries followed by "...".
    const std::string headline = compose_headline(
        Outputs{out("w_new", "1", "[0.999, -1.999, 1.25, 3.5, 7]"), out("a_rather_long_loss_name", "1", "0.25")}, "w_new", {});
    EXPECT_EQ(headline, "a_rather_long_loss_name = 0.25;  w_new = [0.999, -1.999, 1.25, 3.5, ...]");
    // A main output without a text gives way to the number alone.
    EXPECT_EQ(compose_headline(Outputs{out("m", "1", "[[1, 2], [3, 4]]"), out("det", "1", "-2")}, "m", {}), "det = -2");
    // With no outputs at all the headline is empty.
    EXPECT_EQ(compose_headline(Outputs{}, "m", {}), "");
}

// Pins the note's format: leading space, label, comma-separated entries, final period and a cap of
// eight inputs.
TEST(InputsNote, FirstEightInputsAsTyped) {
    RequestInputs inputs;
    // Ten integer inputs, i1 = 1 up to i10 = 10, so the two past the cap of eight can be seen to
    // drop.
    for (int i = 1; i <= 10; ++i) inputs.emplace_back("i" + std::to_string(i), int_input(i));
    // i2 becomes a JSON list, which the note names as (list) instead of printing its entries.
    inputs[1].second = json_input(json("[1, 2]"));
    // i3 becomes a 40-character text, which the note cuts to its first 25 characters plus "...".
    inputs[2].second = text_input(std::string(40, 't'));
    // Integers print as typed, and i9 and i10 are absent.
    EXPECT_EQ(inputs_note(inputs), " Your inputs: i1 = 1, i2 = (list), i3 = " + std::string(25, 't') +
                                       "..., i4 = 4, i5 = 5, i6 = 6, i7 = 7, i8 = 8.");
    // No inputs give an empty note, not a bare label.
    EXPECT_EQ(inputs_note({}), "");
}

// ---------------------------------------------------------------------------
// The order of figures

constexpr const char* build_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "build_me", "name": "Build", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"},
       {"symbol": "mode", "kind": "number", "meaning": "speed mode", "type": "choice", "choices": ["fast", "slow"]}
     ],
     "outputs": [
       {"symbol": "y", "kind": "number", "meaning": "the output"},
       {"symbol": "mat", "kind": "number", "meaning": "the kernel matrix"},
       {"symbol": "d", "kind": "number", "meaning": "counts per class"}
     ]},
    {"key": "empty", "name": "Nothing", "primary": "y", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the output"}]}
  ]
})json";

// Holds a copy of the build model whose native procedure counts its calls, so tests can tell how
// many solves drawing needed.
struct Fixture {
    ModelPack pack;
    // Shared with the lambda below so the count outlives copies of pack and can be read and reset
    // by the tests.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    Fixture() {
        // Parsed once per process. Each fixture copies it and then replaces native on its own
        // copy.
        static const ModelPack loaded = *load_model_pack(build_model);
        pack = loaded;
        // For build_me, y is x squared, doubled when mode is "fast", so x = 3 in slow mode gives
        // 9, the value the headline check expects. mat carries int(x) in one corner, and d is an
        // object of counts. A negative x is rejected, and "empty" solves with no outputs.
        pack.native = [calls = calls](std::string_view key, const ArgMap& args) -> NativeResult {
            ++*calls;
            if (key == "empty") return NativeResult{NativeResult::Solved{{}, 0.0}};
            // std::get throws std::bad_variant_access if x does not arrive as a Number.
            const double x = std::get<ProcedureArg::Number>(args.at("x").data).value;
            if (x < 0) return NativeResult{NativeResult::Rejected{"x must be at least 0"}};
            const bool fast = std::get<ProcedureArg::Text>(args.at("mode").data).value == "fast";
            NativeResult::Solved solved;
            solved.outputs = {{"y", JsonValue::number(x * x * (fast ? 2.0 : 1.0))},
                              {"mat", json("[[1, 2], [3, " + std::to_string(static_cast<int>(x)) + "]]")},
                              {"d", json(R"({"cat": 3, "dog": 5})")}};
            return NativeResult{std::move(solved)};
        };
    }

    // Draws figures for build_me. The clock defaults to the frozen one, so no figure is lost to
    // the time cap.
    std::vector<Figure> draw(RequestInputs inputs, std::optional<std::uint64_t> budget,
                             std::optional<HandedAnswer> handed, FigureClock clock = frozen_clock()) const {
        return draw_figures(pack, "build_me", inputs, std::nullopt, budget, std::nullopt, std::move(handed),
                            std::move(clock));
    }
};

// Slow mode keeps y exactly x squared.
RequestInputs inputs(double x) { return {{"x", float_input(x)}, {"mode", text_input("slow")}}; }

// Collects titles in order so order and count can be compared in one expectation.
std::vector<std::string> titles(const std::vector<Figure>& figures) {
    std::vector<std::string> out;
    for (const Figure& f : figures) out.push_back(f.title);
    return out;
}

// With a solved answer handed in and no budget, four figures appear in a fixed order.
TEST(DrawFigures, SweepFirstThenChoicesThenAtMostTwoOfTheAnswersOwn) {
    Fixture f;
    // Solves once up front so the answer can be handed to the builder.
    const SolveResult answer = solve(f.pack, "build_me", inputs(3.0), std::nullopt);
    ASSERT_EQ(answer.outcome, "SOLVED");
    const std::vector<Figure> figures = f.draw(inputs(3.0), std::nullopt, HandedAnswer{answer, 40});
    // The order pinned is a sweep of x, then one value per choice of mode, then figures of mat and
    // d. y gets no figure of its own shape.
    EXPECT_EQ(titles(figures), (std::vector<std::string>{
                                   "The output as the input varies",
                                   "The output for each choice of speed mode",
                                   "The kernel matrix, as computed (2 x 2)",
                                   "The computed counts per class",
                               }));
    // Guards the index reads below.
    ASSERT_EQ(figures.size(), 4u);
    // The slug is the key with its underscore turned to a hyphen, then "-live-" and the figure's
    // 1-based number.
    EXPECT_EQ(figures[3].slug, "build-me-live-4");
    // The float 3 prints as 3.0 in the note that ends each caption.
    EXPECT_TRUE(figures[0].caption.ends_with(" Your inputs: x = 3.0, mode = slow.")) << figures[0].caption;
    // The third figure's title id joins the key prefix, its number 3 and the suffix -t.
    EXPECT_NE(figures[2].svg.find("id=\"zvr-build-me-3-t\""), std::string::npos);
    // The headline heads every plot.
    EXPECT_NE(figures[0].svg.find(">y = 9</text>"), std::string::npos);
}

// No answer is handed in, so the single call counted is the builder's own solve. That spends the
// budget of one and leaves nothing for the sweep or the choices, while mat and d are still drawn
// from that answer.
TEST(DrawFigures, BudgetOfOneLeavesOnlyFiguresWithoutResolving) {
    Fixture f;
    const std::vector<Figure> figures = f.draw(inputs(3.0), 1, std::nullopt);
    EXPECT_EQ(*f.calls, 1);
    EXPECT_EQ(titles(figures),
              (std::vector<std::string>{"The kernel matrix, as computed (2 x 2)", "The computed counts per class"}));
}

TEST(DrawFigures, AHandedAnswerThatIsNotSolvedIsIgnored) {
    Fixture f;
    const SolveResult invalid = solve(f.pack, "build_me", inputs(-1.0), std::nullopt);
    ASSERT_EQ(invalid.outcome, "INVALID_INPUT");
    // An INVALID_INPUT answer handed in yields the same titles as handing none.
    EXPECT_EQ(titles(f.draw(inputs(3.0), std::nullopt, HandedAnswer{invalid, 40})),
              titles(f.draw(inputs(3.0), std::nullopt, std::nullopt)));
    *f.calls = 0;
    // With a negative x the builder's own solve is rejected after one call, and nothing is drawn.
    EXPECT_TRUE(f.draw(inputs(-1.0), std::nullopt, HandedAnswer{invalid, 40}).empty());
    EXPECT_EQ(*f.calls, 1);
    // A solved answer with no outputs gives no figures.
    EXPECT_TRUE(draw_figures(f.pack, "empty", {{"x", float_input(1.0)}}, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, frozen_clock())
                    .empty());
}

TEST(DrawFigures, PastTheTimeCapNoSweepIsTried) {
    Fixture f;
    // Solved before drawing; its call is cleared by the reset below, so only calls made while
    // drawing are counted.
    const SolveResult answer = solve(f.pack, "build_me", inputs(3.0), std::nullopt);
    // A clock that moves 300 ms on every reading: the start is the only
    // reading within the cap.
    auto now = std::make_shared<std::chrono::nanoseconds>(0);
    // The first reading is 300 ms and the next 600 ms, so every measured interval is at least 300
    // ms.
    FigureClock clock = [now] { return *now += std::chrono::milliseconds(300); };
    *f.calls = 0;
    const std::vector<Figure> figures = f.draw(inputs(3.0), std::nullopt, HandedAnswer{answer, 40}, clock);
    // The answer is handed in and no sweep or choice figure is tried, so the procedure is never
    // called.
    EXPECT_EQ(*f.calls, 0);
    // The answer's own figures still appear, as they need no evaluation.
    EXPECT_EQ(titles(figures),
              (std::vector<std::string>{"The kernel matrix, as computed (2 x 2)", "The computed counts per class"}));
}

// Two inputs: `narrow` changes the answer most but is answered only close to
// its value; `wide` is answered everywhere.
constexpr const char* narrow_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "narrow", "name": "Narrow", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "narrow", "kind": "number", "meaning": "the narrow input", "type": "number"},
       {"symbol": "wide", "kind": "number", "meaning": "the wide input", "type": "number"}
     ],
     "outputs": [
       {"symbol": "y", "kind": "number", "meaning": "the output"},
       {"symbol": "s", "kind": "number", "meaning": "the series"}
     ]}
  ]
})json";

// A sweep over narrow is mostly rejected, so the builder falls back to sweeping wide.
TEST(DrawFigures, AMostlyUnansweredSweepGivesWayToTheNextPlan) {
    ModelPack pack = *load_model_pack(narrow_model);
    // narrow outside [0.98, 1.02] is rejected. y moves 10 per unit of narrow but only 0.001 per
    // unit of wide.
    pack.native = [](std::string_view, const ArgMap& args) -> NativeResult {
        const double narrow = std::get<ProcedureArg::Number>(args.at("narrow").data).value;
        const double wide = std::get<ProcedureArg::Number>(args.at("wide").data).value;
        if (narrow < 0.98 || narrow > 1.02) return NativeResult{NativeResult::Rejected{"narrow must be near 1"}};
        return NativeResult{NativeResult::Solved{
            {{"y", JsonValue::number(10.0 * narrow + 0.001 * wide)}, {"s", json("[0.5, 1.5, 2.5]")}}, 0.0}};
    };
    // Both inputs sit at 1.0, inside the band where narrow is answered.
    const RequestInputs inputs = {{"narrow", float_input(1.0)}, {"wide", float_input(1.0)}};
    const std::vector<Figure> figures =
        draw_figures(pack, "narrow", inputs, std::nullopt, std::nullopt, std::nullopt, std::nullopt, frozen_clock());
    // The first sweep is still the first figure.
    EXPECT_EQ(titles(figures), (std::vector<std::string>{"The output as the wide input varies", "The series, as computed"}));
    // No sweep left among the drawn figures has too few answers.
    EXPECT_TRUE(sweeps_with_too_few_answers(figures).empty());
}

// ---------------------------------------------------------------------------
// The kinds of the answer's own shape, logic and genotypes, and words

constexpr const char* shapes_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "shapes", "name": "Shapes", "primary": "cost", "native": true,
     "inputs": [
       {"symbol": "g", "kind": "number", "meaning": "the graph", "type": "edges", "required": false},
       {"symbol": "word", "kind": "number", "meaning": "a word", "type": "text"}
     ],
     "outputs": [
       {"symbol": "cost", "kind": "number", "meaning": "the cost"},
       {"symbol": "z", "kind": "number", "meaning": "a root"},
       {"symbol": "series", "kind": "number", "meaning": "the series"},
       {"symbol": "mat", "kind": "number", "meaning": "the matrix"},
       {"symbol": "coded", "kind": "number", "meaning": "the coded word"}
     ]},
    {"key": "logic", "name": "Logic and genes", "primary": "out", "native": true,
     "inputs": [
       {"symbol": "values", "kind": "number", "meaning": "truth values", "type": "text"},
       {"symbol": "p1", "kind": "number", "meaning": "first parent", "type": "text"},
       {"symbol": "p2", "kind": "number", "meaning": "second parent", "type": "text"}
     ],
     "outputs": [
       {"symbol": "out", "kind": "number", "meaning": "the output"},
       {"symbol": "series", "kind": "number", "meaning": "the series"}
     ]}
  ]
})json";

// Which outputs the stand-in answer holds.
struct ShapeSettings {
    // Whether the answer holds z, a complex number given as re and im.
    bool root = true;
    // Whether it holds series, a three-entry list.
    bool series = true;
    // Whether it holds mat, a 2 x 2 matrix.
    bool matrix = true;
};

// Draws the shapes and logic procedures. settings is shared with the native lambda, so a test can
// turn outputs off after construction.
struct ShapesFixture {
    ModelPack pack;
    std::shared_ptr<ShapeSettings> settings = std::make_shared<ShapeSettings>();

    ShapesFixture() {
        static const ModelPack loaded = *load_model_pack(shapes_model);
        pack = loaded;
        // For logic, out counts characters that are '1' or upper case across values, p1 and p2, so
        // "a=1, b=0", "Aa" and "Aa" give 1 + 1 + 1 = 3. For shapes, cost is the word's length and
        // coded moves each lowercase letter three places, wrapping z to c, so "hello" gives
        // "khoor" at cost 5.
        pack.native = [settings = settings](std::string_view key, const ArgMap& args) -> NativeResult {
            NativeResult::Solved solved;
            if (key == "logic") {
                double out = 0.0;
                for (const char* name : {"values", "p1", "p2"}) {
                    for (const char c : std::get<ProcedureArg::Text>(args.at(name).data).value)
                        out += c == '1' || (c >= 'A' && c <= 'Z') ? 1.0 : 0.0;
                }
                solved.outputs = {{"out", JsonValue::number(out)}, {"series", json("[0.5, 1.5, 2.5]")}};
                return NativeResult{std::move(solved)};
            }
            const std::string word = std::get<ProcedureArg::Text>(args.at("word").data).value;
            std::string coded = word;
            for (char& c : coded)
                if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 3) % 26);
            solved.outputs = {{"cost", JsonValue::number(static_cast<double>(word.size()))}};
            if (settings->root) solved.outputs.emplace_back("z", json(R"({"re": 1, "im": 2})"));
            if (settings->series) solved.outputs.emplace_back("series", json("[0.5, 1.5, 2.5]"));
            if (settings->matrix) solved.outputs.emplace_back("mat", json("[[1, 2], [3, 4]]"));
            solved.outputs.emplace_back("coded", JsonValue::string(coded));
            return NativeResult{std::move(solved)};
        };
    }

    // Titles drawn with no handed answer, the frozen clock and an optional budget.
    std::vector<std::string> titles_for(std::string_view key, const RequestInputs& inputs,
                                        std::optional<std::uint64_t> budget = std::nullopt) const {
        return titles(draw_figures(pack, key, inputs, std::nullopt, budget, std::nullopt, std::nullopt, frozen_clock()));
    }
};

// At most two of the answer's own shapes are drawn, and which two depends on which outputs and
// inputs exist.
TEST(DrawFigures, TwoOfTheSevenShapesInTheirOrder) {
    ShapesFixture f;
    // "a-b, b-c" names three nodes and two edges.
    const RequestInputs with_graph = {{"g", text_input("a-b, b-c")}, {"word", text_input("hello")}};
    // The graph's network leads, then the roots, while series and mat are left out.
    EXPECT_EQ(f.titles_for("shapes", with_graph),
              (std::vector<std::string>{"The network of g (3 nodes, 2 edges)", "The roots in the complex plane"}));
    const RequestInputs word_only = {{"word", text_input("hello")}};
    // Without a graph the roots lead and the series takes second place.
    EXPECT_EQ(f.titles_for("shapes", word_only),
              (std::vector<std::string>{"The roots in the complex plane", "The series, as computed"}));
    f.settings->root = false;
    // With no root, series and matrix fill both places.
    EXPECT_EQ(f.titles_for("shapes", word_only),
              (std::vector<std::string>{"The series, as computed", "The matrix, as computed (2 x 2)"}));
    // Needing no re-solve, they are drawn with a budget of one.
    EXPECT_EQ(f.titles_for("shapes", with_graph, 1).size(), 2u);
}

// Only cost and coded remain here, so neither graph, roots, series nor matrix can supply a figure.
TEST(DrawFigures, PrefixesWhenFewerThanTwoFiguresAreDrawn) {
    ShapesFixture f;
    // These three switches leave just cost and coded in the answer.
    f.settings->root = false;
    f.settings->series = false;
    f.settings->matrix = false;
    // The letter shift, then the cost over the prefixes of the word.
    EXPECT_EQ(f.titles_for("shapes", {{"word", text_input("hello")}}),
              (std::vector<std::string>{"How far each letter of word moves", "The cost for growing prefixes of word"}));
    // Without evaluations to spare the prefixes draw nothing; one number is
    // not enough to set values side by side.
    EXPECT_EQ(f.titles_for("shapes", {{"word", text_input("hello")}}, 1),
              (std::vector<std::string>{"How far each letter of word moves"}));
}

// Logic and genotype figures come ahead of the series, and here four figures appear in all.
TEST(DrawFigures, LogicAndGenotypesBeforeTheAnswersOwnShapes) {
    ShapesFixture f;
    // values names a and b, and each parent is the genotype Aa.
    const RequestInputs inputs = {{"values", text_input("a=1, b=0")}, {"p1", text_input("Aa")}, {"p2", text_input("Aa")}};
    const std::vector<std::string> drawn = f.titles_for("logic", inputs);
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "Truth table: out for every value of a, b",
                         "The output for each genotype of each gene of p2",
                         "The output for every genotype of the first gene of p1 and p2",
                         "The series, as computed",
                     }));
}

TEST(DrawFigures, TheWorkLimitIsLiftedAfterTheRequest) {
    Fixture f;
    (void)f.draw(inputs(3.0), std::nullopt, std::nullopt);
    // The counter after a whole request has run.
    const std::uint64_t c0 = work_counter();
    // 10,000 steps, as i rises by 1000 up to ten million; each must be allowed.
    for (int i = 0; i < 10'000'000; i += 1000) ASSERT_TRUE(work_step());
    EXPECT_GT(work_counter(), c0);
    // The request leaves no pending limit-hit flag behind.
    EXPECT_FALSE(take_work_limit_hit());
}

}  // namespace
}  // namespace zv::figure_builder_test
