// Work charged at once or logged for a trial road.
#include <orbista/framework/deferred_work.hpp>

#include <zv/py/work_budget.hpp>

namespace orbista {

zv::Status WorkCharge::operator()(std::uint64_t count) {
    if (!deferred_) return zv::work_steps(count);
    log_.push_back(count);
    return {};
}

zv::Status WorkCharge::replay() const {
    for (const std::uint64_t count : log_) TRY_STATUS(zv::work_steps(count));
    return {};
}

}  // namespace orbista
