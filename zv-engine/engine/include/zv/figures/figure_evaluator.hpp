// The re-solving state of one figure request. Every figure that changes an
// input re-solves the capability through evaluate_with_inputs, which bounds
// the whole request by a count of evaluations, a budget of work steps
// proportional to the cost of one solve, and 250 ms of wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// A monotonic clock reading; tests hand in a clock they move by hand.
using FigureClock = std::function<std::chrono::nanoseconds()>;

// std::chrono::steady_clock.
FigureClock steady_figure_clock();

// Wall-clock cap of one figure request.
inline constexpr std::uint64_t figure_time_limit_us = 250'000;
// Evaluations of a request without a "budget", and the most any budget gives.
inline constexpr std::uint64_t default_figure_budget = 400;

struct FigureEvaluator {
    const ModelPack* model = nullptr;
    std::string key;
    std::optional<std::string> target;
    FigureClock clock;
    std::chrono::nanoseconds start{0};
    std::optional<double> time_hint;  // milliseconds, positive and finite
    // Work steps one solve of these inputs takes (S); known after the first
    // evaluation or from the answer handed to the builder.
    std::optional<std::uint64_t> steps_per_evaluation;
    std::uint64_t evaluations = 0;
    std::uint64_t budget = default_figure_budget;  // 1 to 400
    std::uint64_t total_steps = 0;          // steps of the limited evaluations
    std::uint64_t limited_evaluations = 0;
    std::uint64_t steps_used = 0;           // charged against the step budget
    bool limit_hit = false;                 // the last limited evaluation ran out of steps
};

// Starts the clock. The budget is 400 when absent, at most 400, and 1 when 0;
// a time hint that is not positive and finite is dropped.
FigureEvaluator make_figure_evaluator(const ModelPack& model, std::string_view key,
                                      std::optional<std::string> target, std::optional<std::uint64_t> budget,
                                      std::optional<double> time_hint, FigureClock clock = steady_figure_clock());

// An answer solved before the request: S becomes max(steps, 2000), nothing
// is charged.
void take_known_solve_cost(FigureEvaluator& evaluator, std::uint64_t steps);

// The count limit C: 400 with a time hint when S >= 20000, else the budget.
std::uint64_t evaluation_count_limit(const FigureEvaluator& evaluator);
// The step budget T; nullopt while S is unknown.
std::optional<std::uint64_t> evaluation_step_budget(const FigureEvaluator& evaluator);
// Whole microseconds since the start (0 when the clock reads earlier).
std::uint64_t elapsed_microseconds(const FigureEvaluator& evaluator);

// Whether a further evaluation would be attempted: the count, the step
// budget (once known) and the time cap all still allow one.
bool evaluation_allowed(const FigureEvaluator& evaluator);

// Solves the capability with these inputs and the request's target: the
// answer when it is "SOLVED"; nullopt when a limit refuses the evaluation,
// the solve ran out of its step limit, or any other outcome.
std::optional<SolveResult> evaluate_with_inputs(FigureEvaluator& evaluator, const RequestInputs& inputs);

// How many more evaluations the limits allow, estimated from the steps and
// the time spent so far; changes nothing.
std::uint64_t evaluations_left(const FigureEvaluator& evaluator);

}  // namespace zv
