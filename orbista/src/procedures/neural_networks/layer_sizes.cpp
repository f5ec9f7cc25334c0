// The size checks of the parameter counts.
#include "layer_sizes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orbista::layer_sizes {

using zv::Result;
using zv::RuntimeValue;

Result<bool> counts_whole_positive(const RuntimeValue& value) {
    // Values that are not integer-like give false without any comparison being made, so no
    // comparison error can come from them.
    if (!zv::is_int_like(value)) return false;
    return zv::value_le(zv::int_value(1), value);
}

Result<bool> counts_all_whole_positive(std::initializer_list<const RuntimeValue*> values) {
    std::vector<bool> holds;
    // Every value is tested before any result is looked at. A comparison error from a later value
    // is therefore returned even when an earlier value already fails.
    for (const RuntimeValue* value : values) holds.push_back(TRY(counts_whole_positive(*value)));
    for (const bool h : holds) {
        if (!h) return false;
    }
    return true;
}

Result<bool> counts_within(std::initializer_list<std::pair<const RuntimeValue*, std::int64_t>> bounds) {
    for (const auto& [value, bound] : bounds) {
        // An error from the comparison is returned, and the remaining pairs are not compared.
        if (!TRY(zv::value_le(*value, zv::int_value(bound)))) return false;
    }
    return true;
}

}  // namespace orbista::layer_sizes
