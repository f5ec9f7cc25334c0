/*
 * Tests solve() end to end against a small ModelPack parsed from the JSON model below. Fixture
 * replaces the pack's native entry with a lambda that records each call in a shared FakeNative and
 * returns its prepared reply. Tests can then set the reply, edit the pack copy, and check whether
 * and how the native side was called. The tests follow the path a request takes. The key is looked
 * up, then each input is read by its type and kind into SI numbers or typed arguments.
 * Whole-number checks and conditions run next, and finally the native call or the output formulas
 * produce the answer. Each failure along the path gives its own outcome and message.
 */
#include "support/formula_trees.hpp"
#include "support/json_texts.hpp"
#include "support/special_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zv/pack/model_pack_loader.hpp"
#include "zv/base/text_lists.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/solve/answers.hpp"
#include "zv/solve/solve.hpp"

namespace zv::solve_test {
namespace {

using zv_test::json;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::tree;

// A small model: a native procedure with an input of every type and kinds
// with units, a native procedure with a condition, procedures computed from
// output formulas, and a procedure key that a relation shares.
constexpr const char* fixture_model = R"json({
  "model": "fixture",
  "kinds": {
    "number": {"unit": "1", "dim": []},
    "length": {"unit": "m", "dim": ["0", "1"]},
    "area": {"unit": "m^2", "dim": ["0", "2"]},
    "temperature": {"unit": "K", "dim": ["0", "0", "0", "0", "1"]},
    "temperature_step": {"unit": "K", "dim": ["0", "0", "0", "0", "1"], "difference": true}
  },
  "relations": [
    {"key": "shared", "name": "Shared relation", "symbols": {"a": {"kind": "number"}}, "order": ["a"],
     "forms": {"a": []}, "residual_terms": [], "residual_bounded": []}
  ],
  "procedures": [
    {"key": "mix", "name": "Mixed inputs", "method": "fake native", "primary": "total", "native": true,
     "structured_example": "solve('mix', x=1, L='2 m', c=3)",
     "assumptions": ["inputs are fixtures"],
     "inputs": [
       {"symbol": "x", "kind": "number", "meaning": "a plain number", "type": "number"},
       {"symbol": "L", "kind": "length", "meaning": "a length"},
       {"symbol": "c", "kind": "integer", "meaning": "a count"},
       {"symbol": "v", "kind": "number", "meaning": "a vector", "type": "vector", "required": false},
       {"symbol": "M", "kind": "number", "meaning": "a matrix", "type": "matrix", "required": false},
       {"symbol": "n", "kind": "number", "meaning": "a whole number", "type": "integer", "min": 1,
        "required": false},
       {"symbol": "flag", "kind": "number", "meaning": "a switch", "type": "boolean", "required": false},
       {"symbol": "mode", "kind": "number", "meaning": "a mode", "type": "choice", "choices": ["fast", "slow"],
        "required": false},
       {"symbol": "label", "kind": "number", "meaning": "a label", "type": "text", "required": false},
       {"symbol": "g", "kind": "number", "meaning": "a graph", "type": "edges", "required": false},
       {"symbol": "T", "kind": "temperature", "meaning": "a temperature", "required": false},
       {"symbol": "dT", "kind": "temperature_step", "meaning": "a temperature step", "required": false}
     ],
     "outputs": [
       {"symbol": "first", "kind": "length", "meaning": "the first output"},
       {"symbol": "total", "kind": "area", "meaning": "the total"},
       {"symbol": "count", "kind": "number", "meaning": "a count"}
     ]},
    {"key": "shared", "name": "Shared procedure", "primary": "y", "native": true,
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y"}]},
    {"key": "cond", "name": "Conditioned", "primary": "y", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "number", "meaning": "a"},
       {"symbol": "b", "kind": "number", "meaning": "b", "required": false},
       {"symbol": "k", "kind": "integer", "meaning": "k", "required": false}
     ],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y"}],
     "conditions": [{"text": "a > b", "op": ">",
                     "diff": {"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}]}}]},
    {"key": "area", "name": "Rectangle area", "method": "A = w h", "primary": "A",
     "inputs": [
       {"symbol": "w", "kind": "length", "meaning": "width"},
       {"symbol": "h", "kind": "length", "meaning": "height"},
       {"symbol": "shape", "kind": "number", "meaning": "shape", "type": "choice", "choices": ["box", "flat"],
        "required": false},
       {"symbol": "v", "kind": "number", "meaning": "a vector", "type": "vector", "required": false}
     ],
     "outputs": [
       {"symbol": "A", "kind": "area", "meaning": "area", "expr": {"*": [{"s": "w"}, {"s": "h"}]}},
       {"symbol": "P", "kind": "length", "meaning": "perimeter",
        "expr": {"*": [{"n": 2}, {"+": [{"s": "w"}, {"s": "h"}]}]}}
     ],
     "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"s": "w"}, {"s": "h"}]}}]},
    {"key": "formulas", "name": "Formula outputs", "method": "y = f(a)", "primary": "y",
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "a"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "y", "expr": {"s": "a"}}]}
  ]
})json";

// Parsed once per process through the static local; each Fixture then takes its own copy. If the
// model fails to load, the failure is recorded and an empty ModelPack is returned, so the other
// tests still run and fail on their own checks.
const ModelPack& fixture_pack() {
    static const ModelPack pack = [] {
        auto loaded = load_model_pack(fixture_model);
        if (!loaded) {
            ADD_FAILURE() << "fixture model does not load: " << loaded.error();
            return ModelPack{};
        }
        return std::move(*loaded);
    }();
    return pack;
}

// A stand-in for the procedure framework: records what it was given and
// gives back the prepared reply.
struct FakeNative {
    // Counts native calls, so tests can assert that a failing check stopped solve before the
    // native entry.
    int calls = 0;
    std::string key;
    ArgMap args;
    // The default reply solves with no outputs and residual 0.0, so tests that only look at inputs
    // need not set one.
    NativeResult reply{NativeResult::Solved{{}, 0.0}};
};

// Holds a private copy of the pack, so tests may edit procedures and conditions without affecting
// other tests.
struct Fixture {
    ModelPack pack = fixture_pack();
    std::shared_ptr<FakeNative> native = std::make_shared<FakeNative>();

    Fixture() {
        // The lambda captures its own copy of the shared_ptr, not this. The recorded state
        // therefore stays valid if the Fixture is copied or moved, and pack.native and native
        // point at the same FakeNative.
        pack.native = [state = native](std::string_view key, const ArgMap& args) {
            ++state->calls;
            state->key = key;
            state->args = args;
            // Returns a copy of the reply, so every call gives the same answer.
            return state->reply;
        };
    }

