// The step and warm-up cosine learning-rate schedules through solve on the
// built-in model, and their rejections.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr_schedules_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;

// The rate is lr0 · gamma^decays with decays = epoch // step_size. For epoch 65 and step 30 that
// is 2 decays and 0.1 · 0.1². For epoch 59 it is one decay and 0.01. With gamma 1 the count still
// rises (7 for epoch 50) but the rate stays 0.3. With step 1, gamma 0.5 and epoch 1000, the rate
// is 0.1 · 2^−1000 ≈ 9.33e-303.
TEST(StepLrSchedule, DecaysOnceEveryStepSizeEpochs) {
    // Epochs 60 and 59 straddle the second decay, showing that a decay takes effect on the epoch
    // equal to a multiple of step_size.
    const std::vector<Case> cases = {
        // 0.1 · 0.1² lies one unit in the last place above 0.001: finishing rounds it.
        {R"({"lr0": 0.1, "step_size": 30, "gamma": 0.1, "epoch": 65})", R"({"lr":0.001,"decays":2})"},
        {R"({"lr0": 0.1, "step_size": 30, "gamma": 0.1, "epoch": 60})", R"({"lr":0.001,"decays":2})"},
        {R"({"lr0": 0.1, "step_size": 30, "gamma": 0.1, "epoch": 59})", R"({"lr":0.01,"decays":1})"},
        {R"({"lr0": 0.05, "step_size": 10, "gamma": 0.5, "epoch": 9})", R"({"lr":0.05,"decays":0})"},
        {R"({"lr0": 0.3, "step_size": 7, "gamma": 1.0, "epoch": 50})", R"({"lr":0.3,"decays":7})"},
        // The power underflows to zero; with 0.5 it stays a tiny positive rate.
        {R"({"lr0": 0.1, "step_size": 1, "gamma": 0.1, "epoch": 1000})", R"({"lr":0.0,"decays":1000})"},
        {R"({"lr0": 0.1, "step_size": 1, "gamma": 0.5, "epoch": 1000})", R"({"lr":9.33263618503e-303,"decays":1000})"},
    };
    // The key is shared with the two tests below, which call the same procedure through solve and
    // directly.
    expect_answers("ml_step_lr_schedule", cases);
}

// Each input breaks exactly one rate bound: lr0 of 0, gamma of 0, and gamma above 1. gamma equal
// to 1 is accepted, as the previous test shows.
TEST(StepLrSchedule, RejectsRatesOutOfRange) {
    // All three bounds share one message, so these cases cannot tell which bound failed, only that
    // the rates were refused.
    const std::string message = "INVALID_INPUT: Step learning-rate schedule: need lr0 > 0 and 0 < gamma <= 1.";
    for (const char* inputs : {R"({"lr0": 0, "step_size": 30, "gamma": 0.1, "epoch": 65})",
                               R"({"lr0": 0.1, "step_size": 30, "gamma": 0, "epoch": 65})",
                               R"({"lr0": 0.1, "step_size": 30, "gamma": 1.5, "epoch": 65})"}) {
        // The inputs are streamed on failure so the failing case can be identified.
        EXPECT_EQ(answer_text(solve_json("ml_step_lr_schedule", inputs)), message) << inputs;
    }
}

// The count checks never fail through solve (the typed reading enforces the
// declared bounds); called directly the computation still refuses.
TEST(StepLrSchedule, DirectCallsRefuseCountsThatAreNotWholeOrInRange) {
    // One message covers every count failure. Arguments are positional: lr0, step_size, gamma,
    // epoch. A step_size of 0, a Float epoch even when whole (5.0), and epochs 1001 and −1 all
    // give it. A Bool lr0 and a string gamma are refused as not finite numbers.
    const std::string counts = "step_size >= 1 and 0 <= epoch <= 1000 (whole numbers)";
    const std::vector<std::pair<std::vector<zv::RuntimeValue>, std::string>> cases = {
        {{zv::float_value(0.1), zv::int_value(0), zv::float_value(0.1), zv::int_value(5)}, counts},
        {{zv::float_value(0.1), zv::int_value(3), zv::float_value(0.1), zv::float_value(5.0)}, counts},
        {{zv::float_value(0.1), zv::int_value(3), zv::float_value(0.1), zv::int_value(1001)}, counts},
        {{zv::float_value(0.1), zv::int_value(3), zv::float_value(0.1), zv::int_value(-1)}, counts},
        {{zv::bool_value(true), zv::int_value(3), zv::float_value(0.1), zv::int_value(5)}, "lr0 must be a finite number"},
        {{zv::float_value(0.1), zv::int_value(3), zv::str_value("0.1"), zv::int_value(5)}, "gamma must be a finite number"},
    };
    // Each case is checked for a failure before its error is read.
    for (const auto& [args, message] : cases) {
        const auto result = orbista::ml_step_lr_schedule(args);
        // Without this assertion, reading error() on a successful result would be invalid.
        ASSERT_FALSE(result.has_value()) << message;
        // Direct calls report a Value error kind with the bare message. The INVALID_INPUT prefix
        // seen through solve is not part of it.
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, message);
    }
}

