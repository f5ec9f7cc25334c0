// The activation procedures on runtime values. Every exponential is taken of
// a difference to the largest logit (or of −|z|), so no argument is positive
// and nothing overflows; every float sum is the exactly rounded fsum.
#include <orbista/procedures/activation_procedures.hpp>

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
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// max(values) over one list: the first of equal maxima.
Result<RuntimeValue> activation_largest(const RuntimeValue& values) {
    const std::array<RuntimeValue, 1> argument{values};
    return zv::value_min_max(argument, true);
}

// The max-shifted exponentials e_i = exp(v_i − m), in order.
Result<RuntimeValue> activation_shifted_exponentials(const RuntimeValue& values, const RuntimeValue& m) {
    std::vector<RuntimeValue> exponentials;
    for (const RuntimeValue& v : shortcuts::items_of(values)) {
        exponentials.push_back(TRY(zv::math_call("exp", TRY(zv::value_sub(v, m)))));
    }
    return zv::list_value(std::move(exponentials));
}

}  // namespace

Result<RuntimeValue> ml_sigmoid(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue& z = args[0];
    TRY_STATUS(require_finite("z", z));

    // e^−|z| in (0, 1]: the derivative t / (1 + t)² equals σ(z)(1 − σ(z)) for
    // either sign of z without subtracting two nearly equal numbers.
    const RuntimeValue t = TRY(zv::math_call("exp", TRY(zv::value_neg(TRY(zv::value_abs(z))))));
    const RuntimeValue value = TRY(sigmoid(z));
    const RuntimeValue derivative =
        TRY(zv::value_truediv(t, TRY(zv::value_pow(TRY(zv::value_add(zv::int_value(1), t)), zv::int_value(2)))));
    const RuntimeValue log_value = TRY(log_sigmoid(z));
    return finalise_outputs(
        shortcuts::named_dict({{"sigmoid", value}, {"derivative", derivative}, {"log_sigmoid", log_value}}));
}

Result<RuntimeValue> ml_softmax(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));

    const RuntimeValue probabilities = TRY(softmax(values));
    // The log-sum-exp from the same shifted exponentials: their sum lies in
    // [1, n], so its logarithm is always defined.
    const RuntimeValue m = TRY(activation_largest(values));
    const RuntimeValue s = TRY(zv::value_fsum(TRY(activation_shifted_exponentials(values, m))));
    const RuntimeValue log_sum_exp = TRY(zv::value_add(m, TRY(zv::math_call("log", s))));
    return finalise_outputs(shortcuts::named_dict({{"probabilities", probabilities}, {"log_sum_exp", log_sum_exp}}));
}

Result<RuntimeValue> ml_log_softmax(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));

    const RuntimeValue m = TRY(activation_largest(values));
    const RuntimeValue s = TRY(zv::value_fsum(TRY(activation_shifted_exponentials(values, m))));
    const RuntimeValue l = TRY(zv::math_call("log", s));
    // (v − m) − l, never v − (m + l): the difference to the maximum is exact
    // for nearby logits and keeps its digits.
    std::vector<RuntimeValue> log_probabilities;
    for (const RuntimeValue& v : shortcuts::items_of(values)) {
        log_probabilities.push_back(TRY(zv::value_sub(TRY(zv::value_sub(v, m)), l)));
    }
    const RuntimeValue log_sum_exp = TRY(zv::value_add(m, l));
    return finalise_outputs(shortcuts::named_dict(
        {{"log_probabilities", zv::list_value(std::move(log_probabilities))}, {"log_sum_exp", log_sum_exp}}));
}

Result<RuntimeValue> ml_softmax_temperature(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& T = args[1];
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));
    TRY_STATUS(require_finite("T", T));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), T)), "the temperature T must be positive"));

    std::vector<RuntimeValue> scaled;
    for (const RuntimeValue& v : shortcuts::items_of(values)) scaled.push_back(TRY(zv::value_truediv(v, T)));
    const RuntimeValue probabilities = TRY(softmax(zv::list_value(std::move(scaled))));

    // An entry that underflowed to 0 contributes nothing (0 · log 0 is taken
    // as its limit 0); the entropy uses the unrounded probabilities.
    std::vector<RuntimeValue> terms;
    for (const RuntimeValue& q : shortcuts::items_of(probabilities)) {
        if (!TRY(zv::value_lt(zv::int_value(0), q))) continue;
        terms.push_back(TRY(zv::value_mul(q, TRY(zv::math_call("log", q)))));
    }
    const RuntimeValue entropy = TRY(zv::value_neg(TRY(zv::value_fsum(zv::list_value(std::move(terms))))));
    return finalise_outputs(shortcuts::named_dict({{"probabilities", probabilities}, {"entropy", entropy}}));
}

DispatchEntry ml_sigmoid_entry() {
    return {.key = "ml_sigmoid", .computation = &ml_sigmoid, .inputs = {"z"}};
}

DispatchEntry ml_softmax_entry() {
    return {.key = "ml_softmax", .computation = &ml_softmax, .inputs = {"z"}};
}

DispatchEntry ml_log_softmax_entry() {
    return {.key = "ml_log_softmax", .computation = &ml_log_softmax, .inputs = {"z"}};
}

DispatchEntry ml_softmax_temperature_entry() {
    return {.key = "ml_softmax_temperature", .computation = &ml_softmax_temperature, .inputs = {"z", "T"}};
}

zv::NativeResult ml_sigmoid_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_sigmoid_entry(), std::move(first), args);
}

zv::NativeResult ml_softmax_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_softmax_entry(), std::move(first), args);
}

zv::NativeResult ml_log_softmax_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_log_softmax_entry(), std::move(first), args);
}

zv::NativeResult ml_softmax_temperature_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_softmax_temperature_entry(), std::move(first), args);
}

}  // namespace orbista
