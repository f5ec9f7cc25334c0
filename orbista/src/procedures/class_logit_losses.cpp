// Cross-entropies of one sample from its class logits, in doubles, through
// the max-shifted softmax and log-softmax kernels: the loss is never taken as
// −log of a probability, so it stays finite when that probability underflows.
#include <orbista/procedures/class_logit_losses.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/activations.hpp>

#include "value_shortcuts.hpp"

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

namespace {

constexpr std::string_view kClassLogitIndexMessage = "y must be the index of the true class (0 to K-1)";

// y is of an integer kind and 0 <= y < K; each test made only when the one
// before held, so a Float y is refused whatever its value.
Result<bool> class_logit_index_valid(const RuntimeValue& y, const RuntimeValue& K) {
    if (!shortcuts::is_integer_value(y)) return false;
    if (!TRY(zv::value_le(zv::int_value(0), y))) return false;
    return zv::value_lt(y, K);
}

}  // namespace

Result<RuntimeValue> ml_cross_entropy_logits(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& y = args[1];
    const RuntimeValue zs = TRY(read_number_vector("z", args[0], 2));
    TRY_STATUS(ensure(TRY(class_logit_index_valid(y, TRY(zv::value_len(zs)))), kClassLogitIndexMessage));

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

Result<RuntimeValue> ml_label_smoothing_cross_entropy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& y = args[1];
    const RuntimeValue& epsilon = args[2];
    const RuntimeValue zs = TRY(read_number_vector("z", args[0], 2));
    const RuntimeValue K = TRY(zv::value_len(zs));
    TRY_STATUS(ensure(TRY(class_logit_index_valid(y, K)), kClassLogitIndexMessage));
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

DispatchEntry ml_cross_entropy_logits_entry() {
    return {.key = "ml_cross_entropy_logits", .computation = &ml_cross_entropy_logits, .inputs = {"z", "y"}};
}

DispatchEntry ml_label_smoothing_cross_entropy_entry() {
    return {.key = "ml_label_smoothing_cross_entropy",
            .computation = &ml_label_smoothing_cross_entropy,
            .inputs = {"z", "y", "epsilon"}};
}

zv::NativeResult ml_cross_entropy_logits_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_cross_entropy_logits_entry(), std::move(first), args);
}

zv::NativeResult ml_label_smoothing_cross_entropy_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_label_smoothing_cross_entropy_entry(), std::move(first), args);
}

}  // namespace orbista
