// Cohen's kappa through solve on the built-in model: unweighted, linear and
// quadratic weights over the classes' sorted positions (expected values from
// CPython fractions), the documented questions and the rejections in order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace cohen_kappa_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kKey = "ml_cohen_kappa";

TEST(CohenKappa, AgreementBeyondChanceInExactFractions) {
    expect_answers(kKey, {
        // Observed 2, chance 21/4: 13/21; linear 19/27; quadratic 31/39.
        {R"({"y1": "[0, 1, 2, 2, 1, 0, 2, 1]", "y2": "[0, 2, 2, 2, 1, 0, 1, 1]", "weights": "none"})", R"({"kappa":0.619047619048})"},
        {R"({"y1": "[0, 1, 2, 2, 1, 0, 2, 1]", "y2": "[0, 2, 2, 2, 1, 0, 1, 1]", "weights": "linear"})", R"({"kappa":0.703703703704})"},
        {R"({"y1": "[0, 1, 2, 2, 1, 0, 2, 1]", "y2": "[0, 2, 2, 2, 1, 0, 1, 1]", "weights": "quadratic"})", R"({"kappa":0.794871794872})"},
        // Observed 3, chance 13: 10/13.
        {R"({"y1": "[1, 2, 3, 3, 2, 1, 3, 2, 1, 1]", "y2": "[1, 2, 3, 2, 2, 1, 3, 3, 2, 1]", "weights": "quadratic"})",
         R"({"kappa":0.769230769231})"},
        {R"({"y1": "[1, 2, 3, 3, 2, 1, 3, 2, 1, 1]", "y2": "[1, 2, 3, 2, 2, 1, 3, 3, 2, 1]", "weights": "none"})",
         R"({"kappa":0.55223880597})"},
        {R"({"y1": "[1, 2, 3, 3, 2, 1, 3, 2, 1, 1]", "y2": "[1, 2, 3, 2, 2, 1, 3, 3, 2, 1]", "weights": "linear"})",
         R"({"kappa":0.659090909091})"},
        // Perfect agreement under any weighting.
        {R"({"y1": "[1, 5, 9]", "y2": "[1, 5, 9]", "weights": "linear"})", R"({"kappa":1.0})"},
        // Each rater one different class: observed and chance disagreement both 3.
        {R"({"y1": "[1, 1, 1]", "y2": "[2, 2, 2]", "weights": "none"})", R"({"kappa":0.0})"},
        {R"({"y1": "[0, 0, 1, 1]", "y2": "[0, 1, 0, 1]", "weights": "none"})", R"({"kappa":0.0})"},
        {R"({"y1": "[0, 1]", "y2": "[1, 0]", "weights": "none"})", R"({"kappa":-1.0})"},
        // Positions, not label distances: 1 and 9 are 2 apart (4 squared).
        {R"({"y1": "[1, 5, 9, 9]", "y2": "[1, 9, 9, 5]", "weights": "linear"})", R"({"kappa":0.428571428571})"},
        {R"({"y1": "[1, 5, 9, 9]", "y2": "[1, 9, 9, 5]", "weights": "quadratic"})", R"({"kappa":0.636363636364})"},
        {R"({"y1": "[1, 5, 9, 9]", "y2": "[1, 9, 9, 5]", "weights": "none"})", R"({"kappa":0.2})"},
        // Negative labels take the first position; 2.0 is the class 2.
        {R"({"y1": "[-1, 2.0, 2, 7]", "y2": "[2, -1, 2, 2]", "weights": "linear"})", R"({"kappa":-0.2})"},
        // A class only the second rater uses: an all-zero row that still counts by chance.
        {R"({"y1": "[0, 0, 1, 2]", "y2": "[0, 3, 1, 1]", "weights": "quadratic"})", R"({"kappa":-0.176470588235})"},
        // The choice text is read trimmed.
        {R"({"y1": "[0, 1]", "y2": "[1, 0]", "weights": " none "})", R"({"kappa":-1.0})"},
    });
}

