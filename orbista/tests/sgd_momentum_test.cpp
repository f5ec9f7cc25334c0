// SGD with momentum through solve on the built-in model: exact updates with
// and without Nesterov momentum, and the rejections in the order they are
// tested.
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sgd_momentum_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv_test::kNaN;

constexpr const char* kKey = "ml_sgd_momentum_step";

TEST(SgdMomentumStep, UpdatesExactlyAndFinishesOnce) {
    const std::vector<Case> cases = {
        // The worked example: buf_new = 0.9·buf + grad, w_new = w − 0.1·buf_new.
        {R"({"w": "[1, -2]", "grad": "[0.5, -1]", "buf": "[0.1, 0.2]", "lr": 0.1, "momentum": 0.9, "nesterov": "no", "weight_decay": 0})",
         R"({"buf_new":[0.59,-0.82],"w_new":[0.941,-1.918]})"},
        // Nesterov with weight decay: the step is d + 0.9·b' = 1.9·d.
        {R"({"w": "[0.3]", "grad": "[0.2]", "buf": "[0]", "lr": 0.01, "momentum": 0.9, "nesterov": "yes", "weight_decay": 0.01})",
         R"({"buf_new":[0.203],"w_new":[0.296143]})"},
        {R"({"w": "[0.3]", "grad": "[0.2]", "buf": "[0]", "lr": 0.01, "momentum": 0.9, "nesterov": "no", "weight_decay": 0.01})",
         R"({"buf_new":[0.203],"w_new":[0.29797]})"},
        // Without momentum Nesterov changes nothing.
        {R"({"w": "[1, -2]", "grad": "[0.5, -1]", "buf": "[0.1, 0.2]", "lr": 0.1, "momentum": 0, "nesterov": "yes", "weight_decay": 0})",
         R"({"buf_new":[0.5,-1.0],"w_new":[0.95,-1.9]})"},
        // An exact zero stays a positive zero.
        {R"({"w": "[0.5]", "grad": "[0.5]", "buf": "[0]", "lr": 1, "momentum": 0, "nesterov": "no", "weight_decay": 0})",
         R"({"buf_new":[0.5],"w_new":[0.0]})"},
        {R"({"w": "[0.1, 0.2, 0.3]", "grad": "[0.3, 0.2, 0.1]", "buf": "[0.7, 0.1, 0.4]", "lr": 0.3, "momentum": 0.7, "nesterov": "yes", "weight_decay": 0.1})",
         R"({"buf_new":[0.8,0.29,0.41],"w_new":[-0.161,0.0731,0.1749]})"},
    };
    expect_answers(kKey, cases);
}

TEST(SgdMomentumStep, AnswersWithTheParametersAsPrimaryRow) {
    const zv::SolveResult answer = solve_json(
        kKey,
        R"({"w": "[1, -2]", "grad": "[0.5, -1]", "buf": "[0.1, 0.2]", "lr": 0.1, "momentum": 0.9, "nesterov": "no", "weight_decay": 0})");
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    EXPECT_EQ(answer.solved_for, "w_new");
    EXPECT_FALSE(answer.value.has_value());  // a vector has no single value
}

TEST(SgdMomentumStep, RejectsHyperparametersOutOfRange) {
    const std::string range = "INVALID_INPUT: SGD with momentum: one update: need lr > 0, 0 <= momentum < 1, weight_decay >= 0.";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {R"({"w": "[1]", "grad": "[1]", "buf": "[0]", "lr": 0, "momentum": 0.9, "nesterov": "no", "weight_decay": 0})", range},
        {R"({"w": "[1]", "grad": "[1]", "buf": "[0]", "lr": 0.1, "momentum": 1, "nesterov": "no", "weight_decay": 0})", range},
        {R"({"w": "[1]", "grad": "[1]", "buf": "[0]", "lr": 0.1, "momentum": -0.1, "nesterov": "no", "weight_decay": 0})", range},
        {R"({"w": "[1]", "grad": "[1]", "buf": "[0]", "lr": 0.1, "momentum": 0.5, "nesterov": "no", "weight_decay": -0.5})", range},
        // Lengths are compared before any scalar is looked at.
        {R"({"w": "[1, 2]", "grad": "[1, 2, 3]", "buf": "[0, 0]", "lr": 0, "momentum": 0.9, "nesterov": "no", "weight_decay": 0})",
         "INVALID_INPUT: SGD with momentum: one update: the vectors (w, grad, buf) must have the same length."},
        // An exact update beyond the double range cannot be answered as a number.
        {R"({"w": "[1e308]", "grad": "[1e308]", "buf": "[0]", "lr": 1e308, "momentum": 0, "nesterov": "no", "weight_decay": 0})",
         "INVALID_INPUT: SGD with momentum: one update: w_new is too large to represent."},
    };
    for (const auto& [inputs, expected] : cases) EXPECT_EQ(answer_text(solve_json(kKey, inputs)), expected) << inputs;
    // The bounds themselves are accepted.
    EXPECT_EQ(solve_json(kKey, R"({"w": "[1]", "grad": "[1]", "buf": "[0]", "lr": 0.1, "momentum": 0, "nesterov": "no", "weight_decay": 0})")
                  .outcome,
              "SOLVED");
}

// Values the engine's typed reading never lets through still get the
// procedure's own messages when the computation is called directly.
TEST(SgdMomentumStep, DirectCallsCheckVectorsBeforeScalars) {
    auto call = [](zv::RuntimeValue w, zv::RuntimeValue grad, zv::RuntimeValue lr) {
        return orbista::ml_sgd_momentum_step({w, grad, zv::float_list_value(std::vector<double>{0.0}), lr,
                                              zv::float_value(0.5), zv::bool_value(false), zv::float_value(0.0)});
    };
    const zv::RuntimeValue one = zv::float_list_value(std::vector<double>{1.0});
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {call(zv::float_list_value(std::vector<double>{kNaN}), zv::float_list_value(std::vector<double>{kNaN}), zv::float_value(kNaN)),
         "every value in w must be a finite number"},
        {call(one, zv::float_list_value(std::vector<double>{INFINITY}), zv::float_value(kNaN)),
         "every value in grad must be a finite number"},
        {call(zv::list_value({}), one, zv::float_value(0.1)), "w needs at least 1 values"},
        {call(one, one, zv::float_value(kNaN)), "lr must be a finite number"},
        {call(one, one, zv::bool_value(true)), "lr must be a finite number"},
    };
    expect_rejections(cases);
}

}  // namespace

}  // namespace sgd_momentum_test
