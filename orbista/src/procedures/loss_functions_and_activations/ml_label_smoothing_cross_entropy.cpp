// Label-smoothed cross-entropy of one sample from its class logits, in
// doubles, through the max-shifted softmax and log-softmax kernels: the loss
// is never taken as −log of a probability, so it stays finite when that
// probability underflows.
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

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: z (at least two logits), y (the true class), epsilon (in [0, 1)).
// Gives {"loss", "gradient"}.
Result<RuntimeValue> ml_label_smoothing_cross_entropy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& y = args[1];
    const RuntimeValue& epsilon = args[2];
    const RuntimeValue zs = TRY(read_number_vector("z", args[0], 2));
    const RuntimeValue K = TRY(zv::value_len(zs));
    TRY_STATUS(
        ensure(TRY(class_logit_index::class_logit_index_valid(y, K)), class_logit_index::kClassLogitIndexMessage));
    TRY_STATUS(require_finite("epsilon", epsilon));
    bool epsilon_in_range = TRY(zv::value_le(zv::int_value(0), epsilon));
    if (epsilon_in_range) epsilon_in_range = TRY(zv::value_lt(epsilon, zv::int_value(1)));
    TRY_STATUS(ensure(epsilon_in_range, "epsilon must lie in [0, 1)"));

    const std::vector<RuntimeValue> logp = shortcuts::items_of(TRY(log_softmax(zs)));
    // q_j = epsilon/K + (1 − epsilon) on the true class, epsilon/K + 0.0
    // elsewhere: epsilon is spread over all K classes, the true one included.
    const std::size_t count = logp.size();
    std::vector<RuntimeValue> q;
    for (std::size_t j = 0; j < count; ++j) {
        const RuntimeValue a = TRY(zv::value_truediv(epsilon, K));
        const RuntimeValue second = zv::values_equal(zv::int_value(static_cast<std::int64_t>(j)), y)
                                        ? TRY(zv::value_sub(zv::int_value(1), epsilon))
                                        : zv::float_value(0.0);
        q.push_back(TRY(zv::value_add(a, second)));
    }
    const std::vector<RuntimeValue> p = shortcuts::items_of(TRY(softmax(zs)));
    std::vector<RuntimeValue> gradient;
    for (std::size_t i = 0; i < count; ++i) gradient.push_back(TRY(zv::value_sub(p[i], q[i])));
    std::vector<RuntimeValue> products;
    for (std::size_t j = 0; j < count; ++j) products.push_back(TRY(zv::value_mul(q[j], logp[j])));
    const RuntimeValue loss = TRY(zv::value_neg(TRY(zv::value_fsum(zv::list_value(std::move(products))))));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"gradient", zv::list_value(std::move(gradient))}}));
}

DispatchEntry ml_label_smoothing_cross_entropy_entry() {
    return {.key = "ml_label_smoothing_cross_entropy",
            .computation = &ml_label_smoothing_cross_entropy,
            .inputs = {"z", "y", "epsilon"}};
}

}  // namespace orbista