TEST(CohenKappa, RejectsInTheOrderOfTheChecks) {
    const std::string name = "INVALID_INPUT: Cohen's kappa (unweighted, linear or quadratic): ";
    expect_answers(kKey, {
        {R"({"y1": "[3, 3]", "y2": "[3, 3]", "weights": "none"})", name + "kappa needs at least two classes."},
        // One label in both lists but different lengths: the length is named.
        {R"({"y1": "[3, 3]", "y2": "[3]", "weights": "none"})", name + "y1 and y2 must have the same length."},
        {R"({"y1": "[1, 1.5]", "y2": "[1, 2]", "weights": "none"})", name + "every label in y1 must be a whole number."},
        {R"({"y1": "[1, 2]", "y2": "[1.5, 2]", "weights": "linear"})", name + "every label in y2 must be a whole number."},
        // Both lists bad: y1 is named.
        {R"({"y1": "[0.5]", "y2": "[1.5, 2]", "weights": "none"})", name + "every label in y1 must be a whole number."},
    });
    // A weighting outside the three choices never reaches the computation.
    const zv::SolveResult other = solve_json(kKey, R"({"y1": "[0, 1]", "y2": "[1, 0]", "weights": "cubic"})");
    EXPECT_NE(other.outcome, "SOLVED");

    auto call = [](RuntimeValue y1, RuntimeValue y2) {
        return orbista::ml_cohen_kappa({std::move(y1), std::move(y2), zv::str_value("none")});
    };
    struct DirectCase {
        const char* label;
        zv::Result<RuntimeValue> result;
        const char* message;
    };
    const RuntimeValue ok = zv::float_list_value(std::vector<double>{0, 1});
    const std::vector<DirectCase> cases = {
        {"empty y1", call(zv::list_value({}), ok), "y1 needs at least 1 labels"},
        {"NaN in y1", call(zv::float_list_value(std::vector<double>{0, kNaN}), ok), "every label in y1 must be a finite number"},
        {"a text in y2", call(ok, zv::list_value({zv::int_value(0), zv::str_value("1")})), "every label in y2 must be a finite number"},
        {"y2 not a list", call(ok, zv::none_value()), "y2 needs at least 1 labels"},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.result.has_value());
        EXPECT_EQ(c.result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(c.result.error().message, c.message);
    }
}

// Two hundred items over 264 classes (i % 150 against 7·i % 397): a large
// count matrix whose chance disagreement is still summed exactly.
TEST(CohenKappa, ManyClassesStayExact) {
    std::string y1 = "[", y2 = "[";
    for (int i = 0; i < 200; ++i) {
        y1 += (i ? ", " : "") + std::to_string(i % 150);
        y2 += (i ? ", " : "") + std::to_string((i * 7) % 397);
    }
    y1 += "]";
    y2 += "]";
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"none", R"({"kappa":0.0021311269901})"},
        {"linear", R"({"kappa":0.028307812719})"},
        {"quadratic", R"({"kappa":0.0255038412996})"},
    };
    for (const auto& [weights, expected] : cases) {
        const std::string inputs = R"({"y1": ")" + y1 + R"(", "y2": ")" + y2 + R"(", "weights": ")" + weights + R"("})";
        EXPECT_EQ(answer_text(solve_json(kKey, inputs)), expected) << weights;
    }
}

// Direct calls with the work steps of the runtime arithmetic the integer
// sums stand for: per pair 1, per cell of the 5×5 count matrix 7 (8 when the
// weight subtracts positions), and 5 more; five classes spread from 0 to 9
// (scikit-learn's cohen_kappa_score and CPython fractions agree).
TEST(CohenKappa, DirectCallsCountTheStepsOfEachWeighting) {
    struct WeightCase {
        const char* weights;
        const char* expected;
        std::uint64_t steps;
    };
    const std::vector<WeightCase> cases = {
        {"none", "{'kappa': 0.36}", 188},
        {"linear", "{'kappa': 0.407407407407}", 213},
        {"quadratic", "{'kappa': 0.5}", 213},
    };
    const auto labels = [](std::initializer_list<std::int64_t> values) {
        std::vector<RuntimeValue> items;
        for (const std::int64_t v : values) items.push_back(zv::int_value(v));
        return zv::list_value(std::move(items));
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.weights);
        const std::uint64_t before = zv::work_counter();
        const auto answer = orbista::ml_cohen_kappa({labels({0, 5, 9, 9, 2, 5, 0, 7}), labels({5, 5, 9, 2, 2, 0, 0, 9}),
                                                     zv::str_value(c.weights)});
        const std::uint64_t steps = zv::work_counter() - before;
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(zv::value_repr(*answer), c.expected);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(CohenKappaDocumented, QuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Cohen's kappa: y1 = [0, 1, 2, 2, 1, 0, 2, 1], y2 = [0, 2, 2, 2, 1, 0, 1, 1], weights = none",
             R"({"kappa":0.619047619048})"},
            {"Cohen's kappa: y1 = [1, 2, 3, 3, 2, 1, 3, 2, 1, 1], y2 = [1, 2, 3, 2, 2, 1, 3, 3, 2, 1], weights = quadratic",
             R"({"kappa":0.769230769231})"},
        });
}

}  // namespace

}  // namespace cohen_kappa_test
