// AdamW: the Adam update with decoupled weight decay, which shrinks the
// parameters before the step and never enters the moments.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// The same ten arguments, weight_decay last: checks weight_decay >= 0, then
// runs ml_adam_step with it.
Result<RuntimeValue> ml_adamw_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 10));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), args[9])), "weight_decay must be >= 0"));
    return ml_adam_step(std::move(args));
}

DispatchEntry ml_adamw_step_entry() {
    return {.key = "ml_adamw_step",
            .computation = &ml_adamw_step,
            .inputs = {"w", "grad", "m", "v", "t", "lr", "beta1", "beta2", "eps", "weight_decay"}};
}

}  // namespace orbista
