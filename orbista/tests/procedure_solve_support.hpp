// Test support: solving a capability of the built-in model from a request
// written as JSON text, and the answer's values written back as one compact
// JSON object, so that tables of cases read like the answers users see; and
// the check of such a table.
#pragma once

#include <orbista/framework/builtin_model.hpp>

#include <zv/solve/outcome.hpp>
#include <zv/solve/solve.hpp>
#include <zv/solve/solve_result.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace procedure_test {

// Solves {"key": key, "inputs": <inputs_json>} on the built-in model.
inline zv::SolveResult solve_json(std::string_view key, std::string_view inputs_json) {
    auto inputs = zv::parse_json(inputs_json);
    EXPECT_TRUE(inputs.has_value()) << "inputs are not JSON: " << inputs_json;
    if (!inputs) return zv::failure_answer(zv::Outcome::InternalError, "inputs are not JSON");
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", *inputs);
    return zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
}

// The answer's values as {"name": value, ...} in answer order, compact.
inline std::string values_json(const zv::SolveResult& result) {
    zv::JsonValue object = zv::JsonValue::object();
    for (const zv::AnswerValue& row : result.values) object.append_member(row.name, row.value);
    return zv::write_json(object);
}

// "OUTCOME: message" for failures, the values for a solved answer.
inline std::string answer_text(const zv::SolveResult& result) {
    if (result.outcome == "SOLVED") return values_json(result);
    return std::string(zv::outcome_text(result.outcome)) + ": " + result.message;
}

// A request's inputs as JSON text and the answer text it must give.
struct Case {
    std::string inputs;
    std::string expected;
};

// The same for a table whose rows ask more than one key.
struct KeyedCase {
    std::string key;
    std::string inputs;
    std::string expected;
};

inline void expect_answers(std::string_view key, const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(key, c.inputs)), c.expected) << key << " " << c.inputs;
}

inline void expect_answers(const std::vector<KeyedCase>& cases) {
    for (const KeyedCase& c : cases) {
        EXPECT_EQ(answer_text(solve_json(c.key, c.inputs)), c.expected) << c.key << " " << c.inputs;
    }
}

}  // namespace procedure_test
