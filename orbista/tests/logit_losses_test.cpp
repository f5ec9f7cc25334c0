// The losses computed from logits (binary cross-entropy, focal loss,
// cross-entropy of one sample, label-smoothed cross-entropy) through solve on
// the built-in model: the documented questions and their checks, confident
// and hopeless logits far out, the rejections in the order they are tested,
// and direct calls for values the engine's typed reading never lets through.
// Expected values come from a plain Python reference (math.fsum, the two-branch
// logistic function, the max-shifted softmax) rounded as the answers are.
#include "loss_and_gradient_checks_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/native/native_result.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace logit_losses_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::integer_arg;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv_test::floats;
using zv_test::kNaN;

// Wraps a double as a Float runtime value, so the direct calls below can build argument lists by
// hand without going through JSON and the engine's typed reading of it.
zv::RuntimeValue number(double x) { return zv::float_value(x); }

// Each entry maps a question's text to its answer text, and a rejection is written as its
// INVALID_INPUT message. The checks change one value of a documented question at a time. The first
// question shows the loss is a mean: for y = [1, 0, 1] and z = [2, −1, −0.5], ln(1+e^−2) +
// ln(1+e^−1) + ln(1+e^0.5) = 0.126928 + 0.313262 + 0.974077 = 1.414267, and dividing by 3 gives
// 0.47142. The first gradient is (σ(2) − 1)/3 = (0.880797 − 1)/3 = −0.039734.
TEST(MlLogitLossesDocumented, QuestionsAndChecksAnswerAsDocumented) {
    // A documented question or check with no entry here fails, and so does an entry that no form
    // of these four keys documents. Adding or changing a check in the model data therefore needs a
    // matching change to this map.
    loss_and_gradient_checks::expect_documented_questions_and_checks(
        {"ml_bce_with_logits", "ml_focal_loss", "ml_cross_entropy_logits", "ml_label_smoothing_cross_entropy"},
        {
            {R"(Binary cross-entropy with logits: y = [1, 0, 1], z = [2, -1, -0.5])", R"({"loss":0.47142222758,"gradient":[-0.0397343073407,0.0896471404567,-0.207486443734]})"},
            {R"(Binary cross-entropy with logits: y = [2, 0, 1], z = [2, -1, -0.5])", R"(INVALID_INPUT: Binary cross-entropy with logits and its gradient: targets y must lie between 0 and 1.)"},
            {R"(Binary cross-entropy with logits: y = [1, 1, 1], z = [2, -1, -0.5])", R"({"loss":0.804755560914,"gradient":[-0.0397343073407,-0.243686192877,-0.207486443734]})"},
            {R"(Binary cross-entropy with logits: y = [1, 0, 2], z = [2, -1, -0.5])", R"(INVALID_INPUT: Binary cross-entropy with logits and its gradient: targets y must lie between 0 and 1.)"},
            {R"(Binary cross-entropy with logits: y = [1, 0, 1], z = [3, -1, -0.5])", R"({"loss":0.445308674424,"gradient":[-0.0158086243925,0.0896471404567,-0.207486443734]})"},
            {R"(Binary cross-entropy with logits: y = [1, 0, 1], z = [2, -2, -0.5])", R"({"loss":0.409311002089,"gradient":[-0.0397343073407,0.0397343073407,-0.207486443734]})"},
            {R"(Binary cross-entropy with logits: y = [1, 0, 1], z = [2, -1, -0.79])", R"({"loss":0.534800442901,"gradient":[-0.0397343073407,0.0896471404567,-0.229277110194]})"},
            {R"(Binary cross-entropy with logits: y = [0.8, 0.1], z = [1.5, 0.3])", R"({"loss":0.662884261226,"gradient":[0.00878723809682,0.237221258406]})"},
            {R"(Binary cross-entropy with logits: y = [1.20, 0.1], z = [1.5, 0.3])", R"(INVALID_INPUT: Binary cross-entropy with logits and its gradient: targets y must lie between 0 and 1.)"},
            {R"(Binary cross-entropy with logits: y = [0.8, 0.24], z = [1.5, 0.3])", R"({"loss":0.641884261226,"gradient":[0.00878723809682,0.167221258406]})"},
            {R"(Binary cross-entropy with logits: y = [0.8, 0.1], z = [2.16, 0.3])", R"({"loss":0.682750597626,"gradient":[0.0482997742709,0.237221258406]})"},
            {R"(Binary cross-entropy with logits: y = [0.8, 0.1], z = [1.5, 0.51])", R"({"loss":0.715363298014,"gradient":[0.00878723809682,0.262403237234]})"},
            {R"(Focal loss: y = [1, 0, 1], z = [2, -1, -0.5], gamma = 2, alpha = 0.25)", R"({"loss":0.0372657780183,"gradient":[-0.000405911682949,0.0131452824944,-0.0438459851562]})"},
            {R"(Focal loss: y = [2, 0, 1], z = [2, -1, -0.5], gamma = 2, alpha = 0.25)", R"(INVALID_INPUT: Binary focal loss and its gradient: every label in y must be 0 or 1.)"},
            {R"(Focal loss: y = [1, 1, 1], z = [2, -1, -0.5], gamma = 2, alpha = 0.25)", R"({"loss":0.0900902889255,"gradient":[-0.000405911682949,-0.0640195602666,-0.0438459851562]})"},
            {R"(Focal loss: y = [1, 0, 2], z = [2, -1, -0.5], gamma = 2, alpha = 0.25)", R"(INVALID_INPUT: Binary focal loss and its gradient: every label in y must be 0 or 1.)"},
            {R"(Focal loss: y = [1, 0, 1], z = [3, -1, -0.5], gamma = 2, alpha = 0.25)", R"({"loss":0.0371245880591,"gradient":[-0.0000262393205407,0.0131452824944,-0.0438459851562]})"},
            {R"(Focal loss: y = [1, 0, 1], z = [2, -2, -0.5], gamma = 2, alpha = 0.25)", R"({"loss":0.03205215435,"gradient":[-0.000405911682949,0.00121773504885,-0.0438459851562]})"},
            {R"(Focal loss: y = [1, 0, 1], z = [2, -1, -0.79], gamma = 2, alpha = 0.25)", R"({"loss":0.0517150131241,"gradient":[-0.000405911682949,0.0131452824944,-0.0557756444333]})"},
            {R"(Focal loss: y = [1, 0, 1], z = [2, -1, -0.5], gamma = 3, alpha = 0.25)", R"({"loss":0.0211182860995,"gradient":[-0.0000641660694049,0.00464902208091,-0.034683436532]})"},
            {R"(Focal loss: y = [1, 0, 1], z = [2, -1, -0.5], gamma = 2, alpha = 0.443)", R"({"loss":0.060204285183,"gradient":[-0.000719275502186,0.0097625631325,-0.0776950856968]})"},
            {R"(Focal loss: y = [0, 1], z = [1.5, 0.3], gamma = 0, alpha = 0.5)", R"({"loss":0.563942130613,"gradient":[0.204393619048,-0.106389370797]})"},
            {R"(Focal loss: y = [1, 1], z = [1.5, 0.3], gamma = 0, alpha = 0.5)", R"({"loss":0.188942130613,"gradient":[-0.0456063809516,-0.106389370797]})"},
            {R"(Focal loss: y = [0, 2], z = [1.5, 0.3], gamma = 0, alpha = 0.5)", R"(INVALID_INPUT: Binary focal loss and its gradient: every label in y must be 0 or 1.)"},
            {R"(Focal loss: y = [0, 1], z = [2.16, 0.3], gamma = 0, alpha = 0.5)", R"({"loss":0.705875298813,"gradient":[0.224149887135,-0.106389370797]})"},
            {R"(Focal loss: y = [0, 1], z = [1.5, 0.51], gamma = 0, alpha = 0.5)", R"({"loss":0.542931649007,"gradient":[0.204393619048,-0.0937983813829]})"},
            {R"(Focal loss: y = [0, 1], z = [1.5, 0.3], gamma = 1, alpha = 0.5)", R"({"loss":0.406735523041,"gradient":[0.23054694451,-0.0791539796593]})"},
            {R"(Focal loss: y = [0, 1], z = [1.5, 0.3], gamma = 0, alpha = 0.79)", R"({"loss":0.397618715753,"gradient":[0.0858453200003,-0.168095205859]})"},
            {R"(Cross-entropy from logits: z = [2, 1, 0.1], y = 0)", R"({"loss":0.417030016278,"probability":0.659001138886,"gradient":[-0.340998861114,0.242432970705,0.0985658904093]})"},
            {R"(Cross-entropy from logits: z = [3, 1, 0.1], y = 0)", R"({"loss":0.174254525024,"probability":0.840083048286,"gradient":[-0.159916951714,0.113692877282,0.0462240744315]})"},
            {R"(Cross-entropy from logits: z = [2, 2, 0.1], y = 0)", R"({"loss":0.765267179786,"probability":0.465209619762,"gradient":[-0.534790380238,0.465209619762,0.0695807604768]})"},
            {R"(Cross-entropy from logits: z = [2, 1, 0.24], y = 0)", R"({"loss":0.431733262617,"probability":0.649382568193,"gradient":[-0.350617431807,0.238894496293,0.111722935514]})"},
            {R"(Cross-entropy from logits: z = [2, 1, 0.1], y = 1)", R"({"loss":1.41703001628,"probability":0.242432970705,"gradient":[0.659001138886,-0.757567029295,0.0985658904093]})"},
            {R"(Cross-entropy from logits: z = [0.5, -1, 3, 0], y = 2)", R"({"loss":0.139925151561,"probability":0.869423307941,"gradient":[0.0713666110359,0.0159240433497,-0.130576692059,0.0432860376731]})"},
            {R"(Cross-entropy from logits: z = [0.79, -1, 3, 0], y = 2)", R"({"loss":0.163651140711,"probability":0.849038165072,"gradient":[0.0931400373228,0.0155506764342,-0.150961834928,0.0422711211713]})"},
            {R"(Cross-entropy from logits: z = [0.5, -2, 3, 0], y = 2)", R"({"loss":0.1298082325,"probability":0.878263837233,"gradient":[0.0720922858707,0.00591769518649,-0.121736162767,0.0437261817094]})"},
            {R"(Cross-entropy from logits: z = [0.5, -1, 4, 0], y = 2)", R"({"loss":0.0537786242398,"probability":0.947641868222,"gradient":[0.0286163048417,0.00638516068219,-0.0523581317781,0.0173566662542]})"},
            {R"(Cross-entropy from logits: z = [0.5, -1, 3, 1], y = 2)", R"({"loss":0.211666679856,"probability":0.80923438674,"gradient":[0.066426003522,0.0148216448039,-0.19076561326,0.109517964934]})"},
            {R"(Cross-entropy from logits: z = [0.5, -1, 3, 0], y = 3)", R"({"loss":3.13992515156,"probability":0.0432860376731,"gradient":[0.0713666110359,0.0159240433497,0.869423307941,-0.956713962327]})"},
            {R"(Label smoothing cross-entropy: z = [2, 1, 0.1], y = 0, epsilon = 0.1)", R"({"loss":0.513696682945,"gradient":[-0.274332194447,0.209099637371,0.065232557076]})"},
            {R"(Label smoothing cross-entropy: z = [3, 1, 0.1], y = 0, epsilon = 0.1)", R"({"loss":0.337587858358,"gradient":[-0.093250285047,0.0803595439488,0.0128907410982]})"},
            {R"(Label smoothing cross-entropy: z = [2, 2, 0.1], y = 0, epsilon = 0.1)", R"({"loss":0.82860051312,"gradient":[-0.468123713572,0.431876286428,0.0362474271435]})"},
            {R"(Label smoothing cross-entropy: z = [2, 1, 0.24], y = 0, epsilon = 0.1)", R"({"loss":0.523733262617,"gradient":[-0.28395076514,0.20556116296,0.0783896021805]})"},
            {R"(Label smoothing cross-entropy: z = [2, 1, 0.1], y = 1, epsilon = 0.1)", R"({"loss":1.41369668294,"gradient":[0.625667805553,-0.690900362629,0.065232557076]})"},
            {R"(Label smoothing cross-entropy: z = [2, 1, 0.1], y = 0, epsilon = 0.24)", R"({"loss":0.649030016278,"gradient":[-0.180998861114,0.162432970705,0.0185658904093]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -1, 3, 0], y = 1, epsilon = 0.2)", R"({"loss":3.81492515156,"gradient":[0.0213666110359,-0.83407595665,0.819423307941,-0.00671396232691]})"},
            {R"(Label smoothing cross-entropy: z = [0.79, -1, 3, 0], y = 1, epsilon = 0.2)", R"({"loss":3.82415114071,"gradient":[0.0431400373228,-0.834449323566,0.799038165072,-0.00772887882865]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -2, 3, 0], y = 1, epsilon = 0.2)", R"({"loss":4.6548082325,"gradient":[0.0220922858707,-0.844082304814,0.828263837233,-0.00627381829064]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -1, 4, 0], y = 1, epsilon = 0.2)", R"({"loss":4.67877862424,"gradient":[-0.0213836951583,-0.843614839318,0.897641868222,-0.0326433337458]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -1, 3, 1], y = 1, epsilon = 0.2)", R"({"loss":3.83666667986,"gradient":[0.016426003522,-0.835178355196,0.75923438674,0.0595179649343]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -1, 3, 0], y = 2, epsilon = 0.2)", R"({"loss":0.614925151561,"gradient":[0.0213666110359,-0.0340759566503,0.0194233079413,-0.00671396232691]})"},
            {R"(Label smoothing cross-entropy: z = [0.5, -1, 3, 0], y = 1, epsilon = 0.37)", R"({"loss":3.53867515156,"gradient":[-0.0211333889641,-0.70657595665,0.776923307941,-0.0492139623269]})"},
        });
}

