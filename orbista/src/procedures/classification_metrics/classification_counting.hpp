// Small helpers of the classification-metric computations: tallies that sum
// one Int 1 per hit (so counts are exact Ints and cost the additions that
// summing them costs), and unpacking a kernel's tuple into a fixed number of
// values.
#pragma once

#include <zv/py/builtins.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace orbista::classification_counting {

// sum() of `hits` Int ones from the Int 0: the count as an exact Int.
inline zv::Result<zv::RuntimeValue> tally(std::size_t hits) {
    return zv::value_sum(zv::list_value(std::vector<zv::RuntimeValue>(hits, zv::int_value(1))), zv::int_value(0));
}

// The items of a kernel's result, which must hold exactly `count` of them. A
// different count is a defect of the caller, reported as a Type error (never
// a rejection).
inline zv::Result<std::vector<zv::RuntimeValue>> unpack_exactly(const zv::RuntimeValue& value, std::size_t count) {
    std::vector<zv::RuntimeValue> items = TRY(zv::iterate_value(value));
    if (items.size() != count) {
        return zv::type_error("expected " + std::to_string(count) + " values to unpack, got " +
                              std::to_string(items.size()));
    }
    return items;
}

}  // namespace orbista::classification_counting
