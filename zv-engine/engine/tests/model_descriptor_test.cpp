// The model descriptor reader: the descriptor, its capability records and
// explanation entries, skipped keys, defaults, and the empty descriptor that
// stands in for a document that does not read.
#include <zv/descriptor/model_descriptor.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::model_descriptor_test {
namespace {

// A descriptor document with the given capability entries and explain map.
std::string document(const std::string& caps, const std::string& explain = "{}", const std::string& head = "") {
    // Builds the text by plain concatenation: fixed top-level members and a topics list, then
    // `head` verbatim, then "caps" and "explain". A non-empty `head` must therefore end with a
    // comma, as the `"logo":[...],` member in the undeclared-keys test does. With `explain` left
    // at its default the document carries an empty explain map.
    return R"({"id":"orbista","dist":"ZEVRIK Orbista","display":"Orbista","field":"Orbista","summary":"s",)"
           R"("version":"1.0.3","topics":[{"name":"Optimizers","caps":[["k","T","procedure"]]}],)" +
           head + R"("caps":)" + caps + R"(,"explain":)" + explain + "}";
}

// A document with one capability record under the key "k".
std::string one_cap(const std::string& record) { return document(R"({"k":)" + record + "}"); }

// Sets every capability field at least once. Equation runs are [text, style] pairs, conditions mix
// a string with an object, cond_math holds a null entry, the math tree carries the out-of-range
// literal 1e400, and target is an explicit null.
const std::string full_record = R"({
  "name": "Adam optimizer: one update",
  "kind": "procedure",
  "purpose": "One Adam update.",
  "eq": [["m̂ = m", 0], ["t", 2], ["2", 1]],
  "conditions": ["t >= 1", {"text": 1}],
  "outputs": [{"symbol": "m_new", "meaning": "beta1 m + (1 - beta1) g", "unit": ""}],
  "question": "Adam step: w = [1, -2]",
  "math": ["g", [["i", "m"], ["o", "="], ["n", "1e400"]]],
  "cond_math": [["g", [["i", "t"], ["o", "≥"], ["n", "1"]]], null],
  "example": {"w": ["1, -2", ""], "t": ["1", "step"]},
  "target": null
})";

// Checks the top-level members and each field of the single record read through one_cap.
TEST(ModelDescriptor, ReadsTheDescriptorAndItsCapabilityRecords) {
    auto d = read_model_descriptor(one_cap(full_record));
    ASSERT_TRUE(d.has_value()) << d.error().text();
    EXPECT_EQ(d->id, "orbista");
    EXPECT_EQ(d->dist, "ZEVRIK Orbista");
    EXPECT_EQ(d->display, "Orbista");
    EXPECT_EQ(d->version, "1.0.3");
    // cap() looks a record up by its map key and returns a pointer, or nullptr when the key is
    // absent. The check at the end of this test shows that the match is case-sensitive: "K" does
    // not find "k".
    const CapData* cap = d->cap("k");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->name, "Adam optimizer: one update");
    EXPECT_EQ(cap->kind, "procedure");
    EXPECT_EQ(cap->purpose, "One Adam update.");
    ASSERT_EQ(cap->eq.size(), 3u);
    EXPECT_EQ(cap->eq[0].text, "m̂ = m");
    EXPECT_EQ(cap->eq[1].style, 2);
    EXPECT_EQ(cap->eq[2].style, 1);
    ASSERT_EQ(cap->conditions.size(), 2u);
    // Conditions are kept as JSON values, so a plain string and an object can share the list.
    EXPECT_EQ(cap->conditions[0], JsonValue::string("t >= 1"));
    EXPECT_TRUE(cap->conditions[1].is_object());
    ASSERT_EQ(cap->outputs.size(), 1u);
    EXPECT_EQ(cap->outputs[0].symbol, "m_new");
    EXPECT_EQ(cap->outputs[0].meaning, "beta1 m + (1 - beta1) g");
    EXPECT_EQ(cap->question, "Adam step: w = [1, -2]");
    ASSERT_TRUE(cap->math.has_value());
    // Formula trees stay generic JSON, number literals as written.
    EXPECT_EQ(write_json(*cap->math), R"(["g",[["i","m"],["o","="],["n","1e400"]]])");
    // A null in cond_math becomes an empty optional in its own slot, so positions still line up
    // with conditions: 2 entries in, 2 out.
    ASSERT_EQ(cap->cond_math.size(), 2u);
    EXPECT_TRUE(cap->cond_math[0].has_value());
    EXPECT_FALSE(cap->cond_math[1].has_value());
    // An explicit null target reads the same as an absent one.
    EXPECT_FALSE(cap->target.has_value());
    // Each example entry is a two-text array read as a value and a unit; an empty unit text stays
    // empty.
    ASSERT_EQ(cap->example.size(), 2u);
    EXPECT_EQ(cap->example.at("w").value, "1, -2");
    EXPECT_EQ(cap->example.at("w").unit, "");
    EXPECT_EQ(cap->example.at("t").unit, "step");
    EXPECT_EQ(d->cap("K"), nullptr);
}

