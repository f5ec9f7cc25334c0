// Adam and AdamW through solve on the built-in model: the worked examples and
// edge cases of the update, the rejections in the order they are tested, and
// direct calls with values the engine's typed reading never lets through.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace adam_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kInf;
using zv_test::kNaN;

constexpr const char* kAdam = "ml_adam_step";
constexpr const char* kAdamW = "ml_adamw_step";

// Expected values computed with CPython in the same order of double
// operations, rounded to 12 significant digits.
TEST(AdamStep, UpdatesInTheFixedOrderOfOperations) {
    const std::vector<KeyedCase> cases = {
        // The worked example of the system.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99900000002,-1.99900000001]})"},
        // AdamW decays the parameters first; the moments are those of Adam.
        {kAdamW,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08, "weight_decay": 0.01})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99899000002,-1.99898000001]})"},
        // A weight decay of 0 changes nothing.
        {kAdamW,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08, "weight_decay": 0})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99900000002,-1.99900000001]})"},
        // A weight decay above 1 / lr is accepted and flips the decayed signs.
        {kAdamW,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08, "weight_decay": 2000})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[-1.00099999998,2.00099999999]})"},
        // beta1 = beta2 = 0: the moments are the gradient and its square, c1 = c2 = 1.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0.3, 0.3]", "v": "[0.2, 0.2]", "t": 3, "lr": 0.01, "beta1": 0, "beta2": 0, "eps": 1e-08})",
         R"({"m_new":[0.5,-1.0],"v_new":[0.25,1.0],"w_new":[0.9900000002,-1.9900000001]})"},
        // A zero gradient on zero moments keeps the parameter; -0.0 is reported as 0.0.
        {kAdam,
         R"({"w": "[1.5, -0.0]", "grad": "[0, 0]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[0.0,0.0],"v_new":[0.0,0.0],"w_new":[1.5,0.0]})"},
        // beta ** t underflows to 0: both corrections are exactly 1.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0.1, 0.1]", "v": "[0.01, 0.01]", "t": 100000, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[0.14,-0.01],"v_new":[0.01024,0.01099],"w_new":[0.99861650366,-1.99990461038]})"},
        // eps = 0 is accepted while every new second moment is positive.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 0})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.999,-1.999]})"},
        // Parameters that nearly cancel the step expose the last bits of the
        // update: ((1 - beta2) g) g rather than (1 - beta2)(g g), beta ** t by the
        // double power function rather than repeated products, and lr
        // multiplied into the corrected first moment before the division.
        {kAdam,
         R"({"w": "[-0.21261]", "grad": "[0.7]", "m": "[-0.3]", "v": "[0]", "t": 2, "lr": 0.1, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[-0.2],"v_new":[0.00049],"w_new":[5.16724830785e-7]})"},
        {kAdam,
         R"({"w": "[-0.01558]", "grad": "[0.7]", "m": "[-0.3]", "v": "[0]", "t": 5, "lr": 0.01, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[-0.2],"v_new":[0.00049],"w_new":[5.40664466847e-6]})"},
        {kAdam,
         R"({"w": "[0.057162]", "grad": "[2.5]", "m": "[0.05]", "v": "[0]", "t": 10, "lr": 0.1, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[0.295],"v_new":[0.00625],"w_new":[-3.12866421208e-7]})"},
        // A negative zero in v is not negative.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, -0.0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99900000002,-1.99900000001]})"},
    };
    expect_answers(cases);
}

TEST(AdamStep, DocumentedQuestionsGiveTheirWorkedAnswers) {
    const std::string second_moments = R"("m_new":[0.029,-0.023],"v_new":[0.001039,0.0004021])";
    documented_answers::expect_documented_answers(
        {kAdam, kAdamW},
        {
            {"Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, beta2 = 0.999, eps = 1e-08",
             R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99900000002,-1.99900000001]})"},
            {"Adam step: w = [0.3, 0.1], grad = [0.2, -0.05], m = [0.01, -0.02], v = [0.001, 0.0004], t = 10, lr = 0.01, beta1 = 0.9, beta2 = 0.999, eps = 1e-08",
             "{" + second_moments + R"(,"w_new":[0.298621781734,0.101757067997]})"},
            {"AdamW step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, beta2 = 0.999, eps = 1e-08, weight_decay = 0.01",
             R"({"m_new":[0.05,-0.1],"v_new":[0.00025,0.001],"w_new":[0.99899000002,-1.99898000001]})"},
            {"AdamW step: w = [0.3, 0.1], grad = [0.2, -0.05], m = [0.01, -0.02], v = [0.001, 0.0004], t = 10, lr = 0.01, beta1 = 0.9, beta2 = 0.999, eps = 1e-08, weight_decay = 0.1",
             "{" + second_moments + R"(,"w_new":[0.298321781734,0.101657067997]})"},
        });
}

