// The figure kinds drawn from an answer: choice bars, the two-input grid,
// the computed-value bars and the matrix heat map.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/native/arg_map.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/choice_bars.hpp"
#include "zv/figures/computed_values.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/input_grid.hpp"
#include "zv/figures/sweep_plans.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_kinds_test {
namespace {

// choices has four optional choice-like inputs plus a number x. pair has two numbers and two
// outputs: a string class, label, and the primary number, score.
constexpr const char* kinds_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "choices", "name": "Choices", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "gear", "kind": "number", "meaning": "gear", "type": "choice", "choices": ["1", "2", "3", "4"],
        "required": false},
       {"symbol": "mode", "kind": "number", "meaning": "speed mode", "type": "choice",
        "choices": ["fast", "slow", "still"], "required": false},
       {"symbol": "flag", "kind": "number", "meaning": "With a bonus", "type": "boolean", "required": false},
       {"symbol": "many", "kind": "number", "meaning": "many", "type": "choice",
        "choices": ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"], "required": false},
       {"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}
     ],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the output"}]},
    {"key": "pair", "name": "Two inputs", "primary": "score", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "number", "meaning": "first coordinate", "type": "number"},
       {"symbol": "b", "kind": "number", "meaning": "second coordinate", "type": "number"}
     ],
     "outputs": [
       {"symbol": "label", "kind": "number", "meaning": "the class"},
       {"symbol": "score", "kind": "number", "meaning": "the score"}
     ]}
  ]
})json";

// These settings are read by the native callback at every solve, so a test can change them after
// the fixture is built.
struct Settings {
    bool mode_matters = true;
    int classes = 2;  // how many classes the pair's label takes
};

// Returns the argument's text, or fallback when the argument is absent or not held as text.
std::string text_arg(const ArgMap& args, const char* name, std::string fallback) {
    const auto found = args.find(name);
    if (found == args.end()) return fallback;
    if (const auto* t = std::get_if<ProcedureArg::Text>(&found->second.data)) return t->value;
    return fallback;
}

// The argument must be present and held as a number; otherwise at() throws std::out_of_range or
// std::get throws std::bad_variant_access.
double number_arg(const ArgMap& args, const char* name) {
    return std::get<ProcedureArg::Number>(args.at(name).data).value;
}

struct Fixture {
    ModelPack pack;
    // The callback and the test share one Settings object, so changes made through f.settings
    // reach the pack already built.
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();

    Fixture() {
        static const ModelPack loaded = *load_model_pack(kinds_model);
        pack = loaded;
        pack.native = [settings = settings](std::string_view key, const ArgMap& args) -> NativeResult {
            NativeResult::Solved solved;
            if (key == "pair") {
                // score is a + b. With classes = 1 the label is always "one"; with 2 it is "high"
                // above 3 and "low" otherwise (1 + 2 = 3 gives "low"); any other value gives "c"
                // plus floor(a + b), a new class at each whole step.
                const double s = number_arg(args, "a") + number_arg(args, "b");
                std::string label;
                if (settings->classes == 1) label = "one";
                else if (settings->classes == 2) label = s > 3.0 ? "high" : "low";
                else label = "c" + std::to_string(static_cast<int>(std::floor(s)));
                solved.outputs = {{"label", JsonValue::string(label)}, {"score", JsonValue::number(s)}};
                return NativeResult{std::move(solved)};
            }
            // A missing mode counts as slow. fast doubles y, slow keeps it and any other text
            // halves it; with mode_matters false every mode gives factor 1.
            const std::string mode = text_arg(args, "mode", "slow");
            double factor = mode == "fast" ? 2.0 : mode == "slow" ? 1.0 : 0.5;
            if (!settings->mode_matters) factor = 1.0;
            const auto flag = args.find("flag");
            // When flag is present it must arrive as a boolean, or std::get throws.
            const bool bonus = flag != args.end() && std::get<ProcedureArg::Boolean>(flag->second.data).value;
            // y = x × factor, × 10 with the bonus: x = 10 gives 20 for fast, 10 for slow and 5 for
            // still.
            solved.outputs = {{"y", JsonValue::number(number_arg(args, "x") * factor * (bonus ? 10.0 : 1.0))}};
            return NativeResult{std::move(solved)};
        };
    }

    FigureEvaluator evaluator(std::string_view key, std::optional<std::uint64_t> budget) const {
        FigureEvaluator e = make_figure_evaluator(pack, key, std::nullopt, budget, std::nullopt,
                                                  [] { return std::chrono::nanoseconds(0); });
        take_known_solve_cost(e, 0);
        return e;
    }

