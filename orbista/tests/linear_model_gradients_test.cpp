// The gradient procedures (mean squared error of a linear model and its
// gradient, one gradient-descent step, the L2-regularised logistic loss and
// its gradient) through solve on the built-in model: the documented questions
// and their checks, exact arithmetic on the binary values of the inputs,
// overflow-free logistic terms far out, the rejections in the order they are
// tested, and direct calls for values the engine's typed reading never lets
// through. Expected values: fractions.Fraction for the exact procedures
// (checked against NumPy's residuals), mpmath at 60 digits for the logistic
// loss (checked against sklearn's log_loss), each rounded as the answers are.
#include "loss_and_gradient_checks_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/native_result.hpp>
#include <zv/base/result.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace linear_model_gradients_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::matrix_arg;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::expect_answers;
using rejections::rejection_of;
using zv_test::floats;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::rows;

// Wraps a double as a float runtime value, so the direct calls below can hand the procedures NaN,
// infinities and −0.0, which the typed reading of a solve request stops before any procedure runs.
zv::RuntimeValue number(double x) { return zv::float_value(x); }

TEST(MlGradientsDocumented, QuestionsAndChecksAnswerAsDocumented) {
    // Base case traced: with w = 1 and b = 1 the predictions are 2, 3, 4, 5 against y = 2, 4, 6,
    // 8, so the residuals are 0, −1, −2, −3. The mean of their squares is 14 / 4 = 3.5, grad_w =
    // (2/4)(0 − 2 − 6 − 12) = −10 and grad_b = (2/4)(−6) = −3. A step of 0.1 then gives w = 2 and
    // b = 1.3, every residual becomes 1.3, and the loss is 1.69. A label of 2 in a logistic
    // question must come back as an INVALID_INPUT answer, not a number.
    loss_and_gradient_checks::expect_documented_questions_and_checks(
        {"ml_mse_gradient", "ml_gradient_descent_step_linear", "ml_logistic_loss_gradient"},
        {
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[2.0],"b_new":1.3,"loss_before":3.5,"loss_after":1.69})"},
            {R"(Gradient descent step for linear regression: X = [[2], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[1.9],"b_new":1.25,"loss_before":3.75,"loss_after":3.0075})"},
            {R"(Gradient descent step for linear regression: X = [[1], [3], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[1.9],"b_new":1.25,"loss_before":3.25,"loss_after":2.9125})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [4], [4]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[1.9],"b_new":1.25,"loss_before":2.75,"loss_after":2.8175})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [5]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[1.9],"b_new":1.25,"loss_before":2.25,"loss_after":2.7225})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [3, 4, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[2.05],"b_new":1.35,"loss_before":3.75,"loss_after":1.72875})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 5, 6, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[2.1],"b_new":1.35,"loss_before":4.25,"loss_after":2.0475})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 7, 8], w = [1], b = 1, lr = 0.1)", R"({"w_new":[2.15],"b_new":1.35,"loss_before":4.75,"loss_after":2.35375})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 6, 9], w = [1], b = 1, lr = 0.1)", R"({"w_new":[2.2],"b_new":1.35,"loss_before":5.25,"loss_after":2.6475})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [2], b = 1, lr = 0.1)", R"({"w_new":[1.5],"b_new":0.8,"loss_before":1.0,"loss_after":0.515})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 2, lr = 0.1)", R"({"w_new":[1.5],"b_new":2.1,"loss_before":1.5,"loss_after":1.035})"},
            {R"(Gradient descent step for linear regression: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1, lr = 0.24)", R"({"w_new":[3.4],"b_new":1.72,"loss_before":3.5,"loss_after":29.6984})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.164666666667,0.282666666667],"b_new":0.018,"loss_before":0.916666666667,"loss_after":0.135083851852})"},
            {R"(Gradient descent step for linear regression: X = [[2, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.166666666667,0.281333333333],"b_new":0.0173333333333,"loss_before":0.886666666667,"loss_after":0.116008888889})"},
            {R"(Gradient descent step for linear regression: X = [[1, 3], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.163333333333,0.282],"b_new":0.0166666666667,"loss_before":0.863333333333,"loss_after":0.11981762963})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [4, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.168,0.28],"b_new":0.0173333333333,"loss_before":0.86,"loss_after":0.105089777778})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 5], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.160666666667,0.282],"b_new":0.0166666666667,"loss_before":0.81,"loss_after":0.104464740741})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [6, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.169333333333,0.278666666667],"b_new":0.0173333333333,"loss_before":0.833333333333,"loss_after":0.0939881481481})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 7]], y = [1, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.158,0.282],"b_new":0.0166666666667,"loss_before":0.756666666667,"loss_after":0.0872724444444})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [2, 2, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.171333333333,0.296],"b_new":0.0246666666667,"loss_before":1.58333333333,"loss_after":0.554426074074})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 3, 3], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.184666666667,0.309333333333],"b_new":0.0246666666667,"loss_before":1.85,"loss_after":0.489952})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 4], w = [0.1, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.198,0.322666666667],"b_new":0.0246666666667,"loss_before":2.11666666667,"loss_after":0.37558162963})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.24, 0.2], b = 0, lr = 0.01)", R"({"w_new":[0.272,0.2416],"b_new":0.0096,"loss_before":0.24,"loss_after":0.0437572266667})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.37], b = 0, lr = 0.01)", R"({"w_new":[0.1148,0.3892],"b_new":0.0044,"loss_before":0.0508,"loss_after":0.00895402666667})"},
            {R"(Gradient descent step for linear regression: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 1, lr = 0.01)", R"({"w_new":[0.104666666667,0.202666666667],"b_new":0.998,"loss_before":0.116666666667,"loss_after":0.114034962963})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.485375598986,"grad_w":[-0.32406170005,-0.0492576850487],"grad_b":-0.0246288425244})"},
            {R"(Logistic regression gradient: X = [[2, 2], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.58307269579,"grad_w":[-0.0686172250595,0.0311937274492],"grad_b":0.0155968637246})"},
            {R"(Logistic regression gradient: X = [[1, 3], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.444229061558,"grad_w":[-0.344864710991,0.0633263446215],"grad_b":-0.0454318534653})"},
            {R"(Logistic regression gradient: X = [[1, 2], [3, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.44359009996,"grad_w":[-0.330310166834,-0.018070189807],"grad_b":0.00655865271732})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 2], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.512583226334,"grad_w":[-0.360668924216,-0.185675861723],"grad_b":-0.0429324546071})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [4, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.44359009996,"grad_w":[-0.299122671592,0.0443048006763],"grad_b":0.00655865271732})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 4]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.512583226334,"grad_w":[-0.378972536299,-0.222283085888],"grad_b":-0.0429324546071})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [1, 1, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"({"loss":0.452042265653,"grad_w":[-0.657395033384,-0.715924351715],"grad_b":-0.357962175858})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 2, 1], w = [0.5, -0.25], b = 0.1, lam = 0)", R"(INVALID_INPUT: Logistic regression loss and gradient (L2-regularised): labels y must be 0 or 1.)"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 1, 2], w = [0.5, -0.25], b = 0.1, lam = 0)", R"(INVALID_INPUT: Logistic regression loss and gradient (L2-regularised): labels y must be 0 or 1.)"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.79, -0.25], b = 0.1, lam = 0)", R"({"loss":0.428772341753,"grad_w":[-0.0818427200465,0.181284407797],"grad_b":0.083770950469})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.443], b = 0.1, lam = 0)", R"({"loss":0.514932099763,"grad_w":[-0.517276369331,-0.260477284115],"grad_b":-0.115030680154})"},
            {R"(Logistic regression gradient: X = [[1, 2], [2, 1], [3, 3]], y = [0, 1, 1], w = [0.5, -0.25], b = 0.24, lam = 0)", R"({"loss":0.484083953847,"grad_w":[-0.264948912995,0.0119263293105],"grad_b":0.00596316465527})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 1, 0], w = [1], b = 0, lam = 0.1)", R"({"loss":0.379583983227,"grad_w":[-0.14378334716],"grad_b":-0.0970082570782})"},
            {R"(Logistic regression gradient: X = [[0.79], [1.5], [-1]], y = [1, 1, 0], w = [1], b = 0, lam = 0.1)", R"({"loss":0.346295531881,"grad_w":[-0.16306431864],"grad_b":-0.0752175906178})"},
            {R"(Logistic regression gradient: X = [[0.5], [2.16], [-1]], y = [1, 1, 0], w = [1], b = 0, lam = 0.1)", R"({"loss":0.348828207494,"grad_w":[-0.127018910306],"grad_b":-0.0706665662955})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-2]], y = [1, 1, 0], w = [1], b = 0, lam = 0.1)", R"({"loss":0.317472757735,"grad_w":[-0.133604821384],"grad_b":-0.146921090194})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [2, 1, 0], w = [1], b = 0, lam = 0.1)", R"(INVALID_INPUT: Logistic regression loss and gradient (L2-regularised): labels y must be 0 or 1.)"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 2, 0], w = [1], b = 0, lam = 0.1)", R"(INVALID_INPUT: Logistic regression loss and gradient (L2-regularised): labels y must be 0 or 1.)"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 1, 1], w = [1], b = 0, lam = 0.1)", R"({"loss":0.71291731656,"grad_w":[0.189549986174],"grad_b":-0.430341590412})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 1, 0], w = [2], b = 0, lam = 0.1)", R"({"loss":0.362925683378,"grad_w":[0.0917291858422],"grad_b":-0.0657214575085})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 1, 0], w = [1], b = 1, lam = 0.1)", R"({"loss":0.374483397612,"grad_w":[-0.135000010645],"grad_b":0.0805720987241})"},
            {R"(Logistic regression gradient: X = [[0.5], [1.5], [-1]], y = [1, 1, 0], w = [1], b = 0, lam = 0.24)", R"({"loss":0.449583983227,"grad_w":[-0.00378334715953],"grad_b":-0.0970082570782})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.916666666667,"grad_w":[-6.46666666667,-8.26666666667],"grad_b":-1.8})"},
            {R"(MSE gradient of a linear model: X = [[2, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.886666666667,"grad_w":[-6.66666666667,-8.13333333333],"grad_b":-1.73333333333})"},
            {R"(MSE gradient of a linear model: X = [[1, 3], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.863333333333,"grad_w":[-6.33333333333,-8.2],"grad_b":-1.66666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [4, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.86,"grad_w":[-6.8,-8.0],"grad_b":-1.73333333333})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 5], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.81,"grad_w":[-6.06666666667,-8.2],"grad_b":-1.66666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [6, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.833333333333,"grad_w":[-6.93333333333,-7.86666666667],"grad_b":-1.73333333333})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 7]], y = [1, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":0.756666666667,"grad_w":[-5.8,-8.2],"grad_b":-1.66666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [2, 2, 3], w = [0.1, 0.2], b = 0)", R"({"loss":1.58333333333,"grad_w":[-7.13333333333,-9.6],"grad_b":-2.46666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 3, 3], w = [0.1, 0.2], b = 0)", R"({"loss":1.85,"grad_w":[-8.46666666667,-10.9333333333],"grad_b":-2.46666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 4], w = [0.1, 0.2], b = 0)", R"({"loss":2.11666666667,"grad_w":[-9.8,-12.2666666667],"grad_b":-2.46666666667})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.24, 0.2], b = 0)", R"({"loss":0.24,"grad_w":[-3.2,-4.16],"grad_b":-0.96})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.37], b = 0)", R"({"loss":0.0508,"grad_w":[-1.48,-1.92],"grad_b":-0.44})"},
            {R"(MSE gradient of a linear model: X = [[1, 2], [3, 4], [5, 6]], y = [1, 2, 3], w = [0.1, 0.2], b = 1)", R"({"loss":0.116666666667,"grad_w":[-0.466666666667,-0.266666666667],"grad_b":0.2})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1)", R"({"loss":3.5,"grad_w":[-10.0],"grad_b":-3.0})"},
            {R"(MSE gradient of a linear model: X = [[2], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1)", R"({"loss":3.75,"grad_w":[-9.0],"grad_b":-2.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [3], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 1)", R"({"loss":3.25,"grad_w":[-9.0],"grad_b":-2.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [4], [4]], y = [2, 4, 6, 8], w = [1], b = 1)", R"({"loss":2.75,"grad_w":[-9.0],"grad_b":-2.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [5]], y = [2, 4, 6, 8], w = [1], b = 1)", R"({"loss":2.25,"grad_w":[-9.0],"grad_b":-2.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [3, 4, 6, 8], w = [1], b = 1)", R"({"loss":3.75,"grad_w":[-10.5],"grad_b":-3.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 5, 6, 8], w = [1], b = 1)", R"({"loss":4.25,"grad_w":[-11.0],"grad_b":-3.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 4, 7, 8], w = [1], b = 1)", R"({"loss":4.75,"grad_w":[-11.5],"grad_b":-3.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 4, 6, 9], w = [1], b = 1)", R"({"loss":5.25,"grad_w":[-12.0],"grad_b":-3.5})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [2], b = 1)", R"({"loss":1.0,"grad_w":[5.0],"grad_b":2.0})"},
            {R"(MSE gradient of a linear model: X = [[1], [2], [3], [4]], y = [2, 4, 6, 8], w = [1], b = 2)", R"({"loss":1.5,"grad_w":[-5.0],"grad_b":-1.0})"},
        });
}