// Worked cases: z = [800, −800] against y = [0, 1] costs 800 per sample, so the mean is 800. The
// gradient is (σ(800) − 0)/2 = 0.5 and (σ(−800) − 1)/2 = −0.5. With y = [1, 0] and z = ±1e308,
// both samples are confidently right, so loss and gradient are exactly 0.
TEST(MlBceWithLogits, StableForLargeLogitsAndSoftTargets) {
    // Every rejection through solve carries this prefix followed by the procedure's own message,
    // so each case appends only the reason.
    const std::string name = "INVALID_INPUT: Binary cross-entropy with logits and its gradient: ";
    // Inputs are JSON objects whose vectors are passed as strings. The y = [0, 1], z = [1.5, 0.3]
    // case gives the plain binary cross-entropy that the focal test's gamma 0, alpha 0.5 case
    // halves. In the last case each sample's loss is 1e308; their sum of 2e308 overflows before
    // any division by 2, so the call is refused instead of answering a mean of 1e308.
    expect_answers("ml_bce_with_logits", {
        {R"({"y": "[1, 0, 1]", "z": "[2, -1, -0.5]"})", R"({"loss":0.47142222758,"gradient":[-0.0397343073407,0.0896471404567,-0.207486443734]})"},
        {R"({"y": "[0.8, 0.1]", "z": "[1.5, 0.3]"})", R"({"loss":0.662884261226,"gradient":[0.00878723809682,0.237221258406]})"},
        // exp is only ever taken of −800.
        {R"({"y": "[0, 1]", "z": "[800, -800]"})", R"({"loss":800.0,"gradient":[0.5,-0.5]})"},
        {R"({"y": "[1, 0]", "z": "[1e308, -1e308]"})", R"({"loss":0.0,"gradient":[0.0,0.0]})"},
        // A logit of 0 costs ln 2 whatever the target.
        {R"({"y": "[0.5]", "z": "[0]"})", R"({"loss":0.69314718056,"gradient":[0.0]})"},
        {R"({"y": "[0, 1]", "z": "[1.5, 0.3]"})", R"({"loss":1.12788426123,"gradient":[0.408787238097,-0.212778741594]})"},
        {R"({"y": "[2, 0]", "z": "[1, 1]"})", name + "targets y must lie between 0 and 1."},
        {R"({"y": "[-0.5, 0]", "z": "[1, 1]"})", name + "targets y must lie between 0 and 1."},
        // Lengths are compared before the targets' range.
        {R"({"y": "[0, 1, 2]", "z": "[1, 2]"})", name + "y and z must have the same length."},
        // Finite per-sample losses whose sum leaves the double range.
        {R"({"y": "[0, 0]", "z": "[1e308, 1e308]"})", name + "loss is too large to represent."},
    });
}