    FigureContext context(std::string_view key, RequestInputs inputs) const {
        const SolveResult answer = solve(pack, key, inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, key, answer);
        c.primary_symbol = primary_symbol_for(pack, key, answer);
        c.plotted_outputs = choose_plotted_outputs(c.outputs, c.primary_symbol);
        // Unlike the genotype fixture, this one also chooses the output used to shade cells, which
        // the input grid needs.
        c.shade_output = choose_shade_output(c.outputs);
        c.headline = compose_headline(c.outputs, c.primary_symbol, c.plotted_outputs);
        c.figure_inputs = figure_inputs_for(pack, key);
        c.named_inputs = std::move(inputs);
        return c;
    }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Choice bars

TEST(ChoiceBars, EveryChoiceWithTheUsersOwnHighlighted) {
    Fixture f;
    const FigureContext c = f.context("choices", {{"mode", text_input("slow")}, {"x", float_input(10.0)}});
    FigureEvaluator e = f.evaluator("choices", std::nullopt);
    const std::optional<FigureParts> parts = draw_choice_bars_figure(e, c);
    ASSERT_TRUE(parts);
    // The three mode choices cost two evaluations, because slow is already the answer in hand.
    EXPECT_EQ(e.evaluations, 2u);  // the user's own choice is not solved again
    EXPECT_EQ(parts->title, "The output for each choice of speed mode");
    EXPECT_EQ(parts->caption,
              "The output for every choice of mode, every other input as you entered it (highlighted: your choice). "
              "fast: 20; slow: 10; still: 5.");
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\""), 1u);
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b4\""), 2u);
    EXPECT_NE(parts->body.find(">Speed mode</text>"), std::string::npos);
}

