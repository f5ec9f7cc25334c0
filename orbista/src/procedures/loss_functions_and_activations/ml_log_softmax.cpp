// The log-softmax and the log-sum-exp of a logit vector. Every exponential is
// taken of a difference to the largest logit, so no argument is positive and
// nothing overflows; every float sum is the exactly rounded fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "max_shift.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: z (at least two logits). Gives {"log_probabilities", "log_sum_exp"}.
Result<RuntimeValue> ml_log_softmax(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));

    const RuntimeValue m = TRY(max_shift::activation_largest(values));
    const RuntimeValue s = TRY(zv::value_fsum(TRY(max_shift::activation_shifted_exponentials(values, m))));
    const RuntimeValue l = TRY(zv::math_call("log", s));
    // (v − m) − l, never v − (m + l): the difference to the maximum is exact
    // for nearby logits and keeps its digits.
    std::vector<RuntimeValue> log_probabilities;
    for (const RuntimeValue& v : shortcuts::items_of(values)) {
        log_probabilities.push_back(TRY(zv::value_sub(TRY(zv::value_sub(v, m)), l)));
    }
    const RuntimeValue log_sum_exp = TRY(zv::value_add(m, l));
    return finalise_outputs(shortcuts::named_dict(
        {{"log_probabilities", zv::list_value(std::move(log_probabilities))}, {"log_sum_exp", log_sum_exp}}));
}

DispatchEntry ml_log_softmax_entry() {
    return {.key = "ml_log_softmax", .computation = &ml_log_softmax, .inputs = {"z"}};
}

}  // namespace orbista
