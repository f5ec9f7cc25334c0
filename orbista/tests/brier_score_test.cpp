// The Brier score through solve on the built-in model: the exact mean of the
// squared differences (CPython fractions), the documented questions and the
// rejections in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brier_score_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kInf;

constexpr const char* kKey = "ml_brier_score";

TEST(BrierScore, MeanSquaredDifferenceIsExact) {
    const std::vector<Case> cases = {
        // 3/40 (the float mean of the squares would be 0.07500000000000001).
        {R"({"y_true": "[1, 0, 1, 1]", "p": "[0.9, 0.2, 0.7, 0.6]"})", R"({"brier":0.075})"},
        {R"({"y_true": "[0, 1, 0]", "p": "[0.3, 0.6, 0.1]"})", R"({"brier":0.0866666666667})"},
        {R"({"y_true": "[1, 0]", "p": "[1, 0]"})", R"({"brier":0.0})"},
        {R"({"y_true": "[1, 0]", "p": "[0, 1]"})", R"({"brier":1.0})"},
        {R"({"y_true": "[1]", "p": "[0.5]"})", R"({"brier":0.25})"},
        {R"({"y_true": "[0]", "p": "[0.5]"})", R"({"brier":0.25})"},
        // One class only is valid; 0 and 1 are allowed probabilities.
        {R"({"y_true": "[1, 1, 1]", "p": "[1.0, 0.25, 0.0]"})", R"({"brier":0.520833333333})"},
        {R"({"y_true": "[1.0, 0.0]", "p": "[0.9, 0.2]"})", R"({"brier":0.025})"},
    };
    expect_answers(kKey, cases);
}

// Direct calls at the edges of the doubles, against CPython's fractions
// (1 - p is not a double for most p below 1/2), with the work steps of the
// exact arithmetic: 2 per probability for the two range tests, 2 for the
// readers, and per pair a subtraction and an addition, then the division.
TEST(BrierScore, ExactAtTheEdgesAndCountsItsSteps) {
    struct EdgeCase {
        std::vector<std::int64_t> labels;
        std::vector<double> p;
        const char* expected;
    };
    const std::vector<EdgeCase> cases = {
        {{1, 0, 1}, {5e-324, 1e-300, 1.0}, "{'brier': 0.333333333333}"},
        {{0, 1, 0, 1}, {0.1, 0.9, 0.7, 0.3}, "{'brier': 0.25}"},
        {{1, 1}, {0.2, 0.4}, "{'brier': 0.5}"},
        {{0, 0}, {-0.0, 0.0}, "{'brier': 0.0}"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<RuntimeValue> labels;
        for (const std::int64_t y : c.labels) labels.push_back(zv::int_value(y));
        const std::uint64_t before = zv::work_counter();
        const auto brier = orbista::ml_brier_score({zv::list_value(std::move(labels)), zv::float_list_value(c.p)});
        const std::uint64_t steps = zv::work_counter() - before;
        ASSERT_TRUE(brier.has_value());
        EXPECT_EQ(zv::value_repr(*brier), c.expected);
        EXPECT_EQ(steps, 4 * c.p.size() + 3);
    }
}

TEST(BrierScore, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Brier score: y_true = [1, 0, 1, 1], p = [0.9, 0.2, 0.7, 0.6]", R"({"brier":0.075})"},
            {"Brier score: y_true = [0, 1, 0], p = [0.3, 0.6, 0.1]", R"({"brier":0.0866666666667})"},
        });
}

TEST(BrierScore, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Brier score: ";
    const std::string range = name + "every probability must lie between 0 and 1.";
    const std::vector<Case> cases = {
        // The documented question.
        {R"({"y_true": "[1, 0]", "p": "[1.2, 0.2]"})", range},
        {R"({"y_true": "[1, 0]", "p": "[0.5, -0.2]"})", range},
        {R"({"y_true": "[1, 2]", "p": "[0.5, 0.2]"})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[1, 0.5]", "p": "[0.5, 0.2]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[1, 0, 1]", "p": "[0.9, 0.2]"})", name + "y_true and p must have the same length."},
        // A bad label is reported before a bad probability or length.
        {R"({"y_true": "[3, 0, 1]", "p": "[1.9]"})", name + "every label in y_true must be 0 or 1."},
    };
    expect_answers(kKey, cases);
    EXPECT_EQ(solve_json(kKey, R"({"p": "[0.5]"})").outcome, "NEEDS_INPUT");
}

TEST(BrierScore, DirectCallsRejectWhatTheEngineNeverPasses) {
    const RuntimeValue labels = zv::float_list_value(std::vector<double>{1, 0});
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue p;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), labels, "y_true needs at least 1 labels"},
        {labels, zv::list_value({}), "p needs at least 1 values"},
        {labels, zv::float_list_value(std::vector<double>{kInf, 0.5}), "every value in p must be a finite number"},
        {labels, zv::list_value({zv::bool_value(true), zv::float_value(0.5)}), "every value in p must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_brier_score({c.y_true, c.p}), c.message);
    }
}

}  // namespace

}  // namespace brier_score_test
