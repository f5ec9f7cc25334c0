// Binary cross-entropy from logits, in doubles. Each per-sample loss is
// finite for a finite logit (it never exceeds |z| + ln 2); only their exactly
// rounded sum can leave the double range, and that is refused as "loss is
// too large to represent" rather than answered as a defect.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "binary_logit_loss.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y (targets in [0, 1]), z (logits). Gives {"loss", "gradient"}.
Result<RuntimeValue> ml_bce_with_logits(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue ys = TRY(read_number_vector("y", args[0], 1));
    const RuntimeValue zs = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(ys, zs, "y", "z"));
    const std::vector<RuntimeValue> targets = shortcuts::items_of(ys);
    const std::vector<RuntimeValue> logits = shortcuts::items_of(zs);
    // Every target is tested before the verdict.
    bool all_within = true;
    for (const RuntimeValue& t : targets)
        all_within = TRY(binary_logit_loss::binary_logit_within(t, 0, 1)) && all_within;
    TRY_STATUS(ensure(all_within, "targets y must lie between 0 and 1"));
    const RuntimeValue n = TRY(zv::value_len(ys));

    // max(v, 0) − v·t + log1p(e^−|v|): equal to log(1 + e^v) − v·t, with no
    // exponential of a positive argument.
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const RuntimeValue& t = targets[i];
        const RuntimeValue& v = logits[i];
        const std::array<RuntimeValue, 2> pair{v, zv::float_value(0.0)};
        const RuntimeValue m = TRY(zv::value_min_max(pair, true));
        const RuntimeValue a = TRY(zv::value_sub(m, TRY(zv::value_mul(v, t))));
        const RuntimeValue e = TRY(zv::math_call("exp", TRY(zv::value_neg(TRY(zv::value_abs(v))))));
        terms.push_back(TRY(zv::value_add(a, TRY(zv::math_call("log1p", e)))));
    }
    const RuntimeValue loss = TRY(binary_logit_loss::binary_logit_mean_loss(std::move(terms), n));

    std::vector<RuntimeValue> gradient;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        gradient.push_back(TRY(zv::value_truediv(TRY(zv::value_sub(TRY(sigmoid(logits[i])), targets[i])), n)));
    }
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"gradient", zv::list_value(std::move(gradient))}}));
}

DispatchEntry ml_bce_with_logits_entry() {
    return {.key = "ml_bce_with_logits", .computation = &ml_bce_with_logits, .inputs = {"y", "z"}};
}

}  // namespace orbista
