// The one-hidden-layer dense network: its kernel called directly (reading
// order, shape checks, forward pass, activation derivatives), and the forward
// pass and backpropagation procedures through solve on the built-in model.
// Expected numbers come from the worked examples and from CPython 3.11 with
// math.fsum, math.tanh, math.exp and math.log in the same order of
// operations, rounded to 12 significant digits.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/neural_networks/dense_network.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace dense_network_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::solve_json;
using procedure_test::expect_answers;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;
using zv_test::rows;

// Flattens a list value into doubles so that whole results can be compared with one EXPECT_EQ.
// Each item is also checked to be of Float kind, which catches a result that carries the right
// number but as an integer. The check uses EXPECT rather than ASSERT, so the loop goes on and
// reports every offending item.
std::vector<double> floats_of(const RuntimeValue& list) {
    std::vector<double> out;
    for (const RuntimeValue& item : list.list_cell().items) {
        EXPECT_TRUE(item.is(zv::ValueKind::Float));
        out.push_back(item.as_float());
    }
    return out;
}

// Checks the arguments in the order x, W1, b1, W2, b2. Traced: z1 = 0.5*1 - 0.25*2 + 0.5 = 0.5 and
// z2 = 0.25*1 + 0.5*2 - 0.5 = 0.75. ReLU leaves both unchanged, and o = 1*0.5 - 1*0.75 + 1 = 0.75.
TEST(DenseNetworkKernel, ForwardPassKeepsTheBiasOutOfTheSum) {
    const auto network = orbista::mlp_check_shapes(floats({1, 2}), rows({{0.5, -0.25}, {0.25, 0.5}}), floats({0.5, -0.5}),
                                                   rows({{1, -1}}), floats({1}));
    ASSERT_TRUE(network.has_value()) << network.error().message;
    // The activation is passed as a string runtime value. The result holds the pre-activations z,
    // the hidden activations h and the outputs o, and each is read back as a list.
    const auto pass = orbista::mlp_forward(*network, zv::str_value("relu"));
    ASSERT_TRUE(pass.has_value());
    EXPECT_EQ(floats_of(pass->z), (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(floats_of(pass->h), (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(floats_of(pass->o), (std::vector<double>{0.75}));

    // The output layer has no activation of its own.
    const auto negative = orbista::mlp_check_shapes(floats({1, 2}), rows({{0.5, -0.25}, {0.25, 0.5}}),
                                                    floats({0.5, -0.5}), rows({{-1, -1}}), floats({1}));
    ASSERT_TRUE(negative.has_value());
    EXPECT_EQ(floats_of(orbista::mlp_forward(*negative, zv::str_value("relu"))->o), (std::vector<double>{-0.25}));

    // Integer entries are read as floats, so every result is a float.
    const RuntimeValue int_x = zv::list_value({zv::int_value(3), zv::int_value(-1)});
    const RuntimeValue int_w = zv::list_value({zv::list_value({zv::int_value(2), zv::int_value(1)})});
    const auto integers = orbista::mlp_check_shapes(int_x, int_w, zv::list_value({zv::int_value(0)}),
                                                    zv::list_value({zv::list_value({zv::int_value(1)})}),
                                                    zv::list_value({zv::int_value(2)}));
    ASSERT_TRUE(integers.has_value());
    EXPECT_EQ(floats_of(orbista::mlp_forward(*integers, zv::str_value("relu"))->o), (std::vector<double>{7.0}));
}

// Because 0.0 == -0.0 compares true, EXPECT_EQ alone cannot tell a negative zero from a positive
// one. The signbit loop is what shows that ReLU returns positive 0.0 for the second unit. That
// unit's pre-activation is -0.0*1 + -0.0, which is -0.0.
TEST(DenseNetworkKernel, ReluIsStrictAndDerivativesComeFromTheActivation) {
    // Pre-activations exactly 0.0, -0.0 and negative all give the float 0.0.
    const auto network = orbista::mlp_check_shapes(floats({1}), rows({{0.0}, {-0.0}, {-2.0}, {3.0}}),
                                                   floats({0, -0.0, 0, 0}), rows({{1, 1, 1, 1}}), floats({0}));
    ASSERT_TRUE(network.has_value());
    const auto pass = orbista::mlp_forward(*network, zv::str_value("relu"));
    ASSERT_TRUE(pass.has_value());
    const std::vector<double> h = floats_of(pass->h);
    EXPECT_EQ(h, (std::vector<double>{0.0, 0.0, 0.0, 3.0}));
    for (double a : h) EXPECT_FALSE(std::signbit(a));

    // This local Case shadows procedure_test::Case inside this test only. It pairs an activation
    // name with z, the activation a and the exact expected derivative.
    struct Case {
        const char* activation;
        RuntimeValue z;
        RuntimeValue a;
        double derivative;
    };
    // The expected values follow 1 - a*a for tanh (0.5 gives 0.75, 1 gives 0) and a*(1 - a) for
    // the sigmoid (0.5 gives 0.25, 0.25 gives 0.1875). A NaN z still gives a clean result, which
    // shows that z is not read. For ReLU, a z of 0 or -0 gives derivative 0 here, while the
    // backpropagation procedure rejects an exact 0.
    const std::vector<Case> cases = {
        {"relu", zv::float_value(0.0), zv::float_value(0.0), 0.0},
        {"relu", zv::float_value(-0.0), zv::float_value(0.0), 0.0},
        {"relu", zv::float_value(-3.0), zv::float_value(0.0), 0.0},
        {"relu", zv::float_value(1e-300), zv::float_value(1e-300), 1.0},
        // tanh and the sigmoid use the activation, never z.
        {"tanh", zv::float_value(100.0), zv::float_value(1.0), 0.0},
        {"tanh", zv::float_value(kNaN), zv::float_value(0.5), 0.75},
        {"sigmoid", zv::float_value(kNaN), zv::float_value(0.5), 0.25},
        {"sigmoid", zv::float_value(kNaN), zv::float_value(0.25), 0.1875},
    };
    // Each derivative must be a Float and must equal the expected value exactly. No tolerance is
    // used, so a change that merely reorders the arithmetic can fail these cases.
    for (const Case& c : cases) {
        const auto d = orbista::activation_derivative(zv::str_value(c.activation), c.z, c.a);
        ASSERT_TRUE(d.has_value());
        ASSERT_TRUE(d->is(zv::ValueKind::Float)) << c.activation;
        EXPECT_EQ(d->as_float(), c.derivative) << c.activation;
    }
}

// The readers run x, W1, W2, b1, b2, all before the shape checks, which run
// in the order W1 columns, b1 entries, W2 columns, b2 entries.
TEST(DenseNetworkKernel, ReadsAllInputsBeforeCheckingShapes) {
    // Field order here is x, W1, b1, W2, b2, the same as the argument order of mlp_check_shapes.
    // The readers run in a different order.
    struct Case {
        RuntimeValue x, W1, b1, W2, b2;
        const char* message;
    };
    // Each case breaks two or more rules at once, so the message shows which check runs first. The
    // first four cases break W1, b1, W2 and b2 in turn, each with the later sizes also wrong. The
    // fifth reaches W2's infinity before b1's NaN and before W1's bad width. A ragged W1 and empty
    // lists are caught while reading, not at the shape stage.
    const std::vector<Case> cases = {
        {floats({1, 2}), rows({{0.5, -0.25, 1}}), floats({0.1, 9}), rows({{1, 2}}), floats({0, 0}),
         "W1 needs one column per input (shape hidden x inputs)"},
        {floats({1, 2}), rows({{0.5, -0.25}}), floats({0.1, 9}), rows({{1, 2}}), floats({0, 0}), "b1 needs one entry per row of W1"},
        {floats({1, 2}), rows({{0.5, -0.25}}), floats({0.1}), rows({{1, 2}}), floats({0, 0}),
         "W2 needs one column per hidden unit (shape outputs x hidden)"},
        {floats({1, 2}), rows({{0.5, -0.25}}), floats({0.1}), rows({{1}}), floats({0, 0}), "b2 needs one entry per row of W2"},
        {floats({1, 2}), rows({{0.5, -0.25, 1}}), floats({kNaN}), rows({{1, INFINITY}}), floats({0}),
         "every entry of W2 must be a finite number"},
        {floats({1, 2}), rows({{0.5, -0.25, 1}}), floats({kNaN}), rows({{1}}), floats({0}),
         "every value in b1 must be a finite number"},
        {floats({kNaN}), rows({{kNaN}}), floats({kNaN}), rows({{kNaN}}), floats({kNaN}), "every value in x must be a finite number"},
        {floats({1}), rows({{1}, {1, 2}}), floats({0}), rows({{1}}), floats({0}), "W1 must be rectangular"},
        {zv::list_value({}), rows({{1}}), floats({0}), rows({{1}}), floats({0}), "x needs at least 1 values"},
        {floats({1}), rows({{1}}), floats({0}), zv::list_value({}), floats({0}), "W2 needs at least 1 rows"},
        {floats({1}), rows({{1}}), floats({0}), rows({{1}}), zv::list_value({}), "b2 needs at least 1 values"},
    };
    for (const Case& c : cases) {
        const auto result = orbista::mlp_check_shapes(c.x, c.W1, c.b1, c.W2, c.b2);
        ASSERT_FALSE(result.has_value()) << c.message;
        // Every rejection is a Value error whose message is the bare text. The procedure-level
        // tests below show the same text after an INVALID_INPUT prefix and the procedure
        // description, with a final period added.
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, c.message);
    }
}

// These registered procedure names route solve to the forward pass and to the gradient procedure.
constexpr const char* kForward = "ml_dense_forward_pass";
constexpr const char* kBackprop = "ml_backpropagation";

TEST(DenseForwardPass, DocumentedAnswers) {
    documented_answers::expect_documented_answers(
        {kForward},
        {
            {"Dense network forward pass: x = [1, 2], W1 = [[0.5, -0.25], [0.1, 0.3]], b1 = [0.1, -0.2], activation = relu, W2 = [[1, -1]], b2 = [0.05], output = identity",
             R"({"hidden":[0.1,0.5],"output":[-0.35],"max_output":-0.35})"},
            {"Dense network forward pass: x = [0.5, -1, 2], W1 = [[0.2, 0.4, -0.1], [-0.3, 0.1, 0.5]], b1 = [0, 0.1], activation = tanh, W2 = [[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]], b2 = [0, 0.1, -0.1], output = softmax",
             R"({"hidden":[-0.46211715726,0.691069469833],"output":[0.157616744625,0.491574315988,0.350808939386],"max_output":0.491574315988})"},
        });
}

// Here each input is a JSON string whose values are themselves strings holding lists. The NumPy
// tests below pass real JSON arrays, so solve must accept both forms.
TEST(DenseForwardPass, OutputActivationsAndLargestOutput) {
    // In the third case, z = [-1, -0.3] and ReLU zeroes both. In the fourth, the two outputs tie
    // at 0.1 and max_output is that shared value. In the last, z2 = 3 - 4 + 1 is exactly 0; the
    // forward pass accepts this, while backpropagation rejects it.
    const std::vector<Case> cases = {
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "output": "sigmoid"})",
         R"({"hidden":[0.1,0.5],"output":[0.413382421083],"max_output":0.413382421083})"},
        // Softmax of a single output is always 1.
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "output": "softmax"})",
         R"({"hidden":[0.1,0.5],"output":[1.0],"max_output":1.0})"},
        // Every hidden unit off: the outputs are the output biases.
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[-1, -1]", "activation": "relu", "W2": "[[1, -1], [2, 3]]", "b2": "[0.25, -0.5]", "output": "identity"})",
         R"({"hidden":[0.0,0.0],"output":[0.25,-0.5],"max_output":0.25})"},
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1], [1, -1]]", "b2": "[0.5, 0.5]", "output": "identity"})",
         R"({"hidden":[0.1,0.5],"output":[0.1,0.1],"max_output":0.1})"},
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "sigmoid", "W2": "[[2, -1], [0.5, 0.25]]", "b2": "[0, 1]", "output": "sigmoid"})",
         R"({"hidden":[0.524979187479,0.622459331202],"output":[0.605276305312,0.805041078285],"max_output":0.805041078285})"},
        {R"({"x": "[3, -1]", "W1": "[[2, 1], [1, 4]]", "b1": "[0, 1]", "activation": "relu", "W2": "[[1, 1]]", "b2": "[2]", "output": "identity"})",
         R"({"hidden":[5.0,0.0],"output":[7.0],"max_output":7.0})"},
    };
    // Each case is run through solve on the named procedure, and the answer text is compared with
    // the expected string.
    expect_answers(kForward, cases);
}