    SolveResult run(std::string_view key, const RequestInputs& inputs) {
        // No target is given, which is the usual case for a procedure.
        return solve(pack, key, inputs, std::nullopt);
    }
};

// Shortcut for a Solved reply: output rows in the order given, plus the residual that solve
// compares with its bound.
NativeResult solved(std::vector<std::pair<std::string, JsonValue>> outputs, double residual) {
    return NativeResult{NativeResult::Solved{std::move(outputs), residual}};
}

// The required inputs of "mix", with x replaced when given.
RequestInputs mix_inputs(std::optional<InputValue> x = std::nullopt) {
    // Defaults: x as the integer 2, L as "3 km" (3000 in SI), c as 4, which covers every required
    // input of "mix".
    return {{"x", x ? std::move(*x) : int_input(2)}, {"L", text_input("3 km")}, {"c", int_input(4)}};
}

// Returns the first si entry with that name, or nullopt when the input was not read as a number.
std::optional<double> si_of(const SolveResult& r, std::string_view name) {
    for (const auto& [n, v] : r.si)
        if (n == name) return v;
    return std::nullopt;
}

// NaN never equals NaN, so a NaN expectation is checked with isnan instead of EXPECT_EQ.
void expect_same_double(double expected, double actual, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what;
    } else {
        EXPECT_EQ(expected, actual) << what;
    }
}

template <class T>
const T& arg_as(const FakeNative& native, const std::string& name) {
    // A static default value lets the function return a reference after a failed lookup, so the
    // test keeps running.
    static const T empty{};
    const auto found = native.args.find(name);
    if (found == native.args.end()) {
        ADD_FAILURE() << "no argument " << name;
        return empty;
    }
    // get_if gives null when the argument holds another alternative of the variant.
    const T* value = std::get_if<T>(&found->second.data);
    if (value == nullptr) {
        ADD_FAILURE() << "argument " << name << " has another type";
        return empty;
    }
    return *value;
}

// ---------------------------------------------------------------------------
// Dispatch

TEST(SolveDispatch, UnknownKeyGivesOnlyOutcomeAndMessage) {
    Fixture f;
    // No procedure or relation has this key. The answer is a bare failure, and nothing is read or
    // called.
    const SolveResult r = f.run("nope", {});
    EXPECT_EQ(solve_result_json(r), R"({"outcome":"INVALID_INPUT","message":"unknown capability 'nope'","value":null,"unit":null})");
    EXPECT_EQ(f.native->calls, 0);
}

// "shared" names both a relation and a procedure. The procedure wins, and it is called with no
// inputs because it declares none.
TEST(SolveDispatch, KeyOfBothAProcedureAndARelationIsSolvedAsTheProcedure) {
    Fixture f;
    f.native->reply = solved({{"y", JsonValue::integer(1)}}, 0.0);
    const SolveResult r = f.run("shared", {});
    EXPECT_EQ(f.native->calls, 1);
    EXPECT_EQ(f.native->key, "shared");
    EXPECT_EQ(r.outcome, "SOLVED");
    EXPECT_EQ(r.name, "Shared procedure");
}

TEST(SolveDispatch, TargetChangesNothingForAProcedure) {
    Fixture f;
    f.native->reply = solved({{"total", JsonValue::number(1.5)}}, 0.0);
    // Asking for "first" instead of the primary leaves the answer unchanged; target still reports
    // the primary "total".
    const SolveResult without = solve(f.pack, "mix", mix_inputs(), std::nullopt);
    const SolveResult with = solve(f.pack, "mix", mix_inputs(), std::string("first"));
    EXPECT_EQ(solve_result_json(without), solve_result_json(with));
    EXPECT_EQ(with.target, "total");
}

TEST(SolveDispatch, RequestObjectIsReadAndSolved) {
    Fixture f;
    f.native->reply = solved({{"total", JsonValue::number(2.0)}}, 0.0);
    // The inputs object is read in member order. The text "1" for the plain number x reads as 1.0,
    // and c gives 3.0.
    const JsonValue request = json(R"({"key": "mix", "inputs": {"x": "1", "L": "2 m", "c": 3}, "target": null})");
    const SolveResult r = solve(f.pack, read_solve_request(request));
    EXPECT_EQ(r.outcome, "SOLVED");
    EXPECT_EQ(r.si, (SiList{{"x", 1.0}, {"L", 2.0}, {"c", 3.0}}));
}

// ---------------------------------------------------------------------------
// Reading inputs

TEST(SolveInputs, EveryTypeReachesTheNativeEntryAsItsArgument) {
    Fixture f;
    // x as the text "2.5", the other required inputs from mix_inputs, then one value for every
    // optional input.
    RequestInputs inputs = mix_inputs(text_input("2.5"));
    inputs.emplace_back("v", text_input("1, 2, 3"));
    inputs.emplace_back("M", text_input("[[1, 2], [3, 4]]"));
    inputs.emplace_back("n", text_input("3"));
    inputs.emplace_back("flag", json_input(JsonValue::boolean(true)));
    inputs.emplace_back("mode", text_input("fast"));
    inputs.emplace_back("label", text_input("hello"));
    inputs.emplace_back("g", text_input("a-b 2, b-c 0.5"));
    inputs.emplace_back("T", text_input("20 \u00B0C"));
    inputs.emplace_back("dT", text_input("5 degC"));
    const SolveResult r = f.run("mix", inputs);
    ASSERT_EQ(r.outcome, "SOLVED") << r.message;
    ASSERT_EQ(f.native->calls, 1);
    EXPECT_EQ(f.native->key, "mix");
    // Twelve arguments: one for each input declared by "mix", since all were given.
    EXPECT_EQ(f.native->args.size(), 12u);

    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "x").value, 2.5);
    // "3 km" reaches the native entry already in SI, as 3000.
    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "L").value, 3000.0);
    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "c").value, 4.0);
    EXPECT_EQ(arg_as<ProcedureArg::Vector>(*f.native, "v").values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(arg_as<ProcedureArg::Matrix>(*f.native, "M").rows, (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(arg_as<ProcedureArg::Integer>(*f.native, "n").value, 3);
    EXPECT_TRUE(arg_as<ProcedureArg::Boolean>(*f.native, "flag").value);
    EXPECT_EQ(arg_as<ProcedureArg::Text>(*f.native, "mode").value, "fast");
    EXPECT_EQ(arg_as<ProcedureArg::Text>(*f.native, "label").value, "hello");
    const auto& edges = arg_as<ProcedureArg::Edges>(*f.native, "g").edges;
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].u, "a");
    EXPECT_EQ(edges[0].v, "b");
    EXPECT_EQ(edges[0].weight, 2.0);
    EXPECT_EQ(edges[1].u, "b");
    EXPECT_EQ(edges[1].v, "c");
    EXPECT_EQ(edges[1].weight, 0.5);
    // 20 °C is 293.15 K; a step of 5 °C is 5 K, without the offset.
    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "T").value, 293.15);
    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "dT").value, 5.0);

    // Only number inputs are in si, in the order read.
    EXPECT_EQ(r.si, (SiList{{"x", 2.5}, {"L", 3000.0}, {"c", 4.0}, {"T", 293.15}, {"dT", 5.0}}));
}

