#include "regex_work_meter.hpp"

#include <zv/base/thread_cpu_time.hpp>
#include <zv/pyre/compiled_pattern.hpp>

namespace zv::regex_work_meter {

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
    exhausted_ = now - *first_reading_ - excluded_ > kRegexCallTimeLimit;
    return !exhausted_;
}

bool WorkMeter::charge_report(std::size_t position) {
    const std::size_t moved = position > position_ ? position - position_ : position_ - position;
    position_ = position;
    return charge(kCalloutUnits + moved);
}

}  // namespace zv::regex_work_meter