TEST(MlFocalLoss, DownWeightsEasyExamplesAndRejectsInOrder) {
    // Focal rejections share this prefix. The label checks (whole number, then 0 or 1) are
    // separate messages from the range check on targets in the binary cross-entropy test.
    const std::string name = "INVALID_INPUT: Binary focal loss and its gradient: ";
    // With gamma 1000, the modulating factor (1 − p_t)^1000 underflows to exactly 0 for
    // well-classified samples, so loss and gradient are both 0.0 rather than tiny values. The
    // final case overflows like the binary cross-entropy one: each positive at z = −1e308 costs
    // 1e308 with alpha 1, and their sum leaves the double range.
    expect_answers("ml_focal_loss", {
        {R"({"y": "[1, 0, 1]", "z": "[2, -1, -0.5]", "gamma": 2, "alpha": 0.25})", R"({"loss":0.0372657780183,"gradient":[-0.000405911682949,0.0131452824944,-0.0438459851562]})"},
        // gamma 0 and alpha 0.5: half the binary cross-entropy with logits
        // (loss 1.12788426123, gradient [0.408787238097, -0.212778741594]).
        {R"({"y": "[0, 1]", "z": "[1.5, 0.3]", "gamma": 0, "alpha": 0.5})", R"({"loss":0.563942130613,"gradient":[0.204393619048,-0.106389370797]})"},
        {R"({"y": "[1]", "z": "[0]", "gamma": 2, "alpha": 0.25})", R"({"loss":0.043321698785,"gradient":[-0.074571698785]})"},
        // Confidently wrong logits stay finite.
        {R"({"y": "[1, 0]", "z": "[-800, 800]", "gamma": 2, "alpha": 0.25})", R"({"loss":400.0,"gradient":[-0.125,0.375]})"},
        {R"({"y": "[1, 1]", "z": "[1e308, -1e308]", "gamma": 0, "alpha": 1})", R"({"loss":5e+307,"gradient":[0.0,-0.5]})"},
        // alpha 0 silences the positives (their −0.0 gradient is written 0.0),
        // alpha 1 the negatives; labels written 1.0 and 0.0 are 1 and 0.
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": 2, "alpha": 0})", R"({"loss":0.0113290287542,"gradient":[0.0,0.0262905649888]})"},
        {R"({"y": "[1.0, 0.0]", "z": "[2, -1]", "gamma": 2, "alpha": 1})", R"({"loss":0.00090178141762,"gradient":[-0.0024354700977,0.0]})"},
        // A large gamma drives well-classified examples to exactly 0.
        {R"({"y": "[1, 0]", "z": "[3, -2]", "gamma": 1000, "alpha": 0.25})", R"({"loss":0.0,"gradient":[0.0,0.0]})"},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": -1, "alpha": 0.25})", name + "gamma must be >= 0."},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": 2, "alpha": 1.2})", name + "alpha must lie between 0 and 1."},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": 2, "alpha": -0.1})", name + "alpha must lie between 0 and 1."},
        {R"({"y": "[0.5, 0]", "z": "[2, -1]", "gamma": 2, "alpha": 0.25})", name + "every label in y must be a whole number."},
        // The order of the checks: lengths, gamma finite, alpha finite, then
        // the ranges of gamma and alpha.
        {R"({"y": "[1, 0]", "z": "[2]", "gamma": -1, "alpha": 2})", name + "y and z must have the same length."},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": 1e999, "alpha": 2})", name + "gamma must be a finite number."},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": -1, "alpha": 1e999})", name + "alpha must be a finite number."},
        {R"({"y": "[1, 0]", "z": "[2, -1]", "gamma": -1, "alpha": 2})", name + "gamma must be >= 0."},
        {R"({"y": "[1, 1]", "z": "[-1e308, -1e308]", "gamma": 0, "alpha": 1})", name + "loss is too large to represent."},
    });
}

