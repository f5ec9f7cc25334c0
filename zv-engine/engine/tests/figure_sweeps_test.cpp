// Sweeps: which inputs become candidates, how they are probed and planned,
// and how a sweep collects, refines and draws its samples. A stand-in
// procedure computes from x and n whatever each test gives it and records
// every value it was asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/native/arg_map.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/sweep_plans.hpp"
#include "zv/figures/sweep_plot.hpp"
#include "zv/figures/varied_input.hpp"
#include "zv/py/work_budget.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_sweeps_test {
namespace {

// The pack every fixture loads. Procedure "one" has one optional input of each type the candidate
// tests touch: x of kind length, integer n with min 0, a vector, a matrix, a text and edges. It
// has three outputs. Procedure "pair" has two number inputs and lists the class output "label"
// before its primary "score".
constexpr const char* sweep_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}, "length": {"unit": "m", "dim": ["0", "1"]}},
  "relations": [],
  "procedures": [
    {"key": "one", "name": "One input", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "x", "kind": "length", "meaning": "the input", "type": "number", "required": false},
       {"symbol": "n", "kind": "number", "meaning": "a count", "type": "integer", "min": 0, "required": false},
       {"symbol": "v", "kind": "number", "meaning": "weights", "type": "vector", "required": false},
       {"symbol": "M", "kind": "number", "meaning": "a matrix", "type": "matrix", "required": false},
       {"symbol": "s", "kind": "number", "meaning": "some words", "type": "text", "required": false},
       {"symbol": "g", "kind": "number", "meaning": "a graph", "type": "edges", "required": false}
     ],
     "outputs": [
       {"symbol": "y", "kind": "number", "meaning": "the output"},
       {"symbol": "y2", "kind": "number", "meaning": "the second output"},
       {"symbol": "c", "kind": "number", "meaning": "the class"}
     ]},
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

using Outputs = std::vector<std::pair<std::string, JsonValue>>;
// The computation of a test: outputs for x and n (NaN / 0 when not given),
// or nothing for inputs that admit no answer.
using Computation = std::function<std::optional<Outputs>(double x, std::int64_t n)>;

struct Stand {
    Computation compute;
    std::vector<double> seen_x;
    std::vector<std::int64_t> seen_n;
    // By default burn_from lies above burn_to, so no x falls inside and nothing burns unless a
    // test narrows the interval.
    double burn_from = 1e300;  // x from which a solve spends steps until stopped
    double burn_to = -1e300;
};

double number_arg(const ArgMap& args, const char* name, double fallback) {
    const auto found = args.find(name);
    if (found == args.end()) return fallback;
    if (const auto* n = std::get_if<ProcedureArg::Number>(&found->second.data)) return n->value;
    return fallback;
}

// Same as number_arg for Integer arguments, with 0 for an absent or non-integer n.
std::int64_t integer_arg(const ArgMap& args, const char* name) {
    const auto found = args.find(name);
    if (found == args.end()) return 0;
    if (const auto* n = std::get_if<ProcedureArg::Integer>(&found->second.data)) return n->value;
    return 0;
}

