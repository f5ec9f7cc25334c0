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
    if (count == 0) return {};
    work_budget::WorkBudget& b = work_budget::budget;
    if (b.counter < b.limit && count <= b.limit - b.counter) {
        b.counter += count;
        return {};
    }
    // As many single steps would stop at the first one past the limit, which
    // still counts.
    b.counter = (b.counter < b.limit ? b.limit : b.counter) + 1;
    b.limit_reached = true;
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
