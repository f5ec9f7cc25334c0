// Focal loss from logits, in doubles. Each per-sample loss is finite for a
// finite logit; only their exactly rounded sum can leave the double range,
// and that is refused as "loss is too large to represent" rather than
// answered as a defect.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "binary_logit_loss.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y (labels 0 or 1), z (logits), gamma (>= 0), alpha (in [0, 1]).
// Gives {"loss", "gradient"}.
Result<RuntimeValue> ml_focal_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& gamma = args[2];
    const RuntimeValue& alpha = args[3];
    const RuntimeValue ys = TRY(read_binary_labels("y", args[0], 1));
    const RuntimeValue zs = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(ys, zs, "y", "z"));
    TRY_STATUS(require_finite("gamma", gamma));
    TRY_STATUS(require_finite("alpha", alpha));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), gamma)), "gamma must be >= 0"));
    TRY_STATUS(ensure(TRY(binary_logit_loss::binary_logit_within(alpha, 0, 1)), "alpha must lie between 0 and 1"));
    const RuntimeValue n = TRY(zv::value_len(ys));

    const std::vector<RuntimeValue> labels = shortcuts::items_of(ys);
    const std::vector<RuntimeValue> logits = shortcuts::items_of(zs);
    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> losses;
    std::vector<RuntimeValue> grads;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RuntimeValue& t = labels[i];
        const RuntimeValue& v = logits[i];
        const bool positive = zv::values_equal(t, one);
        const RuntimeValue s = positive ? one : TRY(zv::value_neg(one));
        // p_t = σ(s·v) and 1 − p_t = σ(−s·v): neither is formed by
        // subtracting from 1, and log p_t comes without forming p_t.
        const RuntimeValue signed_logit = TRY(zv::value_mul(s, v));
        const RuntimeValue log_pt = TRY(log_sigmoid(signed_logit));
        const RuntimeValue pt = TRY(sigmoid(signed_logit));
        const RuntimeValue q = TRY(sigmoid(TRY(zv::value_mul(TRY(zv::value_neg(s)), v))));
        const RuntimeValue a_t = positive ? alpha : TRY(zv::value_sub(one, alpha));
        const RuntimeValue w = TRY(zv::value_pow(q, gamma));
        losses.push_back(TRY(zv::value_mul(TRY(zv::value_mul(TRY(zv::value_neg(a_t)), w)), log_pt)));
        const RuntimeValue scale = TRY(zv::value_mul(TRY(zv::value_mul(s, a_t)), w));
        const RuntimeValue slope = TRY(zv::value_sub(TRY(zv::value_mul(TRY(zv::value_mul(gamma, pt)), log_pt)), q));
        grads.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(scale, slope)), n)));
    }
    const RuntimeValue loss = TRY(binary_logit_loss::binary_logit_mean_loss(std::move(losses), n));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"gradient", zv::list_value(std::move(grads))}}));
}

DispatchEntry ml_focal_loss_entry() {
    return {.key = "ml_focal_loss", .computation = &ml_focal_loss, .inputs = {"y", "z", "gamma", "alpha"}};
}

}  // namespace orbista