// Input rows list inputs read as numbers first, then text inputs, each group in the order the
// names first appear. Texts are trimmed (" slow " becomes "slow"). Text rows carry NaN as si, and
// number rows carry the unit of their kind.
TEST(SolveInputs, InputRowsListNumbersThenTextsInRequestOrder) {
    Fixture f;
    f.native->reply = solved({{"total", JsonValue::number(1.0)}}, 0.0);
    RequestInputs inputs;
    inputs.emplace_back("label", text_input("zeta"));
    inputs.emplace_back("L", text_input("2 m"));
    inputs.emplace_back("mode", text_input(" slow "));
    inputs.emplace_back("x", float_input(0.5));
    inputs.emplace_back("c", int_input(1));
    inputs.emplace_back("label", text_input("alpha"));
    const SolveResult r = f.run("mix", inputs);
    ASSERT_EQ(r.outcome, "SOLVED") << r.message;
    // Six request entries give five rows, because the second "label" replaces the value of the
    // first rather than adding a row.
    ASSERT_EQ(r.inputs.size(), 5u);
    const std::vector<std::tuple<std::string, std::string, double, std::string>> expected = {
        {"L", "m", 2.0, ""},
        {"x", "", 0.5, ""},
        {"c", "", 1.0, ""},  // kind "integer" is not a kind of the model: no unit
        {"label", "", kNaN, "alpha"},
        {"mode", "", kNaN, "slow"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, unit, si, text] = expected[i];
        EXPECT_EQ(r.inputs[i].name, name) << i;
        EXPECT_EQ(r.inputs[i].unit, unit) << i;
        expect_same_double(si, r.inputs[i].si, name);
        EXPECT_EQ(r.inputs[i].text, text) << i;
    }
}

TEST(SolveInputs, RepeatedNameKeepsItsFirstPlaceAndTheLaterValue) {
    // x appears twice and n appears twice; n is an integer-typed input.
    Fixture f;
    RequestInputs inputs = {{"x", int_input(1)}, {"L", text_input("1 m")}, {"x", int_input(7)}, {"c", int_input(2)},
                            {"n", int_input(2)}, {"n", int_input(5)}};
    const SolveResult r = f.run("mix", inputs);
    ASSERT_EQ(r.outcome, "SOLVED") << r.message;
    // x keeps its first place but takes the later value 7. n is not in si because its type is
    // integer, yet its later value 5 reaches the native entry.
    EXPECT_EQ(r.si, (SiList{{"x", 7.0}, {"L", 1.0}, {"c", 2.0}}));
    EXPECT_EQ(arg_as<ProcedureArg::Number>(*f.native, "x").value, 7.0);
    EXPECT_EQ(arg_as<ProcedureArg::Integer>(*f.native, "n").value, 5);
}

// Rules for plain numbers. A text may be a fraction with blanks anywhere, including Unicode
// spaces, and inf or nan may stand only as a numerator. An integer beyond 2^53 rounds to the
// nearest double: 9007199254740993 becomes 9007199254740992. Booleans read as 1 and 0, and a JSON
// number literal "2.50" reads as 2.5.
TEST(SolvePlainNumbers, ReadTextsNumbersAndBooleans) {
    struct Case {
        const char* what;
        InputValue value;
        double expected;
    };
    const Case cases[] = {
        {"slash with blanks", text_input("1 / 4"), 0.25},
        {"exponent", text_input("1e2"), 100.0},
        {"blanks anywhere", text_input(" - 2 5 "), -25.0},
        {"unicode white space", text_input("\u00A03\u2003"), 3.0},
        {"negative over negative", text_input("-3/-4"), 0.75},
        {"infinity over a number", text_input("inf/2"), kInf},
        {"nan over a number", text_input("nan/1"), kNaN},
        {"integer", int_input(-7), -7.0},
        {"large integer rounds to nearest", int_input(9007199254740993), 9007199254740992.0},
        {"float", float_input(0.1), 0.1},
        {"NaN float from an out-of-range literal", float_input(kNaN), kNaN},
        {"true", json_input(JsonValue::boolean(true)), 1.0},
        {"false", json_input(JsonValue::boolean(false)), 0.0},
        {"Json number built by a caller", json_input(*JsonValue::number_literal("2.50")), 2.5},
    };
    for (const Case& c : cases) {
        // A fresh Fixture per case, so call counts and pack edits never carry over.
        Fixture f;
        const SolveResult r = f.run("mix", mix_inputs(c.value));
        ASSERT_EQ(r.outcome, "SOLVED") << c.what << ": " << r.message;
        const auto x = si_of(r, "x");
        ASSERT_TRUE(x.has_value()) << c.what;
        expect_same_double(c.expected, *x, c.what);
    }
}

// Division by zero of either sign, a missing denominator, empty or blank text, a unit, a bare inf
// and lone letters are all refused. Arrays, null and objects are refused too. The message echoes
// the value: texts in single quotes, null as None, objects with single-quoted keys.
TEST(SolvePlainNumbers, UnreadableValuesAreNotNumbers) {
    struct Case {
        InputValue value;
        const char* message;
    };
    const Case cases[] = {
        {text_input("1/0"), "x='1/0' is not a number."},
        {text_input("1/-0"), "x='1/-0' is not a number."},
        {text_input("1/"), "x='1/' is not a number."},
        {text_input(""), "x='' is not a number."},
        {text_input("   "), "x='   ' is not a number."},
        {text_input("3 kg"), "x='3 kg' is not a number."},
        {text_input("inf"), "x='inf' is not a number."},
        {text_input("3\u00B5"), "x='3\u00B5' is not a number."},
        {text_input("e"), "x='e' is not a number."},
        {json_input(json("[1, 2]")), "x=[1, 2] is not a number."},
        {json_input(JsonValue()), "x=None is not a number."},
        {json_input(json(R"({"a": 1})")), "x={'a': 1} is not a number."},
    };
    for (const Case& c : cases) {
        Fixture f;
        const SolveResult r = f.run("mix", mix_inputs(c.value));
        EXPECT_EQ(solve_result_json(r), std::string(R"({"outcome":"INVALID_INPUT","message":")") + c.message +
                                            R"(","value":null,"unit":null})");
        // A read failure stops solve before the native entry is called.
        EXPECT_EQ(f.native->calls, 0);
    }
}