// Independent values: NumPy (W x + b, np.tanh) and SciPy (expit, softmax),
// rounded to 12 significant digits; the last case has logits in the hundreds.
TEST(DenseForwardPass, AgreesWithNumPy) {
    // In the softmax case the two leading logits are about 280.67 and 271.48. A difference of
    // about 9.2 gives the second output about 1e-4. The third logit, about -739.2, lies roughly
    // 1020 below the largest, so its output rounds to 0.0.
    const std::vector<Case> cases = {
        {R"({"x": [0.3, -1.2, 2.5], "W1": [[0.4, -0.6, 0.2], [1.1, 0.3, -0.5], [-0.7, 0.8, 0.9]], "b1": [0.05, -0.1, 0.2], "activation": "relu", "W2": [[0.5, -1.5, 0.25], [-0.3, 0.6, 1.2]], "b2": [0.1, -0.2], "output": "softmax"})",
         R"({"hidden":[1.39,0.0,1.28],"output":[0.548843734947,0.451156265053],"max_output":0.548843734947})"},
        {R"({"x": [0.3, -1.2, 2.5], "W1": [[0.4, -0.6, 0.2], [1.1, 0.3, -0.5], [-0.7, 0.8, 0.9]], "b1": [0.05, -0.1, 0.2], "activation": "tanh", "W2": [[0.5, -1.5, 0.25], [-0.3, 0.6, 1.2]], "b2": [0.1, -0.2], "output": "sigmoid"})",
         R"({"hidden":[0.883170888915,-0.880951268047,0.856484915472],"output":[0.888660736927,0.508564130111],"max_output":0.888660736927})"},
        {R"({"x": [2.0, -1.0], "W1": [[1.5, 0.5], [-2.0, 1.0]], "b1": [0.0, 0.25], "activation": "sigmoid", "W2": [[300.0, 400.0], [290.0, 405.0], [-800.0, 10.0]], "b2": [0.0, 0.0, 0.0], "output": "softmax"})",
         R"({"hidden":[0.924141819979,0.00857748541371],"output":[0.999898822277,0.000101177722822,0.0],"max_output":0.999898822277})"},
    };
    // The check compares the answer text directly rather than calling expect_answers. The streamed
    // inputs label any failing case.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kForward, c.inputs)), c.expected) << c.inputs;
}

