// The warm-up cosine learning-rate schedule: a linear warm-up from
// start_factor · lr_max, then the cosine decay to eta_min, in doubles with
// integer step counts, each operation in a fixed order so that both runs of
// the checked run and every platform agree to the last bit.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "cosine_annealing.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_warmup_cosine_lr_schedule_impl {

// Tests left to right and stops at the first false: lr_max > 0, start_factor in (0, 1], eta_min >=
// 0, eta_min < lr_max.
Result<bool> warmup_rates_in_range(const RuntimeValue& lr_max, const RuntimeValue& start_factor,
                                   const RuntimeValue& eta_min) {
    const RuntimeValue zero = zv::int_value(0);
    if (!TRY(zv::value_lt(zero, lr_max))) return false;
    if (!TRY(zv::value_lt(zero, start_factor))) return false;
    if (!TRY(zv::value_le(start_factor, zv::int_value(1)))) return false;
    if (!TRY(zv::value_le(zero, eta_min))) return false;
    return TRY(zv::value_lt(eta_min, lr_max));
}

Result<bool> warmup_counts_in_range(const RuntimeValue& warmup, const RuntimeValue& total, const RuntimeValue& step) {
    // All three kinds are tested before the results are combined.
    const bool whole = zv::is_int_like(warmup);
    const bool whole_total = zv::is_int_like(total);
    const bool whole_step = zv::is_int_like(step);
    // A non-integer count is rejected here, before any comparison runs on it.
    if (!(whole && whole_total && whole_step)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), warmup))) return false;
    // warmup < total keeps total − warmup at least 1, so the cosine phase never divides by zero.
    if (!TRY(zv::value_lt(warmup, total))) return false;
    if (!TRY(zv::value_le(total, zv::int_value(1000)))) return false;
    if (!TRY(zv::value_le(zv::int_value(0), step))) return false;
    // step may equal total, the last step of the schedule.
    return TRY(zv::value_le(step, total));
}

// lr_max · (start_factor + ((1 − start_factor) · step) / warmup).
Result<RuntimeValue> warmup_rate(const RuntimeValue& lr_max, const RuntimeValue& start_factor, const RuntimeValue& warmup,
                                 const RuntimeValue& step) {
    // Example: lr_max 0.1, start_factor 0.1, warmup 10, step 5 gives rest 0.9, rise 0.9 · 5 / 10 =
    // 0.45, and 0.1 · 0.55 = 0.055 up to rounding; step 0 gives lr_max · start_factor.
    const RuntimeValue rest = TRY(zv::value_sub(zv::int_value(1), start_factor));
    const RuntimeValue rise = TRY(zv::value_truediv(TRY(zv::value_mul(rest, step)), warmup));
    return zv::value_mul(lr_max, TRY(zv::value_add(start_factor, rise)));
}

}  // namespace ml_warmup_cosine_lr_schedule_impl

// Inputs: lr_max, start_factor, warmup, total, eta_min, step. Gives {"lr": float}.
Result<RuntimeValue> ml_warmup_cosine_lr_schedule(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 6));
    const RuntimeValue& lr_max = args[0];
    const RuntimeValue& start_factor = args[1];
    const RuntimeValue& warmup = args[2];
    const RuntimeValue& total = args[3];
    const RuntimeValue& eta_min = args[4];
    const RuntimeValue& step = args[5];

    // Only the rate inputs are checked for finiteness; the range test below holds the counts to
    // whole numbers.
    TRY_STATUS(require_finite("lr_max", lr_max));
    TRY_STATUS(require_finite("start_factor", start_factor));
    TRY_STATUS(require_finite("eta_min", eta_min));
    TRY_STATUS(ensure(TRY(ml_warmup_cosine_lr_schedule_impl::warmup_rates_in_range(lr_max, start_factor, eta_min)),
                      "need lr_max > 0, 0 < start_factor <= 1, 0 <= eta_min < lr_max"));
    TRY_STATUS(ensure(TRY(ml_warmup_cosine_lr_schedule_impl::warmup_counts_in_range(warmup, total, step)),
                      "need whole numbers 1 <= warmup < total <= 1000 and 0 <= step <= total"));

    RuntimeValue lr;
    // Steps before warmup take the linear rise. From step == warmup on, the cosine decay runs with
    // p = step − warmup counted from 0, so it starts at the top of the cosine.
    if (TRY(zv::value_lt(step, warmup))) {
        lr = TRY(ml_warmup_cosine_lr_schedule_impl::warmup_rate(lr_max, start_factor, warmup, step));
    } else {
        const RuntimeValue p = TRY(zv::value_sub(step, warmup));
        const RuntimeValue q = TRY(zv::value_sub(total, warmup));
        // At step == total (p equals q) the answer is eta_min itself, with no cosine evaluated.
        // Example: warmup 10, total 110, step 60 gives p 50, q 100, an angle of π/2 and a rate
        // near the midpoint of eta_min and lr_max.
        lr = zv::values_equal(p, q) ? eta_min : TRY(cosine_annealing::decayed_rate(lr_max, eta_min, p, q));
    }
    return finalise_outputs(shortcuts::named_dict({{"lr", lr}}));
}

// The six inputs are listed in the order the procedure reads args.
DispatchEntry ml_warmup_cosine_lr_schedule_entry() {
    return {.key = "ml_warmup_cosine_lr_schedule",
            .computation = &ml_warmup_cosine_lr_schedule,
            .inputs = {"lr_max", "start_factor", "warmup", "total", "eta_min", "step"}};
}

}  // namespace orbista