// A number with a unit is converted to SI for its kind. A bare number, integer or float is taken
// in the kind's own unit. Temperatures add the 273.15 offset (20 degC is 293.15), while a kind
// marked as a difference does not, so -5 °C stays -5.
TEST(SolveQuantities, ConvertToSiWithTheKindsUnitAsDefault) {
    struct Case {
        const char* name;
        InputValue value;
        double expected;
    };
    const Case cases[] = {
        {"L", text_input("3 km"), 3000.0},
        {"L", text_input("5"), 5.0},
        {"L", int_input(2), 2.0},
        {"L", float_input(0.5), 0.5},
        {"L", text_input("-2e3m"), -2000.0},
        {"L", text_input("250 mm"), 0.25},
        {"T", text_input("300"), 300.0},
        {"T", text_input("20 degC"), 293.15},
        {"dT", text_input("-5 \u00B0C"), -5.0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // When the case's name is L, appending it repeats L, and the later value replaces "1 m" in
        // the same place.
        RequestInputs inputs = {{"x", int_input(1)}, {"L", text_input("1 m")}, {"c", int_input(1)}};
        inputs.emplace_back(c.name, c.value);
        const SolveResult r = f.run("mix", inputs);
        ASSERT_EQ(r.outcome, "SOLVED") << c.name << ": " << r.message;
        const auto si = si_of(r, c.name);
        ASSERT_TRUE(si.has_value());
        // DOUBLE_EQ tolerates a few units of rounding from unit factors such as mm to m.
        EXPECT_DOUBLE_EQ(c.expected, *si) << c.name << "=" << input_value_text(c.value);
    }
}

// Text or a boolean that cannot be read gives a "cannot read" message naming the kind, with
// underscores shown as spaces, and an example in the kind's unit. A readable quantity of the wrong
// dimension gives a message naming the expected unit. The required c is missing in every case, so
// read errors are checked before missing inputs.
TEST(SolveQuantities, UnreadableQuantitiesAndWrongDimensions) {
    struct Case {
        const char* name;
        InputValue value;
        const char* message;
    };
    const Case cases[] = {
        {"L", text_input("abc"), "cannot read L='abc': give a number and a unit of length (e.g. '3 m')."},
        {"L", text_input("3 parsecs"), "cannot read L='3 parsecs': give a number and a unit of length (e.g. '3 m')."},
        {"L", json_input(JsonValue::boolean(true)), "cannot read L=True: give a number and a unit of length (e.g. '3 m')."},
        {"dT", text_input("warm"),
         "cannot read dT='warm': give a number and a unit of temperature step (e.g. '3 K')."},
        {"L", text_input("3 s"), "L is a length: its unit must be like m, not 's'."},
        {"dT", text_input("4 kg"), "dT is a temperature step: its unit must be like K, not 'kg'."},
    };
    for (const Case& c : cases) {
        Fixture f;
        RequestInputs inputs = {{"x", int_input(1)}, {c.name, c.value}};
        const SolveResult r = f.run("mix", inputs);
        EXPECT_EQ(solve_result_json(r), std::string(R"({"outcome":"INVALID_INPUT","message":")") + c.message +
                                            R"(","value":null,"unit":null})");
    }
}

// ---------------------------------------------------------------------------
// Checks before the native call, in their order

TEST(SolveChecks, FailuresOfReadingAndMissingInputs) {
    // Inputs are read in request order, and the first failure answers. An undeclared name lists
    // every input with its meaning, and typed readers give their own messages. Only after all
    // reads succeed do missing required inputs give NEEDS_INPUT. That message lists the missing
    // names and meanings, followed by the procedure's structured example.
    struct Case {
        const char* what;
        RequestInputs inputs;
        const char* outcome;
        const char* message;
    };
    const Case cases[] = {
        {"undeclared name", {{"zz", int_input(1)}}, "INVALID_INPUT",
         "'zz' is not an input of mix. It takes: x (a plain number), L (a length), c (a count), v (a vector), "
         "M (a matrix), n (a whole number), flag (a switch), mode (a mode), label (a label), g (a graph), "
         "T (a temperature), dT (a temperature step)."},
        {"undeclared name answers before a later unreadable value",
         {{"zz", int_input(1)}, {"x", text_input("abc")}},
         "INVALID_INPUT",
         "'zz' is not an input of mix. It takes: x (a plain number), L (a length), c (a count), v (a vector), "
         "M (a matrix), n (a whole number), flag (a switch), mode (a mode), label (a label), g (a graph), "
         "T (a temperature), dT (a temperature step)."},
        {"an earlier unreadable value answers instead",
         {{"x", text_input("abc")}, {"zz", int_input(1)}},
         "INVALID_INPUT",
         "x='abc' is not a number."},
        {"typed reading fails with its message", {{"n", text_input("2.5")}}, "INVALID_INPUT",
         "n: expected a whole number written exactly, got '2.5'."},
        {"typed reading checks bounds", {{"n", int_input(0)}}, "INVALID_INPUT", "n: must be at least 1, got 0."},
        {"choice outside the list", {{"mode", text_input("medium")}}, "INVALID_INPUT",
         "mode: one of fast, slow; got 'medium'."},
        {"value of a shape the type cannot take", {{"v", json_input(JsonValue::boolean(true))}}, "INVALID_INPUT",
         "v: expected a vector, got True."},
        {"matrix given a number", {{"M", int_input(5)}}, "INVALID_INPUT", "M: expected a matrix, got 5."},
        {"all required inputs missing", {}, "NEEDS_INPUT",
         "mix needs x, L, c (a plain number; a length; a count). Example: solve('mix', x=1, L='2 m', c=3)."},
        {"one required input missing", {{"x", int_input(1)}, {"L", text_input("1 m")}, {"flag", text_input("no")}},
         "NEEDS_INPUT", "mix needs c (a count). Example: solve('mix', x=1, L='2 m', c=3)."},
    };
    for (const Case& c : cases) {
        Fixture f;
        const SolveResult r = f.run("mix", c.inputs);
        EXPECT_EQ(solve_result_json(r), std::string(R"({"outcome":")") + c.outcome + R"(","message":")" +
                                            c.message + R"(","value":null,"unit":null})")
            << c.what;
        // No checked failure reaches the native entry.
        EXPECT_EQ(f.native->calls, 0) << c.what;
    }
}

