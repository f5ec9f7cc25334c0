// The evaluation budget of a figure request: the count, the work steps and
// the 250 ms cap, measured on a stand-in procedure that spends a chosen
// number of work steps, under a clock moved by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "zv/native/arg_map.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/figures/figure_evaluator.hpp"
#include "zv/py/work_budget.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_evaluator_test {
namespace {

constexpr const char* cost_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "cost", "name": "Spends steps", "primary": "y", "native": true,
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "steps to spend", "type": "integer"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the steps spent"}]}
  ]
})json";

// Spends n work steps; a negative n is rejected, a step refused by the work
// limit ends the computation as a defect would.
const ModelPack& cost_pack() {
    // Loaded once per process and shared by every test.
    static const ModelPack pack = [] {
        ModelPack loaded = *load_model_pack(cost_model);
        // n is read as an Integer and y is n itself, so a solve with n = 5000 spends 5000 steps
        // inside the procedure.
        loaded.native = [](std::string_view, const ArgMap& args) -> NativeResult {
            const auto& n = std::get<ProcedureArg::Integer>(args.at("n").data).value;
            if (n < 0) return NativeResult{NativeResult::Rejected{"n must be at least 0"}};
            for (std::int64_t i = 0; i < n; ++i)
                if (!work_step()) return NativeResult{NativeResult::NotHandled{}};
            return NativeResult{NativeResult::Solved{{{"y", JsonValue::integer(n)}}, 0.0}};
        };
        return loaded;
    }();
    return pack;
}

RequestInputs steps(std::int64_t n) { return {{"n", int_input(n)}}; }

// The work steps solve itself takes around the procedure.
std::uint64_t solve_overhead() {
    // The counter's rise across a solve with n = 0 is the cost outside the procedure.
    const std::uint64_t c0 = work_counter();
    (void)solve(cost_pack(), "cost", steps(0), std::nullopt);
    return work_counter() - c0;
}

