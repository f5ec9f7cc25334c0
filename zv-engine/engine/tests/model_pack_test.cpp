/*
 * Tests the model pack loader: load_model_pack turns one JSON text into a ModelPack holding kinds,
 * relations, procedures, labels, terms and forms, or else the text of the first error met. Small
 * builders wrap the members under test in a document. They fill in the kinds and relations the
 * loader insists on and give a minimal relation that the error cases then break one member at a
 * time. Most members are read leniently: a missing or mistyped value falls back to a default.
 * Dimensions, expressions, symbol kinds and default values are refused with a message instead.
 * Lookup helpers, the generic field readers and the native callback slot are tested on loaded
 * packs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "zv/native/arg_map.hpp"
#include "zv/pack/json_fields.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/pack/pack_lookups.hpp"

namespace zv::model_pack_test {
namespace {

// A document around the given members: kinds and relations are filled in
// unless the members name them.
std::string document(const std::string& members) {
    // A default member is added only when its quoted name appears nowhere in `members`, so naming
    // "kinds" even inside a nested value suppresses the default. The default kind "number" is what
    // relation() symbols refer to.
    std::string text = "{";
    if (members.find("\"kinds\"") == std::string::npos) text += R"("kinds": {"number": {"unit": "1"}},)";
    if (members.find("\"relations\"") == std::string::npos) text += R"("relations": [],)";
    text += members;
    // Drops a trailing comma so callers may end `members` with one. document(R"("procedures":
    // [])") gives {"kinds": {...},"relations": [],"procedures": []}.
    if (text.back() == ',') text.pop_back();
    return text + "}";
}

// A failed load is reported as a test failure together with the text and the loader's message, and
// a default ModelPack is returned so the calling test can still run its later checks.
ModelPack loaded(const std::string& text) {
    auto pack = load_model_pack(text);
    EXPECT_TRUE(pack.has_value()) << text << "\n-> " << (pack ? "" : pack.error());
    return pack ? std::move(*pack) : ModelPack{};
}

// A relation object with the required members, plus `extra`.
std::string relation(const std::string& extra) {
    // A relation keyed "rel" with one symbol x of kind "number", which the default kinds define.
    // `extra` members follow the built-in ones, and the error cases show that a repeated "forms"
    // or "residual_terms" there is the one that gets read.
    std::string text = R"({"key": "rel", "symbols": {"x": {"kind": "number"}}, "order": ["x"],)"
                       R"("forms": {"x": []}, "residual_terms": [], "residual_bounded": [])";
    if (!extra.empty()) text += "," + extra;
    return text + "}";
}

// The same relation with `symbols_and_forms` replacing symbols, order and forms.
std::string bare_relation(const std::string& body) {
    // Without symbols, order and forms, each error case can supply, omit or mistype those three
    // members itself.
    return R"({"key": "rel", "residual_terms": [], "residual_bounded": [],)" + body + "}";
}

std::string relations_doc(const std::string& relation_text) {
    return document(R"("relations": [)" + relation_text + "]");
}

// ---------------------------------------------------------------------------
// Load errors

TEST(LoadModelPack, EndsAtTheFirstErrorWithItsText) {
    // Each case lists the loader's exact message. Several cases show the reading order: kinds are
    // checked before the mistyped relations, relations before procedures, and procedures in
    // sequence, so only the first fault is reported.
    struct Case {
        std::string name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty object", "{}", "no kinds"},
        {"kinds as array", R"({"kinds": [], "relations": []})", "no kinds"},
        {"only kinds", R"({"kinds": {}})", "no relations"},
        {"relations as object", R"({"kinds": {}, "relations": {}})", "no relations"},
        {"kinds before relations", R"({"relations": 1, "kinds": {"k": {"dim": ["x"]}}})", "bad dimension of k"},
        {"zero denominator", document(R"("kinds": {"speed": {"dim": ["1", "1/0"]}})"), "bad dimension of speed"},
        {"letter", document(R"("kinds": {"speed": {"dim": ["m"]}})"), "bad dimension of speed"},
        {"beyond 64 bits", document(R"("kinds": {"big": {"dim": ["99999999999999999999"]}})"),
         "bad dimension of big"},
        {"exponent form", document(R"("kinds": {"k": {"dim": ["1e3"]}})"), "bad dimension of k"},
        // Relation records.
        {"no symbols", relations_doc(R"({"key": "r", "forms": {}})"), "no symbols"},
        {"symbols as array", relations_doc(bare_relation(R"("symbols": [], "forms": {})")), "no symbols"},
        {"no forms", relations_doc(bare_relation(R"("symbols": {})")), "no forms"},
        {"forms as array", relations_doc(bare_relation(R"("symbols": {}, "forms": [])")), "no forms"},
        {"bad forms", relations_doc(bare_relation(R"("symbols": {}, "forms": {"x": {}})")), "bad forms"},
        {"no residual terms", relations_doc(R"({"symbols": {}, "forms": {}})"), "expected a list"},
        {"residual bounded not a list",
         relations_doc(R"({"symbols": {}, "forms": {}, "residual_terms": [], "residual_bounded": {}})"),
         "expected a list"},
        {"form without form", relations_doc(relation(R"("forms": {"x": [{"terms": [], "bounded_terms": []}]})")),
         "an expression node must be an object"},
        {"form without terms", relations_doc(relation(R"("forms": {"x": [{"form": {"n": 1}, "bounded_terms": []}]})")),
         "expected a list"},
        {"form bounded terms not a list",
         relations_doc(relation(R"("forms": {"x": [{"form": {"n": 1}, "terms": [], "bounded_terms": 3}]})")),
         "expected a list"},
        {"bad term", relations_doc(relation(R"("forms": {"x": [{"form": {"n": 1}, "terms": [{"s": 1}], "bounded_terms": []}]})")),
         "bad symbol"},
        {"bad alt", relations_doc(relation(R"("forms": {"x": [{"alt": {"k": "c"}, "form": {"n": 1}, "terms": [], "bounded_terms": []}]})")),
         "unknown constant c"},
        {"bad variant", relations_doc(relation(R"("forms": {"x": [{"variants": [{"q": [1]}], "form": {"n": 1}, "terms": [], "bounded_terms": []}]})")),
         "bad quotient"},
        {"bad residual term", relations_doc(relation(R"("residual_terms": [{"^": [{"n": 1}]}])")), "bad power"},
        {"default without value",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"unit": "m"}}}, "order": ["x"], "forms": {})")),
         "rel: bad default"},
        {"default value null",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": null}}}, "order": ["x"], "forms": {})")),
         "rel: bad default"},
        {"default value bool",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": true}}}, "order": ["x"], "forms": {})")),
         "rel: bad default"},
        {"default value empty",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": "  "}}}, "order": ["x"], "forms": {})")),
         "cannot parse float from empty string"},
        {"default value words",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": "two"}}}, "order": ["x"], "forms": {})")),
         "invalid float literal"},
        {"default value underscore",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": "1_000"}}}, "order": ["x"], "forms": {})")),
         "invalid float literal"},
        {"default value bare exponent",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": "1e"}}}, "order": ["x"], "forms": {})")),
         "invalid float literal"},
        {"default value lone point",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number", "default": {"value": "."}}}, "order": ["x"], "forms": {})")),
         "invalid float literal"},
        // Refused at load time rather than left for the formula path to trip over.
        {"order names a missing symbol",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "number"}}, "order": ["x", "y"], "forms": {})")),
         R"(rel: "order" names y, which is not in "symbols")"},
        {"unknown symbol kind",
         relations_doc(bare_relation(R"("symbols": {"x": {"kind": "speed"}}, "order": ["x"], "forms": {})")),
         "rel: symbol x has an unknown kind 'speed'"},
        {"symbol without kind",
         relations_doc(bare_relation(R"("symbols": {"x": 5}, "order": ["x"], "forms": {})")),
         "rel: symbol x has an unknown kind ''"},
        // Procedure records.
        {"output expr a string", document(R"("procedures": [{"outputs": [{"expr": "x"}]}])"),
         "an expression node must be an object"},
        {"output expr bad number", document(R"("procedures": [{"outputs": [{"expr": {"n": "x"}}]}])"), "bad number"},
        {"condition without diff", document(R"("procedures": [{"conditions": [{"text": "x > 0", "op": ">"}]}])"),
         "an expression node must be an object"},
        {"condition bad diff", document(R"("procedures": [{"conditions": [{"diff": {"f": "sqrt", "a": []}}]}])"),
         "unsupported function sqrt"},
        {"equation without rhs", document(R"("procedures": [{"equations": [{"lhs": {"s": "y"}}]}])"),
         "an expression node must be an object"},
        {"call without arguments", document(R"("procedures": [{"outputs": [{"expr": {"f": "cos", "a": []}}]}])"),
         "cos needs an argument"},
        // The first error wins: relations are read before procedures.
        {"relation before procedure",
         document(R"("relations": [{"forms": {}}], "procedures": [{"outputs": [{"expr": 1}]}])"), "no symbols"},
        {"second procedure",
         document(R"("procedures": [{"key": "a"}, {"outputs": [{"expr": {"s": 2}}]}, {"outputs": [{"expr": 1}]}])"),
         "bad symbol"},
    };
    // Compares full error texts; any change of wording in the loader has to be mirrored here.
    for (const Case& c : cases) {
        const auto pack = load_model_pack(c.text);
        ASSERT_FALSE(pack.has_value()) << c.name;
        EXPECT_EQ(pack.error(), c.error) << c.name << "\n" << c.text;
    }
}

TEST(LoadModelPack, SyntaxErrorsCarryTheirPosition) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\n  \"kinds\": {},\n  x\n}", " at line 3 column 3"},
        {"", " at line 1 column 1"},
        {"{\"kinds\": {}, \"relations\": []} []", " at line 1 column 32"},
    };
    for (const auto& [text, suffix] : cases) {
        const auto pack = load_model_pack(text);
        ASSERT_FALSE(pack.has_value()) << text;
        EXPECT_TRUE(pack.error().ends_with(suffix)) << pack.error();
        // The suffix alone is not enough: the reader's own message must come before it.
        EXPECT_GT(pack.error().size(), suffix.size()) << "the reader's own message comes first";
    }
}

// ---------------------------------------------------------------------------
// What loads

TEST(LoadModelPack, EmptyKindsAndRelationsGiveAnEmptyPack) {
    // Empty kinds and relations are enough to load. Every other member is absent, so lists and
    // labels are empty, terms is JSON null, texts are empty and no native callback is set.
    const ModelPack pack = loaded(R"({"kinds": {}, "relations": []})");
    EXPECT_TRUE(pack.procedures.empty());
    EXPECT_TRUE(pack.relations.empty());
    EXPECT_TRUE(pack.kinds.empty());
    EXPECT_TRUE(pack.labels.empty());
    EXPECT_TRUE(pack.forms.empty());
    EXPECT_TRUE(pack.terms.is_null());
    EXPECT_EQ(pack.model, "");
    EXPECT_EQ(pack.version, "");
    EXPECT_FALSE(static_cast<bool>(pack.native));
}

// Dimension entries are texts holding an integer, a decimal or a fraction; they are trimmed and
// reduced, so "-3/6" becomes -1/2 and " 0.5 " becomes 1/2. The number 2 in "mixed" is passed over,
// leaving "1/2" in the second slot. "junk" in ninth place is not checked, whereas "m" in a first
// slot is an error. A repeated kind keeps its later entry, and a non-object kind is dimensionless.
TEST(LoadModelPack, ReadsKindDimensionsLeniently) {
    const ModelPack pack = loaded(document(R"("kinds": {
        "mixed": {"dim": ["1", 2, "1/2"], "unit": "kg m^0.5"},
        "half": {"dim": [" 0.5 "]},
        "neg": {"dim": ["-3/6"], "difference": true},
        "empty": {"dim": []},
        "missing": {"unit": 7, "difference": "yes"},
        "nine": {"dim": ["0", "0", "0", "0", "1", "0", "0", "0", "junk"]},
        "dup": {"unit": "first"},
        "dup": {"unit": "second"},
        "odd": 3
    })"));
    // find_kind returns a pointer, and this lambda dereferences it without a check, so every name
    // passed here must exist in the pack.
    const auto dims = [&](const char* name) { return find_kind(pack, name)->dims; };
    Dimensions expected{};
    expected[0] = {1, 1};
    expected[1] = {1, 2};
    EXPECT_EQ(dims("mixed"), expected);
    EXPECT_EQ(find_kind(pack, "mixed")->unit, "kg m^0.5");
    EXPECT_EQ(find_kind(pack, "mixed")->name, "mixed");
    EXPECT_EQ(dim_of(dims("half"), BaseDimension::Mass), (DimExponent{1, 2}));
    EXPECT_EQ(dim_of(dims("neg"), BaseDimension::Mass), (DimExponent{-1, 2}));
    EXPECT_TRUE(find_kind(pack, "neg")->difference);
    EXPECT_TRUE(is_dimensionless(dims("empty")));
    EXPECT_TRUE(is_dimensionless(dims("missing")));
    EXPECT_EQ(find_kind(pack, "missing")->unit, "");
    EXPECT_FALSE(find_kind(pack, "missing")->difference);
    EXPECT_EQ(dim_of(dims("nine"), BaseDimension::Temperature), (DimExponent{1, 1}));
    EXPECT_EQ(find_kind(pack, "dup")->unit, "second");
    EXPECT_TRUE(is_dimensionless(dims("odd")));
    EXPECT_EQ(find_kind(pack, "nothing"), nullptr);
}

// Procedures keep wrong-typed members as defaults instead of failing. Non-text list items are
// dropped, a non-list becomes empty, "required" keeps its default of true unless given as a JSON
// bool, and "native" is set only by JSON true. Only expressions inside outputs, conditions and
// equations are checked strictly.
TEST(LoadModelPack, ReadsProceduresWithLenientDefaults) {
    const ModelPack pack = loaded(document(R"json(
        "model": "demo", "distribution": "Demo Suite", "version": "1.0.3",
        "procedures": [{
            "key": "demo_step", "name": "Demo step", "method": "y = x + 1", "primary": "y",
            "structured_example": "solve('demo_step', x=1)", "topic": "demos",
            "assumptions": ["a", 1, "b"], "keywords": "none", "templates": ["t"], "questions": ["q1", "q2"],
            "native": true,
            "inputs": [
                {"symbol": "x", "kind": "number", "meaning": "the x", "type": "integer",
                 "min": 1, "max": 2.0, "min_length": 1, "max_length": 18446744073709551615},
                {"symbol": "act", "type": "choice", "choices": ["relu", 3, "tanh"], "required": false,
                 "min": 0.001, "max": 1e-8, "min_length": -1, "max_length": 2.5},
                {"symbol": "z", "required": "no", "min": "1", "max": 1e400, "min_length": 1e3,
                 "max_length": 18446744073709551616},
                {"min": -5, "max": 1e3, "min_length": 0, "max_length": "3"},
                7
            ],
            "outputs": [
                {"symbol": "y", "kind": "number", "meaning": "the y", "expr": null},
                {"symbol": "w", "expr": {"+": [{"s": "x"}, {"n": 1}]}},
                {"symbol": "v"}
            ],
            "conditions": [{"text": "x above 0", "diff": {"s": "x"}, "op": ">"}, {"diff": {"n": 1}}],
            "equations": [{"lhs": {"s": "y"}, "rhs": {"s": "x"}}]
        }, {"key": "plain", "native": "true", "inputs": "x", "outputs": {}}]
    )json"));
    EXPECT_EQ(pack.model, "demo");
    EXPECT_EQ(pack.distribution, "Demo Suite");
    EXPECT_EQ(pack.version, "1.0.3");
    ASSERT_EQ(pack.procedures.size(), 2u);

    const Procedure& p = pack.procedures[0];
    EXPECT_EQ(p.key, "demo_step");
    EXPECT_EQ(p.name, "Demo step");
    EXPECT_EQ(p.method, "y = x + 1");
    EXPECT_EQ(p.primary, "y");
    EXPECT_EQ(p.structured_example, "solve('demo_step', x=1)");
    EXPECT_EQ(p.topic, "demos");
    EXPECT_EQ(p.assumptions, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p.keywords.empty());
    EXPECT_EQ(p.templates, (std::vector<std::string>{"t"}));
    EXPECT_EQ(p.questions, (std::vector<std::string>{"q1", "q2"}));
    EXPECT_TRUE(p.native);

    ASSERT_EQ(p.inputs.size(), 5u);
    const InputSpec& x = p.inputs[0];
    EXPECT_EQ(x.symbol, "x");
    EXPECT_EQ(x.kind, "number");
    EXPECT_EQ(x.meaning, "the x");
    EXPECT_EQ(x.type, "integer");
    EXPECT_TRUE(x.required);

    // min and max are kept only when they are JSON numbers that fit a double: the text "1" and
    // 1e400 give none. Their text is re-rendered, so 2.0 stays "2.0", 1e-8 becomes "1e-08" and 1e3
    // becomes "1000.0", while integers stay as written. Lengths must be non-negative integers that
    // fit 64 bits, so 2^64 - 1 is accepted and 2^64, -1, 2.5, 1e3 and "3" are not.
    struct Bounds {
        std::optional<std::string> min, max;
        std::optional<std::uint64_t> min_length, max_length;
    };
    const Bounds bounds[] = {
        {"1", "2.0", 1, std::numeric_limits<std::uint64_t>::max()},
        {"0.001", "1e-08", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"-5", "1000.0", 0, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    const double min_values[] = {1.0, 0.001, 0, -5.0, 0};
    const double max_values[] = {2.0, 1e-8, 0, 1000.0, 0};
    // The value checks run only when a bound is present, so min_values and max_values are compared
    // only at the indices that have one.
    for (std::size_t i = 0; i < 5; ++i) {
        const InputSpec& in = p.inputs[i];
        const auto text = [](const std::optional<InputBound>& b) {
            return b ? std::optional<std::string>(b->text) : std::nullopt;
        };
        EXPECT_EQ(text(in.min), bounds[i].min) << i;
        EXPECT_EQ(text(in.max), bounds[i].max) << i;
        if (in.min) {
            EXPECT_EQ(in.min->value, min_values[i]) << i;
        }
        if (in.max) {
            EXPECT_EQ(in.max->value, max_values[i]) << i;
        }
        EXPECT_EQ(in.min_length, bounds[i].min_length) << i;
        EXPECT_EQ(in.max_length, bounds[i].max_length) << i;
    }
    EXPECT_EQ(p.inputs[1].choices, (std::vector<std::string>{"relu", "tanh"}));
    EXPECT_FALSE(p.inputs[1].required);
    EXPECT_TRUE(p.inputs[2].required);  // "required" given as a string reads as true
    // The bare 7 in the inputs list still yields an InputSpec, so the list keeps all five
    // positions.
    EXPECT_EQ(p.inputs[4].symbol, "");  // an element that is not an object has every default
    EXPECT_TRUE(p.inputs[4].required);
    EXPECT_EQ(p.inputs[4].type, "");

    ASSERT_EQ(p.outputs.size(), 3u);
    EXPECT_EQ(p.outputs[0].symbol, "y");
    EXPECT_EQ(p.outputs[0].meaning, "the y");
    // An output whose "expr" is null or missing has no expression; a present one is parsed into a
    // FormulaExpr tree, here a Sum of x and 1.
    EXPECT_FALSE(p.outputs[0].expr.has_value());
    ASSERT_TRUE(p.outputs[1].expr.has_value());
    EXPECT_EQ(*p.outputs[1].expr,
              FormulaExpr(FormulaExpr::Sum{{formula_symbol("x"), formula_number(1)}}));
    EXPECT_FALSE(p.outputs[2].expr.has_value());

    ASSERT_EQ(p.conditions.size(), 2u);
    EXPECT_EQ(p.conditions[0].text, "x above 0");
    EXPECT_EQ(p.conditions[0].op, ">");
    EXPECT_EQ(p.conditions[0].diff, formula_symbol("x"));
    // The second condition has no "op" and reads as an empty operator, while its "diff" expression
    // is still required.
    EXPECT_EQ(p.conditions[1].op, "");
    ASSERT_EQ(p.equations.size(), 1u);
    EXPECT_EQ(p.equations[0].lhs, formula_symbol("y"));
    EXPECT_EQ(p.equations[0].rhs, formula_symbol("x"));

    const Procedure& plain = pack.procedures[1];
    EXPECT_FALSE(plain.native);  // only the JSON value true counts
    EXPECT_TRUE(plain.inputs.empty());
    EXPECT_TRUE(plain.outputs.empty());
}

// A procedures member that is not an array yields no procedures at all, not an error.
TEST(LoadModelPack, ProceduresGivenAsAnObjectAreNone) {
    EXPECT_TRUE(loaded(document(R"("procedures": {"key": "a"})")).procedures.empty());
}

// A label is a [text, text] array and is kept only with at least two elements whose first is a
// text. ["speed", 2] gives an empty second text, while ["one"], "x" and [1, 2, 3] are dropped. A
// repeated label key keeps its later value. Terms and forms stay generic JSON with their number
// literals as written, and the unknown "skipped" member is ignored.
TEST(LoadModelPack, KeepsLabelsTermsAndFormsAsWritten) {
    const ModelPack pack = loaded(document(R"(
        "labels": {"a": ["speed", 2], "b": ["one"], "c": "x", "d": ["velocity", "initial"],
                   "e": [1, 2, 3], "d": ["velocity", "final"]},
        "terms": {"context": [], "sign": {"k": 1e400}},
        "forms": [{"q": "what is 2+2", "outcome": "SOLVED", "inputs": {"x": 1.50}}, 3, null],
        "skipped": []
    )"));
    ASSERT_NE(find_label(pack, "a"), nullptr);
    EXPECT_EQ(*find_label(pack, "a"), (std::pair<std::string, std::string>{"speed", ""}));
    EXPECT_EQ(*find_label(pack, "d"), (std::pair<std::string, std::string>{"velocity", "final"}));
    EXPECT_EQ(find_label(pack, "b"), nullptr);
    EXPECT_EQ(find_label(pack, "c"), nullptr);
    EXPECT_EQ(find_label(pack, "e"), nullptr);
    EXPECT_EQ(pack.labels.size(), 2u);

    EXPECT_EQ(write_json(pack.terms), R"({"context":[],"sign":{"k":1e400}})");
    ASSERT_EQ(pack.forms.size(), 3u);
    EXPECT_EQ(write_json(pack.forms[0]), R"({"q":"what is 2+2","outcome":"SOLVED","inputs":{"x":1.50}})");
    EXPECT_EQ(write_json(pack.forms[1]), "3");
    EXPECT_TRUE(pack.forms[2].is_null());

    // Wrong container types give empty forms, an empty label map and a null terms value rather
    // than errors.
    const ModelPack without = loaded(document(R"("forms": {"q": 1}, "labels": [])"));
    EXPECT_TRUE(without.forms.empty());
    EXPECT_TRUE(without.terms.is_null());
    EXPECT_TRUE(without.labels.empty());
}

// Lookups scan in document order and return the first exact match. Repeated keys are therefore
// kept, not merged, and a case or whitespace difference misses.
TEST(LoadModelPack, LookupsFindTheFirstEqualKey) {
    const ModelPack pack = loaded(document(R"(
        "relations": [)" + relation(R"("name": "first")") + "," + relation(R"("name": "second")") + R"(],
        "procedures": [{"key": "k", "name": "one"}, {"key": "k", "name": "two"}, {"key": "K", "name": "three"}]
    )"));
    ASSERT_EQ(pack.procedures.size(), 3u);
    EXPECT_EQ(find_procedure(pack, "k")->name, "one");
    EXPECT_FALSE(find_procedure(pack, "k")->native);  // no "native" key: not native
    EXPECT_EQ(find_procedure(pack, "K")->name, "three");
    EXPECT_EQ(find_procedure(pack, "k "), nullptr);
    EXPECT_EQ(find_procedure(pack, ""), nullptr);
    ASSERT_EQ(pack.relations.size(), 2u);
    EXPECT_EQ(find_relation(pack, "rel")->name, "first");
    EXPECT_EQ(find_relation(pack, "k"), nullptr);
}

// ---------------------------------------------------------------------------
// Relation records

TEST(ReadRelation, ReadsSymbolsInOrderWithTheirDefaults) {
    const ModelPack pack = loaded(relations_doc(bare_relation(R"(
        "key": "fall", "name": "Free fall", "equation": "h = g t^2 / 2", "lhs": "h", "family": "kinematics",
        "assumptions": ["no drag"], "requires": ["near_ground", 4], "excludes": ["orbit"], "examples": ["e1"],
        "dimensions_consistent": true,
        "symbols": {
            "t": {"kind": "number", "role": "", "desc": "time", "default": 3},
            "g": {"kind": "number", "role": "gravity", "sign": "positive",
                  "default": {"value": " 9.81 ", "unit": "m/s^2", "assumption": "on Earth", "unless": ["moon", 1]}},
            "h": {"kind": "number", "default": {"value": 2.5, "assumption": 7}},
            "unused": {"kind": "number"}
        },
        "order": ["h", "g", "t", 5],
        "forms": {}
    )")));
    ASSERT_EQ(pack.relations.size(), 1u);
    const Relation& r = pack.relations[0];
    EXPECT_EQ(r.key, "fall");
    EXPECT_EQ(r.name, "Free fall");
    EXPECT_EQ(r.equation, "h = g t^2 / 2");
    EXPECT_EQ(r.lhs, "h");
    EXPECT_EQ(r.family, "kinematics");
    EXPECT_EQ(r.assumptions, (std::vector<std::string>{"no drag"}));
    EXPECT_EQ(r.requirements, (std::vector<std::string>{"near_ground"}));
    EXPECT_EQ(r.exclusions, (std::vector<std::string>{"orbit"}));
    EXPECT_EQ(r.examples, (std::vector<std::string>{"e1"}));
    EXPECT_TRUE(r.dimensions_consistent);

    ASSERT_EQ(r.symbols.size(), 3u);  // "unused" is not in "order"
    const RelationSymbol& h = r.symbols[0];
    const RelationSymbol& g = r.symbols[1];
    const RelationSymbol& t = r.symbols[2];
    EXPECT_EQ(h.name, "h");
    EXPECT_EQ(h.role, "plain");
    EXPECT_EQ(h.sign, "any");
    ASSERT_TRUE(h.default_value.has_value());
    EXPECT_EQ(h.default_value->value, 2.5);
    EXPECT_EQ(h.default_value->unit, "");
    EXPECT_FALSE(h.default_value->assumption.has_value());

    EXPECT_EQ(g.name, "g");
    EXPECT_EQ(g.kind, "number");
    EXPECT_EQ(g.role, "gravity");
    EXPECT_EQ(g.sign, "positive");
    ASSERT_TRUE(g.default_value.has_value());
    EXPECT_EQ(g.default_value->value, 9.81);
    EXPECT_EQ(g.default_value->unit, "m/s^2");
    EXPECT_EQ(g.default_value->assumption, std::optional<std::string>("on Earth"));
    EXPECT_EQ(g.default_value->unless, (std::vector<std::string>{"moon"}));

    EXPECT_EQ(t.role, "plain");  // an empty role counts as absent
    EXPECT_EQ(t.desc, "time");
    EXPECT_FALSE(t.default_value.has_value());  // a default that is not an object gives none
    EXPECT_TRUE(r.forms.empty());
}

// Text values are trimmed and then accept signs, "inf", "Infinity", "NaN", a lone leading or
// trailing point and either exponent letter. The text "1e400" overflows to infinity, while the
// JSON number 1e400 reads as 0.0.
TEST(ReadRelation, ReadsDefaultValuesWrittenAsTextOrNumber) {
    struct Case {
        const char* value;
        double expected;
    };
    const Case cases[] = {
        {R"(" 2.5 ")", 2.5},     {R"("inf")", INFINITY},    {R"("-Infinity")", -INFINITY},
        {R"("+1e3")", 1000.0},   {R"(".5")", 0.5},          {R"("1.")", 1.0},
        {R"("1E-2")", 0.01},     {R"("\u20031\u2003")", 1.0}, {R"("1e400")", INFINITY},
        {R"(7)", 7.0},           {R"(-0.25)", -0.25},       {R"(1e400)", 0.0},
    };
    for (const Case& c : cases) {
        const std::string text = relations_doc(bare_relation(
            std::string(R"("symbols": {"x": {"kind": "number", "default": {"value": )") + c.value +
            R"(}}}, "order": ["x"], "forms": {})"));
        const ModelPack pack = loaded(text);
        ASSERT_EQ(pack.relations.size(), 1u) << c.value;
        EXPECT_EQ(pack.relations[0].symbols[0].default_value->value, c.expected) << c.value;
    }
    const ModelPack nan_pack = loaded(relations_doc(bare_relation(
        R"("symbols": {"x": {"kind": "number", "default": {"value": "NaN"}}}, "order": ["x"], "forms": {})")));
    // NaN compares unequal to itself, so it is checked with isnan rather than in the table.
    EXPECT_TRUE(std::isnan(nan_pack.relations[0].symbols[0].default_value->value));
}

// "forms" maps each target symbol to a list of forms. "alt" is read only when it is an object, so
// null and a string give none, and "variants" only when it is an array. An empty list still
// creates an entry for its target. dimensions_consistent is absent and reads as false.
TEST(ReadRelation, ReadsFormsWithAlternativesAndVariants) {
    const ModelPack pack = loaded(relations_doc(relation(R"(
        "forms": {
            "x": [
                {"form": {"s": "y"}, "alt": {"n": 2}, "variants": [{"n": 3}, {"s": "z"}],
                 "terms": [{"s": "x"}, {"*": [{"n": -1}, {"s": "y"}]}], "bounded_terms": [{"n": 0}]},
                {"form": {"n": 1}, "alt": null, "variants": {"n": 3}, "terms": [], "bounded_terms": []},
                {"form": {"n": 1}, "alt": "x", "terms": [], "bounded_terms": []}
            ],
            "y": [],
            "x2": [{"form": {"n": 5}, "terms": [], "bounded_terms": []}]
        },
        "residual_terms": [{"s": "x"}, {"n": -1}], "residual_bounded": [{"s": "x"}]
    )")));
    const Relation& r = pack.relations[0];
    ASSERT_EQ(r.forms.size(), 3u);
    const std::vector<RelationForm>& x = r.forms.at("x");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0].form, formula_symbol("y"));
    EXPECT_EQ(x[0].alt, std::optional<FormulaExpr>(formula_number(2)));
    EXPECT_EQ(x[0].variants, (std::vector<FormulaExpr>{formula_number(3), formula_symbol("z")}));
    ASSERT_EQ(x[0].terms.size(), 2u);
    EXPECT_EQ(x[0].bounded_terms, (std::vector<FormulaExpr>{formula_number(0)}));
    EXPECT_FALSE(x[1].alt.has_value());  // null gives none
    EXPECT_TRUE(x[1].variants.empty());  // not an array gives none
    EXPECT_FALSE(x[2].alt.has_value());  // a string gives none
    EXPECT_TRUE(r.forms.at("y").empty());
    EXPECT_EQ(r.forms.at("x2")[0].form, formula_number(5));
    EXPECT_EQ(r.residual_terms, (std::vector<FormulaExpr>{formula_symbol("x"), formula_number(-1)}));
    EXPECT_EQ(r.residual_bounded, (std::vector<FormulaExpr>{formula_symbol("x")}));
    EXPECT_FALSE(r.dimensions_consistent);
}

// A relation with no key, symbols or forms still loads. The text "true" does not set
// dimensions_consistent, since only a JSON bool counts.
TEST(ReadRelation, MinimalRelationAndRepeatedFormTargets) {
    const ModelPack empty = loaded(relations_doc(
        R"({"symbols": {}, "forms": {}, "residual_terms": [], "residual_bounded": [], "dimensions_consistent": "true"})"));
    ASSERT_EQ(empty.relations.size(), 1u);
    EXPECT_TRUE(empty.relations[0].symbols.empty());
    EXPECT_TRUE(empty.relations[0].forms.empty());
    EXPECT_FALSE(empty.relations[0].dimensions_consistent);
    EXPECT_EQ(empty.relations[0].key, "");

    // A target named twice keeps its last list, as a map reading would.
    const ModelPack twice = loaded(relations_doc(relation(R"("forms": {
        "x": [{"form": {"n": 1}, "terms": [], "bounded_terms": []}],
        "x": [{"form": {"n": 2}, "terms": [], "bounded_terms": []}, {"form": {"n": 3}, "terms": [], "bounded_terms": []}]
    })")));
    ASSERT_EQ(twice.relations[0].forms.at("x").size(), 2u);
    EXPECT_EQ(twice.relations[0].forms.at("x")[0].form, formula_number(2));
}

// parse_json(...).value() assumes each literal parses. Only an array is accepted, and the first
// non-object element fails the whole list.
TEST(ReadFormulaTerms, NeedsAnArray) {
    const auto read = [](const char* text) { return read_formula_terms(parse_json(text).value()); };
    EXPECT_EQ(read(R"([{"n": 1}, {"s": "a"}])").value().size(), 2u);
    EXPECT_TRUE(read("[]").value().empty());
    EXPECT_EQ(read("{}").error(), "expected a list");
    EXPECT_EQ(read("null").error(), "expected a list");
    EXPECT_EQ(read(R"([{"n": 1}, "x"])").error(), "an expression node must be an object");
}

// "t" appears twice and the later value is read. A non-text field reads as "", non-text items of a
// text list are dropped, and read_flag returns its given default unless the value is a JSON bool.
// A non-object has no members, so every reader falls back to its default.
TEST(FieldReaders, TakeTheirDefaultsForMissingOrMistypedKeys) {
    const JsonValue object = parse_json(
        R"({"t": "text", "n": 3, "list": ["a", null, "b", ["c"]], "flag": false, "other": "x", "t": "last"})")
                                 .value();
    EXPECT_EQ(read_text_field(object, "t"), "last");
    EXPECT_EQ(read_text_field(object, "n"), "");
    EXPECT_EQ(read_text_field(object, "absent"), "");
    EXPECT_EQ(read_text_list(object, "list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(read_text_list(object, "t").empty());
    EXPECT_FALSE(read_flag(object, "flag", true));
    EXPECT_TRUE(read_flag(object, "other", true));
    EXPECT_FALSE(read_flag(object, "absent", false));
    const JsonValue not_object = parse_json("[1, 2]").value();
    EXPECT_EQ(find_member(not_object, "t"), nullptr);
    EXPECT_EQ(read_text_field(not_object, "t"), "");
}

// Loading never sets `native`, even for a procedure marked native. The callback is assigned
// afterwards and answers per key with NotHandled, Rejected or Solved.
TEST(ModelPackNative, IsEmptyAfterLoadingAndCallableOnceSet) {
    ModelPack pack = loaded(document(R"("procedures": [{"key": "echo", "native": true}])"));
    ASSERT_FALSE(static_cast<bool>(pack.native));
    pack.native = [](std::string_view key, const ArgMap& args) {
        if (key != "echo") return NativeResult{NativeResult::NotHandled{}};
        const auto it = args.find(std::string_view("x"));
        if (it == args.end()) return NativeResult{NativeResult::Rejected{"x is missing"}};
        // std::get throws if the argument is not a Number; this test only ever passes a Number.
        const double x = std::get<ProcedureArg::Number>(it->second.data).value;
        NativeResult::Solved solved;
        solved.outputs.emplace_back("y", JsonValue::number(x * 2));
        return NativeResult{std::move(solved)};
    };
    ArgMap args;
    EXPECT_TRUE(std::holds_alternative<NativeResult::NotHandled>(pack.native("other", args).data));
    EXPECT_EQ(std::get<NativeResult::Rejected>(pack.native("echo", args).data).message, "x is missing");
    args.emplace("x", ProcedureArg{ProcedureArg::Number{1.5}});
    const NativeResult result = pack.native("echo", args);
    const auto& solved = std::get<NativeResult::Solved>(result.data);
    ASSERT_EQ(solved.outputs.size(), 1u);
    EXPECT_EQ(solved.outputs[0].first, "y");
    // 1.5 * 2 = 3, written as "3.0", which shows that the output is stored as a floating-point
    // number. The residual is never set by the callback and stays 0.
    EXPECT_EQ(write_json(solved.outputs[0].second), "3.0");
    EXPECT_EQ(solved.residual, 0.0);
}

}  // namespace
}  // namespace zv
