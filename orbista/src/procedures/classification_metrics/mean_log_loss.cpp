// The mean of the per-sample log losses.
#include "mean_log_loss.hpp"

#include "probability_range.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>

#include <utility>
#include <vector>

namespace orbista::mean_log_loss {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> log_loss_mean(std::vector<RuntimeValue> terms, const RuntimeValue& n) {
    // The terms are summed first and negated once, so there is one negation instead of one per
    // term; the division by n comes last.
    const RuntimeValue sum = TRY(zv::value_fsum(zv::list_value(std::move(terms))));
    return zv::value_truediv(TRY(zv::value_neg(sum)), n);
}

}  // namespace orbista::mean_log_loss
