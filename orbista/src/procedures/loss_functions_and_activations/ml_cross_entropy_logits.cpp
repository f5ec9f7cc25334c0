// Cross-entropy of one sample from its class logits, in doubles, through the
// max-shifted softmax and log-softmax kernels: the loss is never taken as
// −log of a probability, so it stays finite when that probability
// underflows.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "class_logit_index.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: z (at least two logits), y (the true class, 0 to K-1). Gives
// {"loss", "probability", "gradient"}.
Result<RuntimeValue> ml_cross_entropy_logits(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& y = args[1];
    const RuntimeValue zs = TRY(read_number_vector("z", args[0], 2));
    TRY_STATUS(ensure(TRY(class_logit_index::class_logit_index_valid(y, TRY(zv::value_len(zs)))),
                      class_logit_index::kClassLogitIndexMessage));

    const RuntimeValue p = TRY(softmax(zs));
    const std::vector<RuntimeValue> probabilities = shortcuts::items_of(p);
    // The true-class entry p_y − 1 is formed as minus the sum of the other
    // probabilities, free of the cancellation of subtracting 1 from p_y ≈ 1.
    std::vector<RuntimeValue> others;
    for (std::size_t j = 0; j < probabilities.size(); ++j) {
        if (!zv::values_equal(zv::int_value(static_cast<std::int64_t>(j)), y)) others.push_back(probabilities[j]);
    }
    const RuntimeValue s = TRY(zv::value_fsum(zv::list_value(std::move(others))));
    const RuntimeValue g = zv::list_value(probabilities);
    TRY_STATUS(zv::value_setitem(g, y, TRY(zv::value_neg(s))));

    const RuntimeValue loss = TRY(zv::value_neg(TRY(zv::value_getitem(TRY(log_softmax(zs)), y))));
    const RuntimeValue probability = TRY(zv::value_getitem(p, y));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"probability", probability}, {"gradient", g}}));
}

DispatchEntry ml_cross_entropy_logits_entry() {
    return {.key = "ml_cross_entropy_logits", .computation = &ml_cross_entropy_logits, .inputs = {"z", "y"}};
}

}  // namespace orbista
