// Whether a ratio over two confusion counts is defined.
#include "count_ratios.hpp"

#include "classification_counting.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

namespace orbista::count_ratios {

using zv::Result;
using zv::RuntimeValue;

Result<bool> binary_sum_positive(const RuntimeValue& a, const RuntimeValue& b) {
    return zv::value_lt(zv::int_value(0), TRY(zv::value_add(a, b)));
}

}  // namespace orbista::count_ratios
