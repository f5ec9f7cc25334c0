// The output length of one sliding window, in exact integers.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfmt/format_spec.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_conv_output_size_impl {

// d(k - 1) + 1, in this order.
Result<RuntimeValue> geometry_effective_kernel(const RuntimeValue& kernel, const RuntimeValue& dilation) {
    // Worked example: kernel 3 and dilation 2 give t = 2, u = 4 and an effective kernel of 5, the
    // span from the first tap to the last; kernel is at least 1 by this point, so t is never
    // negative.
    const RuntimeValue t = TRY(zv::value_sub(kernel, zv::int_value(1)));
    const RuntimeValue u = TRY(zv::value_mul(dilation, t));
    return zv::value_add(u, zv::int_value(1));
}

// n + 2p.
Result<RuntimeValue> geometry_padded_size(const RuntimeValue& n, const RuntimeValue& padding) {
    // Example: n = 5 with padding 1 gives 7, one padded cell on each side.
    return zv::value_add(n, TRY(zv::value_mul(zv::int_value(2), padding)));
}

}  // namespace ml_conv_output_size_impl

// Inputs in declared order: n, kernel, stride, padding, dilation. Gives
// {"output_size", "effective_kernel"} (integers), or a rejection.
Result<RuntimeValue> ml_conv_output_size(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& n = args[0];
    const RuntimeValue& kernel = args[1];
    const RuntimeValue& stride = args[2];
    const RuntimeValue& padding = args[3];
    const RuntimeValue& dilation = args[4];

    // Each Bound pairs an input with its name and least allowed value; the loop below checks them
    // in this order and stops at the first that fails.
    struct Bound {
        std::string_view name;
        const RuntimeValue& value;
        std::int64_t minimum;
    };
    const std::array<Bound, 5> bounds{{{"n", n, 1},
                                       {"kernel", kernel, 1},
                                       {"stride", stride, 1},
                                       {"padding", padding, 0},
                                       {"dilation", dilation, 1}}};
    for (const Bound& bound : bounds) {
        const RuntimeValue minimum = zv::int_value(bound.minimum);
        // The && short-circuits, so value_le only ever compares values that is_int_like accepted.
        const bool holds = zv::is_int_like(bound.value) && TRY(zv::value_le(minimum, bound.value));
        if (holds) continue;
        const std::string name = TRY(zv::value_format(zv::str_value(bound.name), ""));
        const std::string least = TRY(zv::value_format(minimum, ""));
        // ensure(false, ...) always rejects, so with n = 0 the message is "n must be a whole
        // number >= 1" and no later bound is checked.
        TRY_STATUS(ensure(false, concat_texts({name, " must be a whole number >= ", least})));
    }

    const RuntimeValue effective_kernel = TRY(ml_conv_output_size_impl::geometry_effective_kernel(kernel, dilation));
    const RuntimeValue padded = TRY(ml_conv_output_size_impl::geometry_padded_size(n, padding));
    // Equality is allowed and yields one window; rejecting a larger kernel keeps room below at
    // zero or more.
    TRY_STATUS(ensure(TRY(zv::value_le(effective_kernel, padded)), "the (dilated) kernel is larger than the padded input"));

    const RuntimeValue room =
        TRY(zv::value_sub(TRY(ml_conv_output_size_impl::geometry_padded_size(n, padding)), effective_kernel));
    // Worked through: n = 5, padding 1, kernel 3, dilation 2 and stride 2 give padded 7, room 2
    // and output 2 // 2 + 1 = 2; stride is at least 1, so the division is never by zero.
    const RuntimeValue output_size = TRY(zv::value_add(TRY(zv::value_floordiv(room, stride)), zv::int_value(1)));
    return finalise_outputs(
        shortcuts::named_dict({{"output_size", output_size}, {"effective_kernel", effective_kernel}}));
}

DispatchEntry ml_conv_output_size_entry() {
    return {.key = "ml_conv_output_size",
            .computation = &ml_conv_output_size,
            .inputs = {"n", "kernel", "stride", "padding", "dilation"}};
}

}  // namespace orbista
