// The forward pass of a one-hidden-layer dense network: the kernel's layers,
// then the output activation and the largest output.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include "float_buffers.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: x, W1, b1, activation, W2, b2, output. Gives
// {"hidden": [...], "output": [...], "max_output": m} finished, or a
// rejection of the network's shape checks.
Result<RuntimeValue> ml_dense_forward_pass(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 7));
    const RuntimeValue& activation = args[3];
    const RuntimeValue& output = args[6];

    const MlpNetwork network = TRY(mlp_check_shapes(args[0], args[1], args[2], args[4], args[5]));
    MlpFloatForward pass = TRY(mlp_forward_floats(mlp_floats(network), hidden_activation_of(activation)));

    std::vector<double>& y = pass.o;
    if (zv::values_equal(output, zv::str_value("sigmoid"))) {
        for (double& o : y) o = TRY(sigmoid_of(o));
    } else if (zv::values_equal(output, zv::str_value("softmax"))) {
        TRY_STATUS(softmax_into(y, y));
    }  // else identity
    // max(): the first of equal maxima, only a strictly larger value replaces it.
    double largest = y.front();
    for (const double v : y) {
        if (largest < v) largest = v;
    }

    return finalise_outputs(shortcuts::named_dict({{"hidden", float_buffers::float_list(pass.h)},
                                                   {"output", float_buffers::float_list(y)},
                                                   {"max_output", zv::float_value(largest)}}));
}

DispatchEntry ml_dense_forward_pass_entry() {
    return {.key = "ml_dense_forward_pass",
            .computation = &ml_dense_forward_pass,
            .inputs = {"x", "W1", "b1", "activation", "W2", "b2", "output"}};
}

}  // namespace orbista