// Only "name" is required in a record. Every other field falls back to an empty string, an empty
// list or map, or an empty optional.
TEST(ModelDescriptor, ARecordWithOnlyANameTakesEveryDefault) {
    auto d = read_model_descriptor(one_cap(R"({"name":"N"})"));
    ASSERT_TRUE(d.has_value()) << d.error().text();
    const CapData& cap = *d->cap("k");
    EXPECT_EQ(cap.name, "N");
    EXPECT_TRUE(cap.kind.empty());
    EXPECT_TRUE(cap.purpose.empty());
    EXPECT_TRUE(cap.eq.empty());
    EXPECT_FALSE(cap.math.has_value());
    EXPECT_TRUE(cap.conditions.empty());
    EXPECT_TRUE(cap.cond_math.empty());
    EXPECT_TRUE(cap.outputs.empty());
    EXPECT_TRUE(cap.question.empty());
    EXPECT_FALSE(cap.target.has_value());
    EXPECT_TRUE(cap.example.empty());
}

// The document has no dist, version, topics or explain, yet it reads. Absent top-level texts and
// the explain map come back empty. The unknown "colour" key inside an output is skipped, and the
// output's missing meaning and unit are empty.
TEST(ModelDescriptor, OptionalMembersAndNulls) {
    auto d = read_model_descriptor(R"({"id":"m","display":"M","caps":{"k":{"name":"N","math":null,"target":"x",)"
                                   R"("outputs":[{"symbol":"y","colour":"red"}]}}})");
    ASSERT_TRUE(d.has_value()) << d.error().text();
    EXPECT_TRUE(d->dist.empty());
    EXPECT_TRUE(d->version.empty());
    EXPECT_TRUE(d->explain.empty());
    const CapData& cap = *d->cap("k");
    EXPECT_FALSE(cap.math.has_value());
    EXPECT_EQ(cap.target, "x");
    ASSERT_EQ(cap.outputs.size(), 1u);
    EXPECT_EQ(cap.outputs[0].symbol, "y");
    EXPECT_TRUE(cap.outputs[0].meaning.empty());
    EXPECT_TRUE(cap.outputs[0].unit.empty());
}

// In the caps and example maps a repeated key is not an error: the later entry replaces the
// earlier one, so one record remains. A repeated field inside a struct is refused instead, as the
// "version twice" and "name twice" cases below show.
TEST(ModelDescriptor, ALaterEntryOfAMapKeyReplacesTheEarlierOne) {
    auto d = read_model_descriptor(
        document(R"({"k":{"name":"first"},"k":{"name":"second","example":{"x":["1",""],"x":["2","m"]}}})"));
    ASSERT_TRUE(d.has_value()) << d.error().text();
    ASSERT_EQ(d->caps.size(), 1u);
    EXPECT_EQ(d->cap("k")->name, "second");
    EXPECT_EQ(d->cap("k")->example.at("x").value, "2");
    EXPECT_EQ(d->cap("k")->example.at("x").unit, "m");
}

