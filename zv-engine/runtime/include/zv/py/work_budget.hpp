// Per-thread step accounting: the answer figures bound the cost of the
// computations they repeat by setting a limit around them.
#pragma once

#include <zv/base/result.hpp>

#include <cstdint>

namespace zv {

// Counts one step; past the limit it fails with Unsupported "work limit"
// (the step still counts).
Status work_step();
// Counts `count` steps as that many calls of work_step would, ending at the
// first one that fails.
Status work_steps(std::uint64_t count);
std::uint64_t work_counter();
void set_work_limit(std::uint64_t limit);
// Returns whether a step failed for the limit since the last call, and clears it.
bool take_work_limit_hit();

}  // namespace zv
