// The true-class index of the class-logit losses.
#include "class_logit_index.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

namespace orbista::class_logit_index {

using zv::Result;
using zv::RuntimeValue;

Result<bool> class_logit_index_valid(const RuntimeValue& y, const RuntimeValue& K) {
    if (!zv::is_int_like(y)) return false;
    if (!TRY(zv::value_le(zv::int_value(0), y))) return false;
    return zv::value_lt(y, K);
}

}  // namespace orbista::class_logit_index