struct Fixture {
    ModelPack pack;
    std::shared_ptr<Stand> stand = std::make_shared<Stand>();
    // The fake clock starts at 5 s and is held by pointer, so clocks handed out earlier read any
    // later change to it.
    std::shared_ptr<std::chrono::nanoseconds> now = std::make_shared<std::chrono::nanoseconds>(5'000'000'000);

    explicit Fixture(Computation compute) {
        // The JSON is parsed once per process and copied into each fixture; the dereference
        // assumes the fixture model always loads.
        static const ModelPack loaded = *load_model_pack(sweep_model);
        pack = loaded;
        stand->compute = std::move(compute);
        pack.native = [stand = stand](std::string_view key, const ArgMap& args) -> NativeResult {
            // For "pair", a is passed as x and b is rounded to thousandths into n (b = 2.0 gives n
            // = 2000), so one Computation signature serves both procedures.
            double x = number_arg(args, key == "pair" ? "a" : "x", std::nan(""));
            std::int64_t n = integer_arg(args, "n");
            if (key == "pair") n = static_cast<std::int64_t>(std::llround(number_arg(args, "b", 0.0) * 1000));
            stand->seen_x.push_back(x);
            stand->seen_n.push_back(n);
            // Recording happens before the burn check, so burnt samples still show up in seen_x
            // and seen_n.
            if (x >= stand->burn_from && x <= stand->burn_to) {
                // Calls work_step() until it returns false, then answers NotHandled; a sample in
                // this interval ends up as a value that would take too long to compute.
                while (work_step()) {
                }
                return NativeResult{NativeResult::NotHandled{}};
            }
            // A nullopt from the test's computation becomes Rejected, which the sweep counts as a
            // value where the inputs admit no answer.
            std::optional<Outputs> outputs = stand->compute(x, n);
            if (!outputs) return NativeResult{NativeResult::Rejected{"no answer here"}};
            return NativeResult{NativeResult::Solved{std::move(*outputs), 0.0}};
        };
    }

    // Returns a reader of the shared counter rather than its current value.
    FigureClock clock() const {
        return [now = now] { return *now; };
    }

    // The evaluator of a request whose answer was handed over (S = 2000).
    FigureEvaluator evaluator(std::string_view key, std::optional<std::uint64_t> budget) const {
        // No pinned input and no other limit; only the budget varies between tests.
        FigureEvaluator e = make_figure_evaluator(pack, key, std::nullopt, budget, std::nullopt, clock());
        take_known_solve_cost(e, 0);
        return e;
    }

    // Solves the entered inputs first and expects SOLVED. The outputs, primary symbol, plotted
    // outputs, shade output and headline are then derived from that answer, in the order a real
    // request derives them.
    FigureContext context(std::string_view key, RequestInputs inputs) {
        const SolveResult answer = solve(pack, key, inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, key, answer);
        c.primary_symbol = primary_symbol_for(pack, key, answer);
        c.plotted_outputs = choose_plotted_outputs(c.outputs, c.primary_symbol);
        c.shade_output = choose_shade_output(c.outputs);
        c.headline = compose_headline(c.outputs, c.primary_symbol, c.plotted_outputs);
        c.figure_inputs = figure_inputs_for(pack, key);
        c.named_inputs = std::move(inputs);
        // Clearing here drops the solve of the entered inputs, so seen_x and seen_n hold only
        // probes and sweep samples.
        stand->seen_x.clear();
        stand->seen_n.clear();
        return c;
    }
};

Outputs y_of(double y) { return {{"y", JsonValue::number(y)}}; }

// Plots y by default; passing an empty list leaves nothing to plot.
VariedInput varied_x(double value, std::vector<OutputSelector> plotted = {{"y", std::nullopt}}) {
    VariedInput v;
    v.name = "x";
    v.label = "the input";
    v.value = value;
    v.plotted_outputs = std::move(plotted);
    return v;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------
// Candidates

TEST(SweepCandidates, NumbersIntegersAndTheirUnits) {
    // A unit written in the text is kept as both the written unit and the unit. Here only x
    // becomes a candidate, since "3 kg" for the integer n yields none.
    Fixture f([](double, std::int64_t) { return y_of(1); });
    FigureContext c;
    c.figure_inputs = figure_inputs_for(f.pack, "one");
    c.named_inputs = {{"x", text_input("0.5 kg")}, {"n", text_input("3 kg")}};
    std::vector<VariedInput> candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].value, 0.5);
    EXPECT_EQ(candidates[0].written_unit, "kg");
    EXPECT_EQ(candidates[0].unit, "kg");
    EXPECT_EQ(candidates[0].label, "the input");

