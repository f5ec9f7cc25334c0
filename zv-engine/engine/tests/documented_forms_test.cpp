// The walker of a model's documented answered forms that the tests and
// benchmarks share: which forms it keeps, how it numbers them per key, and
// the requests of a form and of its checks.
#include "support/documented_forms.hpp"
#include "support/input_descriptions.hpp"

#include <zv/json/json.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/pack/model_pack_loader.hpp>
#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace documented_forms_test {

constexpr std::string_view kModel = R"json({
  "model": "forms_fixture", "version": "1", "kinds": {"number": {"unit": "1", "dim": []}}, "relations": [],
  "procedures": [
    {"key": "add", "name": "Sum", "method": "a plus b", "primary": "total", "topic": "arithmetic",
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "first addend"},
                {"symbol": "b", "kind": "number", "meaning": "second addend"}],
     "outputs": [{"symbol": "total", "kind": "number", "meaning": "the sum", "expr": {"+": [{"s": "a"}, {"s": "b"}]}}]}
  ],
  "forms": [
    {"q": "Sum: a = 1, b = 2", "outcome": "SOLVED", "key": "add", "inputs": {"a": 1, "b": 2},
     "checks": [{"q": "Sum: a = 1, b = 3", "inputs": {"a": 1, "b": 3}}, {"q": "Sum: a = 0, b = 2", "inputs": {"b": 2, "a": 0}}]},
    {"q": "Sum: b = 2", "outcome": "NEEDS_INPUT"},
    {"q": "Other: x = 1", "outcome": "SOLVED", "key": "other", "inputs": {"x": "1"}, "checks": []},
    {"q": "No outcome", "key": "add", "inputs": {"a": 1, "b": 1}},
    {"q": "Outcome not text", "outcome": true, "key": "add", "inputs": {"a": 1, "b": 1}},
    {"q": "No key", "outcome": "SOLVED", "inputs": {"a": 1, "b": 1}},
    {"q": "Key not text", "outcome": "SOLVED", "key": 7, "inputs": {"a": 1, "b": 1}},
    {"q": "Solved lower case", "outcome": "solved", "key": "add", "inputs": {"a": 1, "b": 1}},
    3,
    null,
    {"q": "Sum: a = 2.5, b = 2", "outcome": "SOLVED", "key": "add", "inputs": {"a": 2.5, "b": "2"}}
  ]
})json";

// "key a=Int 1 b=Int 2": what a request sends, inputs in their order.
std::string request_text(const zv::SolveRequest& request) {
    std::string text = request.key;
    for (const auto& [name, value] : request.inputs) text += " " + name + "=" + zv_test::describe(value);
    return text;
}

// One line per form: its key and number, question, stated inputs, request,
// and each check's question and request.
std::vector<std::string> walked(const zv::ModelPack& pack) {
    std::vector<std::string> lines;
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
        std::string line = form.key + "/" + std::to_string(form.number) + " " + form.question + " | " +
                           zv::write_json(form.inputs) + " | " + request_text(form.request);
        for (const zv_test::StatedQuestion& check : form.checks)
            line += " | " + check.question + ": " + request_text(check.request);
        lines.push_back(line);
    }
    return lines;
}

TEST(DocumentedForms, KeepsTheSolvedFormsWithATextKeyInOrderNumberedPerKey) {
    auto pack = zv::load_model_pack(kModel);
    ASSERT_TRUE(pack.has_value()) << pack.error();
    const std::vector<std::string> expected = {
        "add/1 Sum: a = 1, b = 2 | {\"a\":1,\"b\":2} | add a=Int 1 b=Int 2"
        " | Sum: a = 1, b = 3: add a=Int 1 b=Int 3 | Sum: a = 0, b = 2: add b=Int 2 a=Int 0",
        "other/1 Other: x = 1 | {\"x\":\"1\"} | other x=Text 1",
        "add/2 Sum: a = 2.5, b = 2 | {\"a\":2.5,\"b\":\"2\"} | add a=Float 2.5 b=Text 2",
    };
    EXPECT_EQ(walked(*pack), expected);
}

}  // namespace documented_forms_test
