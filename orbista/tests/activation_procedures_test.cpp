// The activation procedures (sigmoid, softmax, log-softmax, softmax with
// temperature) through solve on the built-in model: the documented questions
// and their checks, the stable forms far out in the tails, the rejections in
// the order they are tested, and direct calls for values the engine's typed
// reading never lets through. Expected values come from a plain Python
// reference (math.exp, math.log1p, math.fsum) rounded as the answers are.
#include "loss_and_gradient_checks_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace activation_procedures_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv_test::floats;
using zv_test::kNaN;

// Each pair below holds a documented question and the answer text expected for it, for the four
// activation procedures named first. In the z = −35 and z = −36 rows the derivative equals the
// sigmoid, because 1 − sigmoid rounds to 1 there.
TEST(MlActivationDocumented, QuestionsAndChecksAnswerAsDocumented) {
    // Check of the z = 0 row: the sigmoid is 1/(1 + 1) = 0.5, the derivative is 0.5·(1 − 0.5) =
    // 0.25, and log_sigmoid is −ln 2 = −0.693147180560 to 12 significant digits. It prints as
    // −0.69314718056 once the trailing zero is dropped.
    loss_and_gradient_checks::expect_documented_questions_and_checks(
        {"ml_sigmoid", "ml_softmax", "ml_log_softmax", "ml_softmax_temperature"},
        {
            {R"(Sigmoid: z = 0)", R"({"sigmoid":0.5,"derivative":0.25,"log_sigmoid":-0.69314718056})"},
            {R"(Sigmoid: z = 1)", R"({"sigmoid":0.73105857863,"derivative":0.196611933241,"log_sigmoid":-0.313261687518})"},
            {R"(Sigmoid: z = 2)", R"({"sigmoid":0.880797077978,"derivative":0.104993585404,"log_sigmoid":-0.126928011043})"},
            {R"(Sigmoid: z = 3)", R"({"sigmoid":0.952574126822,"derivative":0.0451766597309,"log_sigmoid":-0.0485873515737})"},
            {R"(Sigmoid: z = -35)", R"({"sigmoid":6.30511676015e-16,"derivative":6.30511676015e-16,"log_sigmoid":-35.0})"},
            {R"(Sigmoid: z = -36)", R"({"sigmoid":2.31952283024e-16,"derivative":2.31952283024e-16,"log_sigmoid":-36.0})"},
            {R"(Softmax: z = [1, 2, 3])", R"({"probabilities":[0.0900305731704,0.244728471055,0.665240955775],"log_sum_exp":3.40760596444})"},
            {R"(Softmax: z = [2, 2, 3])", R"({"probabilities":[0.211941557617,0.211941557617,0.576116884766],"log_sum_exp":3.55144471393})"},
            {R"(Softmax: z = [1, 3, 3])", R"({"probabilities":[0.063378938333,0.468310530833,0.468310530833],"log_sum_exp":3.75862367568})"},
            {R"(Softmax: z = [1, 2, 4])", R"({"probabilities":[0.0420100661341,0.114195199385,0.843794734481],"log_sum_exp":4.16984601956})"},
            {R"(Softmax: z = [1000, 1001])", R"({"probabilities":[0.26894142137,0.73105857863],"log_sum_exp":1001.31326169})"},
            {R"(Softmax: z = [1001, 1001])", R"({"probabilities":[0.5,0.5],"log_sum_exp":1001.69314718})"},
            {R"(Softmax: z = [1000, 1002])", R"({"probabilities":[0.119202922022,0.880797077978],"log_sum_exp":1002.12692801})"},
            {R"(Log-softmax: z = [1, 2, 3])", R"({"log_probabilities":[-2.40760596444,-1.40760596444,-0.407605964444],"log_sum_exp":3.40760596444})"},
            {R"(Log-softmax: z = [2, 2, 3])", R"({"log_probabilities":[-1.55144471393,-1.55144471393,-0.551444713932],"log_sum_exp":3.55144471393})"},
            {R"(Log-softmax: z = [1, 3, 3])", R"({"log_probabilities":[-2.75862367568,-0.75862367568,-0.75862367568],"log_sum_exp":3.75862367568})"},
            {R"(Log-softmax: z = [1, 2, 4])", R"({"log_probabilities":[-3.16984601956,-2.16984601956,-0.169846019556],"log_sum_exp":4.16984601956})"},
            {R"(Log-softmax: z = [1000, 0, -1000])", R"({"log_probabilities":[0.0,-1000.0,-2000.0],"log_sum_exp":1000.0})"},
            {R"(Log-softmax: z = [1001, 0, -1000])", R"({"log_probabilities":[0.0,-1001.0,-2001.0],"log_sum_exp":1001.0})"},
            {R"(Log-softmax: z = [1000, 1, -1000])", R"({"log_probabilities":[0.0,-999.0,-2000.0],"log_sum_exp":1000.0})"},
            {R"(Log-softmax: z = [1000, 0, -1001])", R"({"log_probabilities":[0.0,-1000.0,-2001.0],"log_sum_exp":1000.0})"},
            {R"(Softmax with temperature: z = [1, 2, 3], T = 2)", R"({"probabilities":[0.186323723226,0.307195885718,0.506480391056],"entropy":1.02019133673})"},
            {R"(Softmax with temperature: z = [2, 2, 3], T = 2)", R"({"probabilities":[0.274068619061,0.274068619061,0.451862761878],"entropy":1.06844538848})"},
            {R"(Softmax with temperature: z = [1, 3, 3], T = 2)", R"({"probabilities":[0.155362403497,0.422318798252,0.422318798252],"entropy":1.01735720756})"},
            {R"(Softmax with temperature: z = [1, 2, 4], T = 2)", R"({"probabilities":[0.140244383166,0.231223897622,0.628531719212],"entropy":0.905959256479})"},
            {R"(Softmax with temperature: z = [1, 2, 3], T = 3)", R"({"probabilities":[0.230237216348,0.321321919853,0.448440863799],"entropy":1.06257724365})"},
            {R"(Softmax with temperature: z = [2, 0, -1, 0.5], T = 0.5)", R"({"probabilities":[0.934071845901,0.0171081226257,0.00231533262119,0.0465046988524],"entropy":0.290040503693})"},
            {R"(Softmax with temperature: z = [3, 0, -1, 0.5], T = 0.5)", R"({"probabilities":[0.990538218663,0.00245529876558,0.00033228855387,0.00667419401792],"entropy":0.0602678994797})"},
            {R"(Softmax with temperature: z = [2, 1, -1, 0.5], T = 0.5)", R"({"probabilities":[0.842033572397,0.113956852015,0.00208719255041,0.041922383037],"entropy":0.538139401772})"},
            {R"(Softmax with temperature: z = [2, 0, -2, 0.5], T = 0.5)", R"({"probabilities":[0.935945596279,0.017142441561,0.000313974769302,0.0465979873906],"entropy":0.277073454397})"},
            {R"(Softmax with temperature: z = [2, 0, -1, 0.79], T = 0.5)", R"({"probabilities":[0.90113145374,0.016504798298,0.00223368155242,0.08013006641],"entropy":0.377440177632})"},
            {R"(Softmax with temperature: z = [2, 0, -1, 0.5], T = 0.79)", R"({"probabilities":[0.798904804696,0.0635353361539,0.0179174203084,0.119642438842],"entropy":0.680572459951})"},
        });
}

