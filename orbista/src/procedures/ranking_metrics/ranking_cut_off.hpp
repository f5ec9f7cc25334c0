// The cut-off k of the ranking metrics at k: its range test and the first k
// items of a ranking (private to the ranking metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::ranking_cut_off {

// An integer value k with 1 <= k <= length, each part tested only when the
// one before held.
zv::Result<bool> cut_off_in_range(const zv::RuntimeValue& k, const zv::RuntimeValue& length);

// The first k items of a list (k already checked to lie within it).
zv::Result<zv::RuntimeValue> first_items(const zv::RuntimeValue& list, const zv::RuntimeValue& k);

}  // namespace orbista::ranking_cut_off