// During warm-up the rate is lr_max · (start_factor + (1 − start_factor) · step/warmup): step 5
// gives 0.001 · (0.1 + 0.45) = 0.00055. After warm-up it is eta_min + (lr_max − eta_min) · (1 +
// cos(π · (step − warmup)/(total − warmup)))/2. With warmup 5, total 50, eta_min 0.001 and step
// 20, the angle is π/3, giving 0.001 + 0.009 · 0.75 = 0.00775.
TEST(WarmupCosineLrSchedule, RisesLinearlyThenDecaysByCosine) {
    // Step 10 equals warmup and already gives lr_max. Step 100 equals total and gives exactly
    // eta_min, 0.0.
    const std::vector<Case> cases = {
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 0})", R"({"lr":0.0001})"},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 5})", R"({"lr":0.00055})"},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 10})", R"({"lr":0.001})"},
        // cos(π/2) is not quite zero in doubles; finishing hides it.
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 55})", R"({"lr":0.0005})"},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 99})", R"({"lr":3.04586490452e-7})"},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 100})", R"({"lr":0.0})"},
        {R"({"lr_max": 0.001, "start_factor": 1, "warmup": 10, "total": 100, "eta_min": 0, "step": 3})", R"({"lr":0.001})"},
        {R"({"lr_max": 0.01, "start_factor": 0.5, "warmup": 5, "total": 50, "eta_min": 0.001, "step": 20})", R"({"lr":0.00775})"},
        {R"({"lr_max": 0.01, "start_factor": 0.5, "warmup": 5, "total": 50, "eta_min": 0.001, "step": 50})", R"({"lr":0.001})"},
        // (lr_max − eta_min)·(1 + cos) would overflow before the halving; the
        // rate itself lies below lr_max and is answered.
        {R"({"lr_max": 1.7e308, "start_factor": 0.5, "warmup": 1, "total": 5, "eta_min": 0, "step": 2})",
         R"({"lr":1.45104076401e+308})"},
        // The same decay as the cosine-annealing schedule's lr_max 1.7e308,
        // T_max 100, epoch 1, and the same answer.
        {R"({"lr_max": 1.7e308, "start_factor": 0.5, "warmup": 1, "total": 101, "eta_min": 0, "step": 2})",
         R"({"lr":1.69958057631e+308})"},
    };
    // This uses the same comparison as expect_answers, written out with the inputs streamed on
    // failure.
    for (const Case& c : cases)
        EXPECT_EQ(answer_text(solve_json("ml_warmup_cosine_lr_schedule", c.inputs)), c.expected) << c.inputs;
}

// The rate settings and the count settings have separate messages; a case that breaks both gets
// the rate message.
TEST(WarmupCosineLrSchedule, RejectsInconsistentSettings) {
    // eta_min equal to lr_max is refused as well as larger, since eta_min must lie strictly below
    // lr_max.
    const std::string rates =
        "INVALID_INPUT: Linear warm-up followed by cosine decay: need lr_max > 0, 0 < start_factor <= 1, 0 <= eta_min < lr_max.";
    // warmup equal to total is refused, and step may equal total but not exceed it.
    const std::string counts =
        "INVALID_INPUT: Linear warm-up followed by cosine decay: need whole numbers 1 <= warmup < total <= 1000 and 0 <= step <= "
        "total.";
    // The sixth case breaks both an eta_min rate bound and warmup < total. Its rate answer pins
    // the order of the two checks.
    const std::vector<Case> cases = {
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0.001, "step": 5})", rates},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0.002, "step": 5})", rates},
        {R"({"lr_max": 0.001, "start_factor": 0, "warmup": 10, "total": 100, "eta_min": 0, "step": 5})", rates},
        {R"({"lr_max": 0.001, "start_factor": 1.5, "warmup": 10, "total": 100, "eta_min": 0, "step": 5})", rates},
        {R"({"lr_max": 0, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 5})", rates},
        // The rates are checked before the counts.
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 100, "total": 100, "eta_min": 0.002, "step": 5})", rates},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 100, "total": 100, "eta_min": 0, "step": 5})", counts},
        {R"({"lr_max": 0.001, "start_factor": 0.1, "warmup": 10, "total": 100, "eta_min": 0, "step": 101})", counts},
    };
    // Like the cases above, each answer is compared as text including the INVALID_INPUT prefix.
    for (const Case& c : cases)
        EXPECT_EQ(answer_text(solve_json("ml_warmup_cosine_lr_schedule", c.inputs)), c.expected) << c.inputs;
}

// warmup is passed as the Float 10.0. It is refused although its value is whole, because only
// integer values count as whole here.
TEST(WarmupCosineLrSchedule, DirectCallsRefuseCountsThatAreNotWhole) {
    const auto result = orbista::ml_warmup_cosine_lr_schedule({zv::float_value(0.001), zv::float_value(0.1),
                                                               zv::float_value(10.0), zv::int_value(100),
                                                               zv::float_value(0.0), zv::int_value(5)});
    // The failure must come from the count check, not from a success with a rate computed from
    // 10.0.
    ASSERT_FALSE(result.has_value());
    // The bare message without prefix is the same text as the counts rejection that solve reports.
    EXPECT_EQ(result.error().message, "need whole numbers 1 <= warmup < total <= 1000 and 0 <= step <= total");
}

}  // namespace

}  // namespace lr_schedules_test
