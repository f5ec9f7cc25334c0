// Backpropagation through a one-hidden-layer dense network: the forward pass
// of the kernel, the output error of the loss (mean squared error of identity
// outputs, or cross-entropy of softmax outputs), then the chain rule back to
// every weight and bias. Everything is in floats; every sum correctly
// rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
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
Result<RuntimeValue> backprop_squared_error(const RuntimeValue& difference) {
    auto square = zv::value_pow(difference, zv::int_value(2));
    if (!square && square.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, kBackpropLossOverflow));
    }
    return square;
}

// Every t_i >= 0, and then |fsum(t) - 1| <= 1e-9.
Result<bool> backprop_is_distribution(const RuntimeValue& t) {
    const RuntimeValue zero = zv::int_value(0);
    for (const RuntimeValue& entry : shortcuts::items_of(t)) {
        if (!TRY(zv::value_le(zero, entry))) return false;
    }
    auto total = zv::value_fsum(t);
    // Targets whose sum leaves the double range do not sum to 1 either.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) return false;
    const RuntimeValue gap = TRY(zv::value_abs(TRY(zv::value_sub(TRY(std::move(total)), zv::int_value(1)))));
    return TRY(zv::value_le(gap, zv::float_value(1e-9)));
}

struct BackpropOutputError {
    RuntimeValue loss;
    std::vector<RuntimeValue> delta;  // dL/dz2, one per output
};

// Mean squared error of identity outputs: loss = fsum((z2 - t)^2) / O and
// delta_i = (2 (z2_i - t_i)) / O.
Result<BackpropOutputError> backprop_mse(const std::vector<RuntimeValue>& z2, const std::vector<RuntimeValue>& t,
                                         const RuntimeValue& count) {
    std::vector<RuntimeValue> squares;
    for (std::size_t i = 0; i < z2.size(); ++i) {
        squares.push_back(TRY(backprop_squared_error(TRY(zv::value_sub(z2[i], t[i])))));
    }
    BackpropOutputError result;
    // Squares that each fit can still add up past the doubles.
    result.loss = TRY(zv::value_truediv(
        TRY(network::checked_fsum(zv::list_value(std::move(squares)), kBackpropLossOverflow)), count));
    const RuntimeValue two = zv::int_value(2);
    for (std::size_t i = 0; i < z2.size(); ++i) {
        const RuntimeValue scaled = TRY(zv::value_mul(two, TRY(zv::value_sub(z2[i], t[i]))));
        result.delta.push_back(TRY(zv::value_truediv(scaled, count)));
    }
    return result;
}

// Cross-entropy of softmax outputs: loss = -fsum(t_i * log_softmax(z2)_i),
// delta_i = softmax(z2)_i - t_i.
Result<BackpropOutputError> backprop_cross_entropy(const RuntimeValue& z2_list, const std::vector<RuntimeValue>& t) {
    const std::vector<RuntimeValue> log_p = shortcuts::items_of(TRY(log_softmax(z2_list)));
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < t.size(); ++i) terms.push_back(TRY(zv::value_mul(t[i], log_p[i])));
    BackpropOutputError result;
    result.loss = TRY(zv::value_neg(TRY(network::checked_fsum(zv::list_value(std::move(terms))))));
    const std::vector<RuntimeValue> p = shortcuts::items_of(TRY(softmax(z2_list)));
    for (std::size_t i = 0; i < t.size(); ++i) result.delta.push_back(TRY(zv::value_sub(p[i], t[i])));
    return result;
}

// The outer product rows[r] * columns[c] as a new list of new lists.
Result<RuntimeValue> backprop_outer(const std::vector<RuntimeValue>& rows, const std::vector<RuntimeValue>& columns) {
    std::vector<RuntimeValue> matrix;
    matrix.reserve(rows.size());
    for (const RuntimeValue& r : rows) {
        std::vector<RuntimeValue> row;
        row.reserve(columns.size());
        for (const RuntimeValue& c : columns) row.push_back(TRY(zv::value_mul(r, c)));
        matrix.push_back(zv::list_value(std::move(row)));
    }
    return zv::list_value(std::move(matrix));
}

}  // namespace ml_backpropagation_impl

