// The two-layer dense network kernel: shape checks, the forward pass to the
// output pre-activations, and the hidden activation's derivative. The pass
// runs on doubles: every product and addition is the one the runtime makes
// of two Floats.
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "float_buffers.hpp"
#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace dense_network_impl {

// len(a) == len(b) on the runtime's integer lengths.
Result<bool> dense_lengths_equal(const RuntimeValue& a, const RuntimeValue& b) {
    // Both lengths come from the runtime's len, and any error it raises is returned. The
    // comparison is made on the resulting runtime integers.
    return zv::values_equal(TRY(zv::value_len(a)), TRY(zv::value_len(b)));
}

// One layer's pre-activations: for each weight row and its bias,
// fsum(row[i] * input[i]) + bias, the weight on the left of each product.
Result<std::vector<double>> dense_layer_pre_activations(std::span<const double> weights, std::span<const double> biases,
                                                        std::span<const double> input) {
    // The number of units is taken from the biases, and each weight row has input.size() entries.
    // The weights are a flat row-major buffer of biases.size() * input.size() doubles.
    std::vector<double> pre_activations(biases.size());
    std::vector<double> products(input.size());
    for (std::size_t unit = 0; unit < biases.size(); ++unit) {
        // Row `unit` starts at unit * input.size(). For weights [1, 2, 3, 4] and input [5, 6], row
        // 1 is [3, 4], giving fsum(15, 24) = 39 plus bias 1.
        const double* row = weights.data() + unit * input.size();
        for (std::size_t i = 0; i < input.size(); ++i) products[i] = row[i] * input[i];
        // The bias is added after the correctly rounded sum, as a separate floating addition. A
        // sum that leaves the doubles is rejected by checked_fsum.
        pre_activations[unit] = TRY(network::checked_fsum(std::span<const double>(products))) + biases[unit];
    }
    return pre_activations;
}

bool dense_activation_is(const RuntimeValue& activation, std::string_view name) {
    // The activation is compared with a new Str through values_equal, so a value that is not a
    // string matches neither name.
    return zv::values_equal(activation, zv::str_value(name));
}

// The weights of a matrix as read, row after row.
std::vector<double> dense_matrix_floats(const RuntimeValue& matrix) {
    return float_buffers::float_matrix_of(matrix).values;
}

}  // namespace dense_network_impl

// Any activation other than "relu" or "tanh", including a non-string, selects Sigmoid.
HiddenActivation hidden_activation_of(const RuntimeValue& activation) {
    if (dense_network_impl::dense_activation_is(activation, "relu")) return HiddenActivation::Relu;
    if (dense_network_impl::dense_activation_is(activation, "tanh")) return HiddenActivation::Tanh;
    return HiddenActivation::Sigmoid;
}

Result<MlpNetwork> mlp_check_shapes(const RuntimeValue& x, const RuntimeValue& W1, const RuntimeValue& b1,
                                    const RuntimeValue& W2, const RuntimeValue& b2) {
    // All five inputs are read before any shape is compared. Reader rejections therefore come
    // first, in the order x, W1, W2, b1, b2.
    MlpNetwork network;
    network.x = TRY(read_number_vector("x", x, 1));
    network.W1 = TRY(read_matrix("W1", W1, 1, 1));
    network.W2 = TRY(read_matrix("W2", W2, 1, 1));
    network.b1 = TRY(read_number_vector("b1", b1, 1));
    network.b2 = TRY(read_number_vector("b2", b2, 1));

    // Index 0 exists because both matrices were read with at least one row. The first row's length
    // stands for the column count of the rectangular matrix.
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

MlpFloatNetwork mlp_floats(const MlpNetwork& network) {
    return {.x = shortcuts::floats_of(network.x),
            .W1 = dense_network_impl::dense_matrix_floats(network.W1),
            .b1 = shortcuts::floats_of(network.b1),
            .W2 = dense_network_impl::dense_matrix_floats(network.W2),
            .b2 = shortcuts::floats_of(network.b2)};
}

// The pass computes z = W1 x + b1, then h = f(z), then o = W2 h + b2. Only the sigmoid and the two
// sums can fail.
Result<MlpFloatForward> mlp_forward_floats(const MlpFloatNetwork& network, HiddenActivation activation) {
    MlpFloatForward pass;
    pass.z = TRY(dense_network_impl::dense_layer_pre_activations(network.W1, network.b1, network.x));
    pass.h.reserve(pass.z.size());
    for (const double z : pass.z) {
        switch (activation) {
            // A NaN pre-activation fails 0.0 < z, so ReLU gives 0.0 for it; -0.0 also becomes
            // +0.0.
            case HiddenActivation::Relu: pass.h.push_back(0.0 < z ? z : 0.0); break;
            case HiddenActivation::Tanh: pass.h.push_back(std::tanh(z)); break;
            case HiddenActivation::Sigmoid: pass.h.push_back(TRY(sigmoid_of(z))); break;
        }
    }
    pass.o = TRY(dense_network_impl::dense_layer_pre_activations(network.W2, network.b2, pass.h));
    return pass;
}

Result<MlpForward> mlp_forward(const MlpNetwork& network, const RuntimeValue& activation) {
    // The doubles are converted back into new Float lists only at the end.
    const MlpFloatForward pass = TRY(mlp_forward_floats(mlp_floats(network), hidden_activation_of(activation)));
    return MlpForward{.z = float_buffers::float_list(pass.z),
                      .h = float_buffers::float_list(pass.h),
                      .o = float_buffers::float_list(pass.o)};
}

// ReLU's derivative is read from the pre-activation z. The tanh and sigmoid derivatives are read
// from the activation a, as 1 - a^2 and a(1 - a).
Result<RuntimeValue> activation_derivative(const RuntimeValue& activation, const RuntimeValue& z,
                                           const RuntimeValue& a) {
    const RuntimeValue one = zv::float_value(1.0);
    if (dense_network_impl::dense_activation_is(activation, "relu")) {
        // The derivative is 0.0 for z = 0 and for negative z. The comparison runs through the
        // runtime, so its error is returned.
        return TRY(zv::value_lt(zv::int_value(0), z)) ? one : zv::float_value(0.0);
    }
    if (dense_network_impl::dense_activation_is(activation, "tanh"))
        return zv::value_sub(one, TRY(zv::value_mul(a, a)));
    return zv::value_mul(a, TRY(zv::value_sub(one, a)));
}

// This is the double counterpart of activation_derivative. For a = 0.5, tanh gives 0.75 and
// sigmoid gives 0.25.
double activation_derivative_of(HiddenActivation activation, double z, double a) {
    switch (activation) {
        case HiddenActivation::Relu: return 0.0 < z ? 1.0 : 0.0;
        case HiddenActivation::Tanh: return 1.0 - a * a;
        // Sigmoid breaks out of the switch to the final return. That return also gives every path
        // through the switch a value.
        case HiddenActivation::Sigmoid: break;
    }
    return a * (1.0 - a);
}

}  // namespace orbista
