// The step learning-rate schedule lr0 · gamma^(epoch // step_size), in
// doubles with integer step counts, so that both runs of the checked run and
// every platform agree to the last bit.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_step_lr_schedule_impl {

// Tests 0 < lr0, then 0 < gamma, then gamma <= 1, returning false at the first that fails; any
// comparison error is passed up.
Result<bool> step_rates_in_range(const RuntimeValue& lr0, const RuntimeValue& gamma) {
    const RuntimeValue zero = zv::int_value(0);
    if (!TRY(zv::value_lt(zero, lr0))) return false;
    if (!TRY(zv::value_lt(zero, gamma))) return false;
    return TRY(zv::value_le(gamma, zv::int_value(1)));
}

// Both counts must be int-like, and each kind test runs before that count's comparisons; step_size
// has only a lower bound of 1, while epoch is held to 0..1000.
Result<bool> step_counts_in_range(const RuntimeValue& step_size, const RuntimeValue& epoch) {
    if (!zv::is_int_like(step_size)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), step_size))) return false;
    if (!zv::is_int_like(epoch)) return false;
    if (!TRY(zv::value_le(zv::int_value(0), epoch))) return false;
    return TRY(zv::value_le(epoch, zv::int_value(1000)));
}

}  // namespace ml_step_lr_schedule_impl

// Inputs: lr0, step_size, gamma, epoch. Gives {"lr": float, "decays": int}.
Result<RuntimeValue> ml_step_lr_schedule(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& lr0 = args[0];
    const RuntimeValue& step_size = args[1];
    const RuntimeValue& gamma = args[2];
    const RuntimeValue& epoch = args[3];

    // Finiteness is checked before the range tests, so those comparisons only ever see finite
    // numbers.
    TRY_STATUS(require_finite("lr0", lr0));
    TRY_STATUS(require_finite("gamma", gamma));
    TRY_STATUS(
        ensure(TRY(ml_step_lr_schedule_impl::step_rates_in_range(lr0, gamma)), "need lr0 > 0 and 0 < gamma <= 1"));
    TRY_STATUS(ensure(TRY(ml_step_lr_schedule_impl::step_counts_in_range(step_size, epoch)),
                      "step_size >= 1 and 0 <= epoch <= 1000 (whole numbers)"));

    // Floor division of two whole numbers: epoch 25 with step_size 10 gives decays 2, so lr is lr0
    // · gamma²; any epoch below step_size gives 0 decays, so lr is lr0 times gamma ** 0.
    const RuntimeValue decays = TRY(zv::value_floordiv(epoch, step_size));
    const RuntimeValue lr = TRY(zv::value_mul(lr0, TRY(zv::value_pow(gamma, decays))));
    // decays is returned beside the rate, as the integer exponent the power used.
    return finalise_outputs(shortcuts::named_dict({{"lr", lr}, {"decays", decays}}));
}

DispatchEntry ml_step_lr_schedule_entry() {
    return {.key = "ml_step_lr_schedule",
            .computation = &ml_step_lr_schedule,
            .inputs = {"lr0", "step_size", "gamma", "epoch"}};
}

}  // namespace orbista
