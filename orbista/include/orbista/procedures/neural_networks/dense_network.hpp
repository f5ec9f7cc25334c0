// The shared machinery of the procedures on a dense network with one hidden
// layer: reading and shape-checking its five inputs, the forward pass up to
// the output pre-activations, and the derivative of the hidden activation.
//
// Shapes: x has n_in entries, W1 n_hidden rows of n_in columns (one row per
// hidden unit), b1 n_hidden entries, W2 n_out rows of n_hidden columns, b2
// n_out entries. Every number is a Float: the readers convert each entry.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <vector>

namespace orbista {

// The five network inputs as read: new lists of Floats (W1 and W2 lists of
// rows).
struct MlpNetwork {
    zv::RuntimeValue x;
    zv::RuntimeValue W1;
    zv::RuntimeValue b1;
    zv::RuntimeValue W2;
    zv::RuntimeValue b2;
};

// The forward pass up to the output layer: the hidden pre-activations z, the
// hidden activations h and the output pre-activations o, new lists of Floats.
struct MlpForward {
    zv::RuntimeValue z;
    zv::RuntimeValue h;
    zv::RuntimeValue o;
};

// The network's numbers as doubles, each weight matrix row after row.
struct MlpFloatNetwork {
    std::vector<double> x;
    std::vector<double> W1;  // hidden() rows of inputs() columns
    std::vector<double> b1;
    std::vector<double> W2;  // outputs() rows of hidden() columns
    std::vector<double> b2;

    std::size_t inputs() const { return x.size(); }
    std::size_t hidden() const { return b1.size(); }
    std::size_t outputs() const { return b2.size(); }
};

// The forward pass on doubles: z, h and o as in MlpForward.
struct MlpFloatForward {
    std::vector<double> z;
    std::vector<double> h;
    std::vector<double> o;
};

// The hidden activation named by a text: "relu", "tanh", and the sigmoid for
// any other value.
enum class HiddenActivation { Relu, Tanh, Sigmoid };
HiddenActivation hidden_activation_of(const zv::RuntimeValue& activation);

// Reads x, W1, W2, b1, b2 in this order (read_number_vector and read_matrix,
// each at least 1 long), then checks, in order:
//   "W1 needs one column per input (shape hidden x inputs)"
//   "b1 needs one entry per row of W1"
//   "W2 needs one column per hidden unit (shape outputs x hidden)"
//   "b2 needs one entry per row of W2"
// The first failing reader or check is the rejection.
zv::Result<MlpNetwork> mlp_check_shapes(const zv::RuntimeValue& x, const zv::RuntimeValue& W1,
                                        const zv::RuntimeValue& b1, const zv::RuntimeValue& W2,
                                        const zv::RuntimeValue& b2);

// The doubles of a network mlp_check_shapes returned.
MlpFloatNetwork mlp_floats(const MlpNetwork& network);

// Each pre-activation is the correctly rounded sum of a weight row times its
// input, then one addition of the bias (never a term of the sum). The hidden
// activation is "relu" (z when 0 < z, else 0.0), "tanh", or any other text:
// the sigmoid kernel. Checks nothing: pass what mlp_check_shapes returned.
// A sum that leaves the range of doubles is rejected with
// "a weighted sum overflows the range of doubles (the values are too large)".
zv::Result<MlpForward> mlp_forward(const MlpNetwork& network, const zv::RuntimeValue& activation);
// The same pass on doubles, with the same results and rejection.
zv::Result<MlpFloatForward> mlp_forward_floats(const MlpFloatNetwork& network, HiddenActivation activation);

// The derivative of the hidden activation at one unit, from its
// pre-activation z (relu: 1.0 when 0 < z, else 0.0) or from its activation a
// (tanh: 1.0 - a*a; otherwise the sigmoid's a*(1.0 - a)).
zv::Result<zv::RuntimeValue> activation_derivative(const zv::RuntimeValue& activation, const zv::RuntimeValue& z,
                                                   const zv::RuntimeValue& a);
// The same derivative of doubles.
double activation_derivative_of(HiddenActivation activation, double z, double a);

}  // namespace orbista