TEST(AdamStep, RejectsInTheOrderOfItsChecks) {
    const std::string adam = "INVALID_INPUT: Adam optimizer: one update: ";
    const std::string adamw = "INVALID_INPUT: AdamW optimizer (decoupled weight decay): one update: ";
    const std::string range = "need lr > 0, 0 <= beta1, beta2 < 1, eps >= 0.";
    const std::string overflows = "the update overflows the range of doubles (the values are too large).";
    const std::string divides = "eps must be > 0 where the new second moment is 0 (the update would divide by zero).";
    const std::vector<KeyedCase> cases = {
        // The weight decay is checked before everything else, even unequal lengths.
        {kAdamW,
         R"({"w": "[1, -2]", "grad": "[0.5]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08, "weight_decay": -0.01})",
         adamw + "weight_decay must be >= 0."},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0, 0]", "t": 1, "lr": 0, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         adam + "the vectors (w, grad, m, v) must have the same length."},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         adam + range},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 1, "beta2": 0.999, "eps": 1e-08})",
         adam + range},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 1.5, "eps": 1e-08})",
         adam + range},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": -0.1, "beta2": 0.999, "eps": 1e-08})",
         adam + range},
        // A range fault is reported before a negative second moment.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, -0.001]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": -1e-08})",
         adam + range},
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, -1]", "m": "[0, 0]", "v": "[0, -0.001]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         adam + "the second-moment estimate v must be >= 0."},
        // eps = 0 where the new second moment is 0 would divide by zero: a
        // zero gradient on a zero v, or a gradient whose square underflows.
        {kAdam,
         R"({"w": "[1, -2]", "grad": "[0.5, 0]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 0})",
         adam + divides},
        {kAdam,
         R"({"w": "[3]", "grad": "[1e-200]", "m": "[0]", "v": "[0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 0})",
         adam + divides},
        {kAdamW,
         R"({"w": "[1, -2]", "grad": "[0, -1]", "m": "[0, 0]", "v": "[0, 0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 0, "weight_decay": 0.01})",
         adamw + divides},
        // A second moment beyond the double range, or a bias-corrected moment
        // that overflows although the moment itself is finite, is no answer.
        {kAdam,
         R"({"w": "[1e308]", "grad": "[1e308]", "m": "[0]", "v": "[0]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         adam + overflows},
        {kAdam,
         R"({"w": "[1]", "grad": "[1]", "m": "[1.7e308]", "v": "[1]", "t": 1, "lr": 0.001, "beta1": 0.9, "beta2": 0.999, "eps": 1e-08})",
         adam + overflows},
    };
    expect_answers(cases);
}

// The ten arguments of the worked example, to be varied one at a time.
std::vector<RuntimeValue> worked_arguments(RuntimeValue weight_decay) {
    return {floats({1, -2}),        floats({0.5, -1}),       floats({0, 0}),
            floats({0, 0}),         zv::int_value(1),        zv::float_value(0.001),
            zv::float_value(0.9),   zv::float_value(0.999),  zv::float_value(1e-08),
            std::move(weight_decay)};
}

TEST(AdamStep, DirectCallsRejectWhatTheEngineNeverPasses) {
    struct DirectCase {
        std::size_t position;
        RuntimeValue value;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {0, zv::list_value({}), "w needs at least 1 values"},
        {0, zv::str_value("[1, -2]"), "w needs at least 1 values"},
        {1, floats({0.5, kNaN}), "every value in grad must be a finite number"},
        {2, zv::list_value({zv::bool_value(true), zv::int_value(0)}), "every value in m must be a finite number"},
        {4, zv::int_value(0), "t (the step number after this update) must be a whole number >= 1"},
        {4, zv::float_value(1.0), "t (the step number after this update) must be a whole number >= 1"},
        {5, zv::float_value(kInf), "lr must be a finite number"},
        {6, zv::float_value(kNaN), "beta1 must be a finite number"},
        {7, zv::bool_value(false), "beta2 must be a finite number"},
        {8, zv::float_value(-kInf), "eps must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        std::vector<RuntimeValue> args = worked_arguments(zv::none_value());
        args[c.position] = c.value;
        expect_rejection(orbista::ml_adam_step(std::move(args)), c.message);
    }

    // Vectors are read one after the other: an empty grad before a NaN in m.
    std::vector<RuntimeValue> args = worked_arguments(zv::none_value());
    args[1] = zv::list_value({});
    args[2] = floats({kNaN, 0});
    const auto empty_first = orbista::ml_adam_step(std::move(args));
    ASSERT_FALSE(empty_first.has_value());
    EXPECT_EQ(empty_first.error().message, "grad needs at least 1 values");

    // A NaN weight decay is refused by AdamW's own check.
    const auto nan_decay = orbista::ml_adamw_step(worked_arguments(zv::float_value(kNaN)));
    ASSERT_FALSE(nan_decay.has_value());
    EXPECT_EQ(nan_decay.error().message, "weight_decay must be >= 0");
}

TEST(AdamStep, LeavesTheCallersListsAsTheyWere) {
    std::vector<RuntimeValue> args = worked_arguments(zv::float_value(0.5));
    const std::vector<RuntimeValue> originals(args.begin(), args.begin() + 4);
    const auto result = orbista::ml_adamw_step(args);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(zv::value_repr(*result),
              "{'m_new': [0.05, -0.1], 'v_new': [0.00025, 0.001], 'w_new': [0.99850000002, -1.99800000001]}");
    EXPECT_EQ(zv::value_repr(originals[0]), "[1.0, -2.0]");
    EXPECT_EQ(zv::value_repr(originals[1]), "[0.5, -1.0]");
    EXPECT_EQ(zv::value_repr(originals[2]), "[0.0, 0.0]");
    EXPECT_EQ(zv::value_repr(originals[3]), "[0.0, 0.0]");
}

}  // namespace

}  // namespace adam_test