// Sigmoid answers through solve, covering both far tails and the refusal of infinite z in either
// sign.
TEST(MlSigmoid, StableInBothTails) {
    // The derivative at z = −2 equals the one at z = 2, since σ(−z)(1 − σ(−z)) = σ(z)(1 − σ(z)).
    // log_sigmoid(−2) is log_sigmoid(2) − 2, that is −0.126928011043 − 2 = −2.12692801104.
    expect_answers("ml_sigmoid", {
        {R"({"z": 0})", R"({"sigmoid":0.5,"derivative":0.25,"log_sigmoid":-0.69314718056})"},
        {R"({"z": 2})", R"({"sigmoid":0.880797077978,"derivative":0.104993585404,"log_sigmoid":-0.126928011043})"},
        {R"({"z": -2})", R"({"sigmoid":0.119202922022,"derivative":0.104993585404,"log_sigmoid":-2.12692801104})"},
        // The left tail keeps its tiny values instead of rounding 1 − 1 to 0.
        {R"({"z": -35})", R"({"sigmoid":6.30511676015e-16,"derivative":6.30511676015e-16,"log_sigmoid":-35.0})"},
        // log1p keeps the correction below the float epsilon.
        {R"({"z": 40})", R"({"sigmoid":1.0,"derivative":4.24835425529e-18,"log_sigmoid":-4.24835425529e-18})"},
        // No overflow far out; the −0.0 of −log1p(0.0) is written as 0.0.
        {R"({"z": 800})", R"({"sigmoid":1.0,"derivative":0.0,"log_sigmoid":0.0})"},
        {R"({"z": -800})", R"({"sigmoid":0.0,"derivative":0.0,"log_sigmoid":-800.0})"},
        {R"({"z": 1e999})", "INVALID_INPUT: Sigmoid (logistic function) and its derivative: z must be a finite number."},
        {R"({"z": -1e999})", "INVALID_INPUT: Sigmoid (logistic function) and its derivative: z must be a finite number."},
    });
}

