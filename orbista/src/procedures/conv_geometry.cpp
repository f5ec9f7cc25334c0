// Convolution geometry in exact integers: the output length of one sliding
// window, and the receptive field and jump of a stack of layers.
#include <orbista/procedures/conv_geometry.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfmt/format_spec.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// d(k - 1) + 1, in this order.
Result<RuntimeValue> geometry_effective_kernel(const RuntimeValue& kernel, const RuntimeValue& dilation) {
    // Subtracts first, then scales by the dilation, then adds 1. For example, kernel 3 with
    // dilation 2 gives 2·(3 − 1) + 1 = 5, so the window spans 5 input positions.
    const RuntimeValue t = TRY(zv::value_sub(kernel, zv::int_value(1)));
    const RuntimeValue u = TRY(zv::value_mul(dilation, t));
    return zv::value_add(u, zv::int_value(1));
}

// n + 2p.
Result<RuntimeValue> geometry_padded_size(const RuntimeValue& n, const RuntimeValue& padding) {
    // The padding is added on both sides, so for example n 10 with padding 1 gives 12.
    return zv::value_add(n, TRY(zv::value_mul(zv::int_value(2), padding)));
}

}  // namespace

// The five arguments arrive in the order n, kernel, stride, padding, dilation, which is the order
// the dispatch entry below lists as its inputs.
Result<RuntimeValue> ml_conv_output_size(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& n = args[0];
    const RuntimeValue& kernel = args[1];
    const RuntimeValue& stride = args[2];
    const RuntimeValue& padding = args[3];
    const RuntimeValue& dilation = args[4];

    // One lower bound per argument, with its name kept for the rejection text. The reference to
    // the value is valid only while args lives.
    struct Bound {
        std::string_view name;
        const RuntimeValue& value;
        std::int64_t minimum;
    };
    // Padding alone may be 0; every other argument must be at least 1.
    const std::array<Bound, 5> bounds{{{"n", n, 1},
                                       {"kernel", kernel, 1},
                                       {"stride", stride, 1},
                                       {"padding", padding, 0},
                                       {"dilation", dilation, 1}}};
    // The bounds are checked in array order, so a rejection names the first argument that fails.
    // For example, stride 0 with dilation 0 reports only the stride.
    for (const Bound& bound : bounds) {
        const RuntimeValue minimum = zv::int_value(bound.minimum);
        // The integer test comes first, so the comparison with the minimum runs only on whole
        // numbers.
        const bool holds = shortcuts::is_integer_value(bound.value) && TRY(zv::value_le(minimum, bound.value));
        if (holds) continue;
        const std::string name = TRY(zv::value_format(zv::str_value(bound.name), ""));
        const std::string least = TRY(zv::value_format(minimum, ""));
        // Always rejects here, with a message such as "stride must be a whole number >= 1".
        TRY_STATUS(ensure(false, concat_texts({name, " must be a whole number >= ", least})));
    }

    const RuntimeValue effective_kernel = TRY(geometry_effective_kernel(kernel, dilation));
    const RuntimeValue padded = TRY(geometry_padded_size(n, padding));
    // This check keeps the room below non-negative, so the output size is at least 1.
    TRY_STATUS(ensure(TRY(zv::value_le(effective_kernel, padded)), "the (dilated) kernel is larger than the padded input"));

    // Worked through with n 10, kernel 3, stride 2, padding 1, dilation 2: the room is 12 − 5 = 7.
    const RuntimeValue room = TRY(zv::value_sub(TRY(geometry_padded_size(n, padding)), effective_kernel));
    // Floor division by the stride counts the extra window positions. With room 7 and stride 2
    // that is 7 // 2 = 3, and adding 1 gives 4 outputs.
    const RuntimeValue output_size = TRY(zv::value_add(TRY(zv::value_floordiv(room, stride)), zv::int_value(1)));
    return finalise_outputs(
        shortcuts::named_dict({{"output_size", output_size}, {"effective_kernel", effective_kernel}}));
}