    // Typed values carry no written unit: x takes "m" from its kind, length, and n keeps the
    // pack's min 0.
    c.named_inputs = {{"x", float_input(2.5)}, {"n", int_input(7)}};
    candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].unit, "m");  // the input's kind when no unit is written
    EXPECT_TRUE(candidates[1].integer);
    EXPECT_EQ(candidates[1].minimum, 0.0);

    // n written as 2e15 yields no candidate.
    c.named_inputs = {{"n", text_input("2e15")}};
    EXPECT_TRUE(collect_sweep_candidates(c, 400, nullptr).empty());
}

TEST(SweepCandidates, WholeNumbersInsideTexts) {
    Fixture f([](double, std::int64_t) { return y_of(1); });
    FigureContext c;
    c.figure_inputs = figure_inputs_for(f.pack, "one");
    // Only 7 becomes a candidate, not 1234567 or 12.5. Its span {26, 27} is the byte range of "7"
    // in the text, and the label quotes the text only up to "12.5" before "...".
    c.named_inputs = {{"s", text_input("id 1234567, rate 12.5 and 7 more")}};
    std::vector<VariedInput> candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].value, 7.0);
    EXPECT_EQ(candidates[0].span, (std::pair<std::size_t, std::size_t>{26, 27}));
    EXPECT_EQ(candidates[0].label, "the number 7 in s (id 1234567, rate 12.5...)");
    EXPECT_EQ(candidates[0].minimum, 0.0);
    // A text read as logic gives none.
    EXPECT_TRUE(collect_sweep_candidates(c, 400, [](std::string_view) { return true; }).empty());
}

TEST(SweepCandidates, VectorAndMatrixEntries) {
    Fixture f([](double, std::int64_t) { return y_of(1); });
    FigureContext c;
    c.figure_inputs = figure_inputs_for(f.pack, "one");
    // Seventy entries of 1 yield no candidate at all. The ten-entry list below yields six, entries
    // 1 to 6.
    std::string seventy = "[1";
    for (int i = 0; i < 69; ++i) seventy += ", 1";
    c.named_inputs = {{"v", text_input(seventy + "]")}};
    EXPECT_TRUE(collect_sweep_candidates(c, 400, nullptr).empty());
    c.named_inputs = {{"v", text_input("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]")}};
    std::vector<VariedInput> candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 6u);
    EXPECT_EQ(candidates[5].label, "weights, entry 6");
    EXPECT_EQ(candidates[5].value, 6.0);
    EXPECT_EQ(candidates[5].list_values.size(), 10u);
    // Whole numbers throughout (labels, counts, sizes): swept on whole numbers.
    EXPECT_TRUE(candidates[5].integer);
    // Entry 2 of [0, 1, 1, 0] is swept on whole numbers: asked for 41 samples, it gets only the
    // six values 0 to 5.
    c.named_inputs = {{"v", text_input("[0, 1, 1, 0]")}};
    candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_TRUE(candidates[1].integer);
    EXPECT_EQ(input_samples(candidates[1], 41), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    // A single fractional entry makes every entry of the vector continuous.
    c.named_inputs = {{"v", text_input("[0, 1.5, 1, 0]")}};
    EXPECT_FALSE(collect_sweep_candidates(c, 400, nullptr)[0].integer);

    // Nine entries yield four candidates in row order: row 1 columns 1 to 3, then row 2 column 1,
    // each knowing its row length of 3.
    c.named_inputs = {{"M", text_input("[[1, 2, 3], [4, 5, 6], [7, 8, 9]]")}};
    candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[2].label, "a matrix, row 1 column 3");
    EXPECT_EQ(candidates[3].label, "a matrix, row 2 column 1");
    EXPECT_EQ(candidates[3].value, 4.0);
    EXPECT_TRUE(candidates[3].matrix_entry);
    EXPECT_EQ(candidates[3].row_length, 3u);
    EXPECT_FALSE(candidates[3].integer);  // matrix entries stay continuous
    // Matrix entries only when nothing else can be varied.
    c.named_inputs.emplace_back("x", float_input(1.0));
    // The four matrix entries are dropped rather than ranked after x.
    candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].name, "x");
}

