// The cosine-annealing schedule through solve on the built-in model: the
// worked values, the exact end points, the rejections in the order they are
// tested, and direct calls with values the engine never passes.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cosine_lr_schedule_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kInf;
using zv_test::kNaN;

constexpr const char* kKey = "ml_cosine_lr_schedule";

// Expected values computed with CPython in the same order of operations.
TEST(CosineLrSchedule, AnnealsFromLrMaxToEtaMin) {
    const std::vector<Case> cases = {
        // cos(pi / 2) is 6.1e-17, and 1 + d rounds to 1.0.
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 100, "epoch": 50})", R"({"lr":0.05})"},
        {R"({"lr_max": 0.01, "eta_min": 0.0001, "T_max": 200, "epoch": 150})", R"({"lr":0.00154982143313})"},
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 100, "epoch": 25})", R"({"lr":0.0853553390593})"},
        // The ends: lr_max after rounding, and eta_min itself with no cosine.
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 100, "epoch": 0})", R"({"lr":0.1})"},
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 100, "epoch": 100})", R"({"lr":0.0})"},
        {R"({"lr_max": 0.3, "eta_min": 0.25, "T_max": 7, "epoch": 7})", R"({"lr":0.25})"},
        {R"({"lr_max": 0.3, "eta_min": 0.25, "T_max": 7, "epoch": 6})", R"({"lr":0.252475778302})"},
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 1000, "epoch": 999})", R"({"lr":2.46739907089e-7})"},
        {R"({"lr_max": 0.5, "eta_min": 0.1, "T_max": 3, "epoch": 1})", R"({"lr":0.4})"},
        // pi * epoch is formed before the division (pi * (epoch / T_max) ends in ...68).
        {R"({"lr_max": 0.01, "eta_min": 0.0003, "T_max": 899, "epoch": 784})", R"({"lr":0.000686398090681})"},
        // Near the start (lr_max - eta_min)(1 + cos) leaves the double range
        // although the rate lies below lr_max: the factor is halved first and
        // the representable rate is answered (unrounded 1.6995805763108718e+308).
        {R"({"lr_max": 1.7e308, "eta_min": 0, "T_max": 100, "epoch": 1})", R"({"lr":1.69958057631e+308})"},
        {R"({"lr_max": 1e308, "eta_min": 0, "T_max": 100, "epoch": 0})", R"({"lr":1e+308})"},
    };
    expect_answers(kKey, cases);
}

TEST(CosineLrSchedule, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Cosine learning rate schedule: lr_max = 0.1, eta_min = 0, T_max = 100, epoch = 50", R"({"lr":0.05})"},
            {"Cosine learning rate schedule: lr_max = 0.01, eta_min = 0.0001, T_max = 200, epoch = 150",
             R"({"lr":0.00154982143313})"},
        });
}

TEST(CosineLrSchedule, RejectsInTheOrderOfItsChecks) {
    const std::string prefix = "INVALID_INPUT: Cosine-annealing learning-rate schedule: ";
    const std::string rates = prefix + "need lr_max > 0 and 0 <= eta_min < lr_max.";
    const std::string epochs = prefix + "1 <= T_max <= 1000 and 0 <= epoch <= T_max (whole numbers).";
    const std::vector<Case> cases = {
        {R"({"lr_max": 0, "eta_min": 0, "T_max": 100, "epoch": 50})", rates},
        {R"({"lr_max": 0.1, "eta_min": -0.01, "T_max": 100, "epoch": 50})", rates},
        {R"({"lr_max": 0.1, "eta_min": 0.1, "T_max": 100, "epoch": 50})", rates},
        {R"({"lr_max": 0.1, "eta_min": 0.2, "T_max": 100, "epoch": 50})", rates},
        // Within the declared range 0 to 1000, but beyond T_max.
        {R"({"lr_max": 0.1, "eta_min": 0, "T_max": 100, "epoch": 150})", epochs},
        // A rate fault is reported before an epoch fault.
        {R"({"lr_max": 0.1, "eta_min": 0.5, "T_max": 100, "epoch": 150})", rates},
    };
    expect_answers(kKey, cases);
}

TEST(CosineLrSchedule, DirectCallsRejectWhatTheEngineNeverPasses) {
    const std::string epochs = "1 <= T_max <= 1000 and 0 <= epoch <= T_max (whole numbers)";
    struct DirectCase {
        std::vector<RuntimeValue> args;
        std::string message;
    };
    const RuntimeValue lr_max = zv::float_value(0.1);
    const RuntimeValue eta_min = zv::float_value(0.0);
    const std::vector<DirectCase> cases = {
        {{zv::float_value(kNaN), eta_min, zv::int_value(10), zv::int_value(5)}, "lr_max must be a finite number"},
        {{lr_max, zv::float_value(kInf), zv::int_value(10), zv::int_value(5)}, "eta_min must be a finite number"},
        {{lr_max, zv::bool_value(false), zv::int_value(10), zv::int_value(5)}, "eta_min must be a finite number"},
        {{lr_max, eta_min, zv::int_value(1001), zv::int_value(5)}, epochs},
        {{lr_max, eta_min, zv::int_value(0), zv::int_value(0)}, epochs},
        {{lr_max, eta_min, zv::float_value(10.0), zv::int_value(5)}, epochs},
        {{lr_max, eta_min, zv::int_value(10), zv::float_value(5.0)}, epochs},
        {{lr_max, eta_min, zv::int_value(10), zv::int_value(-1)}, epochs},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_cosine_lr_schedule(c.args), c.message);
    }
}

}  // namespace

}  // namespace cosine_lr_schedule_test
