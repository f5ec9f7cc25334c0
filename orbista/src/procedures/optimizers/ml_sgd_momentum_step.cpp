// SGD with momentum: d = g + wd·w, b' = mu·b + d, s = b' (or d + mu·b' with
// Nesterov), w' = w − lr·s, element by element on exact Fractions so that the
// only rounding is the final one of finalise_outputs.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_sgd_momentum_step_impl {

// 0 < lr, 0 <= momentum < 1, 0 <= weight_decay, each part tested only when
// the one before held.
Result<bool> hyperparameters_in_range(const RuntimeValue& lr, const RuntimeValue& momentum,
                                      const RuntimeValue& weight_decay) {
    const RuntimeValue zero = zv::int_value(0);
    if (!TRY(zv::value_lt(zero, lr))) return false;
    if (!TRY(zv::value_le(zero, momentum))) return false;
    if (!TRY(zv::value_lt(momentum, zv::int_value(1)))) return false;
    return TRY(zv::value_le(zero, weight_decay));
}

}  // namespace ml_sgd_momentum_step_impl

// Inputs in declared order: w, grad, buf, lr, momentum, nesterov,
// weight_decay. Gives {"buf_new": [...], "w_new": [...]} finished, or a
// rejection.
Result<RuntimeValue> ml_sgd_momentum_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 7));
    const RuntimeValue& w = args[0];
    const RuntimeValue& grad = args[1];
    const RuntimeValue& buf = args[2];
    const RuntimeValue& lr = args[3];
    const RuntimeValue& momentum = args[4];
    const RuntimeValue& nesterov = args[5];
    const RuntimeValue& weight_decay = args[6];

    const RuntimeValue vectors =
        TRY(require_common_length(shortcuts::named_dict({{"w", w}, {"grad", grad}, {"buf", buf}})));
    TRY_STATUS(require_finite("lr", lr));
    TRY_STATUS(require_finite("momentum", momentum));
    TRY_STATUS(require_finite("weight_decay", weight_decay));
    TRY_STATUS(ensure(TRY(ml_sgd_momentum_step_impl::hyperparameters_in_range(lr, momentum, weight_decay)),
                      "need lr > 0, 0 <= momentum < 1, weight_decay >= 0"));

    const auto W = TRY(shortcuts::exact_items(TRY(zv::value_getitem(vectors, zv::str_value("w")))));
    const auto G = TRY(shortcuts::exact_items(TRY(zv::value_getitem(vectors, zv::str_value("grad")))));
    const auto B = TRY(shortcuts::exact_items(TRY(zv::value_getitem(vectors, zv::str_value("buf")))));
    const RuntimeValue exact_lr = TRY(to_fraction(lr));
    const RuntimeValue mu = TRY(to_fraction(momentum));
    const RuntimeValue wd = TRY(to_fraction(weight_decay));

    // The reader made the three lengths equal.
    const std::size_t n = W.size();
    std::vector<RuntimeValue> d, buf_new, step, w_new;
    d.reserve(n);
    buf_new.reserve(n);
    w_new.reserve(n);
    for (std::size_t i = 0; i < n; ++i) d.push_back(TRY(zv::value_add(G[i], TRY(zv::value_mul(wd, W[i])))));
    for (std::size_t i = 0; i < n; ++i) buf_new.push_back(TRY(zv::value_add(TRY(zv::value_mul(mu, B[i])), d[i])));
    if (zv::value_truthy(nesterov)) {
        step.reserve(n);
        for (std::size_t i = 0; i < n; ++i) step.push_back(TRY(zv::value_add(d[i], TRY(zv::value_mul(mu, buf_new[i])))));
    } else {
        step = buf_new;
    }
    for (std::size_t i = 0; i < n; ++i) w_new.push_back(TRY(zv::value_sub(W[i], TRY(zv::value_mul(exact_lr, step[i])))));

    return finalise_outputs(shortcuts::named_dict(
        {{"buf_new", zv::list_value(std::move(buf_new))}, {"w_new", zv::list_value(std::move(w_new))}}));
}

DispatchEntry ml_sgd_momentum_step_entry() {
    return {.key = "ml_sgd_momentum_step",
            .computation = &ml_sgd_momentum_step,
            .inputs = {"w", "grad", "buf", "lr", "momentum", "nesterov", "weight_decay"}};
}

}  // namespace orbista
