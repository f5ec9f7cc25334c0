// The parameter counts of stacked recurrent layers, in exact integer
// arithmetic on runtime values (big integers where a count leaves 64 bits).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "layer_sizes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>

#include <cstdint>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: cell, input_size, hidden_size, num_layers,
// bidirectional. Gives {"per_layer", "total"}.
Result<RuntimeValue> ml_rnn_parameter_count(std::vector<RuntimeValue> args) {
    // Five inputs, in the order of the dispatch entry below.
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& cell = args[0];
    const RuntimeValue& input_size = args[1];
    const RuntimeValue& hidden_size = args[2];
    const RuntimeValue& num_layers = args[3];
    const RuntimeValue& bidirectional = args[4];

    // The whole-number test runs before the upper bounds, and both run before any arithmetic.
    TRY_STATUS(ensure(TRY(layer_sizes::counts_all_whole_positive({&input_size, &hidden_size, &num_layers})),
                      "sizes must be whole numbers >= 1"));
    TRY_STATUS(
        ensure(TRY(layer_sizes::counts_within({{&num_layers, 200}, {&input_size, 1000000}, {&hidden_size, 65536}})),
               "num_layers must be at most 200, input_size at most 1000000 and hidden_size at most 65536"));

    const RuntimeValue gates_per_cell = zv::dict_value({{zv::str_value("lstm"), zv::int_value(4)},
                                                        {zv::str_value("gru"), zv::int_value(3)},
                                                        {zv::str_value("rnn"), zv::int_value(1)}});
    // A cell other than lstm, gru or rnn makes this lookup fail, and that error is returned as it
    // is.
    const RuntimeValue G = TRY(zv::value_getitem(gates_per_cell, cell));
    // D is 2 for a truthy bidirectional and 1 otherwise.
    const RuntimeValue D = TRY(zv::value_add(zv::int_value(1), zv::int_value(zv::value_truthy(bidirectional) ? 1 : 0)));

    // Entries are added by calling its append method, so the list this value refers to grows in
    // place.
    const RuntimeValue per_layer = zv::list_value({});
    // num_layers is at most 200 here, so the conversion cannot overflow.
    const std::int64_t layers = TRY(zv::value_to_i64(num_layers));
    for (std::int64_t l = 0; l < layers; ++l) {
        // Every layer above the first reads both directions of the one below.
        const RuntimeValue n_in = zv::values_equal(zv::int_value(l), zv::int_value(0))
                                      ? input_size
                                      : TRY(zv::value_mul(hidden_size, D));
        // Per direction the count is G h (n_in + h) + 2 G h, and the layer's entry is D times
        // that. Example: lstm, input_size 10, hidden_size 20, one direction: 4*20*30 = 2400, plus
        // 2*4*20 = 160, gives 2560.
        const RuntimeValue t1 = TRY(zv::value_mul(G, hidden_size));
        const RuntimeValue t2 = TRY(zv::value_add(n_in, hidden_size));
        const RuntimeValue t3 = TRY(zv::value_mul(t1, t2));
        const RuntimeValue t4 = TRY(zv::value_mul(zv::int_value(2), G));
        const RuntimeValue t5 = TRY(zv::value_mul(t4, hidden_size));
        const RuntimeValue per_direction = TRY(zv::value_add(t3, t5));
        const RuntimeValue entry = TRY(zv::value_mul(D, per_direction));
        TRY(zv::call_method(per_layer, "append", {entry}));
    }
    // num_layers is at least 1, so the sum never runs over an empty list.
    const RuntimeValue total = TRY(zv::value_sum(per_layer));
    return finalise_outputs(shortcuts::named_dict({{"per_layer", per_layer}, {"total", total}}));
}

// The input names match the order in which the function reads args.
DispatchEntry ml_rnn_parameter_count_entry() {
    return {.key = "ml_rnn_parameter_count",
            .computation = &ml_rnn_parameter_count,
            .inputs = {"cell", "input_size", "hidden_size", "num_layers", "bidirectional"}};
}

}  // namespace orbista