// Starts at one second. Each clock captures the shared pointer, so advance_us moves every clock
// already handed out.
struct ManualClock {
    std::shared_ptr<std::chrono::nanoseconds> now = std::make_shared<std::chrono::nanoseconds>(1'000'000'000);
    FigureClock clock() const {
        return [now = now] { return *now; };
    }
    void advance_us(std::int64_t us) { *now += std::chrono::microseconds(us); }
};

// Evaluator for cost with an optional budget and time hint.
FigureEvaluator evaluator(const ManualClock& clock, std::optional<std::uint64_t> budget = std::nullopt,
                          std::optional<double> hint = std::nullopt) {
    return make_figure_evaluator(cost_pack(), "cost", std::nullopt, budget, hint, clock.clock());
}

TEST(FigureEvaluator, BudgetAndTimeHintAsGiven) {
    ManualClock clock;
    // No budget gives 400; 0 is raised to 1, 5000 is capped at 400, and 37 is kept.
    EXPECT_EQ(evaluator(clock).budget, 400u);
    EXPECT_EQ(evaluator(clock, 0).budget, 1u);
    EXPECT_EQ(evaluator(clock, 5000).budget, 400u);
    EXPECT_EQ(evaluator(clock, 37).budget, 37u);
    // A positive hint is kept, while zero, negative and NaN hints are dropped.
    EXPECT_EQ(evaluator(clock, 1, 20.0).time_hint, 20.0);
    EXPECT_FALSE(evaluator(clock, 1, 0.0).time_hint);
    EXPECT_FALSE(evaluator(clock, 1, -5.0).time_hint);
    EXPECT_FALSE(evaluator(clock, 1, std::numeric_limits<double>::quiet_NaN()).time_hint);
}

TEST(FigureEvaluator, FirstEvaluationMeasuresTheCostOfOneSolve) {
    ManualClock clock;
    FigureEvaluator cheap = evaluator(clock);
    ASSERT_TRUE(evaluate_with_inputs(cheap, steps(150)));
    // A solve of 150 steps plus overhead is recorded as 2000 steps, both per evaluation and as
    // steps used.
    EXPECT_EQ(cheap.steps_per_evaluation, 2000u);
    EXPECT_EQ(cheap.steps_used, 2000u);
    EXPECT_EQ(cheap.limited_evaluations, 0u);

    // The larger solve is recorded at its measured cost, overhead plus 5000.
    const std::uint64_t expected = solve_overhead() + 5000;
    FigureEvaluator costly = evaluator(clock);
    ASSERT_TRUE(evaluate_with_inputs(costly, steps(5000)));
    EXPECT_EQ(costly.steps_per_evaluation, expected);
    EXPECT_EQ(costly.steps_used, expected);
    EXPECT_EQ(costly.evaluations, 1u);
}

TEST(FigureEvaluator, StepBudgetsAndCountLimits) {
    ManualClock clock;
    FigureEvaluator e = evaluator(clock);
    // There is no step budget before a solve cost is known.
    EXPECT_FALSE(evaluation_step_budget(e));
    // A known cost of 0 is raised to 2000.
    take_known_solve_cost(e, 0);
    EXPECT_EQ(e.steps_per_evaluation, 2000u);
    // 1,200,000 is 600 evaluations of 2000 steps, while the count limit stays 400.
    EXPECT_EQ(evaluation_step_budget(e), 1'200'000u);
    EXPECT_EQ(evaluation_count_limit(e), 400u);

    FigureEvaluator fast_hint = evaluator(clock, std::nullopt, 0.5);
    take_known_solve_cost(fast_hint, 2000);
    // A hint of 0.5 gives 400 x 2000 = 800,000 steps.
    EXPECT_EQ(evaluation_step_budget(fast_hint), 400u * 2000u);
    FigureEvaluator slow_hint = evaluator(clock, std::nullopt, 45.0);
    take_known_solve_cost(slow_hint, 2000);
    // A hint of 45 gives only 10 x 2000 = 20,000 steps.
    EXPECT_EQ(evaluation_step_budget(slow_hint), 10u * 2000u);

    FigureEvaluator expensive = evaluator(clock, 10, 10.0);
    take_known_solve_cost(expensive, 25000);
    // With budget 10 and hint 10 the count limit is 400, not 10, and the step budget is 45 x
    // 25,000 = 1,125,000.
    EXPECT_EQ(evaluation_count_limit(expensive), 400u);
    EXPECT_EQ(evaluation_step_budget(expensive), 45u * 25000u);
    FigureEvaluator without_hint = evaluator(clock, 10);
    take_known_solve_cost(without_hint, 25000);
    // Without a hint, the given budget of 10 is the count limit.
    EXPECT_EQ(evaluation_count_limit(without_hint), 10u);
}

TEST(FigureEvaluator, BudgetOfOneIsSpentByTheFirstEvaluation) {
    ManualClock clock;
    // Budget 0 is raised to 1.
    FigureEvaluator e = evaluator(clock, 0);
    ASSERT_TRUE(evaluate_with_inputs(e, steps(1)));
    EXPECT_EQ(evaluations_left(e), 0u);
    EXPECT_FALSE(evaluation_allowed(e));
    // A refused evaluation is not counted.
    EXPECT_FALSE(evaluate_with_inputs(e, steps(1)));
    EXPECT_EQ(e.evaluations, 1u);
}

TEST(FigureEvaluator, RunawayEvaluationStopsAtItsOwnLimit) {
    const std::uint64_t overhead = solve_overhead();
    ManualClock clock;
    FigureEvaluator e = evaluator(clock);
    take_known_solve_cost(e, 0);
    // One eighth of the 1,200,000-step budget: 150,000 steps, then the step
    // that passes the limit fails and still counts.
    EXPECT_FALSE(evaluate_with_inputs(e, steps(400'000)));
    EXPECT_TRUE(e.limit_hit);
    EXPECT_EQ(e.evaluations, 1u);
    EXPECT_EQ(e.limited_evaluations, 1u);
    // At least the 150,000 allowed steps plus the refused one.
    EXPECT_GE(e.steps_used, 150'001u);
    EXPECT_LE(e.steps_used, 150'001u + overhead + 16);
    EXPECT_EQ(e.total_steps, e.steps_used);
    // The thread's limit is lifted again, and the next evaluation runs freely.
    ASSERT_TRUE(evaluate_with_inputs(e, steps(10)));
    EXPECT_FALSE(e.limit_hit);
    EXPECT_FALSE(take_work_limit_hit());
    // 200,000 steps pass, more than the runaway evaluation's limit of 150,000.
    for (int i = 0; i < 200'000; ++i) ASSERT_TRUE(work_step());
}

TEST(FigureEvaluator, FailedSolvesCountAndGiveNothing) {
    ManualClock clock;
    FigureEvaluator e = evaluator(clock);
    // A negative n is rejected, and empty inputs lack n. Both count, and the cost is still
    // learned.
    EXPECT_FALSE(evaluate_with_inputs(e, steps(-1)));
    EXPECT_FALSE(evaluate_with_inputs(e, {}));  // a missing input
    EXPECT_EQ(e.evaluations, 2u);
    EXPECT_TRUE(e.steps_per_evaluation);
}

TEST(FigureEvaluator, TheTimeCapEndsEveryEvaluation) {
    ManualClock clock;
    FigureEvaluator e = evaluator(clock);
    // 249,999 µs after creation is still inside the 250 ms cap, but 250,000 µs is not.
    clock.advance_us(249'999);
    EXPECT_TRUE(evaluation_allowed(e));
    clock.advance_us(1);
    EXPECT_FALSE(evaluation_allowed(e));
    EXPECT_EQ(evaluations_left(e), 0u);
    EXPECT_FALSE(evaluate_with_inputs(e, steps(1)));
    // A refused evaluation is not counted.
    EXPECT_EQ(e.evaluations, 0u);
}

TEST(FigureEvaluator, EvaluationsLeftByCountStepsAndTime) {
    ManualClock clock;
    struct Case {
        std::uint64_t evaluations, limited, total_steps, steps_used;
        std::optional<std::uint64_t> s;
        std::int64_t elapsed_us;
        std::uint64_t expected;
    };
    // 400 and 401 evaluations leave none by count, and 250 ms elapsed leaves none by time.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, std::nullopt, 0, 400},
        {10, 0, 0, 0, std::nullopt, 0, 390},
        // Steps: (1,200,000 - 60,000) / 5000 on average = 228.
        {10, 10, 50'000, 60'000, 2000, 0, 228},
        // Time: 2 ms per evaluation so far leaves 230 ms for 115 more.
        {10, 10, 50'000, 60'000, 2000, 20'000, 115},
        // Without limited evaluations the average cost is S: 100,000 / 2000.
        {1, 0, 0, 1'100'000, 2000, 0, 50},
        {400, 0, 0, 0, std::nullopt, 0, 0},
        {401, 0, 0, 0, std::nullopt, 0, 0},
        {1, 0, 0, 2000, 2000, 250'000, 0},
    };
    // Each case gets a fresh clock, so elapsed_us counts from that evaluator's creation.
    for (const Case& c : cases) {
        ManualClock local;
        FigureEvaluator e = evaluator(local);
        // Fields are set directly to reach each state without running solves.
        e.evaluations = c.evaluations;
        e.limited_evaluations = c.limited;
        e.total_steps = c.total_steps;
        e.steps_used = c.steps_used;
        e.steps_per_evaluation = c.s;
        local.advance_us(c.elapsed_us);
        EXPECT_EQ(evaluations_left(e), c.expected) << c.evaluations << " " << c.elapsed_us;
    }
}

}  // namespace
}  // namespace zv::figure_evaluator_test
