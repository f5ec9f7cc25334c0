// The one platform call of the runtime's time budgets.
#include <zv/base/thread_cpu_time.hpp>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

namespace zv {

// Returns the CPU time the calling thread has used so far, kernel plus user time on Windows; when
// the platform call fails the result is zero nanoseconds rather than an error.
std::chrono::nanoseconds thread_cpu_time() noexcept {
#if defined(_WIN32)
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return {};
    auto ticks = [](const FILETIME& t) {
        // Joins the high and low 32-bit halves into one 64-bit count of 100-nanosecond ticks.
        return (static_cast<long long>(t.dwHighDateTime) << 32) | static_cast<long long>(t.dwLowDateTime);
    };
    // FILETIME counts 100-nanosecond ticks.
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
#else
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return {};
    // The whole seconds and the nanoseconds within the second are summed into one duration.
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#endif
}

}  // namespace zv
