// Whether a ratio over the sum of two confusion counts is defined (private to
// the classification metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::count_ratios {

// 0 < a + b, the test that a ratio over a + b is defined.
zv::Result<bool> binary_sum_positive(const zv::RuntimeValue& a, const zv::RuntimeValue& b);

}  // namespace orbista::count_ratios