TEST(ChoiceBars, BooleanWrittenLooselyMatchesItsChoice) {
    Fixture f;
    FigureContext c = f.context("choices", {{"flag", text_input(" true ")}, {"x", float_input(1.0)}});
    // The context is solved with " true ", then the stored input is swapped for " TRUE ", so the
    // figure must recognise the user's choice despite case and spaces. Only false is then solved.
    c.named_inputs[0].second = text_input(" TRUE ");
    FigureEvaluator e = f.evaluator("choices", std::nullopt);
    const std::optional<FigureParts> parts = draw_choice_bars_figure(e, c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(e.evaluations, 1u);
    EXPECT_EQ(parts->title, "The output for each choice of with a bonus");
    EXPECT_TRUE(parts->caption.ends_with("true: 10; false: 1."));
}

// The classes of the bars in choice order: the user's choice keeps the first
// series' class, the others are greyed.
std::vector<std::string> bar_classes(const std::string& body) {
    std::vector<std::string> classes;
    const std::string start = "<rect class=\"";
    for (std::size_t at = body.find(start); at != std::string::npos; at = body.find(start, at + 1)) {
        const std::size_t from = at + start.size();
        const std::string name = body.substr(from, body.find('"', from) - from);
        // Keeps only bar classes (those starting zvp-b) in document order, so other rects do not
        // shift the comparison.
        if (name.starts_with("zvp-b")) classes.push_back(name);
    }
    return classes;
}

TEST(ChoiceBars, ABooleanChoiceIsFoundByWhatItMeans) {
    struct Case {
        std::string written;
        std::vector<std::string> bars;  // for the choices true, false
        std::size_t evaluations;
    };
    // Listed in true, false order: the user's bar keeps zvp-b and the other is greyed as zvp-b4.
    // When the text means neither, no bar is greyed and both choices are solved, which costs two
    // evaluations.
    const std::vector<std::string> true_marked = {"zvp-b", "zvp-b4"};
    const std::vector<std::string> false_marked = {"zvp-b4", "zvp-b"};
    const std::vector<std::string> unmarked = {"zvp-b", "zvp-b"};
    const Case cases[] = {
        {"yes", true_marked, 1},   {" YES ", true_marked, 1}, {"true", true_marked, 1},  {"True", true_marked, 1},
        {"1", true_marked, 1},     {"no", false_marked, 1},   {"No", false_marked, 1}, {"FALSE", false_marked, 1},
        {"0", false_marked, 1},    {"maybe", unmarked, 2},    {"", unmarked, 2},       {"10", unmarked, 2},
    };
    Fixture f;
    for (const Case& c : cases) {
        // The answer in hand is that of the truth the text stands for.
        const std::string solved = c.bars == false_marked ? "false" : "true";
        FigureContext context = f.context("choices", {{"flag", text_input(solved)}, {"x", float_input(1.0)}});
        // The case's own spelling replaces the solved text only after the solve, so the solve
        // itself always sees a plain true or false.
        context.named_inputs[0].second = text_input(c.written);
        FigureEvaluator e = f.evaluator("choices", std::nullopt);
        const std::optional<FigureParts> parts = draw_choice_bars_figure(e, context);
        ASSERT_TRUE(parts) << c.written;
        EXPECT_EQ(bar_classes(parts->body), c.bars) << c.written;
        EXPECT_EQ(e.evaluations, c.evaluations) << c.written;
    }
    // A choice input is still matched by its lower-cased text only.
    FigureContext mode = f.context("choices", {{"mode", text_input("slow")}, {"x", float_input(1.0)}});
    // Written " SLOW ", the input still matches slow, the middle of the three mode choices.
    mode.named_inputs[0].second = text_input(" SLOW ");
    FigureEvaluator e = f.evaluator("choices", std::nullopt);
    const std::optional<FigureParts> parts = draw_choice_bars_figure(e, mode);
    ASSERT_TRUE(parts);
    EXPECT_EQ(bar_classes(parts->body), (std::vector<std::string>{"zvp-b4", "zvp-b", "zvp-b4"}));
}

TEST(ChoiceBars, EqualNumbersPassToTheNextInput) {
    Fixture f;
    // With mode ignored all three mode bars are equal, and the test expects the figure to vary
    // flag instead.
    f.settings->mode_matters = false;
    const FigureContext c =
        f.context("choices", {{"mode", text_input("slow")}, {"flag", text_input("false")}, {"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("choices", std::nullopt);
    const std::optional<FigureParts> parts = draw_choice_bars_figure(e, c);
    ASSERT_TRUE(parts);
    EXPECT_TRUE(parts->caption.find("every choice of flag") != std::string::npos);
}

TEST(ChoiceBars, OnlyInputsTheBudgetAffordsAndNeverThirteenChoices) {
    Fixture f;
    const FigureContext c = f.context(
        "choices", {{"many", text_input("a")}, {"gear", text_input("1")}, {"mode", text_input("fast")}, {"x", float_input(1.0)}});
    FigureEvaluator two = f.evaluator("choices", 2);
    const std::optional<FigureParts> parts = draw_choice_bars_figure(two, c);
    ASSERT_TRUE(parts);  // gear needs 3 evaluations, mode 2
    EXPECT_TRUE(parts->caption.find("every choice of mode") != std::string::npos);

    // With only many entered no choice input qualifies, and nothing is solved.
    const FigureContext many = f.context("choices", {{"many", text_input("a")}, {"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("choices", std::nullopt);
    EXPECT_FALSE(draw_choice_bars_figure(e, many));
    EXPECT_EQ(e.evaluations, 0u);
}

// ---------------------------------------------------------------------------
// The two-input grid

std::vector<VariedInput> pair_plans(const Fixture& f, const FigureContext& c) {
    // Planning runs on its own unlimited evaluator, so its solves are not counted by the evaluator
    // the test inspects.
    FigureEvaluator planner = f.evaluator("pair", std::nullopt);
    return plan_sweeps(planner, c, collect_sweep_candidates(c, 400, nullptr));
}

TEST(InputGrid, ClassesOverTwoInputsAroundTheUsersValues) {
    Fixture f;
    const FigureContext c = f.context("pair", {{"a", float_input(1.0)}, {"b", float_input(2.0)}});
    const std::vector<VariedInput> plans = pair_plans(f, c);
    ASSERT_EQ(plans.size(), 2u);
    ASSERT_EQ(plans[0].shade_output, "label");
    FigureEvaluator e = f.evaluator("pair", std::nullopt);
    const std::optional<FigureParts> parts = draw_input_grid(e, c, plans[0], plans[1]);
    ASSERT_TRUE(parts);
    // An 11 × 11 grid, with every cell solved, including the cell at the user's own values.
    EXPECT_EQ(e.evaluations, 121u);
    EXPECT_EQ(parts->title, "The class over " + plans[0].name + " and " + plans[1].name);
    EXPECT_EQ(parts->caption, "The class for 121 11 x 11 combinations of " + plans[0].name + " and " + plans[1].name +
                                  " around your inputs (the other inputs as entered); the ring marks your inputs, "
                                  "which give low. Blank cells admit no answer.");
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-k\""), 1u);
    EXPECT_NE(parts->body.find(">low</text>"), std::string::npos);
    EXPECT_NE(parts->body.find(">high</text>"), std::string::npos);
    // 121 cells and two legend swatches.
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\"") + count(parts->body, "<rect class=\"zvp-b2\""), 123u);
}

TEST(InputGrid, SizeFollowsTheEvaluationsLeft) {
    Fixture f;
    const FigureContext c = f.context("pair", {{"a", float_input(1.0)}, {"b", float_input(2.0)}});
    const std::vector<VariedInput> plans = pair_plans(f, c);
    ASSERT_EQ(plans.size(), 2u);
    // Pairs of budget and expected evaluations: 40 and 30 both give a 5 × 5 grid of 25, while 20
    // gives no grid and no evaluation.
    for (const auto& [budget, cells] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{40, 25}, {30, 25}, {20, 0}}) {
        FigureEvaluator e = f.evaluator("pair", budget);
        const std::optional<FigureParts> parts = draw_input_grid(e, c, plans[0], plans[1]);
        EXPECT_EQ(parts.has_value(), cells > 0) << budget;
        EXPECT_EQ(e.evaluations, cells) << budget;
    }
}

TEST(InputGrid, OneClassOrFiveClassesGiveNoFigure) {
    Fixture f;
    const FigureContext c = f.context("pair", {{"a", float_input(1.0)}, {"b", float_input(2.0)}});
    const std::vector<VariedInput> plans = pair_plans(f, c);
    ASSERT_EQ(plans.size(), 2u);
    // Changed after the plans were made, so only the grid's own solves see one class.
    f.settings->classes = 1;
    FigureEvaluator one = f.evaluator("pair", std::nullopt);
    // With one class every cell reads "one", and no figure results.
    EXPECT_FALSE(draw_input_grid(one, c, plans[0], plans[1]));
    f.settings->classes = 5;
    FigureEvaluator five = f.evaluator("pair", std::nullopt);
    // With classes = 5 the labels "c" + floor(a + b) change at each whole step of the sum across
    // the grid.
    EXPECT_FALSE(draw_input_grid(five, c, plans[0], plans[1]));
    EXPECT_LT(five.evaluations, 121u);  // ends at the fifth class
}

// ---------------------------------------------------------------------------
// Computed values

JsonValue json(std::string_view text) { return *parse_json(text); }

// Only the outputs and a headline are set, which is all that figures built from answer values
// read. The headline appears as the heat map's first text.
FigureContext outputs_context(std::vector<AnswerOutput> outputs) {
    FigureContext c;
    c.outputs = std::move(outputs);
    c.headline = "headline";
    return c;
}

TEST(ComputedValues, TitlesOfOneComputedValue) {
    EXPECT_EQ(computed_title("Accuracy"), "The computed accuracy");
    EXPECT_EQ(computed_title("ROC AUC"), "The computed ROC AUC");
    EXPECT_EQ(computed_title("the weighted mean"), "The weighted mean, as computed");
    // Capitalised as an axis title is: the article still counts.
    EXPECT_EQ(computed_title("The series"), "The series, as computed");
    EXPECT_EQ(computed_title("Theory score"), "The computed theory score");
    // An 80-letter meaning keeps its first 67 letters followed by "...".
    EXPECT_EQ(computed_title(std::string(80, 'a')), "The computed " + std::string(67, 'a') + "...");
}

TEST(ComputedValues, TheLargestGroupOfOneUnitSideBySide) {
    // "" and "1" are the same unit: precision and recall form one group.
    const FigureContext c = outputs_context({
        {"precision", "", "precision", json("0.8")},
        {"count", "items", "", json("12")},
        {"recall", "1", "recall", json("0.6")},
    });
    // Each output reads symbol, unit, meaning, value. The second argument is the smallest group
    // drawn; the largest same-unit group here has two members, so three yields nothing.
    EXPECT_FALSE(draw_values_side_by_side(c, 3));
    const std::optional<FigureParts> parts = draw_values_side_by_side(c, 2);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed values side by side");
    EXPECT_EQ(parts->caption, "Every answer of one unit for your inputs: precision (precision) = 0.8; recall (recall) = 0.6.");
    EXPECT_NE(parts->body.find(">precision</text>"), std::string::npos);
    EXPECT_NE(parts->body.find("rotate(-90)\" text-anchor=\"middle\">Value</text>"), std::string::npos);
    // count's unit "items" keeps it out of the group and out of the body.
    EXPECT_EQ(parts->body.find(">count</text>"), std::string::npos);
}

TEST(ComputedValues, OneValueOnlyWhenOneIsEnough) {
    const FigureContext c = outputs_context({{"acc", "1", "Accuracy (share)", json("0.75")}});
    // A single value is drawn only when a group of one is allowed, and its title comes from the
    // meaning through computed_title.
    EXPECT_FALSE(draw_values_side_by_side(c, 2));
    const std::optional<FigureParts> parts = draw_values_side_by_side(c, 1);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed accuracy");
    EXPECT_EQ(parts->caption, "The answer for your inputs: acc (Accuracy (share)) = 0.75.");

    std::vector<AnswerOutput> thirteen;
    // Thirteen outputs v0 to v12, all of unit m, valued 1 to 13.
    for (int i = 0; i < 13; ++i) thirteen.push_back({"v" + std::to_string(i), "m", "", json(std::to_string(i + 1))});
    const std::optional<FigureParts> many = draw_values_side_by_side(outputs_context(thirteen), 2);
    ASSERT_TRUE(many);
    // Only twelve bars are drawn and v12 is left out of the caption; the unit shows in the axis
    // title.
    EXPECT_EQ(count(many->body, "<rect class=\"zvp-b\""), 12u);
    EXPECT_EQ(many->caption.find("v12"), std::string::npos);
    EXPECT_NE(many->body.find("Value (m)"), std::string::npos);
}

TEST(ComputedValues, EntriesOfADictionaryOutput) {
    std::string big = "{";
    // big has 31 entries, k0 to k30, each equal to 1.
    for (int i = 0; i < 31; ++i) big += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 1";
    big += "}";
    const FigureContext c = outputs_context({
        {"z", "1", "", json(R"({"re": 1, "im": 2})")},
        {"big", "1", "", json(big)},
        {"per_class", "1", "counts per class", json(R"({"cat": 3, "dog": 5, "a long class name": 2, "note": "x"})")},
    });
    // Of the three dictionary outputs the figure shows per_class. Its string entry "note" is left
    // out, leaving three bars.
    const std::optional<FigureParts> parts = draw_value_entries(c, 2);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed counts per class");
    EXPECT_EQ(parts->caption, "Counts per class for your inputs: cat 3, dog 5, a long class name 2.");
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-b\""), 3u);
    // The long key is shortened in the body, while the caption keeps it whole.
    EXPECT_NE(parts->body.find(">a long...</text>"), std::string::npos);
    // The two-entry re/im dictionary alone gives no figure, even with a minimum of one.
    EXPECT_FALSE(draw_value_entries(outputs_context({{"z", "1", "", json(R"({"re": 1, "im": 2})")}}), 1));
}