// Runs ml_mse_gradient through solve with JSON arguments: the matrix and vectors go in as text and
// b as a number. Each answer string is compared in full, and rejections are compared with their
// code and procedure name.
TEST(MlMseGradient, ExactOnTheBinaryValuesOfTheInputs) {
    // Every expected rejection below is this prefix plus one message, so a change to the
    // procedure's name or code changes all of them together.
    const std::string name = "INVALID_INPUT: Mean squared error loss and gradient of a linear model: ";
    // The 0.1 case shows that the loss is the mean of the squared residuals and the gradient is
    // 2/n times their sums. The residual 2^-55 squares to 2^-110, about 7.7e-34, and grad_b is 2 ·
    // 2^-55 = 2^-54, about 5.55e-17. When y and w both have the wrong length, the y message wins.
    // 1e999 arrives as a non-finite b. Residuals of 1e308 square beyond the largest double, and
    // solve refuses that by name, while the direct calls further down show the procedure itself
    // giving inf for such sums.
    expect_answers("ml_mse_gradient", {
        {R"({"X": "[[1, 2], [3, 4], [5, 6]]", "y": "[1, 2, 3]", "w": "[0.1, 0.2]", "b": 0})", R"({"loss":0.916666666667,"grad_w":[-6.46666666667,-8.26666666667],"grad_b":-1.8})"},
        {R"({"X": "[[0.5, -1, 2], [1.5, 0.25, -0.75]]", "y": "[1, -2]", "w": "[0.3, -0.2, 0.1]", "b": 0.05})", R"({"loss":2.9003125,"grad_w":[3.3625,0.99375,-2.58125],"grad_b":1.975})"},
        // A perfect fit gives exact zeros, not rounding noise.
        {R"({"X": "[[1], [2]]", "y": "[3, 5]", "w": "[2]", "b": 1})", R"({"loss":0.0,"grad_w":[0.0],"grad_b":0.0})"},
        // The residual of 0.1 · 3 against 0.3 is exactly 2^-55 (doubles would
        // give about 6e-17).
        {R"({"X": "[[0.1]]", "y": "[0.3]", "w": "[3]", "b": 0})", R"({"loss":7.70371977755e-34,"grad_w":[5.55111512313e-18],"grad_b":5.55111512313e-17})"},
        {R"({"X": "[[1, 2], [3, 4]]", "y": "[1, 2]", "w": "[0.1]", "b": 0})", name + "w needs one weight per column of X."},
        // The rows are counted before the columns.
        {R"({"X": "[[1, 2], [3, 4]]", "y": "[1, 2, 3]", "w": "[0.1]", "b": 0})", name + "y needs one value per row of X."},
        {R"({"X": "[[1, 2], [3, 4]]", "y": "[1, 2]", "w": "[0.1, 0.2]", "b": 1e999})", name + "b must be a finite number."},
        // Exact values beyond the doubles are refused by name.
        {R"({"X": "[[1e308]]", "y": "[-1e308]", "w": "[1e308]", "b": 0})", name + "loss is too large to represent."},
    });
}

