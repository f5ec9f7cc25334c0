// The activation kernels: every exponential is taken of a value at most 0,
// so nothing overflows, and every sum of exponentials is correctly rounded.
#include <orbista/procedures/neural_networks/activations.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/iteration.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace activations_impl {

// The shift m = max(values) and the shifted exponentials exp(x - m), walked
// in the order value_iter gives the elements.
struct ActivationShifted {
    RuntimeValue maximum;
    std::vector<RuntimeValue> exponentials;
};

Result<ActivationShifted> activation_shifted_exponentials(const RuntimeValue& values) {
    const std::array<RuntimeValue, 1> argument{values};
    ActivationShifted shifted{TRY(zv::value_min_max(argument, true)), {}};
    zv::ValueIterState it = TRY(zv::value_iter(values));
    while (std::optional<RuntimeValue> x = zv::value_iter_next(it)) {
        const RuntimeValue d = TRY(zv::value_sub(*x, shifted.maximum));
        shifted.exponentials.push_back(TRY(zv::math_call("exp", d)));
    }
    return shifted;
}

}  // namespace activations_impl

Result<RuntimeValue> softmax(const RuntimeValue& values) {
    activations_impl::ActivationShifted shifted = TRY(activations_impl::activation_shifted_exponentials(values));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(shifted.exponentials)));
    std::vector<RuntimeValue> result;
    result.reserve(shifted.exponentials.size());
    for (const RuntimeValue& e : shifted.exponentials) result.push_back(TRY(zv::value_truediv(e, total)));
    return zv::list_value(std::move(result));
}

Result<RuntimeValue> log_softmax(const RuntimeValue& values) {
    activations_impl::ActivationShifted shifted = TRY(activations_impl::activation_shifted_exponentials(values));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(shifted.exponentials))));
    const RuntimeValue log_total = TRY(zv::math_call("log", total));
    // The second pass reads the argument again, not the exponentials, so a
    // maximal element gives exactly -log_total.
    std::vector<RuntimeValue> result;
    zv::ValueIterState it = TRY(zv::value_iter(values));
    while (std::optional<RuntimeValue> x = zv::value_iter_next(it)) {
        const RuntimeValue d = TRY(zv::value_sub(*x, shifted.maximum));
        result.push_back(TRY(zv::value_sub(d, log_total)));
    }
    return zv::list_value(std::move(result));
}

Result<RuntimeValue> sigmoid(const RuntimeValue& x) {
    const RuntimeValue one = zv::float_value(1.0);
    if (TRY(zv::value_le(zv::int_value(0), x))) {
        const RuntimeValue z = TRY(zv::math_call("exp", TRY(zv::value_neg(x))));
        return zv::value_truediv(one, TRY(zv::value_add(one, z)));
    }
    // x < 0, or a NaN, which fails the test above.
    const RuntimeValue e = TRY(zv::math_call("exp", x));
    return zv::value_truediv(e, TRY(zv::value_add(one, e)));
}

Result<RuntimeValue> log_sigmoid(const RuntimeValue& x) {
    if (TRY(zv::value_le(zv::int_value(0), x))) {
        const RuntimeValue z = TRY(zv::math_call("exp", TRY(zv::value_neg(x))));
        return zv::value_neg(TRY(zv::math_call("log1p", z)));
    }
    const RuntimeValue e = TRY(zv::math_call("exp", x));
    return zv::value_sub(x, TRY(zv::math_call("log1p", e)));
}

}  // namespace orbista
