// Order statistics on runtime values, shared by the metric and scaler
// procedures. Both work on any numbers the runtime can order and add; with
// Fraction items every step stays exact.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The median of a list of numbers (at least one element). A sorted copy is
// taken, so the list passed in is left as it was. An even count gives the mean
// of the two middle elements, computed with the runtime's + and / by 2, so a
// list of Fractions gives an exact Fraction.
zv::Result<zv::RuntimeValue> median_of(const zv::RuntimeValue& xs);

// The quantile at fraction p of a list already sorted ascending, by linear
// interpolation between the elements at floor((n - 1) * p) and the one after
// it (clamped to the last). An empty list fails with Index.
zv::Result<zv::RuntimeValue> quantile_floor(const zv::RuntimeValue& sorted_xs, const zv::RuntimeValue& p);

}  // namespace orbista