// e^1001 alone would overflow a double, so these answers depend on shifting by the largest logit.
// For [1001, 1001] log_sum_exp is 1001 + ln 2. For four logits of −3 it is −3 + ln 4 ≈
// −1.61370563888, with each probability 1/4.
TEST(MlSoftmax, ShiftsByTheLargestLogit) {
    expect_answers("ml_softmax", {
        {R"({"z": "[1, 2, 3]"})", R"({"probabilities":[0.0900305731704,0.244728471055,0.665240955775],"log_sum_exp":3.40760596444})"},
        {R"({"z": "[1000, 1001]"})", R"({"probabilities":[0.26894142137,0.73105857863],"log_sum_exp":1001.31326169})"},
        {R"({"z": "[1001, 1001]"})", R"({"probabilities":[0.5,0.5],"log_sum_exp":1001.69314718})"},
        {R"({"z": "[-3, -3, -3, -3]"})", R"({"probabilities":[0.25,0.25,0.25,0.25],"log_sum_exp":-1.61370563888})"},
        // A logit far below the others underflows to a probability of 0.0,
        // also when its difference to the maximum leaves the float range.
        {R"({"z": "[5, -1e308]"})", R"({"probabilities":[1.0,0.0],"log_sum_exp":5.0})"},
        {R"({"z": "[1e308, -1e308]"})", R"({"probabilities":[1.0,0.0],"log_sum_exp":1e+308})"},
    });
}

// For [5, 5] each entry is −ln 2 and log_sum_exp is 5 + ln 2. For [0.1, 0.2] the two entries keep
// the logits' gap of 0.1, and each is its logit minus log_sum_exp.
TEST(MlLogSoftmax, SubtractsTheMaximumBeforeTheLogarithm) {
    expect_answers("ml_log_softmax", {
        {R"({"z": "[1, 2, 3]"})", R"({"log_probabilities":[-2.40760596444,-1.40760596444,-0.407605964444],"log_sum_exp":3.40760596444})"},
        // The two small exponentials underflow, the sum is exactly 1 and the
        // results are exact.
        {R"({"z": "[1000, 0, -1000]"})", R"({"log_probabilities":[0.0,-1000.0,-2000.0],"log_sum_exp":1000.0})"},
        {R"({"z": "[5, 5]"})", R"({"log_probabilities":[-0.69314718056,-0.69314718056],"log_sum_exp":5.69314718056})"},
        {R"({"z": "[0.1, 0.2]"})", R"({"log_probabilities":[-0.744396660074,-0.644396660074],"log_sum_exp":0.844396660074})"},
    });
}

