// Parameter counts of dense, convolution, recurrent and transformer layers,
// all in exact integer arithmetic on runtime values (big integers where a
// count leaves 64 bits).
#include <orbista/procedures/parameter_counts.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfmt/format_spec.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// A whole number (Bool, Int or BigInt) of at least 1; the comparison is
// made only for those kinds.
Result<bool> counts_whole_positive(const RuntimeValue& value) {
    // Non-integer kinds return false before any comparison, so a float or string never reaches
    // value_le.
    if (!shortcuts::is_integer_value(value)) return false;
    return zv::value_le(zv::int_value(1), value);
}

// The truth values of every size first, then whether all hold.
Result<bool> counts_all_whole_positive(std::initializer_list<const RuntimeValue*> values) {
    // Each value is evaluated before the verdict is read, rather than stopping at the first false
    // one.
    std::vector<bool> holds;
    for (const RuntimeValue* value : values) holds.push_back(TRY(counts_whole_positive(*value)));
    for (const bool h : holds) {
        if (!h) return false;
    }
    return true;
}

// value <= bound for each pair in order, stopping at the first that fails.
Result<bool> counts_within(std::initializer_list<std::pair<const RuntimeValue*, std::int64_t>> bounds) {
    // Unlike the test above, this stops at the first bound that is exceeded.
    for (const auto& [value, bound] : bounds) {
        if (!TRY(zv::value_le(*value, zv::int_value(bound)))) return false;
    }
    return true;
}

}  // namespace

Result<RuntimeValue> ml_dense_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& bias = args[1];
    const RuntimeValue sizes = TRY(read_label_vector("sizes", args[0], 2));

    const std::vector<RuntimeValue> entries = shortcuts::items_of(sizes);
    std::vector<bool> positive;
    // Each size is compared with 1 before the verdict is taken, so every comparison runs even
    // after a failure.
    for (const RuntimeValue& size : entries) positive.push_back(TRY(zv::value_le(zv::int_value(1), size)));
    bool all_positive = true;
    for (const bool p : positive) all_positive = all_positive && p;
    TRY_STATUS(ensure(all_positive, "layer sizes must be positive"));

    // Zipping sizes with sizes[1:] gives each pair of consecutive sizes as (in, out); zip stops at
    // the shorter column, so n sizes give n − 1 layers.
    const std::array<RuntimeValue, 2> columns{sizes, TRY(zv::value_slice(sizes, 1, std::nullopt, std::nullopt))};
    std::vector<RuntimeValue> per_layer;
    for (const RuntimeValue& layer : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& in_out = layer.tuple_cell().items;
        const RuntimeValue weights = TRY(zv::value_mul(in_out[0], in_out[1]));
        // Each layer has in · out weights, plus out biases when bias is truthy. Example: sizes [3,
        // 4, 2] with bias give 12 + 4 = 16 and 8 + 2 = 10, total 26.
        per_layer.push_back(TRY(zv::value_add(weights, zv::value_truthy(bias) ? in_out[1] : zv::int_value(0))));
    }
    RuntimeValue per_layer_list = zv::list_value(std::move(per_layer));
    // The total is the sum of the same list that is returned as per_layer.
    const RuntimeValue total = TRY(zv::value_sum(per_layer_list));
    return finalise_outputs(shortcuts::named_dict({{"per_layer", per_layer_list}, {"total", total}}));
}