// An explanation entry is an object with optional "short" and "standard" texts, where null counts
// as absent and an unknown key such as "style" is skipped. It may also be a positional array
// [short, standard]. explanation() returns nullptr for a key that has no entry.
TEST(ModelDescriptor, ExplanationEntries) {
    auto d = read_model_descriptor(document(R"({})", R"({"a":{"short":"S {out:y}","standard":"L"},)"
                                                     R"("b":{"short":null,"standard":"only"},"c":{},)"
                                                     R"("d":["as array",null],"e":{"short":"x","style":3}})"));
    ASSERT_TRUE(d.has_value()) << d.error().text();
    EXPECT_EQ(d->explanation("a")->short_template, "S {out:y}");
    EXPECT_EQ(d->explanation("a")->standard_template, "L");
    EXPECT_FALSE(d->explanation("b")->short_template.has_value());
    EXPECT_EQ(d->explanation("b")->standard_template, "only");
    EXPECT_FALSE(d->explanation("c")->short_template.has_value());
    EXPECT_FALSE(d->explanation("c")->standard_template.has_value());
    EXPECT_EQ(d->explanation("d")->short_template, "as array");
    EXPECT_FALSE(d->explanation("d")->standard_template.has_value());
    EXPECT_EQ(d->explanation("e")->short_template, "x");
    EXPECT_EQ(d->explanation("z"), nullptr);
}

// In the array form, positions map to fields in order: name, kind, purpose, eq, math, conditions,
// cond_math, outputs, question, target, example. Eleven elements fill them all. A shorter array
// such as ["N","formula"] leaves the rest at their defaults. Zero or twelve elements fail, per the
// error cases.
TEST(ModelDescriptor, ACapabilityRecordMayBeAnArrayOfItsFieldsInOrder) {
    auto d = read_model_descriptor(one_cap(R"(["N","procedure","P",[["e",0]],["i","x"],["c"],[null],[],"Q",null,{}])"));
    ASSERT_TRUE(d.has_value()) << d.error().text();
    const CapData& cap = *d->cap("k");
    EXPECT_EQ(cap.purpose, "P");
    EXPECT_EQ(cap.eq.size(), 1u);
    EXPECT_TRUE(cap.math.has_value());
    EXPECT_EQ(cap.cond_math.size(), 1u);
    EXPECT_EQ(cap.question, "Q");
    auto shortened = read_model_descriptor(one_cap(R"(["N","formula"])"));
    ASSERT_TRUE(shortened.has_value()) << shortened.error().text();
    EXPECT_EQ(shortened->cap("k")->kind, "formula");
}

// One refused input: a label that is printed when an assertion fails, the document text, and the
// exact message the reader must report.
struct Failing {
    const char* what;
    std::string text;
    const char* message;
};