// The weighted-sum message appears both for finite terms whose sum leaves the range and for
// products that overflow to +inf and -inf. In the second overflow case those two products add to
// NaN.
TEST(DenseForwardPass, RejectsShapesAndSumsBeyondTheDoubles) {
    // Each expected message is this prefix, the kernel's shape or overflow text, and a closing
    // period.
    const std::string name = "INVALID_INPUT: Forward pass of a one-hidden-layer dense network: ";
    const std::vector<Case> cases = {
        // The documented invalid question: b1, W2 and b2 agree with each other.
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25, 1]]", "b1": "[0.1]", "activation": "relu", "W2": "[[1]]", "b2": "[0]", "output": "identity"})",
         name + "W1 needs one column per input (shape hidden x inputs)."},
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25]]", "b1": "[0.1, 0]", "activation": "relu", "W2": "[[1, 2]]", "b2": "[0]", "output": "identity"})",
         name + "b1 needs one entry per row of W1."},
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25]]", "b1": "[0.1]", "activation": "relu", "W2": "[[1, 2]]", "b2": "[0]", "output": "identity"})",
         name + "W2 needs one column per hidden unit (shape outputs x hidden)."},
        {R"({"x": "[1, 2]", "W1": "[[0.5, -0.25]]", "b1": "[0.1]", "activation": "relu", "W2": "[[1]]", "b2": "[0, 1]", "output": "identity"})",
         name + "b2 needs one entry per row of W2."},
        // Finite inputs whose weighted sum leaves the double range.
        {R"({"x": "[1e308, 1e308]", "W1": "[[1, 1]]", "b1": "[0]", "activation": "relu", "W2": "[[1]]", "b2": "[0]", "output": "identity"})",
         name + "a weighted sum overflows the range of doubles (the values are too large)."},
        {R"({"x": "[1e200, 1e200]", "W1": "[[1e200, -1e200]]", "b1": "[0]", "activation": "relu", "W2": "[[1]]", "b2": "[0]", "output": "identity"})",
         name + "a weighted sum overflows the range of doubles (the values are too large)."},
        // One product beyond the range gives an infinite activation.
        {R"({"x": "[1e200]", "W1": "[[1e200]]", "b1": "[0]", "activation": "relu", "W2": "[[1]]", "b2": "[0]", "output": "identity"})",
         name + "hidden is too large to represent."},
    };
    // The same runner as the forward-pass answers, so the rejection text is compared as the answer
    // text.
    expect_answers(kForward, cases);
}