// c has kind "integer" and no type, so it is read as a plain number and then checked for
// wholeness. -0.0, "1e3" and "inf/1" pass; 2.5, 1e-300 and NaN fail. The failure is a rejection
// that keeps solved_for and all three si entries, and it still comes before the native call.
TEST(SolveChecks, IntegerKindInputsMustBeWhole) {
    struct Case {
        InputValue value;
        bool whole;
    };
    const Case cases[] = {
        {int_input(3), true},          {float_input(-0.0), true},     {text_input("1e3"), true},
        {text_input("inf/1"), true},   {text_input("2.5"), false},    {float_input(1e-300), false},
        {text_input("nan/1"), false},
    };
    for (const Case& c : cases) {
        Fixture f;
        RequestInputs inputs = {{"x", int_input(1)}, {"L", text_input("1 m")}, {"c", c.value}};
        const SolveResult r = f.run("mix", inputs);
        if (c.whole) {
            EXPECT_EQ(r.outcome, "SOLVED") << input_value_text(c.value);
            continue;
        }
        EXPECT_EQ(r.outcome, "INVALID_INPUT");
        EXPECT_EQ(r.message, "Mixed inputs: c must be a whole number.");
        EXPECT_EQ(r.solved_for, "total");
        EXPECT_EQ(r.si.size(), 3u);
        EXPECT_EQ(f.native->calls, 0);
    }
}

// The condition evaluates its diff tree, here a - b, and compares the result with zero using op.
// "!=" holds for a difference of 1e-11 but not 1e-13, so a tiny difference counts as zero. Unknown
// ops such as "==", "" and "=>" never hold, and NaN holds for no op. The message always quotes the
// condition's text, not its op.
TEST(SolveChecks, ConditionsCompareTheirDifferenceWithZero) {
    struct Case {
        const char* op;
        double a;
        double b;
        bool holds;
    };
    const Case cases[] = {
        {">", 2, 1, true},     {">", 1, 1, false},   {">", 0, 1, false},
        {"<", 0, 1, true},     {"<", 1, 1, false},
        {">=", 1, 1, true},    {">=", 0, 1, false},
        {"<=", 1, 1, true},    {"<=", 2, 1, false},
        {"!=", 1e-11, 0, true}, {"!=", 1e-13, 0, false}, {"!=", -1e-11, 0, true},
        {"==", 1, 1, false},   {"", 2, 1, false},    {"=>", 2, 1, false},
        {">", kNaN, 0, false}, {"<", kNaN, 0, false}, {"!=", kNaN, 0, false},
        {">", kInf, 0, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        // procedures[2] is "cond" in the model's declared order; only this Fixture's copy changes.
        f.pack.procedures[2].conditions[0].op = c.op;
        const SolveResult r = f.run("cond", {{"a", float_input(c.a)}, {"b", float_input(c.b)}});
        if (c.holds) {
            EXPECT_EQ(r.outcome, "SOLVED") << c.op << " " << c.a << " " << c.b;
            EXPECT_EQ(f.native->calls, 1);
        } else {
            EXPECT_EQ(r.message, "Conditioned: the condition a > b does not hold for these inputs.")
                << c.op << " " << c.a << " " << c.b;
            EXPECT_EQ(f.native->calls, 0);
        }
    }
}

TEST(SolveChecks, ConditionWithoutARealValueDoesNotHold) {
    const char* const diffs[] = {
        R"({"s": "missing"})",                              // no value for a symbol
        R"({"^": [{"s": "a"}, {"n": 0.5}]})",               // sqrt(-4) = 2i
        R"({"f": "atan", "a": [{"c": [1, 1]}]})",           // a failing function
        R"({"+": [{"s": "a"}, {"c": [0, 1e-11]}]})",        // imaginary part above 1e-12 * |re|
    };
    for (const char* diff : diffs) {
        Fixture f;
        f.pack.procedures[2].conditions[0].diff = tree(diff);
        f.pack.procedures[2].conditions[0].op = "!=";
        // b is optional and left out, so a diff that names b would have no value. With op "!=",
        // any real nonzero result would hold.
        const SolveResult r = f.run("cond", {{"a", int_input(-4)}});
        EXPECT_EQ(r.message, "Conditioned: the condition a > b does not hold for these inputs.") << diff;
    }
    // A small imaginary part relative to the real part is ignored.
    Fixture f;
    // a = 100 with imaginary part 1e-11: the bound 1e-12 * 100 = 1e-10 exceeds 1e-11, so the part
    // is dropped and 100 != 0 holds. With a = -4 the bound is 4e-12, smaller than 1e-11, so the
    // condition fails.
    f.pack.procedures[2].conditions[0].diff = tree(R"({"+": [{"s": "a"}, {"c": [0, 1e-11]}]})");
    EXPECT_EQ(f.run("cond", {{"a", int_input(100)}}).outcome, "SOLVED");
}

TEST(SolveChecks, WholeNumbersAreCheckedBeforeConditions) {
    Fixture f;
    // a = 0, b = 1 would fail a > b, but the wholeness check on k = 0.5 answers first. si already
    // holds all three read values.
    const SolveResult r = f.run("cond", {{"a", int_input(0)}, {"b", int_input(1)}, {"k", float_input(0.5)}});
    EXPECT_EQ(r.message, "Conditioned: k must be a whole number.");
    EXPECT_EQ(r.si, (SiList{{"a", 0.0}, {"b", 1.0}, {"k", 0.5}}));
}

// ---------------------------------------------------------------------------
// The native call and its result

TEST(SolveNative, ResultsMapToOutcomes) {
    // The smallest double above 1e-9, to show that the residual bound includes 1e-9 itself.
    const double above = std::nextafter(1e-9, 1.0);
    struct Case {
        const char* what;
        std::optional<NativeResult> reply;  // nullopt: the model has no native entry
        const char* outcome;
        const char* message;
    };
    // A missing native entry or NotHandled gives the defect answer. Rejected gets the procedure
    // name prefixed and a full stop appended. A residual at most 1e-9 solves, while a larger, NaN
    // or infinite residual gives the failed-checks answer.
    const Case cases[] = {
        {"no native entry", std::nullopt, "INTERNAL_ERROR", defect_message.data()},
        {"not handled", NativeResult{NativeResult::NotHandled{}}, "INTERNAL_ERROR", defect_message.data()},
        {"rejected", NativeResult{NativeResult::Rejected{"step_size >= 1 and 0 <= epoch <= 1000 (whole numbers)"}},
         "INVALID_INPUT", "Mixed inputs: step_size >= 1 and 0 <= epoch <= 1000 (whole numbers)."},
        {"residual 0", solved({{"total", JsonValue::number(1.0)}}, 0.0), "SOLVED", ""},
        {"residual exactly 1e-9", solved({{"total", JsonValue::number(1.0)}}, 1e-9), "SOLVED", ""},
        {"residual just above 1e-9", solved({{"total", JsonValue::number(1.0)}}, above), "INTERNAL_ERROR",
         failed_checks_message.data()},
        {"residual NaN", solved({{"total", JsonValue::number(1.0)}}, kNaN), "INTERNAL_ERROR",
         failed_checks_message.data()},
        {"residual infinite", solved({{"total", JsonValue::number(1.0)}}, kInf), "INTERNAL_ERROR",
         failed_checks_message.data()},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.reply) f.native->reply = *c.reply;
        else f.pack.native = nullptr;
        const SolveResult r = f.run("mix", mix_inputs());
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
}

TEST(SolveNative, SolvedAnswerCarriesTheWholeRecord) {
    Fixture f;
    // Rows are given in a different order from the declared outputs, and include an undeclared
    // "extra", to show how rows are ordered and given units.
    f.native->reply = solved({{"count", JsonValue::integer(3)},
                              {"total", JsonValue::number(12.5)},
                              {"extra", JsonValue::boolean(true)},
                              {"first", json("[1.5, -0.0]")}},
                             0.0);
    RequestInputs inputs = mix_inputs(text_input("2"));
    inputs.emplace_back("mode", text_input("fast"));
    const SolveResult r = f.run("mix", inputs);
    // Rows keep the computation's order and carry the unit of their output's
    // kind; the phrase is the meaning of the first declared output.
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"SOLVED","message":"","value":12.5,"unit":"m^2","solved_for":"total",)"
              R"("si":[["x",2.0],["L",3000.0],["c",4.0]],)"
              R"("values":[["count",3,""],["total",12.5,"m^2"],["extra",true,""],["first",[1.5,-0.0],"m"]],)"
              R"("target":"total","phrase":"the first output","assumptions":["inputs are fixtures"],)"
              R"("name":"Mixed inputs","equation":"fake native"})");
    // Input rows are x, L, c and the text mode; they are kept on the result though the JSON leaves
    // them out.
    ASSERT_EQ(r.inputs.size(), 4u);
    EXPECT_EQ(r.inputs[1].unit, "m");
    EXPECT_EQ(r.inputs[3].name, "mode");
    EXPECT_EQ(r.inputs[3].text, "fast");
}

