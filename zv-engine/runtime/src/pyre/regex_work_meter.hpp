// What one regular-expression call has spent. The engine reports back at
// every item of a pattern (a callout) and for its memory, the runner at every
// attempt; each report is weighed in rough units of work, and every so many
// units the thread's processor time is read. Once the call has used more
// than its time the meter refuses, and the call fails with the backtracking
// limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zv::regex_work_meter {

// Weights, chosen so that a unit is about a nanosecond or less: the engine
// moves over a byte of subject in about one, a callout costs ten to
// seventy, and an attempt's set-up more.
inline constexpr std::uint64_t kCalloutUnits = 16;
inline constexpr std::uint64_t kAttemptUnits = 64;
// Units between two readings of the clock: a reading costs a system call,
// and the work between two stays far below the time limit.
inline constexpr std::uint64_t kUnitsBetweenReadings = 1u << 13;

// The time a call over `haystack_bytes` of subject may take: the runaway
// limit, plus room for the linear work of a long subject (the calls that
// walk every match also build their items between the engine's runs, and
// the clock cannot tell those apart).
std::chrono::nanoseconds call_time_limit(std::size_t haystack_bytes);

class WorkMeter {
public:
    // Adds work; false once the call has used up its time.
    bool charge(std::uint64_t units);
    // An attempt over a haystack of this many bytes begins at `start`: the
    // engine's reports measure from there, and the call's time grows with
    // the longest haystack it has seen.
    void begin_attempt(std::size_t haystack_bytes, std::size_t start);
    // The engine reports from `position`: one callout plus the bytes it moved
    // over since the last report (forward scans and the jumps back alike).
    bool charge_report(std::size_t position);
    bool exhausted() const { return exhausted_; }
    // Time that does not count against the call: the engine's stack memory
    // being faulted in, which the memory limit bounds and which a loaded
    // machine can slow many times over.
    void exclude(std::chrono::nanoseconds spent) { excluded_ += spent; }

private:
    std::uint64_t since_reading_ = 0;
    std::optional<std::chrono::nanoseconds> first_reading_;
    std::chrono::nanoseconds excluded_{0};
    std::size_t haystack_bytes_ = 0;
    std::size_t position_ = 0;
    bool exhausted_ = false;
};

}  // namespace zv::regex_work_meter