// Traced for the first question: o = -0.35 and t = 0.5, so the MSE is 0.85^2 = 0.7225. Then delta2
// = 2*(o - t) = -1.7 and dW2 = -1.7*h = [-0.17, -0.85]. Next, delta1 = W2^T delta2 = [-1.7, 1.7],
// with both units active. Finally dW1 is the outer product of delta1 and x.
TEST(Backpropagation, DocumentedAnswers) {
    documented_answers::expect_documented_answers(
        {kBackprop},
        {
            {"Backpropagation gradients: x = [1, 2], t = [0.5], W1 = [[0.5, -0.25], [0.1, 0.3]], b1 = [0.1, -0.2], activation = relu, W2 = [[1, -1]], b2 = [0.05], loss = mse",
             R"({"loss":0.7225,"dW1":[[-1.7,-3.4],[1.7,3.4]],"db1":[-1.7,1.7],"dW2":[[-0.17,-0.85]],"db2":[-1.7]})"},
            {"Backpropagation gradients: x = [0.5, -1], t = [0, 1, 0], W1 = [[0.2, 0.4], [-0.3, 0.1]], b1 = [0, 0.1], activation = sigmoid, W2 = [[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]], b2 = [0, 0.1, -0.1], loss = cross_entropy",
             R"({"loss":0.780588236087,"dW1":[[0.00744901987142,-0.0148980397428],[-0.0604066962162,0.120813392432]],"db1":[0.0148980397428,-0.120813392432],"dW2":[[0.136909362353,0.148816992814],[-0.230594092978,-0.250649910918],[0.093684730625,0.101832918104]],"db2":[0.321717670965,-0.541863560359,0.220145889395]})"},
        });
}