// Twelve numbers p0 to p11 plus the vector v. A budget of 400 stops at the cap of ten (p0 to p9);
// 25 evaluations allow 2 candidates and 3 still allow 1.
TEST(SweepCandidates, AtMostTenAndOneForEveryTenEvaluations) {
    FigureContext c;
    for (int i = 0; i < 12; ++i) {
        FigureInput input;
        input.symbol = "p" + std::to_string(i);
        input.type = "number";
        c.figure_inputs.push_back(input);
        c.named_inputs.emplace_back(input.symbol, float_input(1.0 + i));
    }
    Fixture f([](double, std::int64_t) { return y_of(1); });
    // Index 2 of the pack's inputs is v.
    FigureInput vector_input = figure_inputs_for(f.pack, "one")[2];
    c.figure_inputs.push_back(vector_input);
    c.named_inputs.emplace_back("v", text_input("[1, 2]"));
    std::vector<VariedInput> candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 10u);
    EXPECT_EQ(candidates[9].name, "p9");
    EXPECT_EQ(collect_sweep_candidates(c, 25, nullptr).size(), 2u);
    EXPECT_EQ(collect_sweep_candidates(c, 3, nullptr).size(), 1u);
}

TEST(SweepCandidates, NumbersNamingGraphNodesAreNotSwept) {
    // The node names are "1" and "3". The number input start is dropped at 3.0, but kept at 3.5
    // and at 4.0, which name no node. The integer k is kept at 3.
    std::vector<FigureInput> inputs(2);
    inputs[0].symbol = "start";
    inputs[0].type = "number";
    inputs[1].symbol = "k";
    inputs[1].type = "integer";
    const std::vector<std::string> nodes = {"1", "3"};
    VariedInput candidate;
    candidate.name = "start";
    candidate.value = 3.0;
    EXPECT_FALSE(keep_sweep_candidate(nodes, inputs, candidate));
    candidate.value = 3.5;
    EXPECT_TRUE(keep_sweep_candidate(nodes, inputs, candidate));
    candidate.value = 4.0;
    EXPECT_TRUE(keep_sweep_candidate(nodes, inputs, candidate));
    candidate.name = "k";
    candidate.value = 3.0;
    EXPECT_TRUE(keep_sweep_candidate(nodes, inputs, candidate));

    Fixture f([](double, std::int64_t) { return y_of(1); });
    FigureContext c;
    c.figure_inputs = figure_inputs_for(f.pack, "one");
    // With g's edges naming node 3, x = 3.0 is dropped while the integer n = 3 is kept, and the
    // edges text yields no candidate.
    c.named_inputs = {{"x", float_input(3.0)}, {"n", int_input(3)}, {"g", text_input("1-3, 3-5")}};
    const std::vector<VariedInput> kept = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "n");
}

// ---------------------------------------------------------------------------
// Plans

TEST(SweepPlans, SmallBudgetPlansTheFirstCandidateWithoutProbing) {
    // The budget of 2 plans only the first candidate, n, without probing (seen_n stays empty). Its
    // fixed samples for n = 40 lie below 40 on a logarithmic scale.
    Fixture f([](double, std::int64_t n) { return y_of(static_cast<double>(n)); });
    FigureContext c = f.context("one", {{"n", int_input(40)}, {"x", float_input(2.0)}});
    std::vector<VariedInput> candidates = collect_sweep_candidates(c, 400, nullptr);
    ASSERT_EQ(candidates.size(), 2u);
    FigureEvaluator two = make_figure_evaluator(f.pack, "one", std::nullopt, 2, std::nullopt, f.clock());
    std::vector<VariedInput> plans = plan_sweeps(two, c, candidates);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].name, "n");
    EXPECT_EQ(plans[0].samples, (std::vector<double>{20, 10, 30, 5, 15, 3, 35, 1}));
    EXPECT_TRUE(plans[0].logarithmic);
    EXPECT_EQ(plans[0].plotted_outputs, c.plotted_outputs);
    EXPECT_TRUE(f.stand->seen_n.empty());

    // With x first, a budget of 5 gives the two samples 0.7 × 2.0 and 1.3 × 2.0. A budget of 9
    // gives no fixed samples at all.
    std::reverse(candidates.begin(), candidates.end());
    FigureEvaluator five = make_figure_evaluator(f.pack, "one", std::nullopt, 5, std::nullopt, f.clock());
    plans = plan_sweeps(five, c, candidates);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].samples, (std::vector<double>{0.7 * 2.0, 1.3 * 2.0}));
    FigureEvaluator nine = make_figure_evaluator(f.pack, "one", std::nullopt, 9, std::nullopt, f.clock());
    EXPECT_FALSE(plan_sweeps(nine, c, candidates)[0].samples);
}

