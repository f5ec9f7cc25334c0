/*
 * Evaluates the cosine decay one runtime operation at a time, so the rounding of every step is
 * fixed. The operation order changes in one case only: when the product overflows while the
 * difference lr_max − eta_min is still finite, the factor is halved first. The helper treats only
 * a Float infinity as infinite, so integers and every other kind never take that branch.
 */
#include "cosine_annealing.hpp"

#include <zv/py/arith.hpp>
#include <zv/pymath/math_module.hpp>

#include <cmath>

namespace orbista::cosine_annealing {

namespace cosine_annealing_impl {

// The double nearest π.
constexpr double kPi = 3.141592653589793;

bool is_infinite_float(const zv::RuntimeValue& v) { return v.is(zv::ValueKind::Float) && std::isinf(v.as_float()); }

}  // namespace cosine_annealing_impl

zv::Result<zv::RuntimeValue> decayed_rate(const zv::RuntimeValue& lr_max, const zv::RuntimeValue& eta_min,
                                          const zv::RuntimeValue& p, const zv::RuntimeValue& q) {
    const zv::RuntimeValue span = TRY(zv::value_sub(lr_max, eta_min));
    const zv::RuntimeValue turned = TRY(zv::value_mul(zv::float_value(cosine_annealing_impl::kPi), p));
    const zv::RuntimeValue angle = TRY(zv::value_truediv(turned, q));
    const zv::RuntimeValue cosine = TRY(zv::math_call("cos", angle));
    const zv::RuntimeValue lift = TRY(zv::value_add(zv::int_value(1), cosine));
    const zv::RuntimeValue product = TRY(zv::value_mul(span, lift));
    zv::RuntimeValue half;
    // Example: a span of 1.5e308 times a lift of 2 gives an infinite product, but span · (2 / 2)
    // stays at 1.5e308.
    if (cosine_annealing_impl::is_infinite_float(product) && !cosine_annealing_impl::is_infinite_float(span)) {
        half = TRY(zv::value_mul(span, TRY(zv::value_truediv(lift, zv::int_value(2)))));
    } else {
        half = TRY(zv::value_truediv(product, zv::int_value(2)));
    }
    return zv::value_add(eta_min, half);
}

}  // namespace orbista::cosine_annealing
