// Small helpers of the classification-metric computations: tallies that cost
// the additions of summing one Int 1 per hit (so counts are exact Ints and
// count the work steps that summing them counts), and unpacking a kernel's
// tuple into a fixed number of values.
#pragma once

#include <zv/py/builtins.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbista::classification_counting {

// sum() of `hits` Int ones from the Int 0: the count as an exact Int, after
// one work step per addition.
inline zv::Result<zv::RuntimeValue> tally(std::size_t hits) {
    TRY_STATUS(zv::work_steps(hits));
    return zv::int_value(static_cast<std::int64_t>(hits));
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