// The probabilities are plain softmax of z/T, so [1, 2, 3] with T = 2 is softmax of [0.5, 1, 1.5].
// T = 1000 pulls [1, 2] towards one half each. T = 0.001 stretches their gap to 1000, and e^−1000
// underflows to 0.0.
TEST(MlSoftmaxTemperature, FlattensSharpensAndRejects) {
    // The shared prefix of every rejection message below; it carries the procedure's title.
    const std::string name = "INVALID_INPUT: Softmax with temperature: ";
    expect_answers("ml_softmax_temperature", {
        {R"({"z": "[1, 2, 3]", "T": 2})", R"({"probabilities":[0.186323723226,0.307195885718,0.506480391056],"entropy":1.02019133673})"},
        {R"({"z": "[2, 0, -1, 0.5]", "T": 0.5})", R"({"probabilities":[0.934071845901,0.0171081226257,0.00231533262119,0.0465046988524],"entropy":0.290040503693})"},
        // The underflowed entry adds no term; the −0.0 entropy is written 0.0.
        {R"({"z": "[1, 2]", "T": 0.001})", R"({"probabilities":[0.0,1.0],"entropy":0.0})"},
        {R"({"z": "[3, 1]", "T": 1e-300})", R"({"probabilities":[1.0,0.0],"entropy":0.0})"},
        {R"({"z": "[1, 2]", "T": 1000})", R"({"probabilities":[0.499750000021,0.500249999979],"entropy":0.69314705556})"},
        {R"({"z": "[5, 5]", "T": 1})", R"({"probabilities":[0.5,0.5],"entropy":0.69314718056})"},
    });
    // T = 0 and T = −1 both fail the positivity test. The ±1e999 rows fail finiteness instead, so
    // their message differs even for the negative one.
    const std::vector<std::pair<const char*, std::string>> rejections = {
        {R"({"z": "[1, 2]", "T": 0})", name + "the temperature T must be positive."},
        {R"({"z": "[1, 2]", "T": -1})", name + "the temperature T must be positive."},
        // The finiteness of T is tested before its sign.
        {R"({"z": "[1, 2]", "T": 1e999})", name + "T must be a finite number."},
        {R"({"z": "[1, 2]", "T": -1e999})", name + "T must be a finite number."},
    };
    // Each rejection is solved separately and its answer text compared whole; streaming the inputs
    // into the expectation names the case that fails.
    for (const auto& [inputs, expected] : rejections) {
        EXPECT_EQ(answer_text(solve_json("ml_softmax_temperature", inputs)), expected) << inputs;
    }
}

// Further cases, each worked out independently with mpmath at 60 digits
// (scipy.special's expit, softmax and log_softmax agree) and rounded as the
// answers are.
TEST(MlActivationCrossChecked, AgreeWithIndependentReferences) {
    // Each row names its own procedure, so sigmoid, softmax, log-softmax and temperature cases
    // share one list. For [3, 3, 3] each probability is 1/3 and log_sum_exp is 3 + ln 3 ≈
    // 4.09861228867. For [10, 0] at T = 0.05 the scaled logits are [200, 0], so the small
    // probability is e^−200 ≈ 1.38389652674e-87.
    expect_answers({
        {"ml_sigmoid", R"({"z": 0.5})", R"({"sigmoid":0.622459331202,"derivative":0.235003712202,"log_sigmoid":-0.47407698418})"},
        {"ml_sigmoid", R"({"z": -7.25})", R"({"sigmoid":0.000709670399101,"derivative":0.000709166767025,"log_sigmoid":-7.25070992233})"},
        {"ml_sigmoid", R"({"z": 17})", R"({"sigmoid":0.999999958601,"derivative":4.139937376e-8,"log_sigmoid":-4.13993763309e-8})"},
        {"ml_sigmoid", R"({"z": 1e-10})", R"({"sigmoid":0.500000000025,"derivative":0.25,"log_sigmoid":-0.69314718051})"},
        // The smallest subnormal, not 0: e^-745 is taken, never e^745.
        {"ml_sigmoid", R"({"z": -745})", R"({"sigmoid":5e-324,"derivative":5e-324,"log_sigmoid":-745.0})"},
        {"ml_softmax", R"({"z": "[0.5, -1.25, 3, 2.75]"})", R"({"probabilities":[0.0437751635554,0.0076069827962,0.533290665642,0.415327188007],"log_sum_exp":3.62868866454})"},
        {"ml_softmax", R"({"z": "[-50, 50, 0]"})", R"({"probabilities":[3.72007597602e-44,1.0,1.92874984796e-22],"log_sum_exp":50.0})"},
        {"ml_softmax", R"({"z": "[1e-12, 0]"})", R"({"probabilities":[0.5,0.5],"log_sum_exp":0.69314718056})"},
        {"ml_softmax", R"({"z": "[3, 3, 3]"})", R"({"probabilities":[0.333333333333,0.333333333333,0.333333333333],"log_sum_exp":4.09861228867})"},
        {"ml_log_softmax", R"({"z": "[0.5, -1.25, 3, 2.75]"})", R"({"log_probabilities":[-3.12868866454,-4.87868866454,-0.628688664544,-0.878688664544],"log_sum_exp":3.62868866454})"},
        {"ml_log_softmax", R"({"z": "[700, 700.5]"})", R"({"log_probabilities":[-0.97407698418,-0.47407698418],"log_sum_exp":700.974076984})"},
        // The sum 1 + e^-50 + e^-100 rounds to 1.0, so the largest logit's
        // entry is exactly (50 − 50) − 0 = 0.0 (the exact value is −1.9e-22).
        {"ml_log_softmax", R"({"z": "[-50, 50, 0]"})", R"({"log_probabilities":[-100.0,0.0,-50.0],"log_sum_exp":50.0})"},
        {"ml_softmax_temperature", R"({"z": "[0.5, -1.25, 3, 2.75]", "T": 0.3})", R"({"probabilities":[0.000167523624045,4.90559377167e-7,0.696942168119,0.302889817698],"entropy":0.61486400544})"},
        {"ml_softmax_temperature", R"({"z": "[0.5, -1.25, 3, 2.75]", "T": 7})", R"({"probabilities":[0.218000886431,0.169779261062,0.311575593989,0.300644258518],"entropy":1.35778831289})"},
        {"ml_softmax_temperature", R"({"z": "[10, 0]", "T": 0.05})", R"({"probabilities":[1.0,1.38389652674e-87],"entropy":2.76779305347e-85})"},
    });
}

