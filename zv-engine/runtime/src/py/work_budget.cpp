#include <zv/py/work_budget.hpp>

#include <limits>

namespace zv {

namespace work_budget {

struct WorkBudget {
    std::uint64_t counter = 0;
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    bool limit_reached = false;
};

// Each thread counts its own steps; nothing is shared.
thread_local WorkBudget budget;

}  // namespace work_budget

Status work_step() {
    ++work_budget::budget.counter;  // wraps at 2^64 by unsigned arithmetic
    if (work_budget::budget.counter <= work_budget::budget.limit) return {};
    work_budget::budget.limit_reached = true;
    return unsupported_error("work limit");
}

Status work_steps(std::uint64_t count) {
    work_budget::WorkBudget& budget = work_budget::budget;
    const std::uint64_t room = budget.counter <= budget.limit ? budget.limit - budget.counter : 0;
    if (count <= room || budget.limit == std::numeric_limits<std::uint64_t>::max()) {
        budget.counter += count;
        return {};
    }
    budget.counter += room + 1;  // the step that passes the limit counts, as in work_step
    budget.limit_reached = true;
    return unsupported_error("work limit");
}

std::uint64_t work_counter() { return work_budget::budget.counter; }

void set_work_limit(std::uint64_t limit) { work_budget::budget.limit = limit; }

bool take_work_limit_hit() {
    const bool hit = work_budget::budget.limit_reached;
    work_budget::budget.limit_reached = false;
    return hit;
}

}  // namespace zv
