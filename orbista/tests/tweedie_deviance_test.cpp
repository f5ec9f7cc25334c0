// Tweedie deviance through solve on the built-in model: the four branches,
// the domain checks in their order, and values that leave the double range.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tweedie_deviance_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;

constexpr const char* kKey = "ml_tweedie_deviance";
const std::string kName = "INVALID_INPUT: Mean Tweedie deviance (normal, Poisson, gamma, compound Poisson-gamma): ";

TEST(TweedieDeviance, MeanUnitDevianceOfEachBranch) {
    const std::vector<Case> cases = {
        // Poisson: 3.5 ln 2 − 1; the zero true value contributes 2 · 0.5.
        {R"({"y_true": "[2, 0, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 1})", R"({"deviance":1.42601513196})"},
        // Gamma: 1.75 − ln 2.
        {R"({"y_true": "[2, 0.5, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 2})", R"({"deviance":1.05685281944})"},
        // Compound Poisson-gamma: the mean of 4 (√t − √μ)² / √μ.
        {R"({"y_true": "[2, 0, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 1.5})", R"({"deviance":1.77817459305})"},
        // Normal: the mean squared error, negative values allowed.
        {R"({"y_true": "[2, 0, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 0})", R"({"deviance":1.875})"},
        {R"({"y_true": "[-1, 0]", "y_pred": "[-2, 3]", "power": 0})", R"({"deviance":5.0})"},
        // Inverse Gaussian through the general formula: (t − μ)² / (t μ²).
        {R"({"y_true": "[2, 0.5, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 3})", R"({"deviance":1.25})"},
        {R"({"y_true": "[1.5, 2.5]", "y_pred": "[1.5, 2.5]", "power": 0})", R"({"deviance":0.0})"},
        {R"({"y_true": "[1.5, 2.5]", "y_pred": "[1.5, 2.5]", "power": 1})", R"({"deviance":0.0})"},
        {R"({"y_true": "[1.5, 2.5]", "y_pred": "[1.5, 2.5]", "power": 2})", R"({"deviance":0.0})"},
        {R"({"y_true": "[3]", "y_pred": "[2]", "power": 1})", R"({"deviance":0.432790648649})"},
        // Just above 1 the general formula lies close to the Poisson value.
        {R"({"y_true": "[2, 0, 1, 4]", "y_pred": "[0.5, 0.5, 2, 2]", "power": 1.0000001})", R"({"deviance":1.42601514123})"},
        // Fractional powers on either side of 2, a negative zero true value
        // (max(-0.0, 0.0) keeps it), magnitudes far from 1 (values from
        // CPython's float arithmetic in the same order, summed by math.fsum).
        {R"({"y_true": "[-0.0, 1, 3]", "y_pred": "[0.5, 2, 2.5]", "power": 1.5})", R"({"deviance":1.12377458106})"},
        {R"({"y_true": "[0.25, 8]", "y_pred": "[3, 0.125]", "power": 2.5})", R"({"deviance":117.038148737})"},
        {R"({"y_true": "[1e-3, 2e5]", "y_pred": "[4e-3, 1e5]", "power": 1.2})", R"({"deviance":3681.18487717})"},
    };
    expect_answers(kKey, cases);
}

TEST(TweedieDeviance, DomainChecksInOrder) {
    const std::string power = kName + "power must be 0 (normal) or at least 1 (1 Poisson, 2 gamma, 3 inverse Gaussian).";
    const std::vector<Case> cases = {
        {R"({"y_true": "[2, 1]", "y_pred": "[0.5, 0.5]", "power": 0.5})", power},
        {R"({"y_true": "[2, 1]", "y_pred": "[0.5, 0.5]", "power": -1})", power},
        // Predictions are tested before true values.
        {R"({"y_true": "[-1, 1]", "y_pred": "[-0.5, 0.5]", "power": 1})", kName + "predictions must be positive for power > 0."},
        {R"({"y_true": "[-1, 1]", "y_pred": "[0.5, 0.5]", "power": 1})",
         kName + "true values must be non-negative for 1 <= power < 2."},
        {R"({"y_true": "[0, 1]", "y_pred": "[0.5, 0.5]", "power": 2.16})", kName + "true values must be positive for power >= 2."},
        {R"({"y_true": "[1, 2]", "y_pred": "[1]", "power": 1})", kName + "y_true and y_pred must have the same length."},
        // A quotient that underflows to 0.0 has no logarithm.
        {R"({"y_true": "[1e-300]", "y_pred": "[1e300]", "power": 1})", kName + "math domain error."},
    };
    expect_answers(kKey, cases);
}

// Accepted inputs whose deviance leaves the double range are refused with a
// message that says so, never answered as an engine defect.
TEST(TweedieDeviance, DevianceBeyondTheDoubleRangeIsRefused) {
    const std::string range = kName + "the deviance is too large to represent in floating point for these values.";
    const std::vector<Case> cases = {
        {R"({"y_true": "[1]", "y_pred": "[1e-200]", "power": 3})", range},      // μ ** (1 − p) overflows
        {R"({"y_true": "[1]", "y_pred": "[1e-250]", "power": 2.5})", range},    // the same with a fractional power
        {R"({"y_true": "[1e200]", "y_pred": "[-1e200]", "power": 0})", range},  // the square overflows
        {R"({"y_true": "[1.7e308]", "y_pred": "[-1.7e308]", "power": 0})", range},
        {R"({"y_true": "[1e300]", "y_pred": "[1e-300]", "power": 1})", range},  // t / μ overflows
        {R"({"y_true": "[1.3e154, 1.3e154]", "y_pred": "[0, 0]", "power": 0})", range},  // the sum overflows
    };
    expect_answers(kKey, cases);
}

// The general formula counts 11 steps per pair whether its doubles are
// computed directly (a Float power) or through the runtime's operators (an
// Int power); with the reader, the checks of the power and the domain, the
// sum's division: 60 for four pairs.
TEST(TweedieDeviance, CountsTheSameStepsOnEitherRoad) {
    const std::vector<zv::RuntimeValue> powers = {zv::int_value(3), zv::float_value(3.0), zv::float_value(1.5),
                                                  zv::float_value(2.5)};
    for (const zv::RuntimeValue& power : powers) {
        SCOPED_TRACE(power.is(zv::ValueKind::Int) ? "Int 3" : std::to_string(power.as_float()));
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::ml_tweedie_deviance({zv::float_list_value(std::vector<double>{2, 0.5, 1, 4}),
                                                  zv::float_list_value(std::vector<double>{0.5, 0.5, 2, 2}), power})
                        .has_value());
        EXPECT_EQ(zv::work_counter() - before, 60u);
    }
}

}  // namespace

}  // namespace tweedie_deviance_test
