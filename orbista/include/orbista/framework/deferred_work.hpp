// Work steps of a trial road: a computation tried first on machine words may
// not fit and then runs again on big integers, so the trial logs its work and
// it is charged, in the same order, only once the trial's result is kept.
#pragma once

#include <zv/base/result.hpp>

#include <cstdint>
#include <vector>

namespace orbista {

class WorkCharge {
public:
    // Charges at once through zv::work_steps.
    static WorkCharge immediate() { return WorkCharge(false); }
    // Logs the work for replay().
    static WorkCharge deferred() { return WorkCharge(true); }

    zv::Status operator()(std::uint64_t count);

    // Charges what was logged, in order; the first failure ends it as it
    // would have ended the computation charged at once.
    zv::Status replay() const;

    // The outcome of a kept trial: the logged work charged first, then the
    // trial's own error (its work up to that error is what was logged).
    template <class T>
    zv::Result<T> settle(zv::Result<T> outcome) const {
        TRY_STATUS(replay());
        return outcome;
    }

private:
    explicit WorkCharge(bool deferred) : deferred_(deferred) {}

    bool deferred_ = false;
    std::vector<std::uint64_t> log_;
};

}  // namespace orbista
