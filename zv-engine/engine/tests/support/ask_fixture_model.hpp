// Test support for the question reader: a small model of procedures whose
// outputs are formulas (so that solve answers without a native entry), with
// documented questions for every path of the documented pass.
#pragma once

#include <string_view>

namespace ask_fixture_model {

// Four procedures and twelve question forms in one JSON document. Each output carries an expr
// tree, and ml_ratio's is a times b to the power -1, guarded by the condition b != 0; this is why
// "Ratio: a = 1, b = 0" expects INVALID_INPUT. twin_b and twin_a differ only in key, and twin_b
// comes first. "Combine" and "Twice" each appear twice with a different key or input set, and
// "Mystery" appears twice with different outcomes. "Blank question" has no outcome, and "Skipped"
// is SOLVED with inputs but no key. Only ml_add and ml_ratio have templates.
inline constexpr std::string_view model_text = R"json({
  "model": "ask_fixture", "version": "1", "kinds": {"number": {"unit": "1", "dim": []}}, "relations": [],
  "procedures": [
    {"key": "ml_add", "name": "Sum of two numbers", "method": "a plus b", "primary": "total", "topic": "arithmetic",
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "first addend"},
                {"symbol": "b", "kind": "number", "meaning": "second addend"}],
     "outputs": [{"symbol": "total", "kind": "number", "meaning": "sum of the addends",
                  "expr": {"+": [{"s": "a"}, {"s": "b"}]}}],
     "templates": ["Sum: a = 1, b = 2"]},
    {"key": "ml_ratio", "name": "Ratio of two numbers", "method": "a over b", "primary": "q", "topic": "arithmetic",
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "numerator"},
                {"symbol": "b", "kind": "number", "meaning": "denominator"}],
     "outputs": [{"symbol": "q", "kind": "number", "meaning": "ratio of the numbers",
                  "expr": {"*": [{"s": "a"}, {"^": [{"s": "b"}, {"n": -1}]}]}}],
     "conditions": [{"text": "b != 0", "op": "!=", "diff": {"s": "b"}}],
     "templates": ["Ratio: a = 1, b = 2"]},
    {"key": "twin_b", "name": "Twin count", "method": "n", "primary": "c", "topic": "twins",
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "count", "type": "integer"}],
     "outputs": [{"symbol": "c", "kind": "number", "meaning": "twin count", "expr": {"s": "n"}}]},
    {"key": "twin_a", "name": "Twin count", "method": "n", "primary": "c", "topic": "twins",
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "count", "type": "integer"}],
     "outputs": [{"symbol": "c", "kind": "number", "meaning": "twin count", "expr": {"s": "n"}}]}
  ],
  "forms": [
    {"q": "Sum: a = 1, b = 2", "outcome": "SOLVED", "key": "ml_add", "inputs": {"a": 1, "b": 2}},
    {"q": "Sum: b = 2", "outcome": "NEEDS_INPUT"},
    {"q": "Ratio: a = 1, b = 2", "outcome": "SOLVED", "key": "ml_ratio", "inputs": {"a": 1, "b": 2}},
    {"q": "Ratio: a = 1, b = 0", "outcome": "INVALID_INPUT"},
    {"q": "Combine: a = 3, b = 4", "outcome": "SOLVED", "key": "ml_ratio", "inputs": {"a": 3, "b": 4}},
    {"q": "Combine: a = 3, b = 4", "outcome": "SOLVED", "key": "ml_add", "inputs": {"a": 3, "b": 4}},
    {"q": "Twice: a = 5", "outcome": "SOLVED", "key": "ml_add", "inputs": {"a": 5, "b": 5}},
    {"q": "Twice: a = 5", "outcome": "SOLVED", "key": "ml_add", "inputs": {"a": 5, "b": 6}},
    {"q": "Mystery", "outcome": "NEEDS_INPUT"},
    {"q": "Mystery", "outcome": "UNRECOGNIZED_FORMAT"},
    {"q": "Blank question"},
    {"q": "Skipped: a = 1", "outcome": "SOLVED", "inputs": {"a": 1}}
  ]
})json";

}  // namespace ask_fixture_model
