// The exact residuals of the robust regression losses (private to the losses
// and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::exact_residual {

// The exact residual y − q of two doubles.
zv::Result<zv::RuntimeValue> robust_loss_residual(const zv::RuntimeValue& y, const zv::RuntimeValue& q);

}  // namespace orbista::exact_residual
