// The two-layer dense network kernel: shape checks, the forward pass to the
// output pre-activations, and the hidden activation's derivative.
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace dense_network_impl {

// len(a) == len(b) on the runtime's integer lengths.
Result<bool> dense_lengths_equal(const RuntimeValue& a, const RuntimeValue& b) {
    return zv::values_equal(TRY(zv::value_len(a)), TRY(zv::value_len(b)));
}

// One layer's pre-activations: for each (row, bias) of zip(weights, biases),
// fsum(row[i] * input[i]) + bias, the weight on the left of each product.
Result<RuntimeValue> dense_layer_pre_activations(const RuntimeValue& weights, const RuntimeValue& biases,
                                                 const RuntimeValue& input) {
    const std::array<RuntimeValue, 2> layer{weights, biases};
    std::vector<RuntimeValue> pre_activations;
    for (const RuntimeValue& unit : shortcuts::items_of(TRY(zv::value_zip(layer)))) {
        const auto& row_and_bias = unit.tuple_cell().items;
        const std::array<RuntimeValue, 2> terms{row_and_bias[0], input};
        std::vector<RuntimeValue> products;
        for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(terms)))) {
            const auto& weight_and_input = pair.tuple_cell().items;
            products.push_back(TRY(zv::value_mul(weight_and_input[0], weight_and_input[1])));
        }
        const RuntimeValue s = TRY(network::checked_fsum(zv::list_value(std::move(products))));
        pre_activations.push_back(TRY(zv::value_add(s, row_and_bias[1])));
    }
    return zv::list_value(std::move(pre_activations));
}

bool dense_activation_is(const RuntimeValue& activation, std::string_view name) {
    return zv::values_equal(activation, zv::str_value(name));
}

}  // namespace dense_network_impl

Result<MlpNetwork> mlp_check_shapes(const RuntimeValue& x, const RuntimeValue& W1, const RuntimeValue& b1,
                                    const RuntimeValue& W2, const RuntimeValue& b2) {
    MlpNetwork network;
    network.x = TRY(read_number_vector("x", x, 1));
    network.W1 = TRY(read_matrix("W1", W1, 1, 1));
    network.W2 = TRY(read_matrix("W2", W2, 1, 1));
    network.b1 = TRY(read_number_vector("b1", b1, 1));
    network.b2 = TRY(read_number_vector("b2", b2, 1));

    const RuntimeValue first = zv::int_value(0);
    TRY_STATUS(
        ensure(TRY(dense_network_impl::dense_lengths_equal(TRY(zv::value_getitem(network.W1, first)), network.x)),
               "W1 needs one column per input (shape hidden x inputs)"));
    TRY_STATUS(ensure(TRY(dense_network_impl::dense_lengths_equal(network.b1, network.W1)),
                      "b1 needs one entry per row of W1"));
    TRY_STATUS(
        ensure(TRY(dense_network_impl::dense_lengths_equal(TRY(zv::value_getitem(network.W2, first)), network.W1)),
               "W2 needs one column per hidden unit (shape outputs x hidden)"));
    TRY_STATUS(ensure(TRY(dense_network_impl::dense_lengths_equal(network.b2, network.W2)),
                      "b2 needs one entry per row of W2"));
    return network;
}

Result<MlpForward> mlp_forward(const MlpNetwork& network, const RuntimeValue& activation) {
    MlpForward pass;
    pass.z = TRY(dense_network_impl::dense_layer_pre_activations(network.W1, network.b1, network.x));

    const RuntimeValue zero = zv::int_value(0);
    std::vector<RuntimeValue> hidden;
    for (const RuntimeValue& z : shortcuts::items_of(pass.z)) {
        // The activation text is compared anew for every unit.
        if (dense_network_impl::dense_activation_is(activation, "relu")) {
            hidden.push_back(TRY(zv::value_lt(zero, z)) ? z : zv::float_value(0.0));
        } else if (dense_network_impl::dense_activation_is(activation, "tanh")) {
            hidden.push_back(TRY(zv::math_call("tanh", z)));
        } else {
            hidden.push_back(TRY(sigmoid(z)));
        }
    }
    pass.h = zv::list_value(std::move(hidden));
    pass.o = TRY(dense_network_impl::dense_layer_pre_activations(network.W2, network.b2, pass.h));
    return pass;
}

Result<RuntimeValue> activation_derivative(const RuntimeValue& activation, const RuntimeValue& z,
                                           const RuntimeValue& a) {
    const RuntimeValue one = zv::float_value(1.0);
    if (dense_network_impl::dense_activation_is(activation, "relu")) {
        return TRY(zv::value_lt(zv::int_value(0), z)) ? one : zv::float_value(0.0);
    }
    if (dense_network_impl::dense_activation_is(activation, "tanh"))
        return zv::value_sub(one, TRY(zv::value_mul(a, a)));
    return zv::value_mul(a, TRY(zv::value_sub(one, a)));
}

}  // namespace orbista