// ---------------------------------------------------------------------------
// Matrix output heat map

TEST(MatrixOutputHeatMap, FirstMatrixOfTwoOrMoreEntries) {
    const FigureContext c = outputs_context({
        {"tiny", "1", "", json("[[1]]")},
        {"edge_weights", "1", "", json("[[1, 2], [3, 4]]")},
        {"flat", "1", "", json("[1, 2, 3]")},
        {"matrix", "1", "confusion matrix: row = true class, column = predicted class",
         json("[[2, 0, 0], [0, 1, 1], [0, 1, 3]]")},
    });
    // The expected figure is the 3 × 3 output named matrix: titled from its meaning plus its size,
    // with one shaded cell per entry. The 1 × 1 and the flat list give no figure.
    const std::optional<FigureParts> parts = draw_matrix_output_heat_map(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed confusion matrix: row = true class, column = predicted class (3 x 3)");
    EXPECT_EQ(parts->caption, "Each cell is one entry of matrix for your inputs (row by row; shade by size and sign).");
    EXPECT_EQ(count(parts->body, "class=\"zvp-ht\""), 9u);
    // The headline is the body's first element, at a fixed position.
    EXPECT_TRUE(parts->body.starts_with("<text class=\"zvp-mt\" x=\"96\" y=\"20\">headline</text>"));

    // A 1 × 2 matrix is still drawn. Its meaning starts with "the", so the title takes the ", as
    // computed" form.
    const std::optional<FigureParts> wide = draw_matrix_output_heat_map(outputs_context({{"m", "1", "the distances", json("[[1, 2]]")}}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->title, "The distances, as computed (1 x 2)");
    // A lone 1 × 1 matrix gives no figure.
    EXPECT_FALSE(draw_matrix_output_heat_map(outputs_context({{"m", "1", "", json("[[1]]")}})));
}

}  // namespace
}  // namespace zv::figure_kinds_test