Result<RuntimeValue> ml_conv_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 6));
    const RuntimeValue& in_channels = args[0];
    const RuntimeValue& out_channels = args[1];
    const RuntimeValue& kernel_h = args[2];
    const RuntimeValue& kernel_w = args[3];
    const RuntimeValue& groups = args[4];
    const RuntimeValue& bias = args[5];

    const std::array<std::pair<std::string_view, const RuntimeValue*>, 5> sizes{{{"in_channels", &in_channels},
                                                                                 {"out_channels", &out_channels},
                                                                                 {"kernel_h", &kernel_h},
                                                                                 {"kernel_w", &kernel_w},
                                                                                 {"groups", &groups}}};
    // Sizes are tested in the listed order, and the first that fails is named in the rejection,
    // formatted with an empty spec.
    for (const auto& [name, value] : sizes) {
        if (TRY(counts_whole_positive(*value))) continue;
        const std::string text = TRY(zv::value_format(zv::str_value(name), ""));
        // ensure(false, ...) always rejects, so this line ends the call with the named message.
        TRY_STATUS(ensure(false, concat_texts({text, " must be a whole number >= 1"})));
    }
    const RuntimeValue zero = zv::int_value(0);
    // Example: in_channels 6 and out_channels 4 pass with groups 2 but fail with groups 4 on 6 % 4
    // = 2; the second remainder is only taken when the first is 0.
    const bool divisible = zv::values_equal(TRY(zv::value_mod(in_channels, groups)), zero) &&
                           zv::values_equal(TRY(zv::value_mod(out_channels, groups)), zero);
    TRY_STATUS(ensure(divisible, "in_channels and out_channels must both be divisible by groups"));

    // weights = out_channels · (in_channels // groups) · kernel_h · kernel_w, multiplied left to
    // right; for example 6 in, 4 out, a 3×3 kernel and groups 2 give 4 · 3 · 3 · 3 = 108.
    const RuntimeValue per_group = TRY(zv::value_floordiv(in_channels, groups));
    const RuntimeValue weights = TRY(zv::value_mul(
        TRY(zv::value_mul(TRY(zv::value_mul(out_channels, per_group)), kernel_h)), kernel_w));
    const RuntimeValue biases = zv::value_truthy(bias) ? out_channels : zero;
    // The total makes the same choice of out_channels or 0 as biases; in the example, 108 + 4 =
    // 112.
    const RuntimeValue total = TRY(zv::value_add(weights, zv::value_truthy(bias) ? out_channels : zero));
    return finalise_outputs(shortcuts::named_dict({{"weights", weights}, {"biases", biases}, {"total", total}}));
}

Result<RuntimeValue> ml_rnn_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& cell = args[0];
    const RuntimeValue& input_size = args[1];
    const RuntimeValue& hidden_size = args[2];
    const RuntimeValue& num_layers = args[3];
    const RuntimeValue& bidirectional = args[4];

    // All three sizes are tested before the verdict; cell and bidirectional are not checked here.
    TRY_STATUS(ensure(TRY(counts_all_whole_positive({&input_size, &hidden_size, &num_layers})),
                      "sizes must be whole numbers >= 1"));
    // The caps are tested in the order num_layers, input_size, hidden_size, stopping at the first
    // one exceeded; num_layers <= 200 also bounds the loop below.
    TRY_STATUS(ensure(TRY(counts_within({{&num_layers, 200}, {&input_size, 1000000}, {&hidden_size, 65536}})),
                      "num_layers must be at most 200, input_size at most 1000000 and hidden_size at most 65536"));

    // Gives the gate count for each cell kind; a cell that is not one of the three keys fails in
    // the dict lookup, and that error is passed up.
    const RuntimeValue gates_per_cell = zv::dict_value({{zv::str_value("lstm"), zv::int_value(4)},
                                                        {zv::str_value("gru"), zv::int_value(3)},
                                                        {zv::str_value("rnn"), zv::int_value(1)}});
    const RuntimeValue G = TRY(zv::value_getitem(gates_per_cell, cell));
    // D is 2 for a truthy bidirectional, otherwise 1.
    const RuntimeValue D = TRY(zv::value_add(zv::int_value(1), zv::int_value(zv::value_truthy(bidirectional) ? 1 : 0)));

    const RuntimeValue per_layer = zv::list_value({});
    // num_layers is already an integer from 1 to 200, so the conversion to 64 bits fits.
    const std::int64_t layers = TRY(zv::value_to_i64(num_layers));
    for (std::int64_t l = 0; l < layers; ++l) {
        // Every layer above the first reads both directions of the one below.
        const RuntimeValue n_in = zv::values_equal(zv::int_value(l), zv::int_value(0))
                                      ? input_size
                                      : TRY(zv::value_mul(hidden_size, D));
        // Per direction the count is G · h · (n_in + h) + 2 · G · h. Example, lstm with input 10
        // and hidden 20: 80 · 30 + 160 = 2560. A second bidirectional layer has n_in 40: 80 · 60 +
        // 160 = 4960, and times D that is 9920.
        const RuntimeValue t1 = TRY(zv::value_mul(G, hidden_size));
        const RuntimeValue t2 = TRY(zv::value_add(n_in, hidden_size));
        const RuntimeValue t3 = TRY(zv::value_mul(t1, t2));
        const RuntimeValue t4 = TRY(zv::value_mul(zv::int_value(2), G));
        const RuntimeValue t5 = TRY(zv::value_mul(t4, hidden_size));
        const RuntimeValue per_direction = TRY(zv::value_add(t3, t5));
        const RuntimeValue entry = TRY(zv::value_mul(D, per_direction));
        // The entry is appended to per_layer in place, so the list holds one count per layer, in
        // order.
        TRY(zv::call_method(per_layer, "append", {entry}));
    }
    // The sum of the layer entries, exact as integers.
    const RuntimeValue total = TRY(zv::value_sum(per_layer));
    return finalise_outputs(shortcuts::named_dict({{"per_layer", per_layer}, {"total", total}}));
}