// The loss is computed as log-sum-exp minus the true logit, so it stays finite when the true
// class's probability underflows. For z = [1000, 0] and y = 1 that gives 1000 − 0 = 1000 while the
// reported probability is 0.0. The gradient is softmax minus one-hot: for four equal logits and y
// = 3 it is 0.25 everywhere except 0.25 − 1 = −0.75.
TEST(MlCrossEntropyLogits, TrueClassGradientWithoutCancellation) {
    // Only the class-index and overflow rejections are reachable here. Empty, short or non-finite
    // z and non-integer indices are stopped earlier by the typed reading and are tested with
    // direct calls below.
    const std::string name = "INVALID_INPUT: Cross-entropy loss from logits and its gradient: ";
    // In the z = [40, 0] case the other class's probability is e^−40/(1 + e^−40) ≈ 4.248e-18. 1 −
    // that rounds to 1.0 in doubles, so the true class's gradient is taken as minus the sum of the
    // other probabilities, giving −4.248e-18 rather than 0.
    expect_answers("ml_cross_entropy_logits", {
        {R"({"z": "[2, 1, 0.1]", "y": 0})", R"({"loss":0.417030016278,"probability":0.659001138886,"gradient":[-0.340998861114,0.242432970705,0.0985658904093]})"},
        {R"({"z": "[1, 1]", "y": 0})", R"({"loss":0.69314718056,"probability":0.5,"gradient":[-0.5,0.5]})"},
        {R"({"z": "[0, 0, 0, 0]", "y": 3})", R"({"loss":1.38629436112,"probability":0.25,"gradient":[0.25,0.25,0.25,-0.75]})"},
        // The last class index is accepted; the loss stays finite when the
        // true class's probability underflows.
        {R"({"z": "[2, 1, 0.1]", "y": 2})", R"({"loss":2.31703001628,"probability":0.0985658904093,"gradient":[0.659001138886,0.242432970705,-0.901434109591]})"},
        {R"({"z": "[1000, 0]", "y": 1})", R"({"loss":1000.0,"probability":0.0,"gradient":[1.0,-1.0]})"},
        // p_y − 1 would round to 0; minus the other probability keeps it.
        {R"({"z": "[40, 0]", "y": 0})", R"({"loss":0.0,"probability":1.0,"gradient":[-4.24835425529e-18,4.24835425529e-18]})"},
        {R"({"z": "[2, 1, 0.1]", "y": 3})", name + "y must be the index of the true class (0 to K-1)."},
        // The loss 2e308 exceeds the double range.
        {R"({"z": "[1e308, -1e308]", "y": 1})", name + "loss is too large to represent."},
    });
}

