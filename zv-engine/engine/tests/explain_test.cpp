/*
 * Tests two text makers. explanation_value_text turns any JSON value into display text, or into
 * nothing when a null sits anywhere inside. fill_explanation fills placeholders of the form
 * {kind:name} in a template from the "inputs" and "outputs" maps of an answer document. Any
 * placeholder it cannot fill drops the whole result.
 */
#include "support/json_texts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zv/explain/explanation_value_text.hpp"
#include "zv/explain/fill_explanation.hpp"

namespace zv::explain_test {
namespace {

using zv_test::json;

TEST(ExplanationValueText, EveryJsonType) {
    struct Case {
        const char* value;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"true", "yes"},
        {"false", "no"},
        {"null", std::nullopt},
        {"3", "3"},
        {"-0", "0"},
        {"-17", "-17"},
        {"12345678901234567890123", "12345678901234567890123"},
        {"2.50", "2.5"},
        {"-0.0", "-0"},
        {"1e3", "1000"},
        {"1E2", "100"},
        {"1234567.0", "1.23457e+06"},
        {"0.000012345", "1.2345e-05"},
        {"0.0001", "0.0001"},
        {"999999.5", "1e+06"},
        {"0.1234565", "0.123456"},  // the double lies just below the tie
        {"1e400", "inf"},
        {R"("as written")", "as written"},
        {R"("")", ""},
        {"[]", "[]"},
        {"[1, 2, true]", "[1, 2, yes]"},
        {"[[1.5, -0], [\"a\"]]", "[[1.5, 0], [a]]"},
        {"[1, null]", std::nullopt},
        {R"({"re": 1.5, "im": -2})", "1.5 - 2i"},
        {R"({"im": 2, "re": 0})", "0 + 2i"},
        {R"({"re": 1, "im": -0.0})", "1 - 0i"},
        {R"({"re": 1, "im": 0})", "1 + 0i"},
        {R"({"re": 3.14159265, "im": 1e-7})", "3.14159 + 1e-07i"},
        {R"({"re": 1, "im": "2"})", std::nullopt},
        {R"({"re": null, "im": 2})", std::nullopt},
        {R"({"re": 1, "im": 2, "x": 3})", "{re: 1, im: 2, x: 3}"},
        {R"({"re": 1})", "{re: 1}"},
        {R"({"a": true, "b": [1, 2.0]})", "{a: yes, b: [1, 2]}"},
        {R"({"a": null})", std::nullopt},
        {"{}", "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(explanation_value_text(json(c.value)), c.text) << c.value;
}

// Covers a name present in both maps, the units "", "1", null and numeric, a value that is not an
// object ("bare"), an entry without a value, and a list value.
constexpr const char* answer_document = R"({
  "inputs": {
    "x": {"value": 3, "unit": "m"},
    "both": {"value": 1, "unit": ""},
    "one": {"value": 2.50, "unit": "1"},
    "word": {"value": "abc"},
    "nounit": {"value": 4, "unit": null}
  },
  "outputs": {
    "y": {"value": 2.5, "unit": "m/s"},
    "both": {"value": "out", "unit": null},
    "z": {"value": null, "unit": ""},
    "flag": {"value": true},
    "bare": 5,
    "numeric_unit": {"value": 1, "unit": 3},
    "novalue": {"unit": "m"},
    "list": {"value": [1, 2, true], "unit": "kg"}
  }
})";

TEST(FillExplanation, PlaceholdersAndLiteralText) {
    struct Case {
        const char* template_text;
        std::optional<std::string> filled;
    };
    // "in" and "out" look in one map each, while "val" tries outputs first and then inputs. A
    // value is followed by a space and its unit unless the unit is empty, null, "1" or absent;
    // "unit" fails in those same cases. Kinds are lower case only. A name such as 1x or x-y leaves
    // the text literal, while _x is taken as a name and fails because it is absent.
    const Case cases[] = {
        {"No placeholders here.", "No placeholders here."},
        {"", ""},
        {"From {in:x} we get {out:y}.", "From 3 m we get 2.5 m/s."},
        {"{val:both}", "out"},            // the output wins over the input of the same name
        {"{val:x}", "3 m"},               // no such output: the input
        {"{unit:y} and {unit:x}", "m/s and m"},
        {"{in:one}", "2.5"},              // the unit 1 counts as none
        {"{in:both}{in:word}{in:nounit}", "1abc4"},
        {"{out:flag}", "yes"},
        {"{out:numeric_unit}", "1 3"},    // a unit that is not a string shows as JSON
        {"{out:list}", "[1, 2, yes] kg"},
        {"\u00DCbrig: {out:y} \u2013 gut", "\u00DCbrig: 2.5 m/s \u2013 gut"},
        // Text that is no placeholder stays as written, the rest is still filled.
        {"{ {foo:x} {in:1x} {in:x}", "{ {foo:x} {in:1x} 3 m"},
        {"no colon {here", "no colon {here"},
        {"{in:x", "{in:x"},
        {"{in:} and {in:x}", "{in:} and 3 m"},
        {"{in: x}", "{in: x}"},
        {"{IN:x}", "{IN:x}"},
        {"{out:y}}", "2.5 m/s}"},
        {"{{in:x}}", "{3 m}"},
        {"{in:x-y} {in:x}", "{in:x-y} 3 m"},
        // A placeholder that cannot be filled gives no paragraph at all.
        {"{out:missing} but {out:y}", std::nullopt},
        {"{in:y}", std::nullopt},
        {"{in:_x}", std::nullopt},
        {"{out:z}", std::nullopt},
        {"{out:bare}", std::nullopt},
        {"{out:novalue}", std::nullopt},
        {"{unit:one}", std::nullopt},
        {"{unit:both}", std::nullopt},
        {"{unit:word}", std::nullopt},
    };
    const JsonValue document = json(answer_document);
    for (const Case& c : cases) EXPECT_EQ(fill_explanation(c.template_text, document), c.filled) << c.template_text;
}

TEST(FillExplanation, MapsThatAreAbsentOrNotObjectsAreEmpty) {
    // When "outputs" is a list it acts as an empty map, so val falls back to the inputs and out
    // finds nothing.
    const JsonValue outputs_as_list = json(R"({"inputs": {"x": {"value": 1}}, "outputs": [1]})");
    EXPECT_EQ(fill_explanation("{val:x}", outputs_as_list), "1");
    EXPECT_EQ(fill_explanation("{out:x}", outputs_as_list), std::nullopt);

    const JsonValue no_inputs = json(R"({"outputs": {"y": {"value": -0, "unit": "1"}}})");
    EXPECT_EQ(fill_explanation("y = {out:y}", no_inputs), "y = 0");
    EXPECT_EQ(fill_explanation("{in:y}", no_inputs), std::nullopt);

    // A document that is not an object still returns text that has no placeholders, but any
    // placeholder in it fails.
    EXPECT_EQ(fill_explanation("{val:a}", json("[]")), std::nullopt);
    EXPECT_EQ(fill_explanation("plain", json("null")), "plain");
}

}  // namespace
}  // namespace zv