// For MSE, delta2 is 2*(o - t)/outputs. In the two-output case, o = [-0.35, 1.05] and t = [0.5,
// -1], so db2 = [-0.85, 2.05], and the loss is (0.7225 + 4.2025)/2 = 2.4625. For cross-entropy,
// db2 is softmax minus t, and t is not renormalised. In the 1 + 1e-10 case the third entry is the
// softmax value 0.2201458894 minus 0.5000000001.
TEST(Backpropagation, GradientsOfBothLosses) {
    // In the tanh case, h1 = tanh(0) = 0, so the first column of dW2 is 0.0. In the inactive-ReLU
    // case, z1 = -0.2, and only the second unit carries delta1 = 1.9. With the identity W1 and x =
    // [1, 1], the output 1 + 0.5 equals t exactly, so every gradient is 0.0.
    const std::vector<Case> cases = {
        // A first hidden pre-activation of exactly 0 is fine for tanh and sigmoid.
        {R"({"x": "[1, 2]", "t": "[0.5]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0, -0.2]", "activation": "tanh", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         R"({"loss":0.831957708568,"dW1":[[-1.82423431452,-3.64846862904],[1.43466494105,2.86932988211]],"db1":[-1.82423431452,1.43466494105],"dW2":[[0.0,-0.843009975602]],"db2":[-1.82423431452]})"},
        {R"({"x": "[1, 2]", "t": "[0.5]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0, -0.2]", "activation": "sigmoid", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         R"({"loss":0.32770968588,"dW1":[[-0.286229665601,-0.572459331202],[0.269060135834,0.538120271668]],"db1":[-0.286229665601,0.269060135834],"dW2":[[-0.572459331202,-0.71266530488]],"db2":[-1.1449186624]})"},
        // An inactive ReLU unit: zero row of dW1, zero db1 entry, zero dW2 column.
        {R"({"x": "[1, 2]", "t": "[0.5]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[-0.2, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         R"({"loss":0.9025,"dW1":[[0.0,0.0],[1.9,3.8]],"db1":[0.0,1.9],"dW2":[[0.0,-0.95]],"db2":[-1.9]})"},
        // Two outputs: the mean over the outputs, delta2 = z2 - t exactly.
        {R"({"x": "[1, 2]", "t": "[0.5, -1]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1], [0.5, 2]]", "b2": "[0.05, 0]", "loss": "mse"})",
         R"({"loss":2.4625,"dW1":[[0.175,0.35],[4.95,9.9]],"db1":[0.175,4.95],"dW2":[[-0.085,-0.425],[0.205,1.025]],"db2":[-0.85,2.05]})"},
        {R"({"x": "[1, 1]", "t": "[1.5]", "W1": "[[1, 0], [0, 1]]", "b1": "[0, 0]", "activation": "relu", "W2": "[[1, 0.5]]", "b2": "[0]", "loss": "mse"})",
         R"({"loss":0.0,"dW1":[[0.0,0.0],[0.0,0.0]],"db1":[0.0,0.0],"dW2":[[0.0,0.0]],"db2":[0.0]})"},
        // One-hot target: the loss is minus the log-softmax of the class.
        {R"({"x": "[0.5, -1]", "t": "[0, 0, 1]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "tanh", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         R"({"loss":1.0214574384,"dW1":[[0.25865977669,-0.517319553381],[0.0251854695699,-0.0503709391398]],"db1":[0.517319553381,0.0503709391398],"dW2":[[-0.088041377569,-0.0449964845301],[-0.0983783671746,-0.0502795480818],[0.186419744744,0.0952760326119]],"db2":[0.30222302024,0.337707201713,-0.639930221952]})"},
        {R"({"x": "[0.5, -1]", "t": "[0.5, 0.5, 0]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         R"({"loss":0.957334576191,"dW1":[[-0.0292197268822,0.0584394537644],[0.00795803062017,-0.0159160612403]],"db1":[-0.0584394537644,0.0159160612403],"dW2":[[-0.0758693792411,-0.0824680845143],[-0.0178153513839,-0.0193648335899],[0.093684730625,0.101832918104]],"db2":[-0.178282329035,-0.0418635603595,0.220145889395]})"},
        {R"({"x": "[0.5, -1]", "t": "[0.1, 0.2, 0.7]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         R"({"loss":1.328951112,"dW1":[[0.0514515159758,-0.102903031952],[0.00547204055339,-0.0109440811068]],"db1":[0.102903031952,0.0109440811068],"dW2":[[0.0943536140342,0.102559977348],[0.109851893573,0.119406212807],[-0.204205507607,-0.221966190155]],"db2":[0.221717670965,0.258136439641,-0.479854110605]})"},
        // A target summing to 1 + 1e-10 is within the tolerance.
        {R"({"x": "[0.5, -1]", "t": "[0.2, 0.3, 0.5000000001]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         R"({"loss":1.21772506363,"dW1":[[0.0294502679297,-0.0589005358594],[0.00422904551628,-0.00845809103255]],"db1":[0.0589005358594,0.00845809103255],"dW2":[[0.0517978657154,0.0563029618826],[0.0672961452538,0.0731491973413],[-0.119094011012,-0.12945215927]],"db2":[0.121717670965,0.158136439641,-0.279854110705]})"},
    };
    // Each case goes through solve on the gradient procedure, and its full JSON answer must match
    // exactly.
    expect_answers(kBackprop, cases);
}

