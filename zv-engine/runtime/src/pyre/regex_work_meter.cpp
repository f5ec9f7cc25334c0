#include "regex_work_meter.hpp"

#include <zv/base/thread_cpu_time.hpp>
#include <zv/pyre/compiled_pattern.hpp>

#include <algorithm>

namespace zv::regex_work_meter {

namespace regex_work_meter_impl {

// A build with the address and undefined-behaviour checks runs the runtime's
// own code several times slower; its calls get the same work, not the same
// time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kInstrumentedSlowdown = 4;
#else
constexpr int kInstrumentedSlowdown = 1;
#endif

}  // namespace regex_work_meter_impl

std::chrono::nanoseconds call_time_limit(std::size_t haystack_bytes) {
    const std::chrono::nanoseconds limit =
        kRegexCallTimeLimit + kRegexCallTimePerByte * static_cast<std::int64_t>(haystack_bytes);
    return limit * regex_work_meter_impl::kInstrumentedSlowdown;
}

bool WorkMeter::charge(std::uint64_t units) {
    if (exhausted_) return false;
    since_reading_ += units;
    if (since_reading_ < kUnitsBetweenReadings) return true;
    since_reading_ = 0;
    // Ordinary calls never read the clock; the work before the first
    // reading is bounded by the units between readings.
    const std::chrono::nanoseconds now = thread_cpu_time();
    if (!first_reading_) {
        first_reading_ = now - excluded_;
        return true;
    }
    exhausted_ = now - *first_reading_ - excluded_ > call_time_limit(haystack_bytes_);
    return !exhausted_;
}

void WorkMeter::begin_attempt(std::size_t haystack_bytes, std::size_t start) {
    haystack_bytes_ = std::max(haystack_bytes_, haystack_bytes);
    position_ = start;
}

bool WorkMeter::charge_report(std::size_t position) {
    const std::size_t moved = position > position_ ? position - position_ : position_ - position;
    position_ = position;
    return charge(kCalloutUnits + moved);
}

}  // namespace zv::regex_work_meter
