// Backpropagation through a one-hidden-layer dense network: the forward pass
// of the kernel, the output error of the loss (mean squared error of identity
// outputs, or cross-entropy of softmax outputs), then the chain rule back to
// every weight and bias. Everything is in floats; every sum correctly
// rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include "float_buffers.hpp"
#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_backpropagation_impl {

constexpr std::string_view kBackpropNotDistribution = "the target t must be a probability distribution for cross-entropy";
constexpr std::string_view kBackpropLossOverflow =
    "loss overflows the range of doubles (an output is too far from its target)";

// (z - t) ** 2 by the runtime's float power. An error too large to square is
// a property of the input: it is rejected rather than left to fail.
Result<double> backprop_squared_error(double difference) {
    auto square = zv::float_power(difference, 2.0);
    if (!square && square.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, kBackpropLossOverflow));
    }
    return TRY(std::move(square)).as_float();
}

// Every t_i >= 0, and then |fsum(t) - 1| <= 1e-9.
Result<bool> backprop_is_distribution(std::span<const double> t) {
    for (const double entry : t) {
        if (!(0.0 <= entry)) return false;
    }
    auto total = exact_sum(t);
    // Targets whose sum leaves the double range do not sum to 1 either.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) return false;
    return std::fabs(TRY(std::move(total)) - 1.0) <= 1e-9;
}

struct BackpropOutputError {
    double loss = 0.0;
    std::vector<double> delta;  // dL/dz2, one per output
};

// Mean squared error of identity outputs: loss = fsum((z2 - t)^2) / O and
// delta_i = (2 (z2_i - t_i)) / O.
Result<BackpropOutputError> backprop_mse(std::span<const double> z2, std::span<const double> t) {
    const double count = static_cast<double>(z2.size());
    std::vector<double> squares(z2.size());
    for (std::size_t i = 0; i < z2.size(); ++i) squares[i] = TRY(backprop_squared_error(z2[i] - t[i]));
    BackpropOutputError result;
    // Squares that each fit can still add up past the doubles.
    result.loss = TRY(network::checked_fsum(std::span<const double>(squares), kBackpropLossOverflow)) / count;
    result.delta.resize(z2.size());
    for (std::size_t i = 0; i < z2.size(); ++i) result.delta[i] = (2.0 * (z2[i] - t[i])) / count;
    return result;
}

// Cross-entropy of softmax outputs: loss = -fsum(t_i * log_softmax(z2)_i),
// delta_i = softmax(z2)_i - t_i.
Result<BackpropOutputError> backprop_cross_entropy(std::span<const double> z2, std::span<const double> t) {
    std::vector<double> terms(z2.size());
    TRY_STATUS(log_softmax_into(z2, terms));
    for (std::size_t i = 0; i < t.size(); ++i) terms[i] = t[i] * terms[i];
    BackpropOutputError result;
    result.loss = -TRY(network::checked_fsum(std::span<const double>(terms)));
    result.delta.resize(z2.size());
    TRY_STATUS(softmax_into(z2, result.delta));
    for (std::size_t i = 0; i < t.size(); ++i) result.delta[i] = result.delta[i] - t[i];
    return result;
}

// The outer product rows[r] * columns[c] as a new list of new lists.
RuntimeValue backprop_outer(std::span<const double> rows, std::span<const double> columns) {
    std::vector<double> products;
    products.reserve(rows.size() * columns.size());
    for (const double r : rows) {
        for (const double c : columns) products.push_back(r * c);
    }
    return float_buffers::float_rows(products, columns.size());
}

}  // namespace ml_backpropagation_impl

// Inputs in declared order: x, t, W1, b1, activation, W2, b2, loss. Gives
// {"loss", "dW1", "db1", "dW2", "db2"} finished (each gradient shaped like its
// parameter), or a rejection.
Result<RuntimeValue> ml_backpropagation(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 8));
    const RuntimeValue& loss = args[7];

    const MlpNetwork network = TRY(mlp_check_shapes(args[0], args[2], args[3], args[5], args[6]));
    const RuntimeValue t_list = TRY(read_number_vector("t", args[1], 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(t_list)), TRY(zv::value_len(network.W2))),
                      "t needs one target per output"));

    const HiddenActivation activation = hidden_activation_of(args[4]);
    const MlpFloatNetwork floats = mlp_floats(network);
    const MlpFloatForward pass = TRY(mlp_forward_floats(floats, activation));
    const std::vector<double>& z1 = pass.z;
    const std::vector<double>& h = pass.h;
    const std::vector<double> t = shortcuts::floats_of(t_list);

    if (activation == HiddenActivation::Relu) {
        bool any_zero = false;
        for (const double z : z1) any_zero = any_zero || z == 0.0;
        TRY_STATUS(ensure(!any_zero, "a ReLU pre-activation is exactly 0 (its derivative is undefined there)"));
    }

    ml_backpropagation_impl::BackpropOutputError output_error;
    if (zv::values_equal(loss, zv::str_value("mse"))) {
        output_error = TRY(ml_backpropagation_impl::backprop_mse(pass.o, t));
    } else {
        TRY_STATUS(ensure(2 <= pass.o.size(), "cross-entropy needs at least two outputs"));
        TRY_STATUS(ensure(TRY(ml_backpropagation_impl::backprop_is_distribution(t)),
                          ml_backpropagation_impl::kBackpropNotDistribution));
        output_error = TRY(ml_backpropagation_impl::backprop_cross_entropy(pass.o, t));
    }
    const std::vector<double>& delta2 = output_error.delta;

    const RuntimeValue dW2 = ml_backpropagation_impl::backprop_outer(delta2, h);

    // g = W2^T delta2, each entry one correctly rounded sum over the outputs.
    std::vector<double> delta1(h.size());
    std::vector<double> products(delta2.size());
    for (std::size_t j = 0; j < h.size(); ++j) {
        for (std::size_t i = 0; i < delta2.size(); ++i) products[i] = delta2[i] * floats.W2[i * h.size() + j];
        const double g = TRY(network::checked_fsum(std::span<const double>(products)));
        delta1[j] = g * activation_derivative_of(activation, z1[j], h[j]);
    }
    const RuntimeValue dW1 = ml_backpropagation_impl::backprop_outer(delta1, floats.x);

    return finalise_outputs(shortcuts::named_dict({{"loss", zv::float_value(output_error.loss)},
                                                   {"dW1", dW1},
                                                   {"db1", float_buffers::float_list(delta1)},
                                                   {"dW2", dW2},
                                                   {"db2", float_buffers::float_list(delta2)}}));
}

DispatchEntry ml_backpropagation_entry() {
    return {.key = "ml_backpropagation",
            .computation = &ml_backpropagation,
            .inputs = {"x", "t", "W1", "b1", "activation", "W2", "b2", "loss"}};
}

}  // namespace orbista