// Independent values: the gradients written out in NumPy (np.outer, W2.T @ d2,
// SciPy softmax and log_softmax), themselves checked by central differences.
TEST(Backpropagation, AgreesWithNumPyGradients) {
    // The three cases share x, W1, b1, W2 and b2 and vary the activation, the target and the loss.
    // In the ReLU case the second hidden unit is inactive, which zeroes its dW1 row, its db1 entry
    // and its dW2 column.
    const std::vector<Case> cases = {
        {R"({"x": [0.3, -1.2, 2.5], "t": [0.1, 0.2, 0.3, 0.4], "W1": [[0.4, -0.6, 0.2], [1.1, 0.3, -0.5], [-0.7, 0.8, 0.9]], "b1": [0.05, -0.1, 0.2], "activation": "tanh", "W2": [[0.5, -1.5, 0.25], [-0.3, 0.6, 1.2], [0.9, 0.1, -0.4], [0.0, 0.7, 0.3]], "b2": [0.1, -0.2, 0.0, 0.05], "loss": "cross_entropy"})",
         R"({"loss":2.21503803208,"dW1":[[0.0121894586797,-0.0487578347189,0.101578822331],[-0.0830126966028,0.332050786411,-0.69177247169],[-0.00059718396737,0.00238873586948,-0.00497653306142]],"db1":[0.0406315289324,-0.276708988676,-0.00199061322457],"dW2":[[0.54166266281,-0.540301334255,0.525295733582],[-0.0949537856753,0.0947151439732,-0.0920846532858],[-0.151347256063,0.150966884005,-0.146774133345],[-0.295361621072,0.294619306276,-0.286436946952]],"db2":[0.613315802874,-0.107514623576,-0.171368030765,-0.334433148532]})"},
        {R"({"x": [0.3, -1.2, 2.5], "t": [1.0, -0.5, 0.25, 2.0], "W1": [[0.4, -0.6, 0.2], [1.1, 0.3, -0.5], [-0.7, 0.8, 0.9]], "b1": [0.05, -0.1, 0.2], "activation": "sigmoid", "W2": [[0.5, -1.5, 0.25], [-0.3, 0.6, 1.2], [0.9, 0.1, -0.4], [0.0, 0.7, 0.3]], "b2": [0.1, -0.2, 0.0, 0.05], "loss": "mse"})",
         R"({"loss":1.03263427539,"dW1":[[-0.0114638362482,0.0458553449928,-0.0955319687349],[0.0119393812908,-0.0477575251632,0.09949484409],[0.0165560714361,-0.0662242857443,0.137967261967]],"db1":[-0.038212787494,0.039797937636,0.0551869047869],"dW2":[[-0.242421306265,-0.0608660210081,-0.236927722583],[0.448078452301,0.112501466605,0.437924408863],[0.0711142104816,0.0178550272492,0.0695026695148],[-0.630289767722,-0.158250241426,-0.616006577699]],"db2":[-0.302802466972,0.559683729306,0.088827004121,-0.787279383624]})"},
        {R"({"x": [0.3, -1.2, 2.5], "t": [1.0, -0.5, 0.25, 2.0], "W1": [[0.4, -0.6, 0.2], [1.1, 0.3, -0.5], [-0.7, 0.8, 0.9]], "b1": [0.05, -0.1, 0.2], "activation": "relu", "W2": [[0.5, -1.5, 0.25], [-0.3, 0.6, 1.2], [0.9, 0.1, -0.4], [0.0, 0.7, 0.3]], "b2": [0.1, -0.2, 0.0, 0.05], "loss": "mse"})",
         R"({"loss":1.17956575,"dW1":[[0.010785,-0.04314,0.089875],[0.0,0.0,0.0],[0.1599225,-0.63969,1.3326875]],"db1":[0.03595,0.0,0.533075],"dW2":[[0.079925,0.0,0.0736],[0.986205,0.0,0.90816],[0.339855,0.0,0.31296],[-1.08837,0.0,-1.00224]],"db2":[0.0575,0.7095,0.2445,-0.783]})"},
    };
    // As for the forward pass, the answer text is compared directly, and the inputs label any
    // failure.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kBackprop, c.inputs)), c.expected) << c.inputs;
}

