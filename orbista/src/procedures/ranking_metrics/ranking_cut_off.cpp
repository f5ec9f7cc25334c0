// The cut-off k of the ranking metrics at k.
#include "ranking_cut_off.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>

#include <optional>

namespace orbista::ranking_cut_off {

using zv::Result;
using zv::RuntimeValue;

// The integer test comes first, so the comparisons only ever see an integer k; each failed part
// gives false, not an error.
Result<bool> cut_off_in_range(const RuntimeValue& k, const RuntimeValue& length) {
    if (!zv::is_int_like(k)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), k))) return false;
    return TRY(zv::value_le(k, length));
}

Result<RuntimeValue> first_items(const RuntimeValue& list, const RuntimeValue& k) {
    // With no start and stop k this is list[:k], exactly k items once k lies in [1, length].
    return zv::value_slice(list, std::nullopt, TRY(zv::value_to_i64(k)), std::nullopt);
}

}  // namespace orbista::ranking_cut_off
