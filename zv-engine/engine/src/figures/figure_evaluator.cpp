/*
 * Meters the re-solves made while drawing figures, against a count cap, an optional step budget
 * and a wall-clock limit. The first solve's cost, measured or handed in through
 * take_known_solve_cost, sets steps_per_evaluation. Every later solve then runs under a work limit
 * derived from it. evaluation_allowed checks all three limits, evaluate_with_inputs runs one solve
 * and records its cost, and evaluations_left estimates how many more solves fit.
 */
#include <zv/solve/outcome.hpp>
#include "zv/figures/figure_evaluator.hpp"

#include <cmath>
#include <limits>

#include "zv/py/work_budget.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_evaluator {

constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();
// A per-solve cost under 2000 steps is counted as 2000.
constexpr std::uint64_t least_solve_cost = 2000;
// With a time hint, a solve of at least this many steps switches the count cap to
// default_figure_budget.
constexpr std::uint64_t expensive_solve = 20000;

// Clamps at the maximum instead of wrapping, so adding to no_limit stays no_limit.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > no_limit - b ? no_limit : a + b; }

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > no_limit / a) return no_limit;
    return a * b;
}

// Truncation toward zero; NaN and negatives give 0, 2^64 and above saturate.
std::uint64_t saturating_u64(double x) {
    if (!(x > 0.0)) return 0;
    // Casting a double at or above 2^64 to uint64_t is undefined, so it is caught first.
    if (x >= 18446744073709551616.0) return no_limit;
    return static_cast<std::uint64_t>(x);
}

bool expensive_with_hint(const FigureEvaluator& e) {
    return e.time_hint.has_value() && e.steps_per_evaluation.has_value() &&
           *e.steps_per_evaluation >= expensive_solve;
}

}  // namespace zv::figure_evaluator

namespace zv {

FigureClock steady_figure_clock() {
    return [] { return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()); };
}

// The budget is default_figure_budget when absent or larger, and 1 when zero, so at least one
// solve is always allowed. A time hint is kept only if finite and positive.
FigureEvaluator make_figure_evaluator(const ModelPack& model, std::string_view key,
                                      std::optional<std::string> target, std::optional<std::uint64_t> budget,
                                      std::optional<double> time_hint, FigureClock clock) {
    FigureEvaluator evaluator;
    evaluator.model = &model;
    evaluator.key = std::string(key);
    evaluator.target = std::move(target);
    evaluator.clock = clock ? std::move(clock) : steady_figure_clock();
    evaluator.start = evaluator.clock();
    if (time_hint && std::isfinite(*time_hint) && *time_hint > 0.0) evaluator.time_hint = time_hint;
    std::uint64_t allowed = budget.value_or(default_figure_budget);
    if (allowed > default_figure_budget) allowed = default_figure_budget;
    if (allowed == 0) allowed = 1;
    evaluator.budget = allowed;
    return evaluator;
}

void take_known_solve_cost(FigureEvaluator& evaluator, std::uint64_t steps) {
    evaluator.steps_per_evaluation = steps > figure_evaluator::least_solve_cost ? steps : figure_evaluator::least_solve_cost;
}

std::uint64_t evaluation_count_limit(const FigureEvaluator& evaluator) {
    return figure_evaluator::expensive_with_hint(evaluator) ? default_figure_budget : evaluator.budget;
}

// No budget until a cost is known. With hint h it is cost times min(450/h, 400): s=5000, h=3 gives
// 150 solves, so 750000 steps. Without a hint it is 1.5 times cost times the count budget, e.g.
// 2000 × 10 × 3 / 2 = 30000.
std::optional<std::uint64_t> evaluation_step_budget(const FigureEvaluator& evaluator) {
    if (!evaluator.steps_per_evaluation) return std::nullopt;
    const std::uint64_t s = *evaluator.steps_per_evaluation;
    if (evaluator.time_hint) {
        double solves = 450.0 / *evaluator.time_hint;
        if (solves > 400.0) solves = 400.0;
        return figure_evaluator::saturating_u64(static_cast<double>(s) * solves);
    }
    return figure_evaluator::saturating_mul(figure_evaluator::saturating_mul(s, evaluator.budget), 3) / 2;
}

std::uint64_t elapsed_microseconds(const FigureEvaluator& evaluator) {
    const std::chrono::nanoseconds now = evaluator.clock();
    // A clock that has not moved or runs backwards gives 0.
    if (now <= evaluator.start) return 0;
    return static_cast<std::uint64_t>((now - evaluator.start).count() / 1000);
}

