// The softmax and the log-sum-exp of a logit vector. Every exponential is
// taken of a difference to the largest logit, so no argument is positive and
// nothing overflows; every float sum is the exactly rounded fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "max_shift.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: z (at least two logits). Gives {"probabilities", "log_sum_exp"}.
Result<RuntimeValue> ml_softmax(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));

    const RuntimeValue probabilities = TRY(softmax(values));
    // The log-sum-exp from the same shifted exponentials: their sum lies in
    // [1, n], so its logarithm is always defined.
    const RuntimeValue m = TRY(max_shift::activation_largest(values));
    const RuntimeValue s = TRY(zv::value_fsum(TRY(max_shift::activation_shifted_exponentials(values, m))));
    const RuntimeValue log_sum_exp = TRY(zv::value_add(m, TRY(zv::math_call("log", s))));
    return finalise_outputs(shortcuts::named_dict({{"probabilities", probabilities}, {"log_sum_exp", log_sum_exp}}));
}

DispatchEntry ml_softmax_entry() {
    return {.key = "ml_softmax", .computation = &ml_softmax, .inputs = {"z"}};
}

}  // namespace orbista