// The target becomes (1 − epsilon) on the true class plus epsilon/K on every class, and the
// gradient is softmax minus that target. For z = [5, 5], y = 0, epsilon 0.5, the target is [0.75,
// 0.25] and p = [0.5, 0.5], so the gradient is [−0.25, 0.25]. For z = [1000, 0], y = 1, epsilon
// 0.1, the target is [0.05, 0.95] and the loss is 0.95 · 1000 = 950.
TEST(MlLabelSmoothingCrossEntropy, SpreadsEpsilonOverEveryClass) {
    // epsilon is a half-open range, so 1 is refused along with 1.2 and −0.1. A non-finite epsilon
    // gets its own message, checked before the range.
    const std::string name = "INVALID_INPUT: Cross-entropy with label smoothing: ";
    // The epsilon 0 case must match the plain cross-entropy test's first case exactly, loss and
    // gradient, with only the probability field absent.
    expect_answers("ml_label_smoothing_cross_entropy", {
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": 0.1})", R"({"loss":0.513696682945,"gradient":[-0.274332194447,0.209099637371,0.065232557076]})"},
        {R"({"z": "[5, 5]", "y": 0, "epsilon": 0.5})", R"({"loss":0.69314718056,"gradient":[-0.25,0.25]})"},
        // epsilon 0 is the plain cross-entropy with softmax minus one-hot.
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": 0})", R"({"loss":0.417030016278,"gradient":[-0.340998861114,0.242432970705,0.0985658904093]})"},
        {R"({"z": "[2, 1, 0.1]", "y": 2, "epsilon": 0.1})", R"({"loss":2.22369668294,"gradient":[0.625667805553,0.209099637371,-0.834767442924]})"},
        {R"({"z": "[1000, 0]", "y": 1, "epsilon": 0.1})", R"({"loss":950.0,"gradient":[0.95,-0.95]})"},
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": 1.2})", name + "epsilon must lie in [0, 1)."},
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": 1})", name + "epsilon must lie in [0, 1)."},
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": -0.1})", name + "epsilon must lie in [0, 1)."},
        {R"({"z": "[2, 1, 0.1]", "y": 0, "epsilon": 1e999})", name + "epsilon must be a finite number."},
        // The class index is tested before epsilon.
        {R"({"z": "[2, 1, 0.1]", "y": 3, "epsilon": 1.2})", name + "y must be the index of the true class (0 to K-1)."},
    });
}