// Runs one gradient-descent step through solve. Each answer carries the new weights and bias and
// the loss before and after, so one case checks both the gradient and the update built from it.
TEST(MlGradientDescentStepLinear, OneExactStepOnTheMeanSquaredError) {
    // Shared prefix of the step's rejections; each expected rejection adds one message to it.
    const std::string name = "INVALID_INPUT: One gradient-descent step for linear regression: ";
    // lr = 0.24 overshoots: grad_w = −10 and grad_b = −3 give w = 1 + 2.4 = 3.4 and b = 1 + 0.72 =
    // 1.72, and the loss climbs from 3.5 to about 29.7. Zero, negative and non-finite rates are
    // refused, but only after the model's checks, so a bad b or y hides a bad lr. With X = 1e200,
    // y = 0 and w = 1 the residual is 1e200, so grad_w = 2 · 1e200 · 1e200 lies beyond the doubles
    // and w_new is refused.
    expect_answers("ml_gradient_descent_step_linear", {
        // The exact new weight is 2 + 2^-54 (0.1 enters as its double).
        {R"({"X": "[[1], [2], [3], [4]]", "y": "[2, 4, 6, 8]", "w": "[1]", "b": 1, "lr": 0.1})", R"({"w_new":[2.0],"b_new":1.3,"loss_before":3.5,"loss_after":1.69})"},
        {R"({"X": "[[0.5, -1, 2], [1.5, 0.25, -0.75]]", "y": "[1, -2]", "w": "[0.3, -0.2, 0.1]", "b": 0.05, "lr": 0.05})", R"({"w_new":[0.131875,-0.2496875,0.2290625],"b_new":-0.04875,"loss_before":2.9003125,"loss_after":1.87112579346})"},
        // An overshooting step is answered, its loss rising.
        {R"({"X": "[[1], [2], [3], [4]]", "y": "[2, 4, 6, 8]", "w": "[1]", "b": 1, "lr": 0.24})", R"({"w_new":[3.4],"b_new":1.72,"loss_before":3.5,"loss_after":29.6984})"},
        // At a perfect fit the step changes nothing.
        {R"({"X": "[[1], [2]]", "y": "[3, 5]", "w": "[2]", "b": 1, "lr": 0.5})", R"({"w_new":[2.0],"b_new":1.0,"loss_before":0.0,"loss_after":0.0})"},
        {R"({"X": "[[1]]", "y": "[1]", "w": "[1]", "b": 0, "lr": 0})", name + "the learning rate must be positive."},
        {R"({"X": "[[1]]", "y": "[1]", "w": "[1]", "b": 0, "lr": -0.1})", name + "the learning rate must be positive."},
        {R"({"X": "[[1]]", "y": "[1]", "w": "[1]", "b": 0, "lr": 1e999})", name + "lr must be a finite number."},
        // The model's own checks come first.
        {R"({"X": "[[1]]", "y": "[1]", "w": "[1]", "b": -1e999, "lr": 0})", name + "b must be a finite number."},
        {R"({"X": "[[1]]", "y": "[1, 2]", "w": "[1]", "b": 0, "lr": 0})", name + "y needs one value per row of X."},
        {R"({"X": "[[1e200]]", "y": "[0]", "w": "[1]", "b": 0, "lr": 1})", name + "w_new is too large to represent."},
    });
}

