// Range tests shared by the probability and label metrics, each written as
// the chained comparison it stands for: the second comparison is made only
// when the first holds, so its work step is counted only then.
#pragma once

#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::probability_range {

// 0 <= v <= 1, compared exactly with the Ints 0 and 1.
inline zv::Result<bool> in_closed_unit_interval(const zv::RuntimeValue& v) {
    if (!TRY(zv::value_le(zv::int_value(0), v))) return false;
    return zv::value_le(v, zv::int_value(1));
}

// 0 < v < 1, compared exactly with the Ints 0 and 1.
inline zv::Result<bool> in_open_unit_interval(const zv::RuntimeValue& v) {
    if (!TRY(zv::value_lt(zv::int_value(0), v))) return false;
    return zv::value_lt(v, zv::int_value(1));
}

// 0 <= t < count: t can index a row of `count` columns.
inline zv::Result<bool> is_column_index(const zv::RuntimeValue& t, const zv::RuntimeValue& count) {
    if (!TRY(zv::value_le(zv::int_value(0), t))) return false;
    return zv::value_lt(t, count);
}

}  // namespace orbista::probability_range
