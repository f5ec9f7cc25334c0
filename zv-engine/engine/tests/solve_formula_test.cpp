/*
 * Exercises the formula path of solve against one small JSON model pack that is parsed once and
 * shared by every test. Each request is a list of named inputs, mostly texts, passed with an
 * optional target to solve(). The tests check the outcome code and the exact message, the SI
 * values kept in input order, defaults and their assumptions, and the recorded input texts. They
 * also check how quantity names resolve to symbols, the JSON that solve_result_json writes, and
 * the small text builders used in messages. Most tests are tables of cases run under SCOPED_TRACE,
 * so a failure names its case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zv/pack/model_pack_loader.hpp"
#include <zv/pack/pack_lookups.hpp>
#include "zv/request/input_value.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/solve.hpp"
#include "zv/solve/solve_formula.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv::solve_formula_test {
namespace {

// A model of relations: motion (signs, labels, roles, a default with an
// assumption), warming (a temperature difference defaulted in °C), a spring
// (a default without assumption and one without unit), two roots of a
// square, a form beyond the double range, a difference of nearly equal
// values with and without its stable variant, a Lambert W form, and a
// relation whose units are not checked.
constexpr const char* fixture_model = R"json({
  "kinds": {
    "number": {"unit": "1", "dim": []},
    "length": {"unit": "m", "dim": ["0", "1"]},
    "area": {"unit": "m^2", "dim": ["0", "2"]},
    "time": {"unit": "s", "dim": ["0", "0", "1"]},
    "speed": {"unit": "m/s", "dim": ["0", "1", "-1"]},
    "acceleration": {"unit": "m/s^2", "dim": ["0", "1", "-2"]},
    "force": {"unit": "N", "dim": ["1", "1", "-2"]},
    "stiffness": {"unit": "N/m", "dim": ["1", "0", "-2"]},
    "angle": {"unit": "rad", "dim": ["0", "0", "0", "0", "0", "0", "0", "1"]},
    "temperature": {"unit": "K", "dim": ["0", "0", "0", "0", "1"]},
    "temperature_difference": {"unit": "K", "dim": ["0", "0", "0", "0", "1"], "difference": true}
  },
  "labels": {
    "initial speed": ["speed", "initial"],
    "launch speed": ["speed", "launch"],
    "time taken": ["time", "elapsed"],
    "speed of travel": ["speed", "plain"]
  },
  "relations": [
    {"key": "uniform_motion", "name": "Uniform motion", "equation": "d = v t", "lhs": "d",
     "dimensions_consistent": true, "assumptions": ["constant speed"], "requires": ["straight_line"],
     "symbols": {"d": {"kind": "length", "sign": "nonnegative", "desc": "distance travelled"},
                 "v": {"kind": "speed"},
                 "t": {"kind": "time", "sign": "positive", "desc": "Elapsed Time"}},
     "order": ["d", "v", "t"],
     "forms": {"d": [{"form": {"*": [{"s": "v"}, {"s": "t"}]}, "terms": [], "bounded_terms": []}],
               "v": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}],
               "t": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "v"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "d"}, {"*": [{"n": -1}, {"s": "v"}, {"s": "t"}]}], "residual_bounded": []},

    {"key": "unchecked_motion", "name": "Unchecked motion", "equation": "d = v t", "lhs": "d",
     "symbols": {"d": {"kind": "length"}, "v": {"kind": "speed"}, "t": {"kind": "time"}},
     "order": ["d", "v", "t"],
     "forms": {"d": [{"form": {"*": [{"s": "v"}, {"s": "t"}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "d"}, {"*": [{"n": -1}, {"s": "v"}, {"s": "t"}]}], "residual_bounded": []},

    {"key": "accelerated_motion", "name": "Accelerated motion", "equation": "v = u + a t", "lhs": "v",
     "dimensions_consistent": true,
     "symbols": {"v": {"kind": "speed", "role": "final", "desc": "final speed"},
                 "u": {"kind": "speed", "role": "initial",
                       "default": {"value": 0, "unit": "m/s", "assumption": "starts from rest"}},
                 "a": {"kind": "acceleration"},
                 "t": {"kind": "time", "sign": "positive"}},
     "order": ["v", "u", "a", "t"],
     "forms": {"v": [{"form": {"+": [{"s": "u"}, {"*": [{"s": "a"}, {"s": "t"}]}]}, "terms": [], "bounded_terms": []}],
               "t": [{"form": {"*": [{"+": [{"s": "v"}, {"*": [{"n": -1}, {"s": "u"}]}]}, {"^": [{"s": "a"}, {"n": -1}]}]},
                      "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "v"}, {"*": [{"n": -1}, {"s": "u"}]}, {"*": [{"n": -1}, {"s": "a"}, {"s": "t"}]}],
     "residual_bounded": []},

    {"key": "warming", "name": "Warming", "equation": "T1 = T0 + dT", "lhs": "T1", "dimensions_consistent": true,
     "assumptions": ["no phase change"],
     "symbols": {"T1": {"kind": "temperature", "role": "final", "desc": "final temperature"},
                 "T0": {"kind": "temperature", "role": "initial", "desc": "initial temperature"},
                 "dT": {"kind": "temperature_difference",
                        "default": {"value": " 5 ", "unit": "°C", "assumption": "warmed by five degrees"}}},
     "order": ["T1", "T0", "dT"],
     "forms": {"T1": [{"form": {"+": [{"s": "T0"}, {"s": "dT"}]}, "terms": [], "bounded_terms": []}],
               "T0": [{"form": {"+": [{"s": "T1"}, {"*": [{"n": -1}, {"s": "dT"}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "T1"}, {"*": [{"n": -1}, {"s": "T0"}]}, {"*": [{"n": -1}, {"s": "dT"}]}],
     "residual_bounded": []},

    {"key": "warming_by_length", "name": "Warming", "equation": "T1 = T0 + dT", "lhs": "T1", "dimensions_consistent": true,
     "symbols": {"T1": {"kind": "temperature"}, "T0": {"kind": "temperature", "role": "initial"},
                 "dT": {"kind": "temperature_difference", "default": {"value": 5, "unit": "m"}}},
     "order": ["T1", "T0", "dT"],
     "forms": {"T1": [{"form": {"+": [{"s": "T0"}, {"s": "dT"}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "T1"}, {"*": [{"n": -1}, {"s": "T0"}]}, {"*": [{"n": -1}, {"s": "dT"}]}],
     "residual_bounded": []},

    {"key": "spring", "name": "Spring", "equation": "F = k x", "lhs": "F", "dimensions_consistent": true,
     "symbols": {"F": {"kind": "force", "desc": "spring force"},
                 "k": {"kind": "stiffness", "sign": "positive", "default": {"value": "0.5", "unit": "kN/m"}},
                 "x": {"kind": "length", "desc": "extension", "default": {"value": 1, "unit": ""}}},
     "order": ["F", "k", "x"],
     "forms": {"x": [{"form": {"*": [{"s": "F"}, {"^": [{"s": "k"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}],
               "k": [{"form": {"*": [{"s": "F"}, {"^": [{"s": "x"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "F"}, {"*": [{"n": -1}, {"s": "k"}, {"s": "x"}]}], "residual_bounded": []},

    {"key": "square", "name": "Square", "equation": "A = s^2", "lhs": "s", "dimensions_consistent": true,
     "symbols": {"A": {"kind": "area", "sign": "positive"}, "s": {"kind": "length", "desc": "side"}},
     "order": ["A", "s"],
     "forms": {"s": [{"form": {"^": [{"s": "A"}, {"n": 0.5}]}, "terms": [], "bounded_terms": []},
                     {"form": {"*": [{"n": -1}, {"^": [{"s": "A"}, {"n": 0.5}]}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "A"}, {"*": [{"n": -1}, {"^": [{"s": "s"}, {"n": 2}]}]}], "residual_bounded": []},

    {"key": "decades", "name": "Decades", "equation": "y = 10^x", "lhs": "y", "dimensions_consistent": true,
     "symbols": {"x": {"kind": "number"}, "y": {"kind": "length", "desc": "reach"}},
     "order": ["x", "y"],
     "forms": {"y": [{"form": {"^": [{"n": 10}, {"s": "x"}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "y"}, {"*": [{"n": -1}, {"^": [{"n": 10}, {"s": "x"}]}]}], "residual_bounded": []},

    {"key": "chord_gap", "name": "Chord gap", "equation": "y = 1 - cos(theta)", "lhs": "y",
     "dimensions_consistent": true,
     "symbols": {"theta": {"kind": "angle"}, "y": {"kind": "length", "desc": "gap"}},
     "order": ["theta", "y"],
     "forms": {"y": [{"form": {"+": [{"n": 1}, {"*": [{"n": -1}, {"f": "cos", "a": [{"s": "theta"}]}]}]},
                      "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "y"}, {"n": -1}, {"f": "cos", "a": [{"s": "theta"}]}], "residual_bounded": []},

    {"key": "stable_chord_gap", "name": "Chord gap", "equation": "y = 1 - cos(theta)", "lhs": "y",
     "dimensions_consistent": true,
     "symbols": {"theta": {"kind": "angle"}, "y": {"kind": "length", "desc": "gap"}},
     "order": ["theta", "y"],
     "forms": {"y": [{"form": {"+": [{"n": 1}, {"*": [{"n": -1}, {"f": "cos", "a": [{"s": "theta"}]}]}]},
                      "variants": [{"*": [{"n": 2}, {"^": [{"f": "sin", "a": [{"*": [{"q": [1, 2]}, {"s": "theta"}]}]}, {"n": 2}]}]}],
                      "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "y"}, {"n": -1}, {"f": "cos", "a": [{"s": "theta"}]}], "residual_bounded": []},

    {"key": "product_log", "name": "Product log", "equation": "y exp(y) = x", "lhs": "y",
     "dimensions_consistent": true,
     "symbols": {"x": {"kind": "number"}, "y": {"kind": "number"}},
     "order": ["x", "y"],
     "forms": {"y": [{"form": {"f": "LambertW", "a": [{"s": "x"}]}, "terms": [], "bounded_terms": []},
                     {"form": {"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"*": [{"s": "y"}, {"f": "exp", "a": [{"s": "y"}]}]}, {"*": [{"n": -1}, {"s": "x"}]}],
     "residual_bounded": []}
  ]
})json";

// Returns the fixture pack, parsed on first use by a lambda that initializes a function-local
// static, so the parse runs once and the same const pack is shared by every test.
const ModelPack& model() {
    static const ModelPack pack = [] {
        auto loaded = load_model_pack(fixture_model);
        // error() is read only when the load produced no value. A failed parse is a non-fatal
        // expectation here, so the failure is reported with its parser message rather than
        // aborting.
        EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error());
        // On success the parsed pack is moved into the static. On failure an empty ModelPack keeps
        // the static initialized, so later tests fail on their own checks.
        return loaded ? std::move(*loaded) : ModelPack{};
    }();
    return pack;
}

// Builds request inputs from name and text pairs in the given order, each wrapped as a text input.
// Repeated names are kept, so a test can pass the same quantity twice under different names.
RequestInputs inputs_of(std::initializer_list<std::pair<const char*, const char*>> texts) {
    RequestInputs out;
    for (const auto& [name, text] : texts) out.emplace_back(name, text_input(text));
    return out;
}

// Solves against the shared pack. With no target, solve() itself picks the quantity to compute, as
// TargetChoice shows.
SolveResult run(const char* key, const RequestInputs& inputs, std::optional<std::string> target = std::nullopt) {
    return solve(model(), key, inputs, target);
}

// ---------------------------------------------------------------------------
// Solved answers and their JSON form

TEST(SolveFormula, SolvedAnswerCarriesTheWholeRecord) {
    // Mixes a text input with an integer input for t, so the record shows how a bare number is
    // read and written back.
    RequestInputs inputs = inputs_of({{"v", "3 m/s"}});
    inputs.emplace_back("t", int_input(2));
    const SolveResult r = run("uniform_motion", inputs);
    // Worked case: d = 3 m/s × 2 s = 6 m. The phrase is d's description. The second assumption
    // comes from the relation's "straight_line" requirement, with the underscore read as a blank.
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"SOLVED","message":"","value":6.0,"unit":"m","solved_for":"d",)"
              R"("si":[["v",3.0],["t",2.0]],"target":"d","phrase":"distance travelled",)"
              R"("assumptions":["constant speed","the situation is: straight line"],)"
              R"("name":"Uniform motion","equation":"d = v t"})");
    ASSERT_EQ(r.inputs.size(), 2u);
    EXPECT_EQ(r.inputs[0].name, "v");
    EXPECT_EQ(r.inputs[0].unit, "m/s");
    EXPECT_EQ(r.inputs[0].si, 3.0);
    EXPECT_EQ(r.inputs[0].text, "3 m/s");
    EXPECT_EQ(r.inputs[1].text, "2 s");  // a bare number takes the kind's unit
}

// "90 min" and "Elapsed Time" both resolve to t. The later 0.5 h = 1800 s replaces 5400 s, yet t
// keeps its first place before v.
TEST(SolveFormula, InputsConvertToSiAndKeepTheirTexts) {
    // km/h to m/s, a later value replacing an earlier one at its first place.
    const SolveResult r =
        run("uniform_motion", inputs_of({{"t", "90 min"}, {"speed", "36 km/h"}, {"Elapsed Time", "0.5 h"}}));
    // Worked case: 36 km/h = 10 m/s, so d = 10 × 1800 = 18000 m.
    ASSERT_EQ(r.outcome, "SOLVED") << r.message;
    EXPECT_EQ(r.si, (SiList{{"t", 1800.0}, {"v", 10.0}}));
    EXPECT_DOUBLE_EQ(*r.value, 18000.0);
    ASSERT_EQ(r.inputs.size(), 2u);
    // The recorded text is the later input, 0.5 h, not the 90 min it replaced.
    EXPECT_EQ(r.inputs[0].text, "0.5 h");
    EXPECT_EQ(r.inputs[1].text, "36 km/h");

    // Six significant digits in the recorded text.
    const SolveResult precise = run("uniform_motion", inputs_of({{"v", "1.23456789 m/s"}, {"t", "1 s"}}));
    ASSERT_EQ(precise.inputs.size(), 2u);
    EXPECT_EQ(precise.inputs[0].text, "1.23457 m/s");
}

// Covers defaults on temperature relations and on the spring, including how defaults enter the
// result's assumptions and input texts.
TEST(SolveFormula, TemperaturesAndDefaults) {
    // 20 °C is 293.15 K; the default of five degrees is a difference, so it
    // is 5 K, not 278.15 K.
    const SolveResult warmed = run("warming", inputs_of({{"T0", "20 °C"}}));
    ASSERT_EQ(warmed.outcome, "SOLVED") << warmed.message;
    EXPECT_EQ(warmed.solved_for, "T1");
    // Worked case: 293.15 K + 5 K = 298.15 K, with the default dT applied as a difference.
    EXPECT_DOUBLE_EQ(*warmed.value, 298.15);
    // Given inputs come first in the SI list; a default that was applied follows them.
    EXPECT_EQ(warmed.si, (SiList{{"T0", 293.15}, {"dT", 5.0}}));
    EXPECT_EQ(warmed.assumptions, (std::vector<std::string>{"no phase change", "warmed by five degrees"}));
    ASSERT_EQ(warmed.inputs.size(), 2u);
    EXPECT_EQ(warmed.inputs[0].text, "20 °C");
    EXPECT_EQ(warmed.inputs[1].name, "dT");
    EXPECT_EQ(warmed.inputs[1].unit, "K");
    // A default's recorded text is "default: " followed by its assumption.
    EXPECT_EQ(warmed.inputs[1].text, "default: warmed by five degrees");

    // A difference given in °C also takes no offset; a given value wins over
    // the default, whose assumption is then not made.
    const SolveResult given = run("warming", inputs_of({{"T0", "300 K"}, {"dT", "10 °C"}}));
    ASSERT_EQ(given.outcome, "SOLVED") << given.message;
    EXPECT_DOUBLE_EQ(*given.value, 310.0);
    // Only the relation's own assumption remains, because dT was given.
    EXPECT_EQ(given.assumptions, (std::vector<std::string>{"no phase change"}));

    // Solving for the initial temperature uses the default too.
    const SolveResult back = run("warming", inputs_of({{"T1", "300 K"}}), "T0");
    ASSERT_EQ(back.outcome, "SOLVED") << back.message;
    EXPECT_DOUBLE_EQ(*back.value, 295.0);

    // A default without assumption is named; a default in kN/m is converted.
    const SolveResult spring = run("spring", inputs_of({{"F", "10 N"}}));
    ASSERT_EQ(spring.outcome, "SOLVED") << spring.message;
    EXPECT_EQ(spring.solved_for, "x");
    EXPECT_DOUBLE_EQ(*spring.value, 0.02);
    EXPECT_EQ(spring.si, (SiList{{"F", 10.0}, {"k", 500.0}}));
    // A default without an assumption text is reported as "default " followed by the symbol name.
    EXPECT_EQ(spring.assumptions, (std::vector<std::string>{"default k"}));
    ASSERT_EQ(spring.inputs.size(), 2u);
    // An empty assumption still leaves the "default: " prefix in the recorded text.
    EXPECT_EQ(spring.inputs[1].text, "default: ");
}

// Defaults that do not apply leave their symbol missing. The expected messages list the missing
// symbol with its description or kind and its unit. They add an example call naming every symbol
// except the target.
TEST(SolveFormula, DefaultsThatCannotApplyLeaveTheirSymbolMissing) {
    struct Case {
        const char* name;
        const char* key;
        RequestInputs inputs;
        std::optional<std::string> target;
        std::string message;
    };
    // In the first case the default is in m, which cannot be a temperature difference, so dT stays
    // missing. In the second, the target is k, and x is needed because its default has no unit.
    const Case cases[] = {
        {"a default whose unit does not fit its kind", "warming_by_length", inputs_of({{"T0", "300 K"}}),
         std::nullopt,
         "warming_by_length needs dT (temperature_difference, K). Example: solve('warming_by_length', T0='... K', "
         "dT='... K')."},
        {"a default without a unit", "spring", inputs_of({{"F", "10 N"}}), "k",
         "spring needs x (extension, m). Example: solve('spring', F='... N', x='... m')."},
    };
    for (const Case& c : cases) {
        // Tags any failure below with the case name, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        const SolveResult r = run(c.key, c.inputs, c.target);
        EXPECT_EQ(r.outcome, "NEEDS_INPUT");
        EXPECT_EQ(r.message, c.message);
    }
}

// ---------------------------------------------------------------------------
// Names of quantities

TEST(ResolveQuantityName, SymbolsKindsRolesLabelsAndDescriptions) {
    // The relations are dereferenced without checks; the fixture defines both keys.
    const ModelPack& pack = model();
    const Relation& motion = *find_relation(pack, "uniform_motion");
    const Relation& accelerated = *find_relation(pack, "accelerated_motion");
    struct Case {
        const Relation* relation;
        const char* name;
        std::optional<std::string> symbol;
    };
    // Going by the cases, a name can match a symbol exactly, or its kind if unique, or
    // "kind/role", or a description, or a label. Text other than a bare symbol or "kind/role" is
    // trimmed, lower-cased and has "_" read as a blank. A label whose role no symbol holds falls
    // back to its kind alone. When that kind is not unique, nothing is resolved.
    const Case cases[] = {
        {&motion, "v", "v"},
        {&motion, "speed", "v"},                      // the only symbol of that kind
        {&motion, "  Speed ", "v"},                   // trimmed and lower-cased
        {&motion, "elapsed_time", "t"},               // a description, "_" read as a blank
        {&motion, "  ELAPSED time", "t"},
        {&motion, "speed of travel", "v"},            // a label with its role
        {&motion, "time taken", "t"},                 // a label whose role no symbol has: the kind alone
        {&motion, "speed/plain", "v"},
        {&motion, "speed/", "v"},                     // no role means plain
        {&motion, "mass", std::nullopt},
        {&motion, "V", std::nullopt},                 // symbol names are exact
        {&accelerated, "speed/initial", "u"},
        {&accelerated, "speed/final", "v"},
        {&accelerated, "speed", std::nullopt},        // two speeds
        {&accelerated, "speed/", std::nullopt},       // neither is plain
        {&accelerated, "Speed/initial", std::nullopt},  // kind and role are exact
        {&accelerated, "Initial_Speed", "u"},         // through a label
        {&accelerated, "launch speed", std::nullopt},  // a label role nobody has, and two speeds
        {&accelerated, "final speed", "v"},
        {&accelerated, "acceleration", "a"},
    };
    // The failure message names the relation and the quoted name, since the same names are tried
    // on two relations.
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_quantity_name(c.relation->symbols, pack, c.name), c.symbol)
            << c.relation->key << " / '" << c.name << "'";
    }
}

// ---------------------------------------------------------------------------
// Outcomes of the formula path

TEST(SolveFormula, RequestsThatCannotBeRead) {
    // Covers requests rejected before any value is computed: unknown names, unreadable values,
    // wrong units, bad targets and missing quantities.
    struct Case {
        const char* name;
        const char* key;
        RequestInputs inputs;
        std::optional<std::string> target;
        std::string outcome;
        std::string message;
    };
    // An input that is a JSON array rather than text; its message quotes it as [].
    RequestInputs list_value;
    list_value.emplace_back("v", json_input(JsonValue::array()));
    // The symbol listing shared by several expected messages, giving each symbol with its kind and
    // SI unit.
    const std::string motion_symbols = "d (length, m), v (speed, m/s), t (time, s)";
    // The unreadable-value messages quote the name as given, such as "speed". The wrong-unit
    // messages print the kind name with blanks, as in "temperature difference". A target named by
    // its description still clashes with a given d. With only d given and no target, both v and t
    // are missing and the example omits d.
    const Case cases[] = {
        {"an unknown input", "uniform_motion", inputs_of({{"w", "1 m"}}), std::nullopt, "INVALID_INPUT",
         "'w' is not an input of uniform_motion. It takes: " + motion_symbols + "."},
        {"roles in the list of symbols", "accelerated_motion", inputs_of({{"speed", "1 m/s"}}), std::nullopt,
         "INVALID_INPUT",
         "'speed' is not an input of accelerated_motion. It takes: v (speed/final, m/s), u (speed/initial, m/s), "
         "a (acceleration, m/s^2), t (time, s)."},
        {"a later unknown input after a good one", "uniform_motion", inputs_of({{"v", "1 m/s"}, {"x", "2"}}),
         std::nullopt, "INVALID_INPUT", "'x' is not an input of uniform_motion. It takes: " + motion_symbols + "."},
        {"a quantity without a number", "uniform_motion", inputs_of({{"v", "fast"}}), std::nullopt,
         "INVALID_INPUT", "cannot read v='fast': give a number and a unit of speed (e.g. '3 m/s')."},
        {"a value that is no quantity", "uniform_motion", list_value, std::nullopt, "INVALID_INPUT",
         "cannot read v=[]: give a number and a unit of speed (e.g. '3 m/s')."},
        {"an unknown unit", "uniform_motion", inputs_of({{"speed", "3 furlongs"}}), std::nullopt, "INVALID_INPUT",
         "cannot read speed='3 furlongs': give a number and a unit of speed (e.g. '3 m/s')."},
        {"a unit of another dimension", "uniform_motion", inputs_of({{"speed", "3 kg"}}), std::nullopt,
         "INVALID_INPUT", "speed is a speed: its unit must be like m/s, not 'kg'."},
        {"a difference kind named with blanks", "warming", inputs_of({{"dT", "3 m"}}), std::nullopt,
         "INVALID_INPUT", "dT is a temperature difference: its unit must be like K, not 'm'."},
        {"an unknown target", "uniform_motion", inputs_of({{"v", "1 m/s"}}), "mass", "INVALID_INPUT",
         "target 'mass' is not a quantity of uniform_motion. It has: " + motion_symbols + "."},
        {"a target that is given", "uniform_motion", inputs_of({{"d", "1 m"}, {"t", "1 s"}}), "distance travelled",
         "INVALID_INPUT", "d is given as an input and asked for as the target."},
        {"nothing left to compute", "uniform_motion", inputs_of({{"d", "1 m"}, {"v", "1 m/s"}, {"t", "1 s"}}),
         std::nullopt, "INVALID_INPUT",
         "every quantity of uniform_motion is given; leave out the one to compute (or pass target=)."},
        {"a missing quantity besides the target", "uniform_motion", inputs_of({{"v", "1 m/s"}}), std::nullopt,
         "NEEDS_INPUT",
         "uniform_motion needs t (Elapsed Time, s). Example: solve('uniform_motion', v='... m/s', t='... s')."},
        {"no target to choose: the main symbol is left out of the example", "uniform_motion",
         inputs_of({{"d", "6 m"}}), std::nullopt, "NEEDS_INPUT",
         "uniform_motion needs v (speed, m/s), t (Elapsed Time, s). Example: solve('uniform_motion', "
         "v='... m/s', t='... s')."},
        {"a named target, and the rest missing", "uniform_motion", {}, "t", "NEEDS_INPUT",
         "uniform_motion needs d (distance travelled, m), v (speed, m/s). Example: solve('uniform_motion', "
         "d='... m', v='... m/s')."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult r = run(c.key, c.inputs, c.target);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        // These answers carry only their outcome and message.
        EXPECT_FALSE(r.solved_for.has_value());
        EXPECT_TRUE(r.si.empty());
    }
}

// Failures found after the inputs are read keep solved_for and the SI inputs in their JSON. Their
// value and unit are null, and they have no target, phrase, name or equation fields.
TEST(SolveFormula, FailuresToSolveCarryTheTargetAndTheInputs) {
    struct Case {
        const char* name;
        const char* key;
        RequestInputs inputs;
        std::string json;
    };
    // Worked cases: √4 gives the two forms 2 and −2. For x = −0.2, which lies between −1/e and 0,
    // both Lambert W branches are real, about −0.2592 and −2.543. 10^400 exceeds the largest
    // double, about 1.8e308. For −100 cm, the input is converted to −1 m and checked against d's
    // nonnegative sign, and the message quotes the text as given. A has no forms in the square
    // relation.
    const Case cases[] = {
        {"two roots", "square", inputs_of({{"A", "4 m^2"}}),
         R"({"outcome":"AMBIGUOUS","message":"Square: these inputs allow 2 values of side (s): 2 m, -2 m. The )"
         R"(formula alone cannot choose between them; use a capability or a condition that tells them apart.",)"
         R"("value":null,"unit":null,"solved_for":"s","si":[["A",4.0]]})"},
        {"two branches", "product_log", inputs_of({{"x", "-0.2"}}),
         R"({"outcome":"AMBIGUOUS","message":"Product log: these inputs allow 2 values of number (y): -0.2592, )"
         R"(-2.543. The formula alone cannot choose between them; use a capability or a condition that tells )"
         R"(them apart.","value":null,"unit":null,"solved_for":"y","si":[["x",-0.2]]})"},
        {"beyond the double range", "decades", inputs_of({{"x", "400"}}),
         R"({"outcome":"OUT_OF_SCOPE","message":"Decades: with these inputs, reach (y) comes out at about 1e400 )"
         R"(m, larger than the largest number this program can represent (about 1e308).","value":null,)"
         R"("unit":null,"solved_for":"y","si":[["x",400.0]]})"},
        {"a given value of the wrong sign, quoted as given", "uniform_motion",
         inputs_of({{"d", "-100 cm"}, {"v", "2 m/s"}}),
         R"({"outcome":"INVALID_INPUT","message":"Uniform motion: distance travelled (d) must be zero or more, )"
         R"(but it was given as -100 cm. Check this input.","value":null,"unit":null,"solved_for":"t",)"
         R"("si":[["d",-1.0],["v",2.0]]})"},
        {"a target without forms", "square", inputs_of({{"s", "2 m"}}),
         R"({"outcome":"INVALID_INPUT","message":"Square: with these inputs, no real value of area (A) )"
         R"(satisfies the formula (it would need, for example, the square root or logarithm of a negative )"
         R"(number, or a division by zero). These inputs cannot all hold at once: check each value and its )"
         R"(unit.","value":null,"unit":null,"solved_for":"A","si":[["s",2.0]]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole JSON string is compared, so field order and number formatting are pinned as
        // well.
        EXPECT_EQ(solve_result_json(run(c.key, c.inputs)), c.json);
    }
}

// The small-angle cases check that a result with too few certain digits is reported rather than
// shown, and that the stable variant avoids it.
TEST(SolveFormula, FewCertainDigitsAreOutOfScope) {
    // 1 - cos(theta) for a small angle: its bound of about 1.55e-15 is a
    // relative 3.5e-4 at 3e-6 rad (three digits) and 0.078 at 2e-7 rad (none).
    const SolveResult three = run("chord_gap", inputs_of({{"theta", "3e-6 rad"}}));
    // Worked case: 1 − cos(3e-6) ≈ 4.5e-12, and 1.55e-15 / 4.5e-12 ≈ 3.4e-4 relative, which leaves
    // about three digits.
    EXPECT_EQ(three.outcome, "OUT_OF_SCOPE");
    EXPECT_EQ(three.message,
              "Chord gap: with these inputs only about 3 significant digits of gap (y) are certain (nearly equal "
              "quantities cancel in the formula): gap ≈ 4.5e-12 m. Give the inputs with more significant digits, "
              "or check that they are not almost equal by mistake.");
    EXPECT_EQ(three.solved_for, "y");
    EXPECT_EQ(three.si, (SiList{{"theta", 3e-6}}));
    // An OUT_OF_SCOPE answer keeps solved_for and SI inputs but shows no value.
    EXPECT_FALSE(three.value.has_value());

    // At 2e-7 rad the gap is about 2e-14, so the bound is about 8% of it and no digit is certain;
    // the message then drops the approximate value.
    const SolveResult none = run("chord_gap", inputs_of({{"theta", "2e-7 rad"}}));
    EXPECT_EQ(none.outcome, "OUT_OF_SCOPE");
    EXPECT_EQ(none.message,
              "Chord gap: with these inputs gap (y) cannot be computed reliably: nearly equal quantities cancel in "
              "the formula. Give the inputs with more significant digits, or check that they are not almost equal "
              "by mistake.");

    // The stable variant of the same relation keeps every digit.
    const SolveResult stable = run("stable_chord_gap", inputs_of({{"theta", "3e-6 rad"}}));
    ASSERT_EQ(stable.outcome, "SOLVED") << stable.message;
    // Worked case: about θ²/2 − θ⁴/24 = 4.5e-12 − 3.375e-24, which matches this expected value.
    EXPECT_DOUBLE_EQ(*stable.value, 4.499999999996626e-12);
}

// The unchecked relation lacks "dimensions_consistent", so even a computable d is withheld.
TEST(SolveFormula, UnitsNotCheckedToAgreeAreNeverSolved) {
    const SolveResult r = run("unchecked_motion", inputs_of({{"v", "3 m/s"}, {"t", "2 s"}}));
    EXPECT_EQ(r.outcome, "INTERNAL_ERROR");
    EXPECT_EQ(r.message,
              "Unchecked motion: the formulas of this capability are not checked to agree in their units, so I am "
              "not showing a value. This is a defect in the model data; please report it with the question.");
    EXPECT_FALSE(r.value.has_value());
    // The JSON still records unit, target and SI inputs. The phrase falls back to the kind
    // "length" because d has no description, and there is no assumptions field because the
    // relation lists none.
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"INTERNAL_ERROR","message":")" + r.message +
                  R"(","value":null,"unit":"m","solved_for":"d","si":[["v",3.0],["t",2.0]],"target":"d",)"
                  R"("phrase":"length","name":"Unchecked motion","equation":"d = v t"})");
}

// Covers which quantity solve() computes when a target is named or left to it.
TEST(SolveFormula, TargetChoice) {
    struct Case {
        const char* name;
        const char* key;
        RequestInputs inputs;
        std::optional<std::string> target;
        std::string solved_for;
        double value;
    };
    // Worked cases: v = 6/2 = 3. Then t = 6/2 = 3, with "elapsed time" matched to t's description.
    // Then u defaults to 0, so v = 0 + 2 × 3 = 6. For x = 1 > 0 only the principal branch of
    // Lambert W is real, so the answer is not ambiguous.
    const Case cases[] = {
        {"the one unknown", "uniform_motion", inputs_of({{"d", "6 m"}, {"t", "2 s"}}), std::nullopt, "v", 3.0},
        {"a target named by its description", "uniform_motion", inputs_of({{"d", "6 m"}, {"v", "2 m/s"}}),
         "elapsed time", "t", 3.0},
        {"a default fills the only other unknown", "accelerated_motion", inputs_of({{"a", "2 m/s^2"}, {"t", "3 s"}}),
         std::nullopt, "v", 6.0},
        {"the principal branch alone", "product_log", inputs_of({{"x", "1"}}), std::nullopt, "y",
         0.5671432904097838},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult r = run(c.key, c.inputs, c.target);
        ASSERT_EQ(r.outcome, "SOLVED") << r.message;
        EXPECT_EQ(r.solved_for, c.solved_for);
        // In these cases the reported target is the solved symbol.
        EXPECT_EQ(r.target, c.solved_for);
        EXPECT_DOUBLE_EQ(*r.value, c.value);
    }
}

// ---------------------------------------------------------------------------
// The small builders

TEST(FormulaPathTexts, ListsAndRows) {
    // Checks the text builders directly, on the accelerated relation's symbols.
    const ModelPack& pack = model();
    const Relation& accelerated = *find_relation(pack, "accelerated_motion");
    // Symbols with a role are listed as "kind/role"; those without show the kind alone.
    EXPECT_EQ(relation_symbols_list(accelerated.symbols, pack.kinds),
              "v (speed/final, m/s), u (speed/initial, m/s), a (acceleration, m/s^2), t (time, s)");
    // The symbol named as the target, v, is left out of the example arguments.
    EXPECT_EQ(example_arguments(accelerated.symbols, pack.kinds, "v"),
              (std::vector<std::string>{"u='... m/s'", "a='... m/s^2'", "t='... s'"}));
    const std::vector<std::string> missing{"t", "v"};
    // Output follows the order of the missing list, t before v. Here a description, "final speed",
    // is preferred to "speed/final".
    EXPECT_EQ(needed_quantity_texts(accelerated.symbols, pack.kinds, missing),
              (std::vector<std::string>{"t (time, s)", "v (final speed, m/s)"}));
    const std::vector<std::string> tags{"closed_vessel", "dry"};
    // Situation tags read "_" as a blank, as in the solved assumptions above.
    EXPECT_EQ(situation_texts(tags), (std::vector<std::string>{"closed vessel", "dry"}));
    // An unknown kind yields an empty unit rather than an error.
    EXPECT_EQ(kind_unit_or_empty(pack.kinds, "number"), "1");
    EXPECT_EQ(kind_unit_or_empty(pack.kinds, "unknown"), "");
    // Symbols follow the relation's order list, so index 2 is a, which has no description and
    // gives its kind. Index 0 is v, which gives its description.
    EXPECT_EQ(relation_symbol_meaning(accelerated.symbols[2]), "acceleration");
    EXPECT_EQ(relation_symbol_meaning(accelerated.symbols[0]), "final speed");
}

}  // namespace
}  // namespace zv