Result<RuntimeValue> ml_receptive_field(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    // Each vector must have at least one entry.
    const RuntimeValue K = TRY(read_label_vector("kernels", args[0], 1));
    const RuntimeValue S = TRY(read_label_vector("strides", args[1], 1));
    const RuntimeValue D = TRY(read_label_vector("dilations", args[2], 1));

    const RuntimeValue layer_count = TRY(zv::value_len(K));
    // Comparing the lengths pairwise makes all three equal. The layer count is taken from the
    // kernels.
    const bool one_per_layer = zv::values_equal(layer_count, TRY(zv::value_len(S))) &&
                               zv::values_equal(TRY(zv::value_len(S)), TRY(zv::value_len(D)));
    TRY_STATUS(ensure(one_per_layer, "kernels, strides and dilations need one entry per layer"));

    const RuntimeValue one = zv::int_value(1);
    // The three vectors are combined into one runtime value whose items are checked together. A
    // single entry below 1 in any of them fails the test.
    const RuntimeValue all_entries = TRY(zv::value_add(TRY(zv::value_add(K, S)), D));
    std::vector<bool> at_least_one;
    for (const RuntimeValue& entry : shortcuts::items_of(all_entries)) at_least_one.push_back(TRY(zv::value_le(one, entry)));
    bool every = true;
    for (const bool ok : at_least_one) {
        if (!ok) {
            every = false;
            break;
        }
    }
    TRY_STATUS(ensure(every, "kernel sizes, strides and dilations must be >= 1"));
    // The layer limit is checked only after the entry checks, so invalid entries are reported
    // first.
    TRY_STATUS(ensure(TRY(zv::value_le(layer_count, zv::int_value(20))), "at most 20 layers"));

    RuntimeValue r = one;
    RuntimeValue j = one;
    const std::array<RuntimeValue, 3> columns{K, S, D};
    // Zipping the three columns yields one (kernel, stride, dilation) tuple per layer, taken from
    // the bottom layer up.
    for (const RuntimeValue& layer : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& ksd = layer.tuple_cell().items;
        const RuntimeValue t1 = TRY(zv::value_sub(ksd[0], one));
        const RuntimeValue t2 = TRY(zv::value_mul(t1, ksd[2]));
        const RuntimeValue t3 = TRY(zv::value_mul(t2, j));
        // The field grows by (k − 1)·d·j, where j is the product of the strides of the layers
        // below. For kernels [3, 3], strides [2, 1] and dilations [1, 1]: r = 1 + 2 = 3, then j =
        // 2, then r = 3 + 2·1·2 = 7.
        r = TRY(zv::value_iadd(r, t3));
        // The layer's own stride enters only the jump of the layers above.
        j = TRY(zv::value_mul(j, ksd[1]));
    }
    // The cap applies to the final field only, after every layer has been added.
    TRY_STATUS(ensure(TRY(zv::value_le(r, zv::int_value(20000))), "the receptive field is too large (more than 20000)"));
    return finalise_outputs(shortcuts::named_dict({{"receptive_field", r}, {"jump", j}}));
}

// The input names match the argument order that ml_conv_output_size reads.
DispatchEntry ml_conv_output_size_entry() {
    return {.key = "ml_conv_output_size",
            .computation = &ml_conv_output_size,
            .inputs = {"n", "kernel", "stride", "padding", "dilation"}};
}

// The call itself goes to run_checked, together with the entry, the first result and the
// arguments.
zv::NativeResult ml_conv_output_size_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_conv_output_size_entry(), std::move(first), args);
}

// The input names match the argument order that ml_receptive_field reads.
DispatchEntry ml_receptive_field_entry() {
    return {.key = "ml_receptive_field",
            .computation = &ml_receptive_field,
            .inputs = {"kernels", "strides", "dilations"}};
}

zv::NativeResult ml_receptive_field_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_receptive_field_entry(), std::move(first), args);
}

}  // namespace orbista
