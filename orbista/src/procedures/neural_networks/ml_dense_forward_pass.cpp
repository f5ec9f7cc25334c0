// The forward pass of a one-hidden-layer dense network: the kernel's layers,
// then the output activation and the largest output.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <array>
#include <utility>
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
    const MlpForward pass = TRY(mlp_forward(network, activation));

    RuntimeValue y;
    if (zv::values_equal(output, zv::str_value("sigmoid"))) {
        std::vector<RuntimeValue> squashed;
        for (const RuntimeValue& o : shortcuts::items_of(pass.o)) squashed.push_back(TRY(sigmoid(o)));
        y = zv::list_value(std::move(squashed));
    } else if (zv::values_equal(output, zv::str_value("softmax"))) {
        y = TRY(softmax(pass.o));
    } else {
        y = pass.o;  // identity
    }
    const std::array<RuntimeValue, 1> outputs{y};
    const RuntimeValue largest = TRY(zv::value_min_max(outputs, true));

    return finalise_outputs(shortcuts::named_dict({{"hidden", pass.h}, {"output", y}, {"max_output", largest}}));
}

DispatchEntry ml_dense_forward_pass_entry() {
    return {.key = "ml_dense_forward_pass",
            .computation = &ml_dense_forward_pass,
            .inputs = {"x", "W1", "b1", "activation", "W2", "b2", "output"}};
}

}  // namespace orbista
