// The exact residuals of the robust regression losses: the difference of the
// Fractions of two doubles, so that no rounding decides a branch.
#include "exact_residual.hpp"

#include <orbista/framework/shared_readers.hpp>

#include <zv/py/arith.hpp>

namespace orbista::exact_residual {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> robust_loss_residual(const RuntimeValue& y, const RuntimeValue& q) {
    return zv::value_sub(TRY(to_fraction(y)), TRY(to_fraction(q)));
}

}  // namespace orbista::exact_residual
