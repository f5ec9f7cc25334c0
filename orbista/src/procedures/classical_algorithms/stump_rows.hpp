// The rows a decision stump's split search starts from (private to the
// classical algorithms).
#pragma once

#include <zv/py/value.hpp>

#include <cstdint>

namespace orbista::stump_rows {

// The list 0 .. n - 1 of every row index.
zv::RuntimeValue stump_all_rows(std::int64_t n);

}  // namespace orbista::stump_rows
