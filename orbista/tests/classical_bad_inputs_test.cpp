// Bad and extreme inputs of the classical algorithms through solve: every
// capability's documented answered form with one input replaced by a
// malformed, empty, non-finite, mismatched or oversized value, or with every
// list scaled towards the edges of the double range. Each answer is either
// solved with finite values or refused as bad input with the capability's
// message; never the engine-defect answer and never a null among the values.
#include "procedure_solve_support.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/pack/pack_lookups.hpp>
#include <zv/solve/outcome.hpp>
#include <zv/solve/solve.hpp>
#include <zv/solve/solve_result.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace classical_bad_inputs_test {

namespace {

const std::vector<std::string> kKeys = {
    "ml_gaussian_naive_bayes",      "ml_multinomial_naive_bayes",       "ml_bernoulli_naive_bayes",
    "ml_knn_classify",              "ml_knn_regress",                   "ml_kmeans_step",
    "ml_kmeans",                    "ml_hierarchical_clustering",       "ml_decision_stump_regression",
    "ml_decision_stump_classification", "ml_rbf_kernel_matrix",         "ml_polynomial_kernel",
    "ml_distance_metrics",
};

// The inputs of the capability's documented answered forms.
std::vector<zv::JsonValue> solved_inputs(const std::string& key) {
    std::vector<zv::JsonValue> found;
    for (zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        if (form.key == key) found.push_back(std::move(form.inputs));
    }
    return found;
}

// A list (as JSON) with every number multiplied by `factor`, products beyond
// the double range held at its edge.
zv::JsonValue scaled(const zv::JsonValue& list, double factor) {
    if (list.is_number()) {
        double x = list.number_as_double() * factor;
        if (std::isinf(x)) x = std::copysign(std::numeric_limits<double>::max(), x);
        return zv::JsonValue::number(x);
    }
    if (!list.is_array()) return list;
    zv::JsonValue out = zv::JsonValue::array();
    for (const zv::JsonValue& item : list.items()) out.push_back(scaled(item, factor));
    return out;
}

// The list text of `n` rows (or values, when `columns` is 0) that count up.
std::string counting(int n, int columns) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        text += i ? ", " : "";
        if (columns == 0) {
            text += std::to_string(i % 7);
            continue;
        }
        text += "[";
        for (int j = 0; j < columns; ++j) text += (j ? ", " : "") + std::to_string((i * (j + 3)) % 11);
        text += "]";
    }
    return text + "]";
}

// The replacements tried for an input of this type.
std::vector<zv::JsonValue> bad_values(const std::string& type) {
    std::vector<zv::JsonValue> values;
    const auto text = [&](std::string t) { values.push_back(zv::JsonValue::string(std::move(t))); };
    const auto literal = [&](const char* t) { values.push_back(*zv::JsonValue::number_literal(t)); };
    if (type == "matrix") {
        for (const char* t : {"[]", "[[]]", "[[1, 2], [3]]", "[[1, 2]]", "[[1, 2, 3], [4, 5, 6]]", "[[0.5, 1], [1.5, 2]]",
                              "[[1e400, 0], [0, 1]]", "[[1, 2], [1, 2]]", "[[0, 0], [0, 0], [0, 0]]",
                              "[[1e308, -1e308], [-1e308, 1e308], [0, 1]]", "[[1e-320, 0], [0, 1e-320], [5e-324, 5e-324]]"}) {
            text(t);
        }
        text(counting(41, 2));
        text(counting(600, 3));
    } else if (type == "vector") {
        for (const char* t : {"[]", "[1e400]", "[0, 0]", "[0.5, 1.5]", "[1e308, -1e308]", "[1e-320, 5e-324]", "[2, 2, 2]"}) {
            text(t);
        }
        text(counting(501, 0));
    } else if (type == "integer") {
        for (const char* t : {"0", "-1", "501", "12345678901234567890"}) text(t);
    } else if (type == "choice") {
        text("bogus");
    } else {
        for (const char* t : {"0", "-1", "1e308", "-1e308", "1e-320", "1e400"}) literal(t);
    }
    return values;
}

void expect_sound_answer(const std::string& key, const zv::JsonValue& inputs, const std::string& trace) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(key));
    request.set("inputs", inputs);
    const zv::SolveResult answer = zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
    const std::string outcome(zv::outcome_text(answer.outcome));
    EXPECT_TRUE(outcome == "SOLVED" || outcome == "INVALID_INPUT") << trace << ": " << outcome << " " << answer.message;
    if (outcome == "SOLVED") {
        EXPECT_EQ(procedure_test::values_json(answer).find("null"), std::string::npos)
            << trace << ": " << procedure_test::values_json(answer);
    }
}

TEST(ClassicalBadInputs, OneInputReplacedIsAnsweredOrRefused) {
    for (const std::string& key : kKeys) {
        const zv::Procedure* procedure = zv::find_procedure(orbista::builtin_model(), key);
        ASSERT_NE(procedure, nullptr) << key;
        const std::vector<zv::JsonValue> forms = solved_inputs(key);
        ASSERT_FALSE(forms.empty()) << key;
        const zv::JsonValue& base = forms.front();
        for (const zv::InputSpec& input : procedure->inputs) {
            for (const zv::JsonValue& value : bad_values(input.type)) {
                zv::JsonValue inputs = base;
                inputs.set(input.symbol, value);
                const std::string shown = zv::write_json(value);
                expect_sound_answer(key, inputs, key + " " + input.symbol + " = " + shown.substr(0, 80));
            }
        }
    }
}

TEST(ClassicalBadInputs, ListsScaledToTheEdgesOfTheRangeAreAnsweredOrRefused) {
    for (const std::string& key : kKeys) {
        const zv::Procedure* procedure = zv::find_procedure(orbista::builtin_model(), key);
        ASSERT_NE(procedure, nullptr) << key;
        for (const zv::JsonValue& base : solved_inputs(key)) {
            for (const double factor : {1e150, 1e154, 1e200, 1e300, -1e300, 1e-150, 1e-200, 1e-300, 1e-320}) {
                // Every list at once, so that points, queries and centroids
                // stay in proportion and the computation runs past its shape
                // checks; labels and whole-number features would be refused.
                zv::JsonValue inputs = base;
                for (const zv::InputSpec& input : procedure->inputs) {
                    if (input.type != "matrix" && input.type != "vector") continue;
                    if (input.meaning.find("label") != std::string::npos ||
                        input.meaning.find("whole numbers") != std::string::npos)
                        continue;
                    const zv::JsonValue* stated = base.find(input.symbol);
                    ASSERT_TRUE(stated != nullptr && stated->is_string()) << key << " " << input.symbol;
                    const auto list = zv::parse_json(stated->as_string());
                    ASSERT_TRUE(list.has_value()) << stated->as_string();
                    inputs.set(input.symbol, zv::JsonValue::string(zv::write_json(scaled(*list, factor))));
                }
                char shown[32];
                std::snprintf(shown, sizeof shown, "%g", factor);
                expect_sound_answer(key, inputs, key + " lists times " + shown);
            }
        }
    }
}

}  // namespace

}  // namespace classical_bad_inputs_test