// Values the engine's typed reading stops earlier (a NaN, a single logit, a
// value that is not a list) still get the procedures' own messages.
TEST(MlActivationDirectCalls, RejectInTheOrderOfTheChecks) {
    // Each case pairs a direct call's result with the message expected from rejection_of. z =
    // [1.0] with a NaN T reports z, and [1.0, NaN] with T = 0.0 reports the finiteness of z rather
    // than the sign of T, which fixes the order: length, entries, then T. A bool z is refused as
    // not finite, a string z as too short, and −0.0 compares equal to zero, so it fails
    // positivity.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {orbista::ml_sigmoid({zv::float_value(kNaN)}), "z must be a finite number"},
        {orbista::ml_sigmoid({zv::bool_value(true)}), "z must be a finite number"},
        {orbista::ml_softmax({floats({1.0})}), "z needs at least 2 values"},
        {orbista::ml_softmax({zv::str_value("1, 2")}), "z needs at least 2 values"},
        {orbista::ml_softmax({floats({1.0, kNaN})}), "every value in z must be a finite number"},
        {orbista::ml_log_softmax({floats({})}), "z needs at least 2 values"},
        {orbista::ml_log_softmax({floats({kNaN, 1.0})}), "every value in z must be a finite number"},
        {orbista::ml_softmax_temperature({floats({1.0}), zv::float_value(kNaN)}), "z needs at least 2 values"},
        {orbista::ml_softmax_temperature({floats({1.0, kNaN}), zv::float_value(0.0)}), "every value in z must be a finite number"},
        {orbista::ml_softmax_temperature({floats({1.0, 2.0}), zv::float_value(kNaN)}), "T must be a finite number"},
        {orbista::ml_softmax_temperature({floats({1.0, 2.0}), zv::float_value(-0.0)}), "the temperature T must be positive"},
    };
    // These messages carry neither the INVALID_INPUT prefix nor the final period seen in the
    // answers through solve.
    for (const auto& [result, message] : cases) EXPECT_EQ(rejection_of(result), message);
}

TEST(MlActivationDirectCalls, IntegerInputsGiveFloats) {
    // The engine hands over floats; an Int logit taken directly computes the
    // same as its float.
    const auto from_int = orbista::ml_sigmoid({zv::int_value(0)});
    // A rejection leaves no value to compare, so a failure here stops the test before the
    // comparison.
    ASSERT_TRUE(from_int.has_value());
    const auto from_float = orbista::ml_sigmoid({zv::float_value(0.0)});
    ASSERT_TRUE(from_float.has_value());
    // values_equal compares the two whole results, so an Int 0 and a float 0.0 must yield the same
    // sigmoid, derivative and log_sigmoid.
    EXPECT_TRUE(zv::values_equal(*from_int, *from_float));
}

// The cases come from the tails and underflow paths exercised above. Each names a procedure and
// its arguments, built by number_arg for scalars and vector_arg for lists, and
// expect_zero_residuals checks them all.
TEST(MlActivationResiduals, SecondRunAgreesExactly) {
    const std::vector<ResidualCase> cases = {
        {"ml_sigmoid", {{"z", number_arg(-35)}}},
        {"ml_sigmoid", {{"z", number_arg(800)}}},
        {"ml_softmax", {{"z", vector_arg({1000, 1001})}}},
        {"ml_log_softmax", {{"z", vector_arg({1000, 0, -1000})}}},
        {"ml_softmax_temperature", {{"z", vector_arg({1, 2})}, {"T", number_arg(0.001)}}},
    };
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace activation_procedures_test