// Direct calls of the exact squared-loss gradient and step at the edges of
// the doubles (sums past the largest double, subnormals, mixed scales): the
// finished answer and the work steps counted, which the figures' step
// budgets rely on. Values from the kernels on Fractions.
TEST(MlGradientsDirectCalls, SameAnswersAndWorkAtTheEdges) {
    // Each case feeds a procedure directly, and lr doubles as the switch: 0 calls ml_mse_gradient,
    // anything else the step. steps is the exact work counted during the call, and step budgets
    // depend on it. Here every three-by-two input costs 50 for the gradient and 82 for a step,
    // whatever the size of its values, subnormal or near the largest double. The four-by-one step
    // costs 75.
    const struct {
        const char* label;
        zv::RuntimeValue X, y, w;
        double b;
        double lr;  // 0: the gradient alone
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"documented gradient", rows({{1, 2}, {3, 4}, {5, 6}}), floats({1, 2, 3}), floats({0.1, 0.2}), 0, 0, "{'loss': 0.916666666667, 'grad_w': [-6.46666666667, -8.26666666667], 'grad_b': -1.8}", 50},
        {"documented step", rows({{1}, {2}, {3}, {4}}), floats({2, 4, 6, 8}), floats({1}), 1, 0.1, "{'w_new': [2.0], 'b_new': 1.3, 'loss_before': 3.5, 'loss_after': 1.69}", 75},
        {"huge", rows({{1e300, -1e300}, {2e300, 1e-300}, {-3e300, 5}}), floats({1e300, 3e300, -1e300}),
         floats({1e8, -3}), 1e300, 0, "{'loss': inf, 'grad_w': [inf, -inf], 'grad_b': 2e+300}", 50},
        {"huge step", rows({{1e300, -1e300}, {2e300, 1e-300}, {-3e300, 5}}), floats({1e300, 3e300, -1e300}),
         floats({1e8, -3}), 1e300, 1e-290, "{'w_new': [-inf, inf], 'b_new': 1e+300, 'loss_before': inf, 'loss_after': inf}", 82},
        {"big step", rows({{1e150, -1e150}, {2e150, 1e-150}, {-3e150, 5}}), floats({1e150, 3e150, -1e150}),
         floats({1e-8, -3}), 1e150, 1e-160, "{'w_new': [4.66666657333e+140, 2.00000000667e+140], 'b_new': 1e+150, 'loss_before': 5.66666662e+300, 'loss_after': inf}", 82},
        {"subnormal", rows({{5e-324, 1}, {1e-323, -2e-323}, {0, 3}}), floats({5e-324, 0, -1e-323}), floats({2e-323, 0.5}),
         5e-324, 0, "{'loss': 0.833333333333, 'grad_w': [0.0, 3.33333333333], 'grad_b': 1.33333333333}", 50},
        {"subnormal step", rows({{5e-324, 1}, {1e-323, -2e-323}, {0, 3}}), floats({5e-324, 0, -1e-323}),
         floats({2e-323, 0.5}), 5e-324, 3, "{'w_new': [1.5e-323, -9.5], 'b_new': -4.0, 'loss_before': 0.833333333333, 'loss_after': 418.166666667}", 82},
        {"exact zero loss", rows({{1, 0}, {0, 1}, {1, 1}}), floats({0.1, 0.2, 0.30000000000000004}), floats({0.1, 0.2}), 0,
         0, "{'loss': 2.56790659252e-34, 'grad_w': [-1.85037170771e-17, -1.85037170771e-17], 'grad_b': -1.85037170771e-17}", 50},
        {"mixed scales step", rows({{1e200, 1e-200}, {-3e199, 4e-201}, {0.1, 0.2}}), floats({1e100, -1e-100, 0.3}),
         floats({1e-100, 1e100}), 0.7, 1e-250, "{'w_new': [-6e+48, 1e+100], 'b_new': 0.7, 'loss_before': 4.33333333333e+198, 'loss_after': inf}", 82},
    };
    // The cases run in order and each is checked on its own, so one wrong answer does not hide the
    // results of the rest.
    for (const auto& c : cases) {
        // Puts the case label into any failure message, since the loop itself gives no other way
        // to tell the cases apart.
        SCOPED_TRACE(c.label);
        // Reads the counter just before the call, so the difference covers this call's work only.
        // Anything else counted between the two reads would change the figure.
        const std::uint64_t before = zv::work_counter();
        // An lr of zero selects the gradient, so a zero learning rate is never sent to the step
        // here; that rejection is checked through solve above.
        const zv::Result<zv::RuntimeValue> answer =
            c.lr == 0 ? orbista::ml_mse_gradient({c.X, c.y, c.w, zv::float_value(c.b)})
                      : orbista::ml_gradient_descent_step_linear(
                            {c.X, c.y, c.w, zv::float_value(c.b), zv::float_value(c.lr)});
        const std::uint64_t steps = zv::work_counter() - before;
        // A success is compared in the runtime's repr, which shows inf and -inf where sums pass
        // the largest double. A failure is compared through the text that rejection_of gives.
        EXPECT_EQ(answer ? zv::value_repr(*answer) : rejection_of(answer), c.expected);
        // A changed count shows that the procedure's work changed, even when every answer still
        // agrees.
        EXPECT_EQ(steps, c.steps);
    }
}

