// Documented questions: reading a form into a template with slots, its
// confirmation by checks, and matching questions against it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/ask_models.hpp"
#include "zv/ask/documented_form.hpp"
#include "zv/ask/stated_values.hpp"

namespace ask_documented_form_test {

namespace {

using ask_models::json;

// One relation with a mass and a dimensionless symbol, for formula forms.
constexpr std::string_view formula_model = R"json({
  "model": "forms_fixture", "version": "1",
  "kinds": {"number": {"unit": "1", "dim": []}, "mass": {"unit": "kg", "dim": ["1"]}},
  "relations": [
    {"key": "weigh", "name": "Weigh", "equation": "m = k", "lhs": "m",
     "symbols": {"m": {"kind": "mass"}, "k": {"kind": "number"}},
     "order": ["m", "k"],
     "forms": {"m": [{"form": {"s": "k"}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "m"}, {"*": [{"n": -1}, {"s": "k"}]}], "residual_bounded": []}
  ],
  "procedures": []
})json";

const zv::ModelPack& no_relations() {
    static const zv::ModelPack pack;
    return pack;
}

// Parses the text with the test-support `json` helper and reads the form against `pack`. An empty
// optional means the form was left out, as FormsLeftOut expects.
std::optional<zv::DocumentedForm> read(std::string_view form_json, const zv::ModelPack& pack = no_relations()) {
    return zv::read_documented_form(json(form_json), pack);
}

// Renders the alternative held by a WrittenForm as a short tag so tests can compare slot kinds as
// strings. For example, a ListElement with index 1 and `whole` set gives "Element[1,whole]", and a
// negated QuantityText with unit "kg" gives "Quantity[kg,neg]".
std::string written_text(const zv::WrittenForm& written) {
    return std::visit(
        [](const auto& form) -> std::string {
            using Form = std::decay_t<decltype(form)>;
            // `if constexpr` compiles each branch only for its own alternative, so every branch
            // reads only fields that alternative has.
            if constexpr (std::is_same_v<Form, zv::WrittenForm::PlainNumber>) {
                return form.whole ? "Plain[whole]" : "Plain";
            } else if constexpr (std::is_same_v<Form, zv::WrittenForm::Percentage>) {
                return "Percent";
            } else if constexpr (std::is_same_v<Form, zv::WrittenForm::QuantityText>) {
                return "Quantity[" + form.unit + (form.negated ? ",neg" : "") + "]";
            } else if constexpr (std::is_same_v<Form, zv::WrittenForm::NumberWithUnit>) {
                return "WithUnit[" + form.unit + "]";
            } else if constexpr (std::is_same_v<Form, zv::WrittenForm::ListElement>) {
                return "Element[" + std::to_string(form.index) + (form.whole ? ",whole" : "") + "]";
            } else if constexpr (std::is_same_v<Form, zv::WrittenForm::NumberList>) {
                return "NumberList";
            } else {
                // Every alternative not named above lands here, so it must have a `bracketed`
                // member or the visit does not compile.
                return form.bracketed ? "ListText[b]" : "ListText";
            }
        },
        written.form);
}

// "w:ListText[b]@5 m:Fixed" for the inputs of a form, in order.
std::string inputs_of(const zv::DocumentedForm& form) {
    std::string out;
    for (const zv::StatedInput& input : form.inputs) {
        if (!out.empty()) out += " ";
        out += input.name + ":";
        // A slot prints its written kind and the index of its token in the form. Any other value
        // prints "Fixed", meaning the question must repeat the documented text at that place.
        if (const auto* slot = std::get_if<zv::StatedInput::Slot>(&input.value)) {
            out += written_text(slot->written) + "@" + std::to_string(slot->position);
        } else {
            out += "Fixed";
        }
    }
    return out;
}

// The pairs a question reads through a form, as "name=json" joined by " ",
// or "no match".
std::string match(const zv::DocumentedForm& form, std::string_view question) {
    // The question is tokenised and stripped exactly as the form's own question was, so framing
    // words such as "Please find", "compute" and a trailing "?" or "." do not take part in the
    // match.
    const zv::QuestionTokens tokens = zv::tokenise_question(question);
    const auto [start, end] = zv::strip_question(tokens);
    const auto read = zv::match_documented_form(form, std::span(tokens).subspan(start, end - start));
    // A failed match gives "no match". A match that reads no pairs gives the empty string, which
    // FormWithoutAnswerMatchesOnlyItsOwnTokens relies on.
    if (!read) return "no match";
    std::string out;
    for (const auto& [name, value] : *read) {
        if (!out.empty()) out += " ";
        // Values are printed through input_value_json and write_json, so the documented 1e-08
        // appears as 1e-8, and a slot documented as 3.0 reads "x = 4" as 4.0.
        out += name + "=" + zv::write_json(zv::input_value_json(value));
    }
    return out;
}

// A form of `q` stating `inputs`, with one check per (from, to, name, value):
// `from` replaced by `to` in the question and the input set to `value`.
struct Change {
    std::string from, to, name, value;
};

// Builds a SOLVED form with key "k" whose checks each copy `q`, replace only the first occurrence
// of `from` with `to`, and copy `inputs` with the one named input overwritten. `inputs` is pasted
// verbatim and must be a JSON object.
std::string form_with_checks(const std::string& q, const std::string& inputs, const std::vector<Change>& changes) {
    std::string checks;
    for (const Change& change : changes) {
        std::string changed = q;
        changed.replace(changed.find(change.from), change.from.size(), change.to);
        zv::JsonValue check_inputs = json(inputs);
        check_inputs.set(change.name, json(change.value));
        // The comma goes before every check but the first, so the checks array stays valid JSON.
        checks += (checks.empty() ? "" : ",") + std::string("{\"q\": ") + zv::write_json(zv::JsonValue::string(changed)) +
                  ", \"inputs\": " + zv::write_json(check_inputs) + "}";
    }
    return "{\"q\": " + zv::write_json(zv::JsonValue::string(q)) + R"(, "outcome": "SOLVED", "key": "k", "inputs": )" +
           inputs + ", \"checks\": [" + checks + "]}";
}

// With a bracketed list counted as one token, this question has 38 tokens: "Adam" is 0, the list
// after "w =" is 5, the list after "grad =" is 9, and 1e-08 is the last, at 37.
const std::string adam_q =
    "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, "
    "beta2 = 0.999, eps = 1e-08";
// The list inputs and t are stated as strings, and the other inputs as numbers. m and v share the
// text "[0, 0]", and t is text holding only a number.
const std::string adam_inputs =
    R"({"beta1": 0.9, "beta2": 0.999, "eps": 1e-08, "grad": "[0.5, -1]", "lr": 0.001, "m": "[0, 0]", "t": "1",
        "v": "[0, 0]", "w": "[1, -2]"})";

