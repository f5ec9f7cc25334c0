// Adam: one update with PyTorch's rule (eps added after the square root of
// the bias-corrected second moment). Every step is one runtime operation on
// doubles in a fixed order, so the last bits are reproducible. AdamW runs the
// same update with its weight decay.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_adam_step_impl {

// 0 < lr, 0 <= beta1 < 1, 0 <= beta2 < 1, 0 <= eps, each part tested only
// when the one before held.
Result<bool> hyperparameters_in_range(const RuntimeValue& lr, const RuntimeValue& beta1, const RuntimeValue& beta2,
                                      const RuntimeValue& eps) {
    const RuntimeValue zero = zv::int_value(0);
    const RuntimeValue one = zv::int_value(1);
    if (!TRY(zv::value_lt(zero, lr))) return false;
    if (!TRY(zv::value_le(zero, beta1))) return false;
    if (!TRY(zv::value_lt(beta1, one))) return false;
    if (!TRY(zv::value_le(zero, beta2))) return false;
    if (!TRY(zv::value_lt(beta2, one))) return false;
    return TRY(zv::value_le(zero, eps));
}

// Every element is compared before the verdict, as a list of comparisons.
Result<bool> all_non_negative(const std::vector<RuntimeValue>& xs) {
    const RuntimeValue zero = zv::int_value(0);
    bool all = true;
    for (const RuntimeValue& x : xs) all = TRY(zv::value_le(zero, x)) && all;
    return all;
}

// beta * x + (1 - beta) * g: the first-moment update of one element.
Result<RuntimeValue> first_moment(const RuntimeValue& beta1, const RuntimeValue& m, const RuntimeValue& g) {
    const RuntimeValue a = TRY(zv::value_mul(beta1, m));
    const RuntimeValue b = TRY(zv::value_sub(zv::int_value(1), beta1));
    const RuntimeValue c = TRY(zv::value_mul(b, g));
    return zv::value_add(a, c);
}

// beta2 * v + ((1 - beta2) * g) * g: the squared gradient enters as two
// multiplications, never as g * g formed first.
Result<RuntimeValue> second_moment(const RuntimeValue& beta2, const RuntimeValue& v, const RuntimeValue& g) {
    const RuntimeValue a = TRY(zv::value_mul(beta2, v));
    const RuntimeValue b = TRY(zv::value_sub(zv::int_value(1), beta2));
    const RuntimeValue c = TRY(zv::value_mul(b, g));
    const RuntimeValue d = TRY(zv::value_mul(c, g));
    return zv::value_add(a, d);
}

// Whether every value is a finite double (the values here are all Floats).
bool all_finite(std::initializer_list<const RuntimeValue*> values) {
    for (const RuntimeValue* v : values) {
        if (v->is(zv::ValueKind::Float) && !std::isfinite(v->as_float())) return false;
    }
    return true;
}

// 1 - beta ** t, with the double power function.
Result<RuntimeValue> bias_correction(const RuntimeValue& beta, const RuntimeValue& t) {
    return zv::value_sub(zv::int_value(1), TRY(zv::value_pow(beta, t)));
}

}  // namespace ml_adam_step_impl

