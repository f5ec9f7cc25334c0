// The relevance rows of the mean reciprocal rank and the mean average
// precision, and their exact mean.
#include "relevance_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>

#include <cstdint>
#include <utility>

namespace orbista::relevance_matrix {

using zv::Result;
using zv::RuntimeValue;

Result<std::vector<RuntimeValue>> relevance_rows(const RuntimeValue& R) {
    return shortcuts::items_of(TRY(read_matrix("R", R, 1, 1)));
}

Result<RuntimeValue> exact_mean(std::vector<RuntimeValue> values) {
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(values.size()));
    return zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(values)))), count);
}

}  // namespace orbista::relevance_matrix
