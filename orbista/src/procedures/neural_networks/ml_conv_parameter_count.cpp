// The parameter count of a convolution layer, in exact integer arithmetic on
// runtime values (big integers where a count leaves 64 bits).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "layer_sizes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfmt/format_spec.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: in_channels, out_channels, kernel_h, kernel_w,
// groups, bias. Gives {"weights", "biases", "total"}.
Result<RuntimeValue> ml_conv_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 6));
    const RuntimeValue& in_channels = args[0];
    const RuntimeValue& out_channels = args[1];
    const RuntimeValue& kernel_h = args[2];
    const RuntimeValue& kernel_w = args[3];
    const RuntimeValue& groups = args[4];
    const RuntimeValue& bias = args[5];

    // Only these five sizes are checked, in this order, and the first failing one names itself in
    // the rejection; bias is never type-checked and is only read for its truth value.
    const std::array<std::pair<std::string_view, const RuntimeValue*>, 5> sizes{{{"in_channels", &in_channels},
                                                                                 {"out_channels", &out_channels},
                                                                                 {"kernel_h", &kernel_h},
                                                                                 {"kernel_w", &kernel_w},
                                                                                 {"groups", &groups}}};
    for (const auto& [name, value] : sizes) {
        if (TRY(layer_sizes::counts_whole_positive(*value))) continue;
        const std::string text = TRY(zv::value_format(zv::str_value(name), ""));
        TRY_STATUS(ensure(false, concat_texts({text, " must be a whole number >= 1"})));
    }
    const RuntimeValue zero = zv::int_value(0);
    // groups is at least 1 after the loop, so neither remainder divides by zero; the && skips the
    // second remainder when the first is non-zero.
    const bool divisible = zv::values_equal(TRY(zv::value_mod(in_channels, groups)), zero) &&
                           zv::values_equal(TRY(zv::value_mod(out_channels, groups)), zero);
    TRY_STATUS(ensure(divisible, "in_channels and out_channels must both be divisible by groups"));

    // Divisibility was checked, so this floor division is exact. Example: in 64, out 128, a 3 by 3
    // kernel and 4 groups give per_group 16, weights 128 * 16 * 3 * 3 = 18432, and with bias a
    // total of 18432 + 128 = 18560.
    const RuntimeValue per_group = TRY(zv::value_floordiv(in_channels, groups));
    const RuntimeValue weights = TRY(zv::value_mul(
        TRY(zv::value_mul(TRY(zv::value_mul(out_channels, per_group)), kernel_h)), kernel_w));
    // One bias per output channel when bias is truthy, else zero; the next line makes the same
    // choice again instead of adding biases.
    const RuntimeValue biases = zv::value_truthy(bias) ? out_channels : zero;
    const RuntimeValue total = TRY(zv::value_add(weights, zv::value_truthy(bias) ? out_channels : zero));
    return finalise_outputs(shortcuts::named_dict({{"weights", weights}, {"biases", biases}, {"total", total}}));
}

DispatchEntry ml_conv_parameter_count_entry() {
    // The input names follow the order in which ml_conv_parameter_count reads args, so in_channels
    // is args[0] and bias is args[5].
    return {.key = "ml_conv_parameter_count",
            .computation = &ml_conv_parameter_count,
            .inputs = {"in_channels", "out_channels", "kernel_h", "kernel_w", "groups", "bias"}};
}

}  // namespace orbista