// A residual of 0.5 is above 1e-9. The answer drops value and values but keeps unit, solved_for,
// si and the procedure's record members.
TEST(SolveNative, FailedChecksKeepTheRecordButNotTheValues) {
    Fixture f;
    f.native->reply = solved({{"total", JsonValue::number(12.5)}}, 0.5);
    const SolveResult r = f.run("mix", mix_inputs());
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"INTERNAL_ERROR","message":"I computed a value but it did not pass the checks, so I )"
              R"(am not showing it.","value":null,"unit":"m^2","solved_for":"total",)"
              R"("si":[["x",2.0],["L",3000.0],["c",4.0]],"target":"total","phrase":"the first output",)"
              R"("assumptions":["inputs are fixtures"],"name":"Mixed inputs","equation":"fake native"})");
    EXPECT_EQ(r.inputs.size(), 3u);
}

// value is set only when the primary's row holds a finite number, and integers convert. Lists,
// texts, null, the literal 1e400 and a missing row leave it empty. The outcome is still SOLVED and
// the unit still comes from the kind.
TEST(SolveNative, PrimaryValueOnlyFromAFiniteNumber) {
    struct Case {
        const char* what;
        std::optional<JsonValue> total;  // nullopt: no row named like the primary
        std::optional<double> value;
    };
    const Case cases[] = {
        {"float", JsonValue::number(-2.5), -2.5},
        {"integer", JsonValue::integer(7), 7.0},
        {"list", json("[1, 2]"), std::nullopt},
        {"text", JsonValue::string("3"), std::nullopt},
        {"null", JsonValue(), std::nullopt},
        {"beyond the double range", JsonValue::number_literal("1e400"), std::nullopt},
        {"missing row", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<std::pair<std::string, JsonValue>> outputs = {{"first", JsonValue::number(1.0)}};
        if (c.total) outputs.emplace_back("total", *c.total);
        f.native->reply = solved(std::move(outputs), 0.0);
        const SolveResult r = f.run("mix", mix_inputs());
        EXPECT_EQ(r.outcome, "SOLVED") << c.what;
        EXPECT_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.unit, "m^2") << c.what;
    }
}

// ---------------------------------------------------------------------------
// Procedures computed from their output formulas

TEST(SolveFormulaOutputs, OutputsAreEvaluatedAndEquationsChecked) {
    // "area" is not native, so its outputs are evaluated from their formulas in SI. w = 2 and h =
    // 3 (from 300 cm) give A = 6 and P = 2 * (2 + 3) = 10, and the equation A = w h is checked.
    // The choice input appears only in the input rows, and with no assumptions declared that
    // member is left out.
    Fixture f;
    RequestInputs inputs = {{"w", text_input("2 m")}, {"shape", text_input("box")}, {"h", text_input("300 cm")}};
    const SolveResult r = f.run("area", inputs);
    EXPECT_EQ(f.native->calls, 0);
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"SOLVED","message":"","value":6.0,"unit":"m^2","solved_for":"A",)"
              R"("si":[["w",2.0],["h",3.0]],"values":[["A",6.0,"m^2"],["P",10.0,"m"]],)"
              R"("target":"A","phrase":"area","name":"Rectangle area","equation":"A = w h"})");
    ASSERT_EQ(r.inputs.size(), 3u);
    EXPECT_EQ(r.inputs[2].name, "shape");
    EXPECT_EQ(r.inputs[2].text, "box");
}