// args: w, grad, m, v (vectors of one length), t (the step number after this
// update), lr, beta1, beta2, eps, and the weight decay: a number, or None for
// plain Adam (the dispatcher passes None for this key). Gives the dict
// {"m_new", "v_new", "w_new"} finished to 12 significant digits, or a Value
// error naming the first fault.
Result<RuntimeValue> ml_adam_step(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 10));
    const RuntimeValue& t = args[4];
    const RuntimeValue& lr = args[5];
    const RuntimeValue& beta1 = args[6];
    const RuntimeValue& beta2 = args[7];
    const RuntimeValue& eps = args[8];
    const RuntimeValue& weight_decay = args[9];

    const RuntimeValue vectors = TRY(require_common_length(
        shortcuts::named_dict({{"w", args[0]}, {"grad", args[1]}, {"m", args[2]}, {"v", args[3]}})));
    const bool t_valid = zv::is_int_like(t) && TRY(zv::value_le(zv::int_value(1), t));
    TRY_STATUS(ensure(t_valid, "t (the step number after this update) must be a whole number >= 1"));
    TRY_STATUS(require_finite("lr", lr));
    TRY_STATUS(require_finite("beta1", beta1));
    TRY_STATUS(require_finite("beta2", beta2));
    TRY_STATUS(require_finite("eps", eps));
    TRY_STATUS(ensure(TRY(ml_adam_step_impl::hyperparameters_in_range(lr, beta1, beta2, eps)),
                      "need lr > 0, 0 <= beta1, beta2 < 1, eps >= 0"));

    std::vector<RuntimeValue> W = shortcuts::items_of(TRY(zv::value_getitem(vectors, zv::str_value("w"))));
    const auto G = shortcuts::items_of(TRY(zv::value_getitem(vectors, zv::str_value("grad"))));
    const auto M = shortcuts::items_of(TRY(zv::value_getitem(vectors, zv::str_value("m"))));
    const auto V = shortcuts::items_of(TRY(zv::value_getitem(vectors, zv::str_value("v"))));
    TRY_STATUS(ensure(TRY(ml_adam_step_impl::all_non_negative(V)), "the second-moment estimate v must be >= 0"));

    // The decay shrinks the parameters before the update; the moments never
    // see it.
    if (!zv::value_is(weight_decay, zv::none_value())) {
        for (RuntimeValue& w : W) {
            const RuntimeValue p = TRY(zv::value_mul(lr, weight_decay));
            const RuntimeValue q = TRY(zv::value_sub(zv::int_value(1), p));
            w = TRY(zv::value_mul(w, q));
        }
    }

    // The reader made the four lengths equal.
    const std::size_t n = W.size();
    std::vector<RuntimeValue> m_new, v_new, w_new;
    m_new.reserve(n);
    v_new.reserve(n);
    w_new.reserve(n);
    for (std::size_t i = 0; i < n; ++i) m_new.push_back(TRY(ml_adam_step_impl::first_moment(beta1, M[i], G[i])));
    for (std::size_t i = 0; i < n; ++i) v_new.push_back(TRY(ml_adam_step_impl::second_moment(beta2, V[i], G[i])));
    const RuntimeValue c1 = TRY(ml_adam_step_impl::bias_correction(beta1, t));
    const RuntimeValue c2 = TRY(ml_adam_step_impl::bias_correction(beta2, t));

    const RuntimeValue zero = zv::int_value(0);
    for (std::size_t i = 0; i < n; ++i) {
        const RuntimeValue a = TRY(zv::value_truediv(m_new[i], c1));
        const RuntimeValue b = TRY(zv::value_mul(lr, a));
        const RuntimeValue c = TRY(zv::value_truediv(v_new[i], c2));
        const RuntimeValue d = TRY(zv::math_call("sqrt", c));
        const RuntimeValue e = TRY(zv::value_add(d, eps));
        // With eps = 0 an element whose second moment is still 0 (a zero
        // gradient on a zero v) has no step size: reject it rather than
        // divide by zero.
        TRY_STATUS(ensure(!zv::values_equal(e, zero),
                          "eps must be > 0 where the new second moment is 0 (the update would divide by zero)"));
        const RuntimeValue f = TRY(zv::value_truediv(b, e));
        RuntimeValue w = TRY(zv::value_sub(W[i], f));
        // Huge inputs can overflow a moment or an intermediate quotient even
        // when the step itself would be small; such an update is no answer.
        TRY_STATUS(ensure(ml_adam_step_impl::all_finite({&m_new[i], &v_new[i], &a, &b, &c, &d, &e, &f, &w}),
                          "the update overflows the range of doubles (the values are too large)"));
        w_new.push_back(std::move(w));
    }

    return finalise_outputs(shortcuts::named_dict({{"m_new", zv::list_value(std::move(m_new))},
                                                   {"v_new", zv::list_value(std::move(v_new))},
                                                   {"w_new", zv::list_value(std::move(w_new))}}));
}

DispatchEntry ml_adam_step_entry() {
    return {.key = "ml_adam_step",
            .computation = &ml_adam_step,
            .inputs = {"w", "grad", "m", "v", "t", "lr", "beta1", "beta2", "eps"},
            .optional_inputs = {"weight_decay"}};
}

}  // namespace orbista