// Inputs in declared order: x, t, W1, b1, activation, W2, b2, loss. Gives
// {"loss", "dW1", "db1", "dW2", "db2"} finished (each gradient shaped like its
// parameter), or a rejection.
Result<RuntimeValue> ml_backpropagation(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 8));
    const RuntimeValue& activation = args[4];
    const RuntimeValue& loss = args[7];

    const MlpNetwork network = TRY(mlp_check_shapes(args[0], args[2], args[3], args[5], args[6]));
    const RuntimeValue t_list = TRY(read_number_vector("t", args[1], 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(t_list)), TRY(zv::value_len(network.W2))),
                      "t needs one target per output"));

    const MlpForward pass = TRY(mlp_forward(network, activation));
    const std::vector<RuntimeValue> z1 = shortcuts::items_of(pass.z);
    const std::vector<RuntimeValue> h = shortcuts::items_of(pass.h);
    const std::vector<RuntimeValue> z2 = shortcuts::items_of(pass.o);
    const std::vector<RuntimeValue> t = shortcuts::items_of(t_list);

    if (zv::values_equal(activation, zv::str_value("relu"))) {
        bool any_zero = false;
        for (const RuntimeValue& z : z1) any_zero = any_zero || zv::values_equal(z, zv::int_value(0));
        TRY_STATUS(ensure(!any_zero, "a ReLU pre-activation is exactly 0 (its derivative is undefined there)"));
    }

    const RuntimeValue count = TRY(zv::value_len(pass.o));
    ml_backpropagation_impl::BackpropOutputError output_error;
    if (zv::values_equal(loss, zv::str_value("mse"))) {
        output_error = TRY(ml_backpropagation_impl::backprop_mse(z2, t, count));
    } else {
        TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), count)), "cross-entropy needs at least two outputs"));
        TRY_STATUS(ensure(TRY(ml_backpropagation_impl::backprop_is_distribution(t_list)),
                          ml_backpropagation_impl::kBackpropNotDistribution));
        output_error = TRY(ml_backpropagation_impl::backprop_cross_entropy(pass.o, t));
    }
    const std::vector<RuntimeValue>& delta2 = output_error.delta;

    const RuntimeValue dW2 = TRY(ml_backpropagation_impl::backprop_outer(delta2, h));

    // g = W2^T delta2, each entry one correctly rounded sum over the outputs.
    const std::vector<RuntimeValue> W2_rows = shortcuts::items_of(network.W2);
    std::vector<RuntimeValue> delta1;
    for (std::size_t j = 0; j < h.size(); ++j) {
        const RuntimeValue column = zv::int_value(static_cast<std::int64_t>(j));
        std::vector<RuntimeValue> products;
        for (std::size_t i = 0; i < delta2.size(); ++i) {
            products.push_back(TRY(zv::value_mul(delta2[i], TRY(zv::value_getitem(W2_rows[i], column)))));
        }
        const RuntimeValue g = TRY(network::checked_fsum(zv::list_value(std::move(products))));
        delta1.push_back(TRY(zv::value_mul(g, TRY(activation_derivative(activation, z1[j], h[j])))));
    }
    const RuntimeValue dW1 = TRY(ml_backpropagation_impl::backprop_outer(delta1, shortcuts::items_of(network.x)));

    return finalise_outputs(shortcuts::named_dict({{"loss", output_error.loss},
                                                   {"dW1", dW1},
                                                   {"db1", zv::list_value(std::move(delta1))},
                                                   {"dW2", dW2},
                                                   {"db2", zv::list_value(delta2)}}));
}

DispatchEntry ml_backpropagation_entry() {
    return {.key = "ml_backpropagation",
            .computation = &ml_backpropagation,
            .inputs = {"x", "t", "W1", "b1", "activation", "W2", "b2", "loss"}};
}

}  // namespace orbista