Result<RuntimeValue> ml_transformer_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& d = args[0];
    const RuntimeValue& n_heads = args[1];
    const RuntimeValue& d_ff = args[2];
    const RuntimeValue& n_layers = args[3];

    // Proving n_heads >= 1 here comes first, so the modulo below never divides by zero; d is the
    // input named d_model.
    TRY_STATUS(ensure(TRY(counts_all_whole_positive({&d, &n_heads, &d_ff, &n_layers})),
                      "all sizes must be whole numbers >= 1"));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_mod(d, n_heads)), zv::int_value(0)),
                      "d_model must be divisible by n_heads"));
    // The caps are checked after divisibility and stop at the first exceeded; n_heads divides d,
    // so it is at most d.
    TRY_STATUS(ensure(TRY(counts_within({{&d, 8192}, {&d_ff, 32768}, {&n_layers, 200}})), "sizes too large"));

    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue four = zv::int_value(4);
    // attention = 4·d·d + 4·d; for example, d 512 gives 1048576 + 2048 = 1050624.
    const RuntimeValue attention =
        TRY(zv::value_add(TRY(zv::value_mul(TRY(zv::value_mul(four, d)), d)), TRY(zv::value_mul(four, d))));
    // feed_forward = 2·d·d_ff + d_ff + d; with d 512 and d_ff 2048 that is 2097152 + 2048 + 512 =
    // 2099712.
    const RuntimeValue feed_forward = TRY(
        zv::value_add(TRY(zv::value_add(TRY(zv::value_mul(TRY(zv::value_mul(two, d)), d_ff)), d_ff)), d));
    const RuntimeValue layer_norms = TRY(zv::value_mul(four, d));
    // In the example the layer count is 1050624 + 2099712 + 2048 = 3152384; the total is that
    // count times n_layers.
    const RuntimeValue per_layer = TRY(zv::value_add(TRY(zv::value_add(attention, feed_forward)), layer_norms));
    const RuntimeValue total = TRY(zv::value_mul(per_layer, n_layers));
    return finalise_outputs(shortcuts::named_dict({{"attention", attention},
                                                   {"feed_forward", feed_forward},
                                                   {"layer_norms", layer_norms},
                                                   {"per_layer", per_layer},
                                                   {"total", total}}));
}

// The inputs name the arguments in the order the procedure reads them.
DispatchEntry ml_dense_parameter_count_entry() {
    return {.key = "ml_dense_parameter_count", .computation = &ml_dense_parameter_count, .inputs = {"sizes", "bias"}};
}

// Builds the dense entry afresh and passes it, the first result and the argument map to
// run_checked.
zv::NativeResult ml_dense_parameter_count_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_dense_parameter_count_entry(), std::move(first), args);
}

DispatchEntry ml_conv_parameter_count_entry() {
    return {.key = "ml_conv_parameter_count",
            .computation = &ml_conv_parameter_count,
            .inputs = {"in_channels", "out_channels", "kernel_h", "kernel_w", "groups", "bias"}};
}

// The same pairing, for the convolution procedure.
zv::NativeResult ml_conv_parameter_count_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_conv_parameter_count_entry(), std::move(first), args);
}

DispatchEntry ml_rnn_parameter_count_entry() {
    return {.key = "ml_rnn_parameter_count",
            .computation = &ml_rnn_parameter_count,
            .inputs = {"cell", "input_size", "hidden_size", "num_layers", "bidirectional"}};
}

// The same pairing, for the recurrent procedure.
zv::NativeResult ml_rnn_parameter_count_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_rnn_parameter_count_entry(), std::move(first), args);
}

DispatchEntry ml_transformer_parameter_count_entry() {
    return {.key = "ml_transformer_parameter_count",
            .computation = &ml_transformer_parameter_count,
            .inputs = {"d_model", "n_heads", "d_ff", "n_layers"}};
}

// The same pairing, for the transformer procedure.
zv::NativeResult ml_transformer_parameter_count_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_transformer_parameter_count_entry(), std::move(first), args);
}

}  // namespace orbista