bool evaluation_allowed(const FigureEvaluator& evaluator) {
    if (evaluator.evaluations >= evaluation_count_limit(evaluator)) return false;
    if (const std::optional<std::uint64_t> t = evaluation_step_budget(evaluator); t && *t <= evaluator.steps_used)
        return false;
    return elapsed_microseconds(evaluator) < figure_time_limit_us;
}

std::optional<SolveResult> evaluate_with_inputs(FigureEvaluator& evaluator, const RequestInputs& inputs) {
    using figure_evaluator::saturating_add;
    if (!evaluation_allowed(evaluator)) return std::nullopt;
    ++evaluator.evaluations;  // before the solve: a failed solve still counts
    const std::uint64_t c0 = work_counter();
    SolveResult answer;
    // Each metered solve may take the larger of 1.5 times the cost and an eighth of the budget,
    // capped at the steps left and at least 1. E.g. s=4000, T=100000, 90000 used: max(6000, 12500)
    // is 12500, cut to the 10000 remaining.
    if (evaluator.steps_per_evaluation) {
        const std::uint64_t s = *evaluator.steps_per_evaluation;
        const std::uint64_t t = *evaluation_step_budget(evaluator);
        std::uint64_t limit = saturating_add(s, s / 2);
        if (t / 8 > limit) limit = t / 8;
        const std::uint64_t remaining = t - evaluator.steps_used;  // T > steps used, tested above
        if (remaining < limit) limit = remaining;
        if (limit < 1) limit = 1;
        // The work limit is an absolute counter value, so it is set as c0 plus the allowance; any
        // stale hit flag is cleared first.
        set_work_limit(saturating_add(c0, limit));
        (void)take_work_limit_hit();
        answer = solve(*evaluator.model, evaluator.key, inputs, evaluator.target);
        // The limit is lifted again right after the solve, so other work outside this solve runs
        // without it.
        set_work_limit(figure_evaluator::no_limit);
        evaluator.limit_hit = take_work_limit_hit();
        const std::uint64_t d = work_counter() - c0;
        evaluator.steps_used = saturating_add(evaluator.steps_used, d);
        evaluator.total_steps = saturating_add(evaluator.total_steps, d);
        ++evaluator.limited_evaluations;
        // A solve that reaches the limit gives no answer, even if it finished.
        if (evaluator.limit_hit) return std::nullopt;
    } else {
        set_work_limit(figure_evaluator::no_limit);
        answer = solve(*evaluator.model, evaluator.key, inputs, evaluator.target);
        const std::uint64_t d = work_counter() - c0;
        take_known_solve_cost(evaluator, d);
        // The first, unmetered solve sets the steps used to its cost (at least 2000) rather than
        // adding to it.
        evaluator.steps_used = *evaluator.steps_per_evaluation;
    }
    if (answer.outcome != Outcome::Solved) return std::nullopt;
    return answer;
}

// The smallest of three counts: solves left under the count cap, steps left divided by the average
// metered cost (or the base cost before any metered solve), and time left divided by the average
// time per solve so far.
std::uint64_t evaluations_left(const FigureEvaluator& evaluator) {
    std::uint64_t n = 0;
    if (figure_evaluator::expensive_with_hint(evaluator)) {
        n = evaluator.evaluations >= default_figure_budget ? 0 : default_figure_budget - evaluator.evaluations;
    } else {
        n = evaluator.evaluations >= evaluator.budget ? 0 : evaluator.budget - evaluator.evaluations;
    }
    if (const std::optional<std::uint64_t> t = evaluation_step_budget(evaluator)) {
        std::uint64_t average = *evaluator.steps_per_evaluation;
        if (evaluator.limited_evaluations != 0) {
            average = evaluator.total_steps / evaluator.limited_evaluations;
            if (average < 1) average = 1;
        }
        const std::uint64_t remaining = *t > evaluator.steps_used ? *t - evaluator.steps_used : 0;
        const std::uint64_t affordable = remaining / average;
        if (affordable < n) n = affordable;
    }
    const std::uint64_t e = elapsed_microseconds(evaluator);
    if (e >= figure_time_limit_us) return 0;
    // With no solve made yet there is no time per solve to divide by.
    if (evaluator.evaluations == 0) return n;
    std::uint64_t per = e / evaluator.evaluations;
    if (per < 1) per = 1;
    const std::uint64_t by_time = (figure_time_limit_us - e) / per;
    return by_time < n ? by_time : n;
}

}  // namespace zv
