// The softmax of logits divided by a temperature, with the entropy of the
// result; every float sum is the exactly rounded fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: z (at least two logits), T (> 0). Gives {"probabilities",
// "entropy"}, the entropy in nats.
Result<RuntimeValue> ml_softmax_temperature(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& T = args[1];
    const RuntimeValue values = TRY(read_number_vector("z", args[0], 2));
    TRY_STATUS(require_finite("T", T));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), T)), "the temperature T must be positive"));

    std::vector<RuntimeValue> scaled;
    for (const RuntimeValue& v : shortcuts::items_of(values)) scaled.push_back(TRY(zv::value_truediv(v, T)));
    const RuntimeValue probabilities = TRY(softmax(zv::list_value(std::move(scaled))));

    // An entry that underflowed to 0 contributes nothing (0 · log 0 is taken
    // as its limit 0); the entropy uses the unrounded probabilities.
    std::vector<RuntimeValue> terms;
    for (const RuntimeValue& q : shortcuts::items_of(probabilities)) {
        if (!TRY(zv::value_lt(zv::int_value(0), q))) continue;
        terms.push_back(TRY(zv::value_mul(q, TRY(zv::math_call("log", q)))));
    }
    const RuntimeValue entropy = TRY(zv::value_neg(TRY(zv::value_fsum(zv::list_value(std::move(terms))))));
    return finalise_outputs(shortcuts::named_dict({{"probabilities", probabilities}, {"entropy", entropy}}));
}

DispatchEntry ml_softmax_temperature_entry() {
    return {.key = "ml_softmax_temperature", .computation = &ml_softmax_temperature, .inputs = {"z", "T"}};
}

}  // namespace orbista