// Taken together, the order is shapes, then the target count, then the ReLU kink, then the
// loss-specific checks on t. Since 1 + 1e-10 is accepted above and 1 + 2e-9 is rejected here, the
// sum tolerance lies between the two. In the first overflow case the single error of 1e200 squares
// to infinity. In the second, each square of 1e308 fits, but their sum does not.
TEST(Backpropagation, RejectionsInTheOrderTested) {
    const std::string name = "INVALID_INPUT: Backpropagation gradients of a one-hidden-layer network: ";
    // All four cross-entropy target failures share this text, whether the sum is 2, an entry is
    // negative, the sum is just past tolerance, or the sum overflows to infinity.
    const std::string not_distribution = name + "the target t must be a probability distribution for cross-entropy.";
    const std::vector<Case> cases = {
        // Shapes come before the target count.
        {R"({"x": "[1, 2]", "t": "[0.5, 1, 2]", "W1": "[[0.5, -0.25, 1]]", "b1": "[0.1]", "activation": "relu", "W2": "[[1]]", "b2": "[0]", "loss": "mse"})",
         name + "W1 needs one column per input (shape hidden x inputs)."},
        {R"({"x": "[1, 2]", "t": "[0.5, 1]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         name + "t needs one target per output."},
        // The target count comes before the ReLU kink.
        {R"({"x": "[1, 2]", "t": "[0.5, 1]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         name + "t needs one target per output."},
        {R"({"x": "[1, 2]", "t": "[0.5]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "mse"})",
         name + "a ReLU pre-activation is exactly 0 (its derivative is undefined there)."},
        // One output answers with mse but not with cross-entropy.
        {R"({"x": "[1, 2]", "t": "[1]", "W1": "[[0.5, -0.25], [0.1, 0.3]]", "b1": "[0.1, -0.2]", "activation": "relu", "W2": "[[1, -1]]", "b2": "[0.05]", "loss": "cross_entropy"})",
         name + "cross-entropy needs at least two outputs."},
        {R"({"x": "[0.5, -1]", "t": "[0, 2, 0]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         not_distribution},
        // A negative entry, although the sum is 1.
        {R"({"x": "[0.5, -1]", "t": "[1.5, -0.5, 0]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         not_distribution},
        // A sum of 1 + 2e-9 is beyond the tolerance.
        {R"({"x": "[0.5, -1]", "t": "[0.2, 0.3, 0.500000002]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         not_distribution},
        {R"({"x": "[0.5, -1]", "t": "[1e308, 1e308, 0]", "W1": "[[0.2, 0.4], [-0.3, 0.1]]", "b1": "[0, 0.1]", "activation": "sigmoid", "W2": "[[0.7, -0.2], [0.1, 0.9], [-0.5, 0.3]]", "b2": "[0, 0.1, -0.1]", "loss": "cross_entropy"})",
         not_distribution},
        // An output error too large to square is the input's doing.
        {R"({"x": "[1]", "t": "[0]", "W1": "[[1]]", "b1": "[0]", "activation": "relu", "W2": "[[1e200]]", "b2": "[0]", "loss": "mse"})",
         name + "loss overflows the range of doubles (an output is too far from its target)."},
        // Squares that fit, whose sum does not.
        {R"({"x": "[1]", "t": "[0, 0]", "W1": "[[1]]", "b1": "[0]", "activation": "relu", "W2": "[[1e154], [-1e154]]", "b2": "[0, 0]", "loss": "mse"})",
         name + "loss overflows the range of doubles (an output is too far from its target)."},
    };
    expect_answers(kBackprop, cases);
}