// Further cases, each worked out independently with mpmath at 60 digits and
// rounded as the answers are.
TEST(MlLogitLossesCrossChecked, AgreeWithIndependentReferences) {
    // Unlike expect_answers above, each case here names its own procedure key. Worked example for
    // label smoothing with z = [−50, 50, 0], y = 0, epsilon 0.3: the target is [0.8, 0.1, 0.1] and
    // p ≈ [0, 1, e^−50]. The loss is 0.8 · 100 + 0.1 · 0 + 0.1 · 50 = 85, and the gradient is p −
    // target = [−0.8, 0.9, −0.1].
    procedure_test::expect_answers({
        {"ml_bce_with_logits", R"({"y": "[0.25, 0.75, 1, 0]", "z": "[-3, 0.5, 12, -40]"})", R"({"loss":0.349417619987,"gradient":[-0.0506435317056,-0.0318851671995,-1.53604365055e-6,1.06208856382e-18]})"},
        {"ml_bce_with_logits", R"({"y": "[0.3]", "z": "[-0.2]"})", R"({"loss":0.658138869382,"gradient":[0.150166002688]})"},
        // σ(35) is the double 1 − 6·2^-53, so (σ − 1)/3 is −2^-52 (the exact
        // value is −2.1e-16).
        {"ml_bce_with_logits", R"({"y": "[1, 1, 0]", "z": "[-35, 35, 0.001]"})", R"({"loss":11.8978824352,"gradient":[-0.333333333333,-2.22044604925e-16,0.166749999993]})"},
        {"ml_cross_entropy_logits", R"({"z": "[0.5, -1.25, 3, 2.75]", "y": 1})", R"({"loss":4.87868866454,"probability":0.0076069827962,"gradient":[0.0437751635554,-0.992393017204,0.533290665642,0.415327188007]})"},
        {"ml_cross_entropy_logits", R"({"z": "[-50, 50, 0]", "y": 0})", R"({"loss":100.0,"probability":3.72007597602e-44,"gradient":[-1.0,1.0,1.92874984796e-22]})"},
        {"ml_cross_entropy_logits", R"({"z": "[3, 3, 3]", "y": 2})", R"({"loss":1.09861228867,"probability":0.333333333333,"gradient":[0.333333333333,0.333333333333,-0.666666666667]})"},
        {"ml_focal_loss", R"({"y": "[0, 1, 1, 0]", "z": "[-3, 0.5, 12, 1.5]", "gamma": 0.5, "alpha": 0.6})", R"({"loss":0.198593623173,"gradient":[0.00153678030257,-0.0483954799284,-3.42671035176e-9,0.0879572483853]})"},
        {"ml_focal_loss", R"({"y": "[1, 0]", "z": "[0.3, -0.7]", "gamma": 5, "alpha": 0.9})", R"({"loss":0.00356278831572,"gradient":[-0.0126729656796,0.000337628592584]})"},
        {"ml_focal_loss", R"({"y": "[1, 0]", "z": "[0.3, -0.7]", "gamma": 1.5, "alpha": 0.5})", R"({"loss":0.0577395069847,"gradient":[-0.062686418529,0.0351647988546]})"},
        {"ml_label_smoothing_cross_entropy", R"({"z": "[0.5, -1.25, 3, 2.75]", "y": 3, "epsilon": 0.05})", R"({"loss":0.953688664544,"gradient":[0.0312751635554,-0.0048930172038,0.520790665642,-0.547172811993]})"},
        {"ml_label_smoothing_cross_entropy", R"({"z": "[-50, 50, 0]", "y": 0, "epsilon": 0.3})", R"({"loss":85.0,"gradient":[-0.8,0.9,-0.1]})"},
        {"ml_label_smoothing_cross_entropy", R"({"z": "[1, 2]", "y": 1, "epsilon": 0.999})", R"({"loss":0.812761687518,"gradient":[-0.23055857863,0.23055857863]})"},
    });
}

