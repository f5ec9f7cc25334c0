// The parameter counts of a stack of transformer layers, in exact integer
// arithmetic on runtime values (big integers where a count leaves 64 bits).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "layer_sizes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: d_model, n_heads, d_ff, n_layers. Gives
// {"attention", "feed_forward", "layer_norms", "per_layer", "total"}.
Result<RuntimeValue> ml_transformer_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& d = args[0];
    const RuntimeValue& n_heads = args[1];
    const RuntimeValue& d_ff = args[2];
    const RuntimeValue& n_layers = args[3];

    // After this check n_heads is at least 1, so the modulo below never divides by zero.
    TRY_STATUS(ensure(TRY(layer_sizes::counts_all_whole_positive({&d, &n_heads, &d_ff, &n_layers})),
                      "all sizes must be whole numbers >= 1"));
    // n_heads enters only this test; none of the counts depends on it.
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_mod(d, n_heads)), zv::int_value(0)),
                      "d_model must be divisible by n_heads"));
    // n_heads has no upper bound here.
    TRY_STATUS(
        ensure(TRY(layer_sizes::counts_within({{&d, 8192}, {&d_ff, 32768}, {&n_layers, 200}})), "sizes too large"));

    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue four = zv::int_value(4);
    // 4 d^2 + 4 d; for d = 512 that is 1048576 + 2048 = 1050624.
    const RuntimeValue attention =
        TRY(zv::value_add(TRY(zv::value_mul(TRY(zv::value_mul(four, d)), d)), TRY(zv::value_mul(four, d))));
    // 2 d d_ff + d_ff + d; for d = 512 and d_ff = 2048 that is 2097152 + 2048 + 512 = 2099712.
    const RuntimeValue feed_forward = TRY(
        zv::value_add(TRY(zv::value_add(TRY(zv::value_mul(TRY(zv::value_mul(two, d)), d_ff)), d_ff)), d));
    // 4 d, which is 2048 for d = 512.
    const RuntimeValue layer_norms = TRY(zv::value_mul(four, d));
    // For the example, 1050624 + 2099712 + 2048 = 3152384.
    const RuntimeValue per_layer = TRY(zv::value_add(TRY(zv::value_add(attention, feed_forward)), layer_norms));
    // Every layer has the same count, so the total is one multiplication: 6 layers of the example
    // give 18914304.
    const RuntimeValue total = TRY(zv::value_mul(per_layer, n_layers));
    return finalise_outputs(shortcuts::named_dict({{"attention", attention},
                                                   {"feed_forward", feed_forward},
                                                   {"layer_norms", layer_norms},
                                                   {"per_layer", per_layer},
                                                   {"total", total}}));
}

DispatchEntry ml_transformer_parameter_count_entry() {
    return {.key = "ml_transformer_parameter_count",
            .computation = &ml_transformer_parameter_count,
            .inputs = {"d_model", "n_heads", "d_ff", "n_layers"}};
}

}  // namespace orbista