// Runs the L2-regularised logistic loss through solve. The [[1]] case fixes the penalty as 0.5 ·
// lam · ‖w‖² on the loss and lam · w on grad_w only. Score 2 gives log1p(e^-2) ≈ 0.1269 plus 2 for
// the loss, and σ(2) − 1 ≈ −0.1192 plus 2 for the weight, while grad_b stays at −0.1192. A zero
// feature gives score 0, loss ln 2 and grad_b = σ(0) − 1 = −0.5.
TEST(MlLogisticLossGradient, StableTermsPenaltyOnTheWeightsOnly) {
    // Shared prefix of the logistic rejections; each expected rejection adds one message to it.
    const std::string name = "INVALID_INPUT: Logistic regression loss and gradient (L2-regularised): ";
    // Far out, a score of 1000 with label 0 costs about 1000 and gives grad_w = σ(1000) · 1000 ≈
    // 1000, while scores of ±1e300 that match their labels give exact zeros. An overflowing score
    // is refused in any of three forms: a single product 1e200 · 1e200, a sum of two 1e308 terms,
    // or 1e308 plus a bias of 1e308. Products of 1e400 and −1e400 are refused even though their
    // sum would cancel. With w = 1e200 and lam = 1 the score stays finite, but the penalty is
    // 0.5e400, so the loss is refused.
    expect_answers("ml_logistic_loss_gradient", {
        {R"({"X": "[[1, 2], [2, 1], [3, 3]]", "y": "[0, 1, 1]", "w": "[0.5, -0.25]", "b": 0.1, "lam": 0})", R"({"loss":0.485375598986,"grad_w":[-0.32406170005,-0.0492576850487],"grad_b":-0.0246288425244})"},
        {R"({"X": "[[0.5, -1, 2], [1.5, 0.25, -0.75], [-2, 1, 0]]", "y": "[1, 0, 1]", "w": "[0.3, -0.2, 0.1]", "b": 0.05, "lam": 0.5})", R"({"loss":0.859160740247,"grad_w":[0.840061817132,-0.158889451804,-0.334395779171],"grad_b":-0.146951930999})"},
        {R"({"X": "[[1, 2], [2, 1], [3, 3], [-1, -4]]", "y": "[0, 1, 1, 0]", "w": "[0.5, -0.25]", "b": 0.1, "lam": 0})", R"({"loss":0.623403686861,"grad_w":[-0.404460351594,-0.682599570012],"grad_b":0.142942444663})"},
        // log1p(e^-2) + 0.5 · 4; σ(2) − 1 + 2; the bias gradient has no penalty.
        {R"({"X": "[[1]]", "y": "[1]", "w": "[2]", "b": 0, "lam": 1})", R"({"loss":2.12692801104,"grad_w":[1.88079707798],"grad_b":-0.119202922022})"},
        {R"({"X": "[[0]]", "y": "[1]", "w": "[1]", "b": 0, "lam": 0})", R"({"loss":0.69314718056,"grad_w":[0.0],"grad_b":-0.5})"},
        // Scores of ±1000 stay finite: exp is only taken of −1000.
        {R"({"X": "[[1000]]", "y": "[0]", "w": "[1]", "b": 0, "lam": 0})", R"({"loss":1000.0,"grad_w":[1000.0],"grad_b":1.0})"},
        {R"({"X": "[[-1000]]", "y": "[1]", "w": "[1]", "b": 0, "lam": 0})", R"({"loss":1000.0,"grad_w":[1000.0],"grad_b":-1.0})"},
        {R"({"X": "[[1e300], [-1e300]]", "y": "[1, 0]", "w": "[1]", "b": 0, "lam": 0})", R"({"loss":0.0,"grad_w":[0.0],"grad_b":0.0})"},
        // A label −0.0 counts as 0.
        {R"({"X": "[[1, 2], [2, 1]]", "y": "[0, -0.0]", "w": "[0.5, -0.25]", "b": 0.1, "lam": 0})", R"({"loss":0.975130864258,"grad_w":[0.963056736213,0.875262758716],"grad_b":0.612773164976})"},
        {R"({"X": "[[1, 2], [2, 1]]", "y": "[0, 2]", "w": "[0.5, -0.25]", "b": 0.1, "lam": 0})", name + "labels y must be 0 or 1."},
        // The labels are judged before lam.
        {R"({"X": "[[1, 2], [2, 1]]", "y": "[0, 0.5]", "w": "[0.5, -0.25]", "b": 0.1, "lam": -1})", name + "labels y must be 0 or 1."},
        {R"({"X": "[[1, 2], [2, 1]]", "y": "[0, 1]", "w": "[0.5, -0.25]", "b": 0.1, "lam": -1})", name + "the L2 strength lam must be >= 0."},
        {R"({"X": "[[1, 2], [2, 1]]", "y": "[0, 1]", "w": "[0.5, -0.25]", "b": 0.1, "lam": -1e999})", name + "lam must be a finite number."},
        // A score beyond the doubles (a product, the sum of the products, or
        // the bias added to it) is refused by name; its loss would be NaN.
        {R"({"X": "[[1e200]]", "y": "[0]", "w": "[1e200]", "b": 0, "lam": 0})", name + "a score X w + b is too large to represent."},
        {R"({"X": "[[1e200, 1e200]]", "y": "[1]", "w": "[1e200, -1e200]", "b": 0, "lam": 0})", name + "a score X w + b is too large to represent."},
        {R"({"X": "[[1e308, 1e308]]", "y": "[1]", "w": "[1, 1]", "b": 0, "lam": 0})", name + "a score X w + b is too large to represent."},
        {R"({"X": "[[1e308]]", "y": "[1]", "w": "[1]", "b": 1e308, "lam": 0})", name + "a score X w + b is too large to represent."},
        {R"({"X": "[[1]]", "y": "[1]", "w": "[1e200]", "b": 0, "lam": 1})", name + "loss is too large to represent."},
    });
}

