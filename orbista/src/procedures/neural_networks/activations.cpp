// The activation kernels: every exponential is taken of a value at most 0,
// so nothing overflows, and every sum of exponentials is correctly rounded.
#include <orbista/procedures/neural_networks/activations.hpp>

#include <orbista/framework/exact_sum.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/iteration.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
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

// math.exp of a double: an infinite or NaN result of a finite argument fails
// as the math module's exp does.
Result<double> activation_exp(double x) {
    const double r = std::exp(x);
    if (std::isfinite(x)) {
        if (std::isnan(r)) return zv::value_error("math domain error");
        if (std::isinf(r)) return zv::overflow_error();
    }
    return r;
}

// The first of equal maxima, as max() compares: only a strictly larger value
// replaces the one kept.
double activation_maximum(std::span<const double> values) {
    double maximum = values.front();
    for (const double x : values.subspan(1)) {
        if (maximum < x) maximum = x;
    }
    return maximum;
}

// exp(x - m) of each value into out, then their correctly rounded sum.
Result<double> activation_exponential_sum(std::span<const double> values, double maximum, std::span<double> out) {
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = TRY(activation_exp(values[i] - maximum));
    return exact_sum(out);
}

// The doubles of a non-empty list of Floats, or nullopt for any other value.
std::optional<std::vector<double>> activation_floats(const RuntimeValue& values) {
    if (!values.is(zv::ValueKind::List)) return std::nullopt;
    const std::vector<RuntimeValue>& items = values.list_cell().items;
    if (items.empty()) return std::nullopt;
    std::vector<double> xs;
    xs.reserve(items.size());
    for (const RuntimeValue& item : items) {
        if (!item.is(zv::ValueKind::Float)) return std::nullopt;
        xs.push_back(item.as_float());
    }
    return xs;
}

RuntimeValue activation_float_list(std::span<const double> xs) {
    std::vector<RuntimeValue> items;
    items.reserve(xs.size());
    for (const double x : xs) items.push_back(zv::float_value(x));
    return zv::list_value(std::move(items));
}

}  // namespace activations_impl

zv::Status softmax_into(std::span<const double> values, std::span<double> out) {
    const double maximum = activations_impl::activation_maximum(values);
    const double total = TRY(activations_impl::activation_exponential_sum(values, maximum, out));
    if (total == 0.0) return zv::zero_division_error();
    for (double& e : out) e /= total;
    return {};
}

zv::Status log_softmax_into(std::span<const double> values, std::span<double> out) {
    const double maximum = activations_impl::activation_maximum(values);
    const double total = TRY(activations_impl::activation_exponential_sum(values, maximum, out));
    const double log_total = TRY(zv::math_call("log", zv::float_value(total))).as_float();
    // The second pass reads the argument again, not the exponentials, so a
    // maximal element gives exactly -log_total.
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = (values[i] - maximum) - log_total;
    return {};
}

Result<double> sigmoid_of(double x) {
    if (0.0 <= x) {
        const double z = TRY(activations_impl::activation_exp(-x));
        return 1.0 / (1.0 + z);
    }
    // x < 0, or a NaN, which fails the test above.
    const double e = TRY(activations_impl::activation_exp(x));
    return e / (1.0 + e);
}

Result<RuntimeValue> softmax(const RuntimeValue& values) {
    if (std::optional<std::vector<double>> xs = activations_impl::activation_floats(values)) {
        TRY_STATUS(softmax_into(*xs, *xs));
        return activations_impl::activation_float_list(*xs);
    }
    activations_impl::ActivationShifted shifted = TRY(activations_impl::activation_shifted_exponentials(values));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(shifted.exponentials)));
    std::vector<RuntimeValue> result;
    result.reserve(shifted.exponentials.size());
    for (const RuntimeValue& e : shifted.exponentials) result.push_back(TRY(zv::value_truediv(e, total)));
    return zv::list_value(std::move(result));
}

Result<RuntimeValue> log_softmax(const RuntimeValue& values) {
    if (std::optional<std::vector<double>> xs = activations_impl::activation_floats(values)) {
        std::vector<double> result(xs->size());
        TRY_STATUS(log_softmax_into(*xs, result));
        return activations_impl::activation_float_list(result);
    }
    activations_impl::ActivationShifted shifted = TRY(activations_impl::activation_shifted_exponentials(values));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(shifted.exponentials))));
    const RuntimeValue log_total = TRY(zv::math_call("log", total));
    std::vector<RuntimeValue> result;
    zv::ValueIterState it = TRY(zv::value_iter(values));
    while (std::optional<RuntimeValue> x = zv::value_iter_next(it)) {
        const RuntimeValue d = TRY(zv::value_sub(*x, shifted.maximum));
        result.push_back(TRY(zv::value_sub(d, log_total)));
    }
    return zv::list_value(std::move(result));
}

Result<RuntimeValue> sigmoid(const RuntimeValue& x) {
    if (x.is(zv::ValueKind::Float)) return zv::float_value(TRY(sigmoid_of(x.as_float())));
    const RuntimeValue one = zv::float_value(1.0);
    if (TRY(zv::value_le(zv::int_value(0), x))) {
        const RuntimeValue z = TRY(zv::math_call("exp", TRY(zv::value_neg(x))));
        return zv::value_truediv(one, TRY(zv::value_add(one, z)));
    }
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