// Values the engine's typed reading stops earlier (NaN, an empty or short
// vector, a negative or non-integer class index) still get the procedures'
// own messages, in the order of the checks.
TEST(MlLogitLossesDirectCalls, RejectInTheOrderOfTheChecks) {
    // A valid two-class z is reused so that the class-index and epsilon cases get past the z
    // checks and reach the check being tested.
    const zv::RuntimeValue two = floats({1.0, 2.0});
    // Messages here lack the INVALID_INPUT prefix that solve adds. The pairs pin the order: y's
    // emptiness is reported even when z holds NaN, and y's NaN is reported even when z is empty,
    // so y is fully checked before z is looked at. For focal loss, y then z then gamma then alpha,
    // which is why a Bool gamma fails as not a finite number and a NaN alpha is reached only with
    // a finite gamma. An index of 10^20 as a big integer is refused like −1.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {orbista::ml_bce_with_logits({floats({}), floats({kNaN})}), "y needs at least 1 values"},
        {orbista::ml_bce_with_logits({floats({kNaN}), floats({})}), "every value in y must be a finite number"},
        {orbista::ml_bce_with_logits({floats({2.0}), floats({})}), "z needs at least 1 values"},
        {orbista::ml_bce_with_logits({floats({2.0}), floats({kNaN})}), "every value in z must be a finite number"},
        {orbista::ml_focal_loss({floats({}), floats({}), number(kNaN), number(kNaN)}), "y needs at least 1 labels"},
        {orbista::ml_focal_loss({floats({kNaN}), floats({}), number(0), number(0)}), "every label in y must be a finite number"},
        // Every label is read before any is tested against 0 and 1.
        {orbista::ml_focal_loss({floats({2.0, 0.5}), floats({}), number(0), number(0)}), "every label in y must be a whole number"},
        {orbista::ml_focal_loss({floats({2.0, 1.0}), floats({}), number(0), number(0)}), "every label in y must be 0 or 1"},
        {orbista::ml_focal_loss({floats({1.0}), floats({}), number(0), number(0)}), "z needs at least 1 values"},
        {orbista::ml_focal_loss({floats({1.0}), floats({kNaN}), number(0), number(0)}), "every value in z must be a finite number"},
        {orbista::ml_focal_loss({floats({1.0}), floats({1.0}), zv::bool_value(true), number(0)}), "gamma must be a finite number"},
        {orbista::ml_focal_loss({floats({1.0}), floats({1.0}), number(-1), number(kNaN)}), "alpha must be a finite number"},
        {orbista::ml_cross_entropy_logits({floats({1.0}), zv::int_value(0)}), "z needs at least 2 values"},
        {orbista::ml_cross_entropy_logits({floats({1.0, kNaN}), zv::int_value(0)}), "every value in z must be a finite number"},
        // A Float class index is refused whatever its value.
        {orbista::ml_cross_entropy_logits({two, number(1.0)}), "y must be the index of the true class (0 to K-1)"},
        {orbista::ml_cross_entropy_logits({two, zv::int_value(-1)}), "y must be the index of the true class (0 to K-1)"},
        {orbista::ml_cross_entropy_logits({two, zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))}),
         "y must be the index of the true class (0 to K-1)"},
        {orbista::ml_label_smoothing_cross_entropy({floats({1.0}), zv::int_value(0), number(0.1)}), "z needs at least 2 values"},
        {orbista::ml_label_smoothing_cross_entropy({two, zv::int_value(-1), number(kNaN)}), "y must be the index of the true class (0 to K-1)"},
        {orbista::ml_label_smoothing_cross_entropy({two, zv::int_value(0), number(kNaN)}), "epsilon must be a finite number"},
        {orbista::ml_label_smoothing_cross_entropy({two, zv::int_value(0), zv::bool_value(false)}), "epsilon must be a finite number"},
    };
    // Each result is reduced to its rejection message and compared, so a call that unexpectedly
    // succeeded shows up as a mismatch instead of a crash.
    for (const auto& [result, message] : cases) EXPECT_EQ(rejection_of(result), message);
}