// Values the engine's typed reading stops earlier still get the procedures'
// own messages, in the order of the checks: the linear model's checks, then
// the procedure's own.
TEST(MlGradientsDirectCalls, RejectInTheOrderOfTheChecks) {
    // Valid inputs shared by the cases. Each case repairs one more argument than the case before
    // it, so its message names the next check in line. b stays NaN until the b checks themselves,
    // which shows that every earlier check runs before b is looked at.
    const zv::RuntimeValue X = rows({{1, 2}, {3, 4}});
    // Labels 0 and 1 pass the logistic label check, so the logistic cases can reach the lam
    // checks.
    const zv::RuntimeValue y = floats({0, 1});
    // Two weights match the two columns of X, so the w checks pass once this w is given.
    const zv::RuntimeValue w = floats({0.5, -0.25});
    // Every call runs while the vector is built, before any comparison. The expected messages are
    // bare text, without the code, procedure name and final period that solve answers carry. A
    // Bool false for b or lam and a Bool true for lr are refused as non-finite numbers. −0.0 is
    // not a positive rate, and lam = −1e-300 is refused as negative. In the logistic calls a NaN
    // lam sits behind the row-count and label checks.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {orbista::ml_mse_gradient({rows({}), floats({}), floats({}), number(kNaN)}), "X needs at least 1 rows"},
        {orbista::ml_mse_gradient({zv::list_value({floats({})}), floats({}), floats({}), number(kNaN)}), "X needs at least 1 columns"},
        {orbista::ml_mse_gradient({rows({{1, 2}, {3}}), floats({}), floats({}), number(kNaN)}), "X must be rectangular"},
        {orbista::ml_mse_gradient({rows({{1, kInf}}), floats({}), floats({}), number(kNaN)}), "every entry of X must be a finite number"},
        {orbista::ml_mse_gradient({X, floats({}), floats({}), number(kNaN)}), "y needs at least 1 values"},
        {orbista::ml_mse_gradient({X, floats({kNaN}), floats({}), number(kNaN)}), "every value in y must be a finite number"},
        {orbista::ml_mse_gradient({X, y, floats({}), number(kNaN)}), "w needs at least 1 values"},
        {orbista::ml_mse_gradient({X, y, floats({-kInf}), number(kNaN)}), "every value in w must be a finite number"},
        {orbista::ml_mse_gradient({X, floats({1}), floats({1}), number(kNaN)}), "y needs one value per row of X"},
        {orbista::ml_mse_gradient({X, y, floats({1}), number(kNaN)}), "w needs one weight per column of X"},
        {orbista::ml_mse_gradient({X, y, w, number(kNaN)}), "b must be a finite number"},
        {orbista::ml_mse_gradient({X, y, w, zv::bool_value(false)}), "b must be a finite number"},
        {orbista::ml_gradient_descent_step_linear({X, y, w, number(kNaN), number(kNaN)}), "b must be a finite number"},
        {orbista::ml_gradient_descent_step_linear({X, y, w, number(0), number(kNaN)}), "lr must be a finite number"},
        {orbista::ml_gradient_descent_step_linear({X, y, w, number(0), zv::bool_value(true)}), "lr must be a finite number"},
        {orbista::ml_gradient_descent_step_linear({X, y, w, number(0), number(-0.0)}), "the learning rate must be positive"},
        {orbista::ml_logistic_loss_gradient({X, floats({1}), w, number(0), number(kNaN)}), "y needs one value per row of X"},
        {orbista::ml_logistic_loss_gradient({X, floats({1, 0.5}), w, number(0), number(kNaN)}), "labels y must be 0 or 1"},
        {orbista::ml_logistic_loss_gradient({X, y, w, number(0), number(kNaN)}), "lam must be a finite number"},
        {orbista::ml_logistic_loss_gradient({X, y, w, number(0), zv::bool_value(false)}), "lam must be a finite number"},
        {orbista::ml_logistic_loss_gradient({X, y, w, number(0), number(-1e-300)}), "the L2 strength lam must be >= 0"},
    };
    // Compares each stored result with its message through rejection_of, one expectation per case,
    // so every mismatch is reported.
    for (const auto& [result, message] : cases) EXPECT_EQ(rejection_of(result), message);
}