TEST(SolveFormulaOutputs, AnEquationThatDoesNotHoldFailsTheChecks) {
    Fixture f;
    // procedures[3] is "area". Adding 1 turns the check into 6 against 7, which fails; values are
    // emptied.
    f.pack.procedures[3].equations[0].rhs = tree(R"({"+": [{"*": [{"s": "w"}, {"s": "h"}]}, {"n": 1}]})");
    const SolveResult r = f.run("area", {{"w", int_input(2)}, {"h", int_input(3)}});
    EXPECT_EQ(r.outcome, "INTERNAL_ERROR");
    EXPECT_EQ(r.message, failed_checks_message);
    EXPECT_TRUE(r.values.empty());

    // An equation side that cannot be evaluated counts as an infinite ratio.
    Fixture g;
    g.pack.procedures[3].equations[0].rhs = tree(R"({"s": "nowhere"})");
    EXPECT_EQ(g.run("area", {{"w", int_input(2)}, {"h", int_input(3)}}).outcome, "INTERNAL_ERROR");
}

TEST(SolveFormulaOutputs, OtherTypesThanNumberAndChoiceAreNotSupported) {
    Fixture f;
    // w is given and h is missing, yet the unsupported vector type answers first, because it is
    // found while reading.
    const SolveResult r = f.run("area", {{"w", int_input(2)}, {"v", text_input("1 2")}});
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"INVALID_INPUT","message":"v: a vector input is not supported by this build.",)"
              R"("value":null,"unit":null})");
}

// One output y with a formula in a. No real value, or a result below the smallest normal double,
// is an input problem and quotes the estimated magnitude. 0^a with a = 1 solves to 0. A missing
// formula and the remaining formulas that cannot be evaluated give the defect answer.
TEST(SolveFormulaOutputs, OutcomesOfAnOutputFormula) {
    struct Case {
        const char* expr;  // nullptr: the output has no formula
        double a;
        const char* outcome;
        const char* message;
        const char* values;  // the "values" member when solved
    };
    // The rejection adds the one full stop after a value below the double range.
    const Case cases[] = {
        {R"({"s": "a"})", 2.5, "SOLVED", "", R"([["y",2.5,""]])"},
        {R"({"*": [{"n": -1}, {"s": "a"}]})", 0.0, "SOLVED", "", R"([["y",0.0,""]])"},
        {R"({"^": [{"s": "a"}, {"n": 0.5}]})", -4.0, "INVALID_INPUT",
         "Formula outputs: y has no real value for these inputs.", nullptr},
        {R"({"f": "exp", "a": [{"*": [{"n": -1000}, {"s": "a"}]}]})", 1.0, "INVALID_INPUT",
         "Formula outputs: with these inputs, y comes out at about 1e-435, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero.",
         nullptr},
        {R"({"^": [{"n": 10}, {"*": [{"n": -400}, {"s": "a"}]}]})", 1.0, "INVALID_INPUT",
         "Formula outputs: with these inputs, y comes out at about 1e-400, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero.",
         nullptr},
        // A subnormal result counts as effectively zero too.
        {R"({"*": [{"n": 1e-300}, {"s": "a"}]})", 1e-10, "INVALID_INPUT",
         "Formula outputs: with these inputs, y comes out at about 1e-310, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero.",
         nullptr},
        // A tiny value that is still a normal double is shown.
        {R"({"*": [{"n": 1e-300}, {"s": "a"}]})", 1e-7, "SOLVED", "", R"([["y",1e-307,""]])"},
        {R"({"^": [{"n": 0}, {"s": "a"}]})", 1.0, "SOLVED", "", R"([["y",0.0,""]])"},
        {nullptr, 1.0, "INTERNAL_ERROR", defect_message.data(), nullptr},
        {R"({"q": [0, 0]})", 1.0, "INTERNAL_ERROR", defect_message.data(), nullptr},
        {R"({"^": [{"s": "a"}, {"n": -1}]})", 0.0, "INTERNAL_ERROR", defect_message.data(), nullptr},
        {R"({"s": "unknown"})", 1.0, "INTERNAL_ERROR", defect_message.data(), nullptr},
    };
    for (const Case& c : cases) {
        Fixture f;
        // procedures[4] is "formulas"; its single output y receives each case's formula.
        auto& output = f.pack.procedures[4].outputs[0];
        if (c.expr) output.expr = tree(c.expr);
        else output.expr.reset();
        const SolveResult r = f.run("formulas", {{"a", float_input(c.a)}});
        EXPECT_EQ(r.outcome, c.outcome) << (c.expr ? c.expr : "no formula");
        EXPECT_EQ(r.message, c.message) << (c.expr ? c.expr : "no formula");
        if (c.values) {
            // The values member is written only for a solved answer, so it is looked up in the
            // value form.
            const JsonValue answer = solve_result_json_value(r);
            const JsonValue* values = answer.find("values");
            EXPECT_EQ(values ? write_json(*values) : std::string(), c.values);
        }
    }
}

// ---------------------------------------------------------------------------
// Helpers of the road

TEST(SolveHelpers, KindUnitText) {
    // A dimensionless kind gives an empty unit text even though the model writes "1". An unknown
    // or empty kind name, or an empty KindMap, also gives "".
    const ModelPack& pack = fixture_pack();
    EXPECT_EQ(kind_unit_text(pack, "number"), "");  // although the model gives it the unit 1
    EXPECT_EQ(kind_unit_text(pack, "length"), "m");
    EXPECT_EQ(kind_unit_text(pack, "temperature_step"), "K");
    EXPECT_EQ(kind_unit_text(pack, "missing"), "");
    EXPECT_EQ(kind_unit_text(pack, ""), "");
    EXPECT_EQ(kind_unit_text(KindMap{}, "number"), "");
}

// Empty pieces are kept, so separators still surround them: "a; ; c".
TEST(SolveHelpers, JoinTexts) {
    EXPECT_EQ(join_texts({}, ", "), "");
    const std::vector<std::string> one = {"a"};
    EXPECT_EQ(join_texts(one, ", "), "a");
    const std::vector<std::string> three = {"a", "", "c"};
    EXPECT_EQ(join_texts(three, "; "), "a; ; c");
}

// The first insert of a name returns nullopt. A second insert replaces the stored argument and
// returns the old one, leaving a single entry under the name.
TEST(SolveHelpers, InsertProcedureArgGivesTheReplacedArgument) {
    ArgMap args;
    EXPECT_FALSE(insert_procedure_arg(args, "a", ProcedureArg{ProcedureArg::Number{1.0}}).has_value());
    const auto replaced = insert_procedure_arg(args, "a", ProcedureArg{ProcedureArg::Text{"t"}});
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(std::get<ProcedureArg::Number>(replaced->data).value, 1.0);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(std::get<ProcedureArg::Text>(args.at("a").data).value, "t");
}

