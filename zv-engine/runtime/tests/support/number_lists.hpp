// Lists of numbers for test tables: ints({1, 2}) and floats({0.5, 1}) as
// Lists of Int and Float, rows({{1, 2}, {3, 4}}) as a List of Float rows.
#pragma once

#include <zv/py/value.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace zv_test {

inline zv::RuntimeValue ints(const std::vector<std::int64_t>& xs) {
    std::vector<zv::RuntimeValue> items;
    for (const std::int64_t x : xs) items.push_back(zv::int_value(x));
    return zv::list_value(std::move(items));
}

inline zv::RuntimeValue floats(const std::vector<double>& xs) { return zv::float_list_value(xs); }

inline zv::RuntimeValue rows(const std::vector<std::vector<double>>& xs) {
    std::vector<zv::RuntimeValue> items;
    for (const std::vector<double>& row : xs) items.push_back(zv::float_list_value(row));
    return zv::list_value(std::move(items));
}

}  // namespace zv_test