// Labels refuse fractions and are swept on whole numbers; a quantity whose
// example happens to be whole (parameters [1, -2]) answers half a step away
// and is swept as the quantity it is.
TEST(SweepPlans, WholeVectorEntriesStayWholeOnlyWhenTheyRefuseFractions) {
    // Run once with a procedure that rejects fractional entries and once with one that accepts
    // them.
    for (const bool refuses_fractions : {true, false}) {
        Fixture f([](double, std::int64_t) { return y_of(0.0); });
        // This native reads v directly and records nothing in the stand.
        f.pack.native = [refuses_fractions](std::string_view, const ArgMap& args) -> NativeResult {
            const auto& entries = std::get<ProcedureArg::Vector>(args.at("v").data).values;
            double sum = 0.0;
            for (const double x : entries) {
                if (refuses_fractions && x != std::trunc(x)) return NativeResult{NativeResult::Rejected{"labels"}};
                sum += x;
            }
            return NativeResult{NativeResult::Solved{y_of(sum), 0.0}};
        };
        // [1, -2] gives two candidates, both whole. Each plan comes out integer only when the
        // procedure rejects a fraction.
        FigureContext c = f.context("one", {{"v", text_input("[1, -2]")}});
        FigureEvaluator e = f.evaluator("one", std::nullopt);
        const std::vector<VariedInput> plans = plan_sweeps(e, c, collect_sweep_candidates(c, 400, nullptr));
        ASSERT_EQ(plans.size(), 2u) << refuses_fractions;
        for (const VariedInput& plan : plans) EXPECT_EQ(plan.integer, refuses_fractions) << plan.label;
    }
}

TEST(SweepPlans, ProbeGroupsOfAZeroValueInOrder) {
    // The answer moves only from |x| = 3 on: every group before the
    // two-sided one shows no change.
    Fixture f([](double x, std::int64_t) { return y_of(std::fabs(x) >= 3 ? x : 0.0); });
    // Probes come in pairs around 0: ±0.5, ±0.05, ±0.5, ±1, ±3. Probing stops after ±3, the first
    // pair that changes y, and that pair makes the plan two-sided.
    FigureContext c = f.context("one", {{"x", float_input(0.0)}});
    FigureEvaluator e = f.evaluator("one", std::nullopt);
    const std::vector<VariedInput> plans = plan_sweeps(e, c, collect_sweep_candidates(c, 400, nullptr));
    EXPECT_EQ(f.stand->seen_x, (std::vector<double>{-0.5, 0.5, -0.05, 0.05, -0.5, 0.5, -1, 1, -3, 3}));
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_TRUE(plans[0].two_sided);
    EXPECT_FALSE(plans[0].stepped);
    EXPECT_FALSE(plans[0].logarithmic);
}