// b and lam as the typed reading never gives them: Ints (one beyond 2^53,
// which the addition rounds), a BigInt lam, BigInts beyond the doubles, and
// weights and features three hundred binades apart. Answers and work steps
// as the procedure on the runtime's values gave them.
TEST(MlGradientsDirectCalls, LogisticLossTakesIntegersByTheRuntimesRules) {
    // X, y and w repeat the first documented logistic question, whose lam = 0 answer has grad_b =
    // −0.0246288425244. The BigInt lam case must keep that grad_b, because the penalty never
    // reaches the bias.
    const zv::RuntimeValue X = rows({{1, 2}, {2, 1}, {3, 3}});
    const zv::RuntimeValue y = floats({0, 1, 1});
    const zv::RuntimeValue w = floats({0.5, -0.25});
    // A 400-digit integer, far past the largest double, which has 309 digits before the point.
    // Given as b or as lam, it fails after 4 work steps with the runtime's Overflow, not with an
    // answer of inf.
    const zv::RuntimeValue beyond = zv::int_value_from_bigint(zv::BigInteger(std::string(400, '7').c_str(), 10));
    // Each case gives the full argument list as runtime values, with the repr or error text
    // expected and the work steps counted. Every successful case here costs 48.
    const struct {
        const char* label;
        std::vector<zv::RuntimeValue> args;
        const char* expected;
        std::uint64_t steps;
    } cases[] = {
        {"Int b beyond 2^53, Int lam", {X, y, w, zv::int_value((std::int64_t{1} << 53) + 1), zv::int_value(3)},
         "{'loss': 3002399751580000.0, 'grad_w': [1.83333333333, -0.0833333333333], 'grad_b': 0.333333333333}", 48},
        {"small Int b", {X, y, w, zv::int_value(-1), zv::int_value(3)},
         "{'loss': 1.12379684243, 'grad_w': [0.652686305647, -1.32027438693], 'grad_b': -0.285137193467}", 48},
        {"BigInt lam", {X, y, w, number(0.1), zv::int_value_from_bigint(zv::BigInteger("1000000000000000000000000000000", 10))},
         "{'loss': 1.5625e+29, 'grad_w': [5e+29, -2.5e+29], 'grad_b': -0.0246288425244}", 48},
        {"b beyond the doubles", {X, y, w, beyond, number(0)}, "Overflow", 4},
        {"lam beyond the doubles", {X, y, w, number(0.1), beyond}, "Overflow", 4},
        {"far apart", {rows({{1e-200, 3}, {1e200, -2}, {-2e-200, 1}}), floats({1, 0, 1}), floats({1e-100, 1e-150}), number(0), number(0.5)},
         "{'loss': 3.33333333333e+99, 'grad_w': [3.33333333333e+199, -1.33333333333], 'grad_b': 0.0}", 48},
    };
    // Traced for b = 2^53 + 1 and lam = 3: every score is about 2^53, so σ is 1. The y = 0 row
    // costs its score and the others cost nothing, so the loss is the mean 2^53 / 3 ≈ 3.0024e15;
    // the penalty of 0.46875 is lost at twelve digits. grad_b averages σ − y = 1, 0, 0 to 1/3, and
    // grad_w = (1/3)(1, 2) + 3 · (0.5, −0.25) = (1.8333, −0.0833).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Same counting as the squared-loss loop: only the work of the single call between the two
        // reads is kept.
        const std::uint64_t before = zv::work_counter();
        // Far-apart case traced: the y = 0 row scores about 1e100, giving loss 1e100 / 3 and
        // grad_w[0] = 1e200 / 3. The two y = 1 rows have tiny scores, so σ ≈ 0.5 for each. That
        // gives grad_w[1] = (−1.5 − 2 − 0.5) / 3 = −4/3 and grad_b = (−0.5 + 1 − 0.5) / 3 = 0.
        const zv::Result<zv::RuntimeValue> r = orbista::ml_logistic_loss_gradient(c.args);
        const std::uint64_t steps = zv::work_counter() - before;
        // Errors go through format_runtime_error here, so the runtime's own Overflow text is
        // compared rather than a procedure message.
        EXPECT_EQ(r ? zv::value_repr(*r) : zv::format_runtime_error(r.error()), c.expected);
        // The 4 steps of the overflow cases against 48 for a full answer show that the conversion
        // failure ends the call early.
        EXPECT_EQ(steps, c.steps);
    }
}

// Hands three cases to expect_zero_residuals: the 2^-55 residual case, the documented step, and
// the score-1000 logistic case. These are the same inputs that test the exact binary arithmetic
// and the stable far-out terms above.
TEST(MlGradientsResiduals, SecondRunAgreesExactly) {
    const std::vector<ResidualCase> cases = {
        {"ml_mse_gradient", {{"X", matrix_arg({{0.1}})}, {"y", vector_arg({0.3})}, {"w", vector_arg({3})}, {"b", number_arg(0)}}},
        {"ml_gradient_descent_step_linear", {{"X", matrix_arg({{1}, {2}, {3}, {4}})}, {"y", vector_arg({2, 4, 6, 8})}, {"w", vector_arg({1})}, {"b", number_arg(1)}, {"lr", number_arg(0.1)}}},
        {"ml_logistic_loss_gradient", {{"X", matrix_arg({{1000}})}, {"y", vector_arg({0})}, {"w", vector_arg({1})}, {"b", number_arg(0)}, {"lam", number_arg(0)}}},
    };
    // Each argument is built with the matrix, vector and number helpers under the same names the
    // JSON requests above use, one case for each procedure.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace linear_model_gradients_test
