// The parameter counts of a stack of dense layers, in exact integer
// arithmetic on runtime values (big integers where a count leaves 64 bits).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: sizes, bias. Gives {"per_layer", "total"}.
Result<RuntimeValue> ml_dense_parameter_count(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& bias = args[1];
    const RuntimeValue sizes = TRY(read_label_vector("sizes", args[0], 2));

    const std::vector<RuntimeValue> entries = shortcuts::items_of(sizes);
    std::vector<bool> positive;
    for (const RuntimeValue& size : entries) positive.push_back(TRY(zv::value_le(zv::int_value(1), size)));
    bool all_positive = true;
    for (const bool p : positive) all_positive = all_positive && p;
    TRY_STATUS(ensure(all_positive, "layer sizes must be positive"));

    // The slice is taken before the array: a TRY that returns from inside a
    // braced list would leave the entries already built undestroyed.
    RuntimeValue later_sizes = TRY(zv::value_slice(sizes, 1, std::nullopt, std::nullopt));
    const std::array<RuntimeValue, 2> columns{sizes, std::move(later_sizes)};
    std::vector<RuntimeValue> per_layer;
    for (const RuntimeValue& layer : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& in_out = layer.tuple_cell().items;
        const RuntimeValue weights = TRY(zv::value_mul(in_out[0], in_out[1]));
        per_layer.push_back(TRY(zv::value_add(weights, zv::value_truthy(bias) ? in_out[1] : zv::int_value(0))));
    }
    RuntimeValue per_layer_list = zv::list_value(std::move(per_layer));
    const RuntimeValue total = TRY(zv::value_sum(per_layer_list));
    return finalise_outputs(shortcuts::named_dict({{"per_layer", per_layer_list}, {"total", total}}));
}

DispatchEntry ml_dense_parameter_count_entry() {
    return {.key = "ml_dense_parameter_count", .computation = &ml_dense_parameter_count, .inputs = {"sizes", "bias"}};
}

}  // namespace orbista