TEST(SweepPlans, AChangedClassRanksBeforeChangedNumbers) {
    // The label turns "on" only above a = 1, and the score equals b.
    Fixture f([](double a, std::int64_t b_milli) -> std::optional<Outputs> {
        return Outputs{{"label", JsonValue::string(a > 1.0 ? "on" : "off")},
                       {"score", JsonValue::number(b_milli / 1000.0)}};
    });
    // With a at exactly 1.0, a probe above it flips the class, while any change of b changes the
    // score.
    FigureContext c = f.context("pair", {{"a", float_input(1.0)}, {"b", float_input(2.0)}});
    EXPECT_EQ(c.shade_output, "label");
    FigureEvaluator e = f.evaluator("pair", std::nullopt);
    const std::vector<VariedInput> plans = plan_sweeps(e, c, collect_sweep_candidates(c, 400, nullptr));
    ASSERT_EQ(plans.size(), 2u);
    // a ranks first because its probe changed a class. Its plan shades by "label" and plots only
    // the numeric "score".
    EXPECT_EQ(plans[0].name, "a");
    EXPECT_EQ(plans[0].shade_output, "label");
    EXPECT_EQ(plans[0].plotted_outputs, (std::vector<OutputSelector>{{"score", std::nullopt}}));
    EXPECT_EQ(plans[1].name, "b");
    // Each first group changed the answer: two probes per candidate.
    EXPECT_EQ(e.evaluations, 4u);
}

// ---------------------------------------------------------------------------
// The sweep plot

TEST(SweepPlot, NothingToPlotCostsNothing) {
    // An empty plotted list returns no figure before any evaluation is spent.
    Fixture f([](double x, std::int64_t) { return y_of(x); });
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("one", std::nullopt);
    EXPECT_FALSE(draw_sweep_plot(e, c, varied_x(1.0, {}), 9));
    EXPECT_EQ(e.evaluations, 0u);
}

TEST(SweepPlot, WithoutEvaluationsOnlyTheUserPointIsCollected) {
    Fixture f([](double x, std::int64_t) { return y_of(x); });
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    // The budget of 1 is already spent and 0 samples are asked for, so nothing is solved and no
    // figure results.
    FigureEvaluator e = f.evaluator("one", 1);
    e.evaluations = 1;
    EXPECT_FALSE(draw_sweep_plot(e, c, varied_x(1.0), 0));
    EXPECT_TRUE(f.stand->seen_x.empty());
}