// Rows keep the order of the outputs handed in. Each row takes the unit of the first declared
// output with that symbol, so "a" gets m from length, not area. Undeclared "z" and dimensionless
// "n" get "".
TEST(SolveHelpers, AnswerRowsTakeTheUnitOfTheFirstOutputWithTheirSymbol) {
    Procedure procedure;
    procedure.outputs = {{"a", "length", "first a", std::nullopt},
                         {"a", "area", "second a", std::nullopt},
                         {"n", "number", "n", std::nullopt}};
    const auto rows = answer_rows_from_outputs(
        {{"n", JsonValue::integer(1)}, {"a", JsonValue::number(2.0)}, {"z", JsonValue::string("t")}}, procedure,
        fixture_pack().kinds);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "n");
    EXPECT_EQ(rows[0].unit, "");
    EXPECT_EQ(rows[1].unit, "m");
    EXPECT_EQ(write_json(rows[1].value), "2.0");
    EXPECT_EQ(rows[2].unit, "");
}

// value comes from the primary's row, but phrase is the meaning of the first declared output. Here
// that is "true positives", not the primary's own meaning.
TEST(SolveHelpers, PhraseIsTheMeaningOfTheFirstDeclaredOutput) {
    Procedure procedure;
    procedure.name = "Threshold metrics";
    procedure.primary = "precision";
    procedure.outputs = {{"TP", "number", "true positives", std::nullopt},
                         {"precision", "number", "precision", std::nullopt}};
    const SolveResult r = procedure_answer(procedure, {{"TP", JsonValue::integer(3), ""},
                                                       {"precision", JsonValue::number(0.75), ""}},
                                           0.0, {}, {}, {}, {}, KindMap{});
    EXPECT_EQ(r.solved_for, "precision");
    EXPECT_EQ(r.target, "precision");
    EXPECT_EQ(r.value, 0.75);
    EXPECT_EQ(r.phrase, "true positives");
    EXPECT_EQ(r.unit, "");

    Procedure bare;
    bare.primary = "y";
    // With no outputs and no rows, phrase and unit are empty and value is unset.
    const SolveResult empty = procedure_answer(bare, {}, 0.0, {}, {}, {}, {}, KindMap{});
    EXPECT_EQ(empty.phrase, "");
    EXPECT_EQ(empty.unit, "");
    EXPECT_FALSE(empty.value.has_value());
}

TEST(SolveHelpers, FixedAnswers) {
    Procedure procedure;
    procedure.name = "Step learning-rate schedule";
    procedure.primary = "lr";
    // The reason is prefixed with the procedure name and ends with a full stop. The answer keeps
    // solved_for as the primary and the si list, -0.0 included.
    const SolveResult rejected =
        rejection_answer(procedure, {{"epoch", -0.0}}, "step_size >= 1 and 0 <= epoch <= 1000 (whole numbers)");
    EXPECT_EQ(solve_result_json(rejected),
              R"({"outcome":"INVALID_INPUT","message":"Step learning-rate schedule: step_size >= 1 and 0 <= epoch )"
              R"(<= 1000 (whole numbers).","value":null,"unit":null,"solved_for":"lr","si":[["epoch",-0.0]]})");

    // The defect answer has only outcome and message set.
    EXPECT_EQ(solve_result_json(defect_answer()),
              R"({"outcome":"INTERNAL_ERROR","message":"Internal error: this is a defect in the engine, not a )"
              R"(property of your question. Please report it with the question.","value":null,"unit":null})");

    Kind kind{"angular_speed", "rad/s", {}, false};
    // The kind name is shown with spaces for underscores, and the example uses the kind's unit. A
    // JSON value is echoed as a number, so 2.50 shows as 2.5.
    EXPECT_EQ(unit_read_failure_answer(text_input("fast"), kind, "omega").message,
              "cannot read omega='fast': give a number and a unit of angular speed (e.g. '3 rad/s').");
    EXPECT_EQ(unit_read_failure_answer(json_input(json("[1, 2.50]")), kind, "w").message,
              "cannot read w=[1, 2.5]: give a number and a unit of angular speed (e.g. '3 rad/s').");
}

// ---------------------------------------------------------------------------
// Reading a request object

TEST(SolveRequestReading, InputsAsObjectOrArray) {
    // Object members keep their order. A string becomes text, an integer or float a typed number,
    // and any other JSON value is kept as JSON.
    const SolveRequest from_object =
        read_solve_request(json(R"({"key": "k", "inputs": {"b": "1 m", "a": 2, "c": 2.5, "d": [1]}, "target": "y"})"));
    EXPECT_EQ(from_object.key, "k");
    EXPECT_EQ(from_object.target, "y");
    ASSERT_EQ(from_object.inputs.size(), 4u);
    EXPECT_EQ(from_object.inputs[0].first, "b");
    EXPECT_EQ(*from_object.inputs[0].second.as_text(), "1 m");
    EXPECT_EQ(from_object.inputs[1].second.as_int(), 2);
    EXPECT_EQ(from_object.inputs[2].second.as_float(), 2.5);
    EXPECT_EQ(write_json(*from_object.inputs[3].second.as_json()), "[1]");

    const SolveRequest from_array =
        read_solve_request(json(R"({"key": 5, "inputs": [["a", 1], [2, "x"], "loose", ["only"], []], "target": null})"));
    EXPECT_EQ(from_array.key, "");
    EXPECT_FALSE(from_array.target.has_value());
    ASSERT_EQ(from_array.inputs.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "1"}, {"", "'x'"}, {"", "None"}, {"only", "None"}, {"", "None"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(from_array.inputs[i].first, expected[i].first) << i;
        EXPECT_EQ(input_value_text(from_array.inputs[i].second), expected[i].second) << i;
    }

    // Inputs that are neither an object nor an array, or a request that is not an object, give no
    // inputs.
    EXPECT_TRUE(read_solve_request(json(R"({"key": "k", "inputs": "x=1"})")).inputs.empty());
    EXPECT_TRUE(read_solve_request(json(R"([1, 2])")).inputs.empty());
}

TEST(SolveRequestReading, AtMostTheGivenNumberOfInputs) {
    std::string text = R"({"key": "k", "inputs": {)";
    // Builds {"i0": 0, "i1": 1, ..., "i69": 69}, 70 members in all.
    for (int i = 0; i < 70; ++i) text += (i ? ",\"i" : "\"i") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}}";
    // With a limit of 64, the first 64 members are kept in order; without a limit, all 70 are
    // read.
    const SolveRequest request = read_solve_request(json(text), 64);
    ASSERT_EQ(request.inputs.size(), 64u);
    EXPECT_EQ(request.inputs.back().first, "i63");
    EXPECT_EQ(read_solve_request(json(text)).inputs.size(), 70u);
}

}  // namespace
}  // namespace zv
