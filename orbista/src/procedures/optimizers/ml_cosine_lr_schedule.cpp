// Cosine annealing from lr_max at epoch 0 to eta_min at epoch T_max:
// eta_min + (lr_max - eta_min)(1 + cos(pi epoch / T_max)) / 2, evaluated in
// a fixed order of double operations.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "cosine_annealing.hpp"

#include <zv/py/compare.hpp>

#include <cstdint>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_cosine_lr_schedule_impl {

constexpr std::int64_t kLongestSchedule = 1000;

// 0 < lr_max, 0 <= eta_min < lr_max, left to right.
Result<bool> rates_in_range(const RuntimeValue& lr_max, const RuntimeValue& eta_min) {
    const RuntimeValue zero = zv::int_value(0);
    if (!TRY(zv::value_lt(zero, lr_max))) return false;
    if (!TRY(zv::value_le(zero, eta_min))) return false;
    return TRY(zv::value_lt(eta_min, lr_max));
}

// Whole numbers with 1 <= T_max <= 1000 and 0 <= epoch <= T_max, left to right.
Result<bool> epochs_in_range(const RuntimeValue& T_max, const RuntimeValue& epoch) {
    if (!zv::is_int_like(T_max)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), T_max))) return false;
    if (!TRY(zv::value_le(T_max, zv::int_value(kLongestSchedule)))) return false;
    if (!zv::is_int_like(epoch)) return false;
    if (!TRY(zv::value_le(zv::int_value(0), epoch))) return false;
    return TRY(zv::value_le(epoch, T_max));
}

Result<RuntimeValue> annealed_rate(const RuntimeValue& lr_max, const RuntimeValue& eta_min, const RuntimeValue& T_max,
                                   const RuntimeValue& epoch) {
    // The last epoch is eta_min itself, with no cosine evaluated.
    if (zv::values_equal(epoch, T_max)) return eta_min;
    return cosine_annealing::decayed_rate(lr_max, eta_min, epoch, T_max);
}

}  // namespace ml_cosine_lr_schedule_impl

// args: lr_max, eta_min (numbers with 0 <= eta_min < lr_max), T_max (1 to
// 1000), epoch (0 to T_max). Gives the dict {"lr"}.
Result<RuntimeValue> ml_cosine_lr_schedule(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& lr_max = args[0];
    const RuntimeValue& eta_min = args[1];
    const RuntimeValue& T_max = args[2];
    const RuntimeValue& epoch = args[3];

    TRY_STATUS(require_finite("lr_max", lr_max));
    TRY_STATUS(require_finite("eta_min", eta_min));
    TRY_STATUS(ensure(TRY(ml_cosine_lr_schedule_impl::rates_in_range(lr_max, eta_min)),
                      "need lr_max > 0 and 0 <= eta_min < lr_max"));
    TRY_STATUS(ensure(TRY(ml_cosine_lr_schedule_impl::epochs_in_range(T_max, epoch)),
                      "1 <= T_max <= 1000 and 0 <= epoch <= T_max (whole numbers)"));

    const RuntimeValue lr = TRY(ml_cosine_lr_schedule_impl::annealed_rate(lr_max, eta_min, T_max, epoch));
    return finalise_outputs(shortcuts::named_dict({{"lr", lr}}));
}

DispatchEntry ml_cosine_lr_schedule_entry() {
    return {.key = "ml_cosine_lr_schedule",
            .computation = &ml_cosine_lr_schedule,
            .inputs = {"lr_max", "eta_min", "T_max", "epoch"}};
}

}  // namespace orbista
