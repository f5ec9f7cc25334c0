// The size checks of the parameter counts: whole numbers of at least 1 and
// their upper bounds (private to the neural networks).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace orbista::layer_sizes {

// A whole number (Bool, Int or BigInt) of at least 1; the comparison is
// made only for those kinds.
zv::Result<bool> counts_whole_positive(const zv::RuntimeValue& value);

// The truth values of every size first, then whether all hold.
zv::Result<bool> counts_all_whole_positive(std::initializer_list<const zv::RuntimeValue*> values);

// value <= bound for each pair in order, stopping at the first that fails.
zv::Result<bool> counts_within(std::initializer_list<std::pair<const zv::RuntimeValue*, std::int64_t>> bounds);

}  // namespace orbista::layer_sizes
