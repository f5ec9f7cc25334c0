// Median and interpolated quantile on runtime values. Every step goes through
// the runtime's operators so that Fraction inputs stay exact.
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> median_of(const RuntimeValue& xs) {
    // value_sorted builds a new list, so the caller's list stays unchanged.
    const RuntimeValue sorted = TRY(zv::value_sorted(xs, false));
    const RuntimeValue n = TRY(zv::value_len(sorted));
    const RuntimeValue two = zv::int_value(2);
    const bool odd = zv::value_truthy(TRY(zv::value_mod(n, two)));
    const RuntimeValue upper = TRY(zv::value_floordiv(n, two));
    if (odd) return zv::value_getitem(sorted, upper);
    // The lower middle position n // 2 - 1 is a runtime subtraction like every
    // other step (it counts one work step). An empty list reads position -1
    // of the empty sorted list and fails with Index.
    const RuntimeValue lower = TRY(zv::value_sub(upper, zv::int_value(1)));
    const RuntimeValue low = TRY(zv::value_getitem(sorted, lower));
    const RuntimeValue high = TRY(zv::value_getitem(sorted, upper));
    const RuntimeValue total = TRY(zv::value_add(low, high));
    return zv::value_truediv(total, two);
}

Result<RuntimeValue> quantile_floor(const RuntimeValue& sorted_xs, const RuntimeValue& p) {
    const RuntimeValue length = TRY(zv::value_len(sorted_xs));
    const RuntimeValue last = TRY(zv::value_sub(length, zv::int_value(1)));
    const RuntimeValue h = TRY(zv::value_mul(last, p));
    const RuntimeValue floor_h = TRY(zv::math_call("floor", h));
    const RuntimeValue lo = TRY(zv::value_int(floor_h));
    const RuntimeValue next = TRY(zv::value_add(lo, zv::int_value(1)));
    const std::array<RuntimeValue, 2> candidates{next, last};
    const RuntimeValue hi = TRY(zv::value_min_max(candidates, false));
    // An empty list fails here with Index: lo is floor(-p) and the lookup is out of range.
    const RuntimeValue x_lo = TRY(zv::value_getitem(sorted_xs, lo));
    const RuntimeValue x_hi = TRY(zv::value_getitem(sorted_xs, hi));
    const RuntimeValue offset = TRY(zv::value_sub(h, lo));
    const RuntimeValue span = TRY(zv::value_sub(x_hi, x_lo));
    const RuntimeValue step = TRY(zv::value_mul(offset, span));
    return zv::value_add(x_lo, step);
}

}  // namespace orbista