// A Float index is refused above, but a Bool is accepted as its integer. This test requires the
// whole results to match, for both the plain and the label-smoothed cross-entropy.
TEST(MlLogitLossesDirectCalls, ABoolClassIndexCountsAsItsInteger) {
    // True is the class index 1, as Python's list indexing takes it.
    const zv::RuntimeValue z = floats({2.0, 1.0, 0.1});
    // Class 1 of z = [2, 1, 0.1] has probability 0.242433, so both calls should give a loss of
    // about 1.417.
    const auto as_bool = orbista::ml_cross_entropy_logits({z, zv::bool_value(true)});
    const auto as_int = orbista::ml_cross_entropy_logits({z, zv::int_value(1)});
    // Both calls must succeed before their values are compared; ASSERT stops the test rather than
    // dereferencing a failed result.
    ASSERT_TRUE(as_bool.has_value());
    ASSERT_TRUE(as_int.has_value());
    // values_equal compares the full answers, so the loss, probability and every gradient entry
    // must agree, not just the loss.
    EXPECT_TRUE(zv::values_equal(*as_bool, *as_int));
    // epsilon 0.1 over K = 3 gives the target [0.0333, 0.9333, 0.0333] for class 1 whichever form
    // the index takes.
    const auto smoothed = orbista::ml_label_smoothing_cross_entropy({z, zv::bool_value(true), number(0.1)});
    const auto smoothed_int = orbista::ml_label_smoothing_cross_entropy({z, zv::int_value(1), number(0.1)});
    ASSERT_TRUE(smoothed.has_value());
    ASSERT_TRUE(smoothed_int.has_value());
    EXPECT_TRUE(zv::values_equal(*smoothed, *smoothed_int));
}

// These cases reuse the far-out logits from the tests above (±800 and 1000). There, the max shift
// and the two-branch logistic decide whether results stay finite, so they are where two
// evaluations would most likely disagree.
TEST(MlLogitLossesResiduals, SecondRunAgreesExactly) {
    // Each case names a procedure key and its arguments by name, built with the native_runs
    // helpers for vectors, floats and integers rather than from JSON text.
    const std::vector<ResidualCase> cases = {
        {"ml_bce_with_logits", {{"y", vector_arg({0, 1})}, {"z", vector_arg({800, -800})}}},
        {"ml_focal_loss", {{"y", vector_arg({1, 0})}, {"z", vector_arg({-800, 800})}, {"gamma", number_arg(2)}, {"alpha", number_arg(0.25)}}},
        {"ml_cross_entropy_logits", {{"z", vector_arg({1000, 0})}, {"y", integer_arg(1)}}},
        {"ml_label_smoothing_cross_entropy", {{"z", vector_arg({2, 1, 0.1})}, {"y", integer_arg(0)}, {"epsilon", number_arg(0.1)}}},
    };
    // Each case must produce zero residuals; any difference between the runs fails it.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace logit_losses_test
