// The receptive field and jump of a stack of convolution layers, in exact
// integers.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <array>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: kernels, strides, dilations. Gives
// {"receptive_field", "jump"} (integers), or a rejection.
Result<RuntimeValue> ml_receptive_field(std::vector<RuntimeValue> args) {
    // Exactly three inputs, in the order of the dispatch entry below.
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue K = TRY(read_label_vector("kernels", args[0], 1));
    const RuntimeValue S = TRY(read_label_vector("strides", args[1], 1));
    const RuntimeValue D = TRY(read_label_vector("dilations", args[2], 1));

    const RuntimeValue layer_count = TRY(zv::value_len(K));
    // Both comparisons are made on the runtime lengths, so kernels, strides and dilations must all
    // have the same length; equality of the first with the third follows from the other two.
    const bool one_per_layer = zv::values_equal(layer_count, TRY(zv::value_len(S))) &&
                               zv::values_equal(TRY(zv::value_len(S)), TRY(zv::value_len(D)));
    TRY_STATUS(ensure(one_per_layer, "kernels, strides and dilations need one entry per layer"));

    const RuntimeValue one = zv::int_value(1);
    // Adding the three sequences joins them end to end, so one pass below compares every kernel,
    // stride and dilation with 1; an entry that cannot be compared with 1 fails there and its
    // error is returned.
    const RuntimeValue all_entries = TRY(zv::value_add(TRY(zv::value_add(K, S)), D));
    std::vector<bool> at_least_one;
    for (const RuntimeValue& entry : shortcuts::items_of(all_entries)) at_least_one.push_back(TRY(zv::value_le(one, entry)));
    bool every = true;
    // Stops at the first entry below 1; the comparisons themselves were all made in the loop
    // above.
    for (const bool ok : at_least_one) {
        if (!ok) {
            every = false;
            break;
        }
    }
    TRY_STATUS(ensure(every, "kernel sizes, strides and dilations must be >= 1"));
    // The layer cap is tested only after every entry has passed.
    TRY_STATUS(ensure(TRY(zv::value_le(layer_count, zv::int_value(20))), "at most 20 layers"));

    // r and j start at 1: a single input position with a step of 1.
    RuntimeValue r = one;
    RuntimeValue j = one;
    const std::array<RuntimeValue, 3> columns{K, S, D};
    // Example: kernels [3, 3], strides [2, 1], dilations [1, 2]. Layer one adds (3-1)*1*1 = 2, so
    // r = 3, then j = 2; layer two adds (3-1)*2*2 = 8, so r = 11, and j stays 2.
    for (const RuntimeValue& layer : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& ksd = layer.tuple_cell().items;
        const RuntimeValue t1 = TRY(zv::value_sub(ksd[0], one));
        const RuntimeValue t2 = TRY(zv::value_mul(t1, ksd[2]));
        const RuntimeValue t3 = TRY(zv::value_mul(t2, j));
        r = TRY(zv::value_iadd(r, t3));
        // The layer's own stride enters only the jump of the layers above.
        j = TRY(zv::value_mul(j, ksd[1]));
    }
    // Only r is bounded, and only after the loop; j is returned as computed.
    TRY_STATUS(ensure(TRY(zv::value_le(r, zv::int_value(20000))), "the receptive field is too large (more than 20000)"));
    return finalise_outputs(shortcuts::named_dict({{"receptive_field", r}, {"jump", j}}));
}

DispatchEntry ml_receptive_field_entry() {
    return {.key = "ml_receptive_field",
            .computation = &ml_receptive_field,
            .inputs = {"kernels", "strides", "dilations"}};
}

}  // namespace orbista