// A direct call takes x, t, W1, b1, activation, W2, b2 and loss in that order. A NaN t is reported
// only when b1 is well shaped. Once b1 has the wrong length, the shape message wins, so t is read
// after the shapes.
TEST(Backpropagation, DirectCallsReadTheTargetAfterTheShapes) {
    // Every argument is fixed except the target and b1, so each case varies only the two values
    // whose checks compete.
    auto call = [](RuntimeValue t, RuntimeValue b1) {
        return orbista::ml_backpropagation({floats({1, 2}), t, rows({{0.5, -0.25}, {0.1, 0.3}}), b1,
                                            zv::str_value("relu"), rows({{1, -1}}), floats({0.05}), zv::str_value("mse")});
    };
    // Each result is paired with the bare kernel message. A direct call adds no prefix and no
    // period.
    const std::vector<std::pair<zv::Result<RuntimeValue>, std::string>> cases = {
        {call(floats({kNaN}), floats({0.1, -0.2})), "every value in t must be a finite number"},
        {call(floats({kNaN}), floats({0.1})), "b1 needs one entry per row of W1"},
        {call(zv::list_value({}), floats({0.1, -0.2})), "t needs at least 1 values"},
    };
    // Each result is checked to be a rejection carrying the paired message.
    expect_rejections(cases);
}

}  // namespace

}  // namespace dense_network_test
