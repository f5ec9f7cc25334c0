// Binary cross-entropy and focal loss from logits, in doubles. Each per-sample
// loss is finite for a finite logit (it never exceeds |z| + ln 2); only their
// exactly rounded sum can leave the double range, and that is refused as
// "loss is too large to represent" rather than answered as a defect.
#include <orbista/procedures/binary_logit_losses.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/activations.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// fsum(terms) / n. Finite terms whose sum leaves the double range make the
// runtime's fsum fail with Overflow: that is a property of the input.
Result<RuntimeValue> binary_logit_mean_loss(std::vector<RuntimeValue> terms, const RuntimeValue& n) {
    auto total = zv::value_fsum(zv::list_value(std::move(terms)));
    if (!total && total.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "loss is too large to represent"));
    }
    return zv::value_truediv(TRY(std::move(total)), n);
}

// The chained comparison low <= x <= high, the second test made only when
// the first holds.
Result<bool> binary_logit_within(const RuntimeValue& x, std::int64_t low, std::int64_t high) {
    if (!TRY(zv::value_le(zv::int_value(low), x))) return false;
    return zv::value_le(x, zv::int_value(high));
}

}  // namespace

Result<RuntimeValue> ml_bce_with_logits(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue ys = TRY(read_number_vector("y", args[0], 1));
    const RuntimeValue zs = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(ys, zs, "y", "z"));
    const std::vector<RuntimeValue> targets = shortcuts::items_of(ys);
    const std::vector<RuntimeValue> logits = shortcuts::items_of(zs);
    // Every target is tested before the verdict.
    bool all_within = true;
    for (const RuntimeValue& t : targets) all_within = TRY(binary_logit_within(t, 0, 1)) && all_within;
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
    const RuntimeValue loss = TRY(binary_logit_mean_loss(std::move(terms), n));

    std::vector<RuntimeValue> gradient;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        gradient.push_back(TRY(zv::value_truediv(TRY(zv::value_sub(TRY(sigmoid(logits[i])), targets[i])), n)));
    }
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"gradient", zv::list_value(std::move(gradient))}}));
}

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
    TRY_STATUS(ensure(TRY(binary_logit_within(alpha, 0, 1)), "alpha must lie between 0 and 1"));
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
    const RuntimeValue loss = TRY(binary_logit_mean_loss(std::move(losses), n));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"gradient", zv::list_value(std::move(grads))}}));
}

DispatchEntry ml_bce_with_logits_entry() {
    return {.key = "ml_bce_with_logits", .computation = &ml_bce_with_logits, .inputs = {"y", "z"}};
}

DispatchEntry ml_focal_loss_entry() {
    return {.key = "ml_focal_loss", .computation = &ml_focal_loss, .inputs = {"y", "z", "gamma", "alpha"}};
}

zv::NativeResult ml_bce_with_logits_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_bce_with_logits_entry(), std::move(first), args);
}

zv::NativeResult ml_focal_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_focal_loss_entry(), std::move(first), args);
}

}  // namespace orbista
