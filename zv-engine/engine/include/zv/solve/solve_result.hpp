// The answer record every call of solve ends in and its compact JSON form.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zv/json/json.hpp"
#include "zv/solve/outcome.hpp"

namespace zv {

// One computed output: written as the JSON array [name, value, unit].
struct AnswerValue {
    std::string name;
    JsonValue value;   // as the computation returned it
    std::string unit;  // empty when the output's kind shows none
};

// One input as the answer describes it; never written to JSON.
struct InputRow {
    std::string name;
    std::string unit;
    double si = 0.0;   // NaN for an input that is not a number
    std::string text;  // the text of an input that is not a number
};

// (input name, SI value) in the order the inputs were first read.
using SiList = std::vector<std::pair<std::string, double>>;

// Fields in the order of the JSON form; `inputs` last and not written.
struct SolveResult {
    Outcome outcome = Outcome::InternalError;  // written as its code text
    std::string message;  // empty for a solved answer
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    SiList si;
    std::vector<AnswerValue> values;
    std::optional<std::string> target;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<InputRow> inputs;
};

// Only outcome and message set; every list and text empty, every optional absent.
SolveResult failure_answer(Outcome outcome, std::string message);

// A deep copy (the record owns all it holds, so this is a plain copy).
SolveResult clone_solve_result(const SolveResult& result);

// The JSON form as a value: "outcome" (the code text), "message", "value" (null when absent
// or not finite), "unit" (null when absent), then "solved_for", "si",
// "values", "target", "phrase", "assumptions", "name", "equation", each only
// when present or not empty. Numbers use the float number text, so a negative
// zero stays "-0.0"; a non-finite SI value is null.
JsonValue solve_result_json_value(const SolveResult& result);

// The same, written compactly (no blanks, no line breaks).
std::string solve_result_json(const SolveResult& result);

}  // namespace zv