// Covers structural faults (missing, duplicate or mistyped fields), range checks on equation
// styles, array-form lengths and JSON syntax. Each expected message is compared in full, not by
// prefix.
TEST(ModelDescriptor, ErrorsNameTheFault) {
    const std::vector<Failing> cases = {
        {"missing display", R"({"id":"m","caps":{}})", "missing field `display`"},
        {"missing caps", R"({"id":"m","display":"M"})", "missing field `caps`"},
        {"missing id first", R"({"caps":{}})", "missing field `id`"},
        {"version twice", R"({"id":"m","version":"1","version":"2","display":"M","caps":{}})",
         "duplicate field `version`"},
        {"record without a name", one_cap(R"({"kind":"procedure"})"), "missing field `name`"},
        {"purpose null", one_cap(R"({"name":"N","purpose":null})"), "invalid type: null, expected a string"},
        {"name twice", one_cap(R"({"name":"N","name":"M"})"), "duplicate field `name`"},
        {"style 300", one_cap(R"({"name":"N","eq":[["x",300]]})"), "invalid value: 300, expected an integer from 0 to 255"},
        {"style -1", one_cap(R"({"name":"N","eq":[["x",-1]]})"), "invalid value: -1, expected an integer from 0 to 255"},
        {"style 1.0", one_cap(R"({"name":"N","eq":[["x",1.0]]})"), "invalid value: 1.0, expected an integer from 0 to 255"},
        {"style as a text", one_cap(R"({"name":"N","eq":[["x","1"]]})"),
         "invalid type: string, expected an integer from 0 to 255"},
        {"run of three", one_cap(R"({"name":"N","eq":[["x",0,0]]})"),
         "invalid length 3, expected an equation run of a text and a style"},
        {"run as text", one_cap(R"({"name":"N","eq":["x"]})"),
         "invalid type: string, expected an equation run of a text and a style"},
        {"example of one text", one_cap(R"({"name":"N","example":{"x":["1"]}})"),
         "invalid length 1, expected an example value of 2 texts"},
        {"example as a list", one_cap(R"({"name":"N","example":[]})"),
         "invalid type: array, expected a map of example values"},
        {"output as text", one_cap(R"({"name":"N","outputs":["y"]})"), "invalid type: string, expected struct Output"},
        {"output key twice", one_cap(R"({"name":"N","outputs":[{"unit":"","unit":""}]})"), "duplicate field `unit`"},
        {"conditions as text", one_cap(R"({"name":"N","conditions":"t >= 1"})"),
         "invalid type: string, expected an array of conditions"},
        {"target as number", one_cap(R"({"name":"N","target":3})"), "invalid type: number, expected a string"},
        {"empty record array", one_cap("[]"), "invalid length 0, expected struct CapData with 11 elements"},
        {"record array too long", one_cap(R"(["N","","",[],null,[],[],[],"",null,{},7])"),
         "invalid length 12, expected struct CapData with 11 elements"},
        {"explain as text", document("{}", R"({"k":"text"})"), "invalid type: string, expected struct Explain"},
        {"explain as number", document("{}", R"({"k":1})"), "invalid type: number, expected struct Explain"},
        {"explain null", document("{}", R"({"k":null})"), "invalid type: null, expected struct Explain"},
        {"caps as array", R"({"id":"m","display":"M","caps":[]})", "invalid type: array, expected a map of capabilities"},
        {"top level array", R"([])", "invalid type: array, expected struct ModelDescriptor"},
        {"trailing characters", one_cap(R"({"name":"N"})") + " x", "unexpected data after the JSON value"},
        {"malformed", R"({"id":"m",})", "expected a member name in double quotes"},
    };
    // ASSERT_FALSE ends the whole test at the first case that unexpectedly reads, so later cases
    // are not run after that.
    for (const Failing& c : cases) {
        auto d = read_model_descriptor(c.text);
        ASSERT_FALSE(d.has_value()) << c.what;
        EXPECT_EQ(d.error().message, c.message) << c.what;
        // Whatever the fault, the program runs on with the empty descriptor.
        const ModelDescriptor empty = read_model_descriptor_or_empty(c.text);
        // The fallback reader must return a descriptor with every text empty, not partially filled
        // fields from the part read before the fault.
        EXPECT_TRUE(empty.id.empty() && empty.dist.empty() && empty.display.empty() && empty.version.empty()) << c.what;
        EXPECT_TRUE(empty.caps.empty() && empty.explain.empty()) << c.what;
    }
}

// Undeclared keys are skipped at both the record level ("colour", whose value nests arrays) and
// the top level ("logo"). The reading must match the one from the plain document.
TEST(ModelDescriptor, UndeclaredKeysAnywhereReadAsIfAbsent) {
    const std::string plain = one_cap(full_record);
    // substr drops the record's closing brace so that the extra "colour" member lands inside the
    // record. The appended text restores the record's brace, and the final "}" closes the caps
    // map.
    std::string extra = document(R"({"k":)" + full_record.substr(0, full_record.size() - 1) +
                                     R"(,"colour":{"deep":[[[1]]]}})" + "}",
                                 "{}", R"("logo":[true,false,null],)");
    auto a = read_model_descriptor(plain);
    auto b = read_model_descriptor(extra);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value()) << b.error().text();
    EXPECT_EQ(a->cap("k")->name, b->cap("k")->name);
    // Compares the generic JSON math trees for equality, so the skipped sibling key must leave the
    // tree unchanged.
    EXPECT_EQ(a->cap("k")->math, b->cap("k")->math);
    EXPECT_EQ(a->cap("k")->example.size(), b->cap("k")->example.size());
}

TEST(ModelDescriptor, FormulaTreesNestingBeyond128LevelsAreRefused) {
    // tree(n) wraps the one-level leaf ["i","x"] in n rows of ["g",[...]], each row adding two
    // array levels, for a depth of 1 + 2n.
    auto tree = [](int depth) {
        std::string t = R"(["i","x"])";
        for (int i = 0; i < depth; ++i) t = R"(["g",[)" + t + "]]";
        return t;
    };
    // Around the tree: the document, caps and the record take three levels;
    // every row adds two.
    auto fits = read_model_descriptor(one_cap(R"({"name":"N","math":)" + tree(62) + "}"));
    ASSERT_TRUE(fits.has_value()) << fits.error().text();
    auto deep = read_model_descriptor(one_cap(R"({"name":"N","math":)" + tree(63) + "}"));
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().message, "nesting deeper than 128 levels");
}

}  // namespace
}  // namespace zv::model_descriptor_test