TEST(SweepPlot, WalksOutwardFromTheValueWithinItsBounds) {
    Fixture f([](double, std::int64_t n) { return y_of(static_cast<double>(n * n)); });
    // n = 3 is a whole number with a floor of 0, walked outward. The samples alternate 2, 4, 1, 5,
    // 0 until the floor stops the downward side, then continue upward 6 to 15 to fill the 15
    // re-solves.
    FigureContext c = f.context("one", {{"n", int_input(3)}});
    VariedInput n;
    n.name = "n";
    n.label = "a count";
    n.value = 3;
    n.integer = true;
    n.minimum = 0.0;
    n.walk_outward = true;
    n.plotted_outputs = {{"y", std::nullopt}};
    FigureEvaluator e = f.evaluator("one", std::nullopt);
    const std::optional<FigureParts> parts = draw_sweep_plot(e, c, n, 9);
    ASSERT_TRUE(parts);
    // 16 answered points: the user's own and 15 re-solves.
    EXPECT_EQ(f.stand->seen_n, (std::vector<std::int64_t>{2, 4, 1, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(parts->title, "The output as a count varies");
    EXPECT_TRUE(parts->caption.starts_with("The output as n runs from 0 to 15, every other input as you entered it "
                                           "(16 solutions). Marked: your n = 3 gives y = 9."))
        << parts->caption;
    EXPECT_TRUE(contains(parts->body, "<circle class=\"zvp-d\""));  // whole numbers: dots
}

// y = 2 x, answered only for x from lo to hi.
Computation answered_between(double lo, double hi) {
    // Rejects every x outside [lo, hi] by returning nullopt.
    return [lo, hi](double x, std::int64_t) -> std::optional<Outputs> {
        if (x < lo || x > hi) return std::nullopt;
        return y_of(2 * x);
    };
}

TEST(SweepPlot, RefinesInsideANarrowAnswerablePart) {
    // Budget 60 and 41 samples around x = 1.0; answers exist only in [0.6, 1.25].
    Fixture f(answered_between(0.6, 1.25));
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("one", 60);
    VariedInput x = varied_x(1.0);
    x.unit = "m";
    const std::optional<FigureParts> parts = draw_sweep_plot(e, c, x, 41);
    ASSERT_TRUE(parts);
    // 40 samples of the first pass answer 16 (with the user's own, 17 of 41)
    // and leave 20 evaluations: 10 intervals between the points around the
    // answered part, 0.5875 to 1.2625, coarse to fine; 0.925 was solved.
    ASSERT_EQ(f.stand->seen_x.size(), 48u);
    // The eight calls after the first 40 are midpoints of the 0.135-wide intervals from 0.5875 to
    // 1.2625, outermost first: 0.655 = (0.5875 + 0.7225) / 2. The inner interval edges 0.7225 to
    // 1.1275 follow.
    const std::vector<double> refinement(f.stand->seen_x.begin() + 40, f.stand->seen_x.end());
    EXPECT_EQ(refinement, (std::vector<double>{0.655, 1.1949999999999998, 0.79, 1.06, 0.7225, 0.8574999999999999,
                                               0.9924999999999999, 1.1274999999999999}));
    EXPECT_EQ(parts->caption,
              "The output as x runs from 0.625 to 1.225 m, every other input as you entered it (25 solutions). "
              "Marked: your x = 1 m gives y = 2.");
    // 48 solves plus the user's own point make 49 tried. The 16 answered first-pass samples, 8
    // refinements and the user's point make 25 answered.
    EXPECT_EQ(parts->sweep_samples, (SampleTally{25, 49}));
}

TEST(SweepPlot, MostlyUnansweredSamplesDrawNothing) {
    // Even refined, the answers between 0.9 and 1.08 are 12 of 48 samples.
    Fixture f(answered_between(0.9, 1.08));
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("one", 60);
    // draw_sweep also reports why nothing was drawn, which draw_sweep_plot does not.
    const SweepDrawing sweep = draw_sweep(e, c, varied_x(1.0), 41);
    EXPECT_FALSE(sweep.parts);
    EXPECT_TRUE(sweep.too_few_answers);
    EXPECT_EQ(f.stand->seen_x.size(), 48u);
    // Nothing drawn for another reason is no such verdict.
    Fixture flat([](double, std::int64_t) { return y_of(5.0); });
    FigureContext fc = flat.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator fe = flat.evaluator("one", std::nullopt);
    // A flat y draws nothing too, but that is not counted as too few answers.
    EXPECT_FALSE(draw_sweep(fe, fc, varied_x(1.0), 9).too_few_answers);
}

TEST(SweepPlot, HalfOfTheSamplesAnsweredIsEnough) {
    struct Case {
        SampleTally tally;
        bool enough;
    };
    // Half or more answered is enough: 5 of 10 is exactly half and passes, 5 of 11 falls short,
    // and 0 of 1 fails.
    const Case cases[] = {
        {{3, 61}, false}, {{5, 11}, false}, {{5, 10}, true}, {{6, 10}, true}, {{1, 1}, true}, {{0, 1}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(answers_enough(k.tally), k.enough) << k.tally.answered << " of " << k.tally.tried;

    std::vector<Figure> figures(4);
    figures[0].sweep_samples = SampleTally{21, 41};
    figures[2].sweep_samples = SampleTally{3, 61};
    figures[3].sweep_samples = SampleTally{5, 11};
    // Figure 1 has no tally and is skipped; figure 0, at 21 of 41, is enough.
    EXPECT_EQ(sweeps_with_too_few_answers(figures), (std::vector<std::size_t>{2, 3}));
}

TEST(SweepPlot, GapsAndRefusedSamplesAreToldInTheCaption) {
    Fixture f([](double x, std::int64_t) -> std::optional<Outputs> {
        if (x > 1.3 && x < 1.4) return std::nullopt;
        return y_of(2 * x);
    });
    // With 9 samples from 0.25 to 1.75 in steps of 0.1875, 0.625 falls in the burn interval and
    // 1.375 falls in the rejected gap.
    f.stand->burn_from = 0.6;
    f.stand->burn_to = 0.7;
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("one", 60);
    // The user's 1.0 is one of the 9 samples, so 8 were re-solved: 1 of 8 had no answer, 1 burnt,
    // and 7 of 9 are answered.
    const std::optional<FigureParts> parts = draw_sweep_plot(e, c, varied_x(1.0), 9);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->caption,
              "The output as x runs from 0.25 to 1.75, every other input as you entered it (7 solutions). Values in "
              "this range where the inputs admit no answer (1 of 8) are left out. 1 value that would take too long to "
              "compute here is left out. Marked: your x = 1 gives y = 2.");
    // Every sample tried counts, the refused one too.
    EXPECT_EQ(parts->sweep_samples, (SampleTally{7, 9}));
    // The line breaks at the gap.
    EXPECT_NE(parts->body.find(" M", parts->body.find("<path class=\"zvp-c\"")), std::string::npos) << parts->body;
}

TEST(SweepPlot, AFlatLineWithClassesDrawsOnlyTheShading) {
    // y stays at 5 while the class turns from "low" to "high" at x = 1.
    Fixture f([](double x, std::int64_t) -> std::optional<Outputs> {
        return Outputs{{"y", JsonValue::number(5.0)}, {"c", JsonValue::string(x < 1.0 ? "low" : "high")}};
    });
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    VariedInput x = varied_x(1.0);
    x.shade_output = "c";
    FigureEvaluator e = f.evaluator("one", std::nullopt);
    const std::optional<FigureParts> parts = draw_sweep_plot(e, c, x, 9);
    ASSERT_TRUE(parts);
    // With a flat y the title names the class, and the body draws only shaded rectangles with no
    // line or marker.
    EXPECT_EQ(parts->title, "The class as the input varies");
    EXPECT_EQ(parts->caption,
              "The class as x runs from 0.25 to 1.75, every other input as you entered it (9 solutions). "
              "Shaded by the class: low, high.");
    // One rectangle class per class value, "low" and "high".
    EXPECT_TRUE(contains(parts->body, "<rect class=\"zvp-s\""));
    EXPECT_TRUE(contains(parts->body, "<rect class=\"zvp-s2\""));
    EXPECT_FALSE(contains(parts->body, "<path"));
    EXPECT_FALSE(contains(parts->body, "zvp-m\""));

    // The same without classes says nothing.
    Fixture flat([](double, std::int64_t) { return y_of(5.0); });
    FigureContext fc = flat.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator fe = flat.evaluator("one", std::nullopt);
    EXPECT_FALSE(draw_sweep_plot(fe, fc, varied_x(1.0), 9));
}

TEST(SweepPlot, OneSeriesKeepsTheAxisTitleOfTheFirstSelector) {
    // y is null except at x = 1, while y2 follows x.
    Fixture f([](double x, std::int64_t) -> std::optional<Outputs> {
        return Outputs{{"y", x == 1.0 ? JsonValue::number(7.0) : JsonValue::null()}, {"y2", JsonValue::number(x)}};
    });
    FigureContext c = f.context("one", {{"x", float_input(1.0)}});
    FigureEvaluator e = f.evaluator("one", std::nullopt);
    const std::optional<FigureParts> parts =
        draw_sweep_plot(e, c, varied_x(1.0, {{"y", std::nullopt}, {"y2", std::nullopt}}), 9);
    ASSERT_TRUE(parts);
    // Only one series gets a line, yet the axis keeps the title of y, the first selector, and the
    // lone y value is written as a point label.
    EXPECT_TRUE(contains(parts->body, "rotate(-90)\" text-anchor=\"middle\">The output</text>")) << parts->body;
    EXPECT_TRUE(contains(parts->body, "<path class=\"zvp-c\""));
    EXPECT_FALSE(contains(parts->body, "<path class=\"zvp-c2\""));
    EXPECT_TRUE(contains(parts->body, ">y = 7 at x = 1</text>"));
}

}  // namespace
}  // namespace zv::figure_sweeps_test