TEST(ReadDocumentedForm, AdamWorkedExample) {
    // Each change alters exactly one token. eps gets no check, so it stays fixed. m and v end up
    // fixed despite their checks because they share one value, and t ends up fixed because a text
    // holding only a number is never a slot.
    const std::vector<Change> checks = {
        {"w = [1, -2]", "w = [2, -2]", "w", "\"[2, -2]\""},
        {"w = [1, -2]", "w = [1, -3]", "w", "\"[1, -3]\""},
        {"grad = [0.5, -1]", "grad = [0.79, -1]", "grad", "\"[0.79, -1]\""},
        {"grad = [0.5, -1]", "grad = [0.5, -2]", "grad", "\"[0.5, -2]\""},
        {"m = [0, 0]", "m = [1, 0]", "m", "\"[1, 0]\""},
        {"m = [0, 0]", "m = [0, 1]", "m", "\"[0, 1]\""},
        {"v = [0, 0]", "v = [1, 0]", "v", "\"[1, 0]\""},
        {"v = [0, 0]", "v = [0, 1]", "v", "\"[0, 1]\""},
        {"t = 1", "t = 2", "t", "\"2\""},
        {"lr = 0.001", "lr = 0.1014", "lr", "0.1014"},
        {"beta1 = 0.9", "beta1 = 1.33", "beta1", "1.33"},
        {"beta2 = 0.999", "beta2 = 1.4686", "beta2", "1.4686"},
    };
    const auto form = read(form_with_checks(adam_q, adam_inputs, checks));
    ASSERT_TRUE(form.has_value());
    // 38 tokens, counted as in the comment on adam_q.
    EXPECT_EQ(form->tokens.size(), 38u);
    EXPECT_EQ(form->outcome, "SOLVED");
    EXPECT_EQ(form->key, "k");
    // Only w and grad become bracketed list-text slots, and the numbers with checks become plain
    // slots. Each position is the token index traced for adam_q.
    EXPECT_EQ(inputs_of(*form),
              "beta1:Plain@29 beta2:Plain@33 eps:Fixed grad:ListText[b]@9 lr:Plain@25 m:Fixed t:Fixed v:Fixed "
              "w:ListText[b]@5");
    // No slot here carries a unit, so no token is marked.
    EXPECT_EQ(std::vector<std::uint8_t>(38, 0), form->unit_marks);
    EXPECT_EQ(match(*form, "Adam step: w = [2, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              R"(beta1=0.9 beta2=0.999 eps=1e-8 grad="[0.5, -1]" lr=0.001 m="[0, 0]" t="1" v="[0, 0]" w="[2, -2]")");
    // Fixed positions must repeat the documented text; case is kept only for
    // words compared as written.
    EXPECT_EQ(match(*form, "adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.5, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              R"(beta1=0.9 beta2=0.999 eps=1e-8 grad="[0.5, -1]" lr=0.5 m="[0, 0]" t="1" v="[0, 0]" w="[1, -2]")");
    EXPECT_EQ(match(*form, "Adam STEP: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.5, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              "no match");
    // t is fixed, so changing its documented 1 to 2 is refused rather than read.
    EXPECT_EQ(match(*form, "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 2, lr = 0.001, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              "no match");
    // The symbol-like "w" is compared as written, so "W" does not match.
    EXPECT_EQ(match(*form, "Adam step: W = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              "no match");
    // The slot for w is not read from a list nested one level deeper than the documented one.
    EXPECT_EQ(match(*form, "Adam step: w = [[2, -2]], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              "no match");
    // A list at a fixed position may differ in white space only.
    EXPECT_EQ(match(*form, "Adam step: w = [1,-2], grad = [0.5, -1], m = [0,0], v = [ 0, 0 ], t = 1, lr = 0.001, "
                           "beta1 = 0.9, beta2 = 0.999, eps = 1e-08"),
              R"(beta1=0.9 beta2=0.999 eps=1e-8 grad="[0.5, -1]" lr=0.001 m="[0, 0]" t="1" v="[0, 0]" w="[1,-2]")");
}

TEST(ReadDocumentedForm, FormsLeftOut) {
    // In order, the forms below lack "q", have a non-string "q", have an empty key, have no key,
    // and have inputs that are not an object. Each is left out.
    EXPECT_FALSE(read(R"({"outcome": "SOLVED", "key": "k", "inputs": {}})").has_value());
    EXPECT_FALSE(read(R"({"q": 5, "outcome": "NEEDS_INPUT"})").has_value());
    EXPECT_FALSE(read(R"({"q": "a = 1", "outcome": "SOLVED", "key": "", "inputs": {"a": 1}})").has_value());
    EXPECT_FALSE(read(R"({"q": "a = 1", "outcome": "SOLVED", "inputs": {"a": 1}})").has_value());
    EXPECT_FALSE(read(R"({"q": "a = 1", "outcome": "SOLVED", "key": "k", "inputs": [1]})").has_value());
    // A formula form's input needs a finite "si".
    const zv::ModelPack& formula = ask_models::kept_model(formula_model);
    // Against a formula relation, the bare number 2 is refused and {"si": 2} is accepted.
    EXPECT_FALSE(read(R"({"q": "m = 5 kg", "outcome": "SOLVED", "key": "weigh", "inputs": {"k": 2}})", formula)
                     .has_value());
    EXPECT_TRUE(read(R"({"q": "m = 5 kg", "outcome": "SOLVED", "key": "weigh", "inputs": {"k": {"si": 2}}})", formula)
                    .has_value());
}

TEST(ReadDocumentedForm, FormWithoutAnswerMatchesOnlyItsOwnTokens) {
    // A NEEDS_INPUT form keeps no key and no inputs, so it can only match its own tokens and reads
    // no pairs.
    const auto form = read(R"({"q": "Please find x = 1, y = 2?", "outcome": "NEEDS_INPUT", "key": "k"})");
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->key, "");
    EXPECT_TRUE(form->inputs.empty());
    // The 7 tokens are "x", "=", "1", ",", "y", "=", "2".
    EXPECT_EQ(form->tokens.size(), 7u);  // "Please find" and "?" are stripped
    EXPECT_EQ(match(*form, "x = 1, y = 2"), "");
    EXPECT_EQ(match(*form, "compute x = 1, y = 2."), "");
    EXPECT_EQ(match(*form, "x = 1, y = 3"), "no match");
    EXPECT_EQ(match(*form, "x = 1, y = 2, z"), "no match");
    // A non-string outcome is still read, as the empty string.
    const auto other = read(R"({"q": "x", "outcome": 3})");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->outcome, "");
}

struct SlotCase {
    std::string form;      // the form's JSON (no checks unless given)
    std::string inputs;    // inputs_of the form
    std::string question;  // a question read through it
    std::string read;      // what it reads
};

TEST(ReadDocumentedForm, SlotsWithoutChecks) {
    // Positions count tokens after stripping. In "Width: w = 5 cm", "Width" is 0, ":" is 1, "w" is
    // 2, "=" is 3, "5" is 4 and "cm" is 5. Percent and unit slots read the value the documented
    // input implies: 25 % stated as 0.25 reads 40 % as 0.4, and 5 cm stated as 0.05 reads 7 cm as
    // 0.07.
    const std::vector<SlotCase> cases = {
        // A list written as the stated text.
        {R"({"q": "Sum: v = [1, -2]", "outcome": "SOLVED", "key": "k", "inputs": {"v": "[1, -2]"}})",
         "v:ListText[b]@4", "Sum: v = [2, -2]", R"(v="[2, -2]")"},
        {R"({"q": "Sum: v = [1, -2]", "outcome": "SOLVED", "key": "k", "inputs": {"v": "1, -2"}})",
         "v:ListText@4", "Sum: v = (3, 4)", R"(v="3, 4")"},
        // A list stated as an array; and one element of a list.
        {R"({"q": "v = [1, 7]", "outcome": "SOLVED", "key": "k", "inputs": {"v": [1, 7]}})", "v:NumberList@2",
         "v = [3, 4.5]", "v=[3,4.5]"},
        {R"({"q": "Pick: v = [1, 7, 3]", "outcome": "SOLVED", "key": "k", "inputs": {"v": 7}})",
         "v:Element[1,whole]@4", "Pick: v = [1, 9, 3]", "v=9"},
        {R"({"q": "Pick: v = [1, 7, 3]", "outcome": "SOLVED", "key": "k", "inputs": {"v": 7}})",
         "v:Element[1,whole]@4", "Pick: v = [2, 9, 3]", "no match"},
        // Numbers: plain, whole, percent, with a unit.
        {R"({"q": "n = 3", "outcome": "SOLVED", "key": "k", "inputs": {"n": 3}})", "n:Plain[whole]@2", "n = 4",
         "n=4"},
        {R"({"q": "n = 3", "outcome": "SOLVED", "key": "k", "inputs": {"n": 3}})", "n:Plain[whole]@2", "n = 3.5",
         "no match"},
        {R"({"q": "n = 3", "outcome": "SOLVED", "key": "k", "inputs": {"n": 3}})", "n:Plain[whole]@2", "n = 1e16",
         "no match"},
        {R"({"q": "n = 3", "outcome": "SOLVED", "key": "k", "inputs": {"n": 3}})", "n:Plain[whole]@2", "n = 9e15",
         "n=9000000000000000"},
        {R"({"q": "x = 3", "outcome": "SOLVED", "key": "k", "inputs": {"x": 3.0}})", "x:Plain@2", "x = 4",
         "x=4.0"},
        {R"({"q": "Split: test = 25 %", "outcome": "SOLVED", "key": "k", "inputs": {"test": 0.25}})",
         "test:Percent@4", "Split: test = 40 %", "test=0.4"},
        {R"({"q": "Width: w = 5 cm", "outcome": "SOLVED", "key": "k", "inputs": {"w": 0.05}})",
         "w:WithUnit[cm]@4", "Width: w = 7 cm", "w=0.07"},
        {R"({"q": "Width: w = 5 cm", "outcome": "SOLVED", "key": "k", "inputs": {"w": 0.05}})",
         "w:WithUnit[cm]@4", "Width: w = 7 CM", "no match"},
        {R"({"q": "Speed: v = 5 m/s", "outcome": "SOLVED", "key": "k", "inputs": {"v": "5 m/s"}})",
         "v:Quantity[m/s]@4", "Speed: v = -2.5 m/s", R"(v="-2.5 m/s")"},
        // A text holding only a number is never a slot.
        {R"({"q": "t = 1", "outcome": "SOLVED", "key": "k", "inputs": {"t": "1"}})", "t:Fixed", "t = 1",
         R"(t="1")"},
        {R"({"q": "t = 1", "outcome": "SOLVED", "key": "k", "inputs": {"t": "1"}})", "t:Fixed", "t = 2",
         "no match"},
        // A value written twice, or two inputs with one value: no slot. An
        // exponent is not compared.
        {R"({"q": "a = 2, b = 2", "outcome": "SOLVED", "key": "k", "inputs": {"a": 2}})", "a:Fixed",
         "a = 2, b = 2", "a=2"},
        {R"({"q": "f = x^2, a = 2", "outcome": "SOLVED", "key": "k", "inputs": {"a": 2}})", "a:Plain[whole]@8",
         "f = x^2, a = 5", "a=5"},
        {R"({"q": "a = 3", "outcome": "SOLVED", "key": "k", "inputs": {"a": 3, "b": 3}})", "a:Fixed b:Fixed",
         "a = 3", "a=3 b=3"},
        // Another JSON value stays as documented.
        {R"({"q": "flag on", "outcome": "SOLVED", "key": "k", "inputs": {"flag": true}})", "flag:Fixed", "flag on",
         "flag=true"},
    };
    for (const SlotCase& c : cases) {
        // On a failed expectation, the form JSON is printed so the failing case can be found in
        // the table.
        SCOPED_TRACE(c.form);
        const auto form = read(c.form);
        ASSERT_TRUE(form.has_value());
        EXPECT_EQ(inputs_of(*form), c.inputs);
        EXPECT_EQ(match(*form, c.question), c.read) << c.question;
    }
}

TEST(ReadDocumentedForm, UnitTokensOfASlotAreComparedAsWritten) {
    const auto form = read(R"({"q": "Width: w = 5 cm", "outcome": "SOLVED", "key": "k", "inputs": {"w": 0.05}})");
    ASSERT_TRUE(form.has_value());
    // Only token 5, the "cm" after the slot's number, is marked. A marked token must repeat
    // exactly, which is why "7 CM" gave no match.
    EXPECT_EQ(form->unit_marks, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1}));
}

TEST(ReadDocumentedForm, ChecksConfirmOrRefuteSlots) {
    const std::string q = "a = 1, b = 2";
    const std::string inputs = R"({"a": 1, "b": 2})";
    // One check confirms a; b, which no check changes, stays fixed.
    auto form = read(form_with_checks(q, inputs, {{"a = 1", "a = 5", "a", "5"}}));
    ASSERT_TRUE(form.has_value());
    // In "a = 1, b = 2", a's "1" is token 2 and b's "2" is token 6.
    EXPECT_EQ(inputs_of(*form), "a:Plain[whole]@2 b:Fixed");
    // A check whose stated value is not what the template reads refutes.
    form = read(form_with_checks(q, inputs, {{"a = 1", "a = 5", "a", "5"}, {"a = 1", "a = 6", "a", "7"}}));
    // The second check states 7 where its question reads 6, and that single disagreement turns a
    // back into a fixed input.
    EXPECT_EQ(inputs_of(*form), "a:Fixed b:Fixed");
    // A check that changes another input too refutes.
    form = read(form_with_checks(q, R"({"a": 1, "b": 2, "c": 0})", {{"a = 1", "a = 5", "c", "1"}}));
    // The check states c as 1 while c was documented as 0, so the check changes two inputs and
    // refutes the slot.
    EXPECT_EQ(inputs_of(*form), "a:Fixed b:Fixed c:Fixed");
    // A check that changes two tokens, or the token count, does nothing.
    form = read(form_with_checks(q, inputs, {{"a = 1, b = 2", "a = 5, b = 7", "a", "5"}, {"a = 1", "a = -", "a", "5"}}));
    EXPECT_EQ(inputs_of(*form), "a:Fixed b:Fixed");
    // An empty check list keeps no slot; no check list keeps them all.
    form = read(R"({"q": "a = 1, b = 2", "outcome": "SOLVED", "key": "k", "inputs": {"a": 1, "b": 2}, "checks": []})");
    EXPECT_EQ(inputs_of(*form), "a:Fixed b:Fixed");
    form = read(R"({"q": "a = 1, b = 2", "outcome": "SOLVED", "key": "k", "inputs": {"a": 1, "b": 2}})");
    EXPECT_EQ(inputs_of(*form), "a:Plain[whole]@2 b:Plain[whole]@6");
    // Malformed checks are skipped.
    form = read(R"({"q": "a = 1", "outcome": "SOLVED", "key": "k", "inputs": {"a": 1},
                    "checks": [5, {"q": 1, "inputs": {}}, {"q": "a = 2", "inputs": 3}, {"q": "a = 2", "inputs": {"a": 2}}]})");
    EXPECT_EQ(inputs_of(*form), "a:Plain[whole]@2");
}

TEST(ReadDocumentedForm, FormulaFormsReadQuantities) {
    const zv::ModelPack& pack = ask_models::kept_model(formula_model);
    // m is documented at SI -5 but written "5 kg", so its slot negates what it reads. k is
    // dimensionless and takes a unitless quantity slot at token 9.
    auto form = read(R"({"q": "Weight: m = 5 kg, k = 3", "outcome": "SOLVED", "key": "weigh",
                         "inputs": {"m": {"si": -5}, "k": {"si": 3}}, "target": "m"})",
                     pack);
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(inputs_of(*form), "m:Quantity[kg,neg]@4 k:Quantity[]@9");
    EXPECT_EQ(form->target, std::optional<std::string>("m"));
    // Through the negated slot, "5 kg" reads as "-5 kg", "-5 kg" reads as "5 kg", and "+5 kg"
    // reads like "5 kg".
    EXPECT_EQ(match(*form, "Weight: m = 5 kg, k = 4"), R"(m="-5 kg" k="4")");
    EXPECT_EQ(match(*form, "Weight: m = -5 kg, k = 4"), R"(m="5 kg" k="4")");
    EXPECT_EQ(match(*form, "Weight: m = +5 kg, k = 4"), R"(m="-5 kg" k="4")");
    // Grams are a unit of the same kind; the written unit must repeat.
    form = read(R"({"q": "Weight: m = 500 g", "outcome": "SOLVED", "key": "weigh", "inputs": {"m": {"si": 0.5}}})",
                pack);
    // The documented question writes grams, so the slot keeps "g" even though the SI value 0.5 is
    // in kilograms.
    EXPECT_EQ(inputs_of(*form), "m:Quantity[g]@4");
    EXPECT_EQ(match(*form, "Weight: m = 250 g"), R"(m="250 g")");
    // Kilograms have the same kind as grams, but the slot needs the written unit to repeat.
    EXPECT_EQ(match(*form, "Weight: m = 250 kg"), "no match");
    // A check of a formula form compares SI values.
    form = read(R"({"q": "m = 500 g", "outcome": "SOLVED", "key": "weigh", "inputs": {"m": {"si": 0.5}},
                    "checks": [{"q": "m = 700 g", "inputs": {"m": {"si": 0.7}}}]})",
                pack);
    EXPECT_EQ(inputs_of(*form), "m:Quantity[g]@2");
    // The check states SI 700 for "700 g", where 0.7 would agree, so the slot is refuted.
    form = read(R"({"q": "m = 500 g", "outcome": "SOLVED", "key": "weigh", "inputs": {"m": {"si": 0.5}},
                    "checks": [{"q": "m = 700 g", "inputs": {"m": {"si": 700}}}]})",
                pack);
    EXPECT_EQ(inputs_of(*form), "m:Fixed");
}

TEST(ValuesAgree, Table) {
    struct Case {
        std::string a, b;
        bool formula;
        bool agree;
    };
    // Rows show that numeric strings and numbers close within a small tolerance agree, list text
    // agrees with an array of the same values, and runs of white space in strings are ignored. A
    // string never agrees with a bare number, and in formula mode only {"si": ...} objects
    // compare.
    const std::vector<Case> cases = {
        {"\"1\"", "\"2\"", false, false},
        {"\"1\"", "\"1.0\"", false, true},
        {"1", "1.0000005", false, true},
        {"1", "1.00001", false, false},
        {"\"[1, 2]\"", "[1, 2.0]", false, true},
        {"[1, 2]", "\"1, 2\"", false, true},
        {"[1, [2]]", "[1, [2]]", false, true},
        {"[1]", "[1, 2]", false, false},
        {"\"x y\"", "\"x  y\"", false, true},
        {"\"x y\"", "\"x z\"", false, false},
        {"\"2\"", "2", false, false},
        {"true", "true", false, true},
        {"null", "false", false, false},
        {"{\"si\": 1}", "{\"si\": 1.0000001}", true, true},
        {"{\"si\": 1}", "{\"si\": 2}", true, false},
        {"{\"si\": 1}", "1", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::values_agree(json(c.a), json(c.b), c.formula), c.agree) << c.a << " ~ " << c.b;
}

TEST(TokenTests, DifferSymbolLikeAndWhiteSpace) {
    const auto a = zv::tokenise_question("x = 1.0");
    const auto b = zv::tokenise_question("x = 1");
    const auto c = zv::tokenise_question("X = 1");
    // "1.0" and "1" do not count as differing tokens, while "x" and "X" do.
    EXPECT_FALSE(zv::tokens_differ(a, b));
    EXPECT_TRUE(zv::tokens_differ(b, c));
    // Short symbols, mixed-case symbols, all-capital abbreviations and Greek letters are
    // symbol-like. Ordinary words, capitalised or not, and numbers are not.
    const std::vector<std::pair<std::string, bool>> symbols = {
        {"x", true}, {"lr", true}, {"kNN", true}, {"pH", true}, {"rate", false}, {"Rate", false},
        {"the", false}, {"of", false}, {"3", false}, {"RMSE", true}, {"\u03c3\u03a3", true},
    };
    for (const auto& [text, like] : symbols)
        EXPECT_EQ(zv::is_symbol_like(zv::tokenise_question(text).front()), like) << text;
    // Tabs, newlines and the no-break space are removed along with ordinary spaces.
    EXPECT_EQ(zv::remove_white_space(" [1,\t2]\u00a0\n"), "[1,2]");
    EXPECT_EQ(zv::list_depth(json("[[[1]], 2]")), 3u);
    // A non-list has depth 0 and an empty list has depth 1, so each level of brackets adds one
    // whether or not it holds values.
    EXPECT_EQ(zv::list_depth(json("[]")), 1u);
    EXPECT_EQ(zv::list_depth(json("[[]]")), 2u);
    EXPECT_EQ(zv::list_depth(json("3")), 0u);
}

}  // namespace

}  // namespace ask_documented_form_test
