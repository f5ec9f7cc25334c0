// The processor time the calling thread has used: the measure of a budget
// that other busy threads and a loaded machine must not eat into.
#pragma once

#include <chrono>

namespace zv {

// Processor time of the calling thread since it started; zero where the
// platform cannot tell.
std::chrono::nanoseconds thread_cpu_time() noexcept;

}  // namespace zv
