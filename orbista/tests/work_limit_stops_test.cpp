// Every documented answered question of the built-in model solved again under
// a work limit that stops it part-way, as the answer figures do around their
// repeated solves. A stop must end the solve cleanly with the limit reported:
// a computation that returns early while building its output record must not
// lose the values already built (the sanitizer run reports any leak at exit).
#include "procedure_solve_support.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>
#include <zv/solve/solve_result.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace work_limit_stops_test {

namespace {

constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

// Output records are built in a computation's last steps, so every one of
// those is a stopping point; earlier ones are sampled evenly.
constexpr std::uint64_t every_last_steps = 400;
constexpr std::uint64_t spaced_earlier_points = 100;

// The limits k (steps after the start) to stop a solve of n steps at: all of
// n - 399 .. n, and evenly spaced ones in 1 .. n - 400.
std::vector<std::uint64_t> stopping_points(std::uint64_t n) {
    std::vector<std::uint64_t> points;
    const std::uint64_t last_from = n > every_last_steps ? n - every_last_steps + 1 : 1;
    const std::uint64_t earlier = last_from - 1;
    if (earlier > 0) {
        const std::uint64_t count = earlier < spaced_earlier_points ? earlier : spaced_earlier_points;
        for (std::uint64_t i = 1; i <= count; ++i) points.push_back(i * earlier / count);
    }
    for (std::uint64_t k = last_from; k <= n; ++k) points.push_back(k);
    return points;
}

struct LimitedSolve {
    zv::SolveResult answer;
    bool limit_hit = false;
};

LimitedSolve solve_with_limit(const zv::SolveRequest& request, std::uint64_t limit) {
    zv::set_work_limit(limit);
    (void)zv::take_work_limit_hit();
    LimitedSolve out{zv::solve(orbista::builtin_model(), request)};
    zv::set_work_limit(no_limit);
    out.limit_hit = zv::take_work_limit_hit();
    return out;
}

TEST(WorkLimitStops, EveryDocumentedSolveStopsCleanlyAtEachStoppingPoint) {
    const std::vector<zv_test::DocumentedForm> forms = zv_test::documented_solved_forms(orbista::builtin_model());
    ASSERT_FALSE(forms.empty());
    for (const zv_test::DocumentedForm& form : forms) {
        SCOPED_TRACE(form.question);
        const std::uint64_t start = zv::work_counter();
        const LimitedSolve full = solve_with_limit(form.request, no_limit);
        const std::uint64_t n = zv::work_counter() - start;
        ASSERT_EQ(full.answer.outcome, zv::Outcome::Solved) << procedure_test::answer_text(full.answer);
        ASSERT_FALSE(full.limit_hit);
        const std::string expected = procedure_test::answer_text(full.answer);

        for (const std::uint64_t k : stopping_points(n)) {
            const std::uint64_t c0 = zv::work_counter();
            const LimitedSolve limited = solve_with_limit(form.request, c0 + k);
            if (k < n) {
                EXPECT_TRUE(limited.limit_hit) << "stopped after " << k << " of " << n << " steps";
            }
            if (limited.answer.outcome == zv::Outcome::Solved) {
                EXPECT_EQ(procedure_test::answer_text(limited.answer), expected)
                    << "stopped after " << k << " of " << n << " steps";
            } else {
                EXPECT_TRUE(limited.limit_hit) << "stopped after " << k << " of " << n << " steps: "
                                               << procedure_test::answer_text(limited.answer);
            }
        }
    }
}

}  // namespace

}  // namespace work_limit_stops_test
