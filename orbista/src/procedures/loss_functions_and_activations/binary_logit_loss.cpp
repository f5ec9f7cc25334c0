// The mean loss and the range test of the binary losses from logits.
#include "binary_logit_loss.hpp"

#include <orbista/framework/rejection.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <utility>

namespace orbista::binary_logit_loss {

using zv::Result;
using zv::RuntimeValue;

// Only an Overflow from fsum becomes a rejection; any other error passes up unchanged through TRY.
// Two terms of 1e308 each, for example, sum past the double range.
Result<RuntimeValue> binary_logit_mean_loss(std::vector<RuntimeValue> terms, const RuntimeValue& n) {
    auto total = zv::value_fsum(zv::list_value(std::move(terms)));
    if (!total && total.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "loss is too large to represent"));
    }
    return zv::value_truediv(TRY(std::move(total)), n);
}

// With low 0 and high 1, x = 0.5 passes both tests, and x = −1 returns false without the second
// comparison; an error from either comparison propagates.
Result<bool> binary_logit_within(const RuntimeValue& x, std::int64_t low, std::int64_t high) {
    if (!TRY(zv::value_le(zv::int_value(low), x))) return false;
    return zv::value_le(x, zv::int_value(high));
}

}  // namespace orbista::binary_logit_loss
