// The sigmoid, its derivative and its logarithm, through the activation
// kernels: nothing overflows.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include <zv/py/arith.hpp>
#include <zv/pymath/math_module.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: z. Gives {"sigmoid", "derivative", "log_sigmoid"} finished, or the
// rejection "z must be a finite number".
Result<RuntimeValue> ml_sigmoid(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue& z = args[0];
    TRY_STATUS(require_finite("z", z));

    // e^−|z| in (0, 1]: the derivative t / (1 + t)² equals σ(z)(1 − σ(z)) for
    // either sign of z without subtracting two nearly equal numbers.
    const RuntimeValue t = TRY(zv::math_call("exp", TRY(zv::value_neg(TRY(zv::value_abs(z))))));
    const RuntimeValue value = TRY(sigmoid(z));
    const RuntimeValue derivative =
        TRY(zv::value_truediv(t, TRY(zv::value_pow(TRY(zv::value_add(zv::int_value(1), t)), zv::int_value(2)))));
    const RuntimeValue log_value = TRY(log_sigmoid(z));
    return finalise_outputs(
        shortcuts::named_dict({{"sigmoid", value}, {"derivative", derivative}, {"log_sigmoid", log_value}}));
}

DispatchEntry ml_sigmoid_entry() {
    return {.key = "ml_sigmoid", .computation = &ml_sigmoid, .inputs = {"z"}};
}

}  // namespace orbista
