// Reading questions against formula capabilities: the formula context of a
// question (reader terms, stated values, asked label) and the readings of the
// relations among the best-scored capabilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ask_models.hpp"
#include "support/formula_reader_model.hpp"
#include "zv/ask/ask_question.hpp"
#include "zv/ask/formula_context.hpp"
#include "zv/ask/formula_reading.hpp"
#include "zv/ask/question_index.hpp"

namespace ask_formula_reading_test {

namespace {

using Words = std::vector<std::string>;

const zv::ModelPack& pack() { return ask_models::kept_model(formula_reader_model::model_text); }

// The same relations without reader terms or labels.
const zv::ModelPack& plain_pack() {
    static const std::string text = [] {
        zv::JsonValue document = ask_models::json(formula_reader_model::model_text);
        document.set("model", zv::JsonValue::string("formula_reader_plain"));
        document.set("terms", ask_models::json(R"({"unsupported": [], "sign": [], "refine": [], "context": [],
                                                   "kind_tags": {}, "role_default_tags": [], "implied": []})"));
        document.set("labels", zv::JsonValue::object());
        return zv::write_json(document);
    }();
    return ask_models::kept_model(text);
}

zv::FormulaContext context(std::string_view question, const zv::ModelPack& model = pack()) {
    return zv::formula_context(model, zv::tokenise_question(question));
}

Words sorted(const zv::WordSet& set) {
    Words words(set.begin(), set.end());
    std::sort(words.begin(), words.end());
    return words;
}

TEST(FormulaContext, WithoutTermsOrLabels) {
    const zv::FormulaContext ctx = context("What is the energy of [1, 2] and [3] at rest, 2 kg?", plain_pack());
    EXPECT_EQ(ctx.notes, (Words{"a list of values", "a list of values"}));
    EXPECT_TRUE(ctx.tags.empty());
    EXPECT_FALSE(ctx.asked_label.has_value());
    EXPECT_EQ(ctx.asked_words, Words{"energy"});
    EXPECT_EQ(ctx.residual_words, Words{"energy"});
    ASSERT_EQ(ctx.values.size(), 1u);
    EXPECT_EQ(ctx.values[0].text, "2 kg");
}

TEST(FormulaContext, WordingNotes) {
    EXPECT_EQ(context("a ball thrown at an angle of 30 degrees").notes,
              Words{"the wording 'at an angle' is not read by this reader"});
    // A one-word phrase of 6 bytes or more also matches a longer word.
    EXPECT_EQ(context("it falls decreasingly").notes, Words{"the wording 'Decreasing' is not read by this reader"});
    EXPECT_TRUE(context("two minuses").notes.empty());
    EXPECT_EQ(context("one minus two").notes, Words{"the wording 'minus' is not read by this reader"});
    EXPECT_EQ(context("in free fall").notes, Words{"the wording 'free-fall' is not read by this reader"});
    EXPECT_EQ(context("in free-fall").notes, Words{"the wording 'free-fall' is not read by this reader"});
    EXPECT_EQ(context("freely falling").notes, Words{});
}

TEST(FormulaContext, TagsAndStatedValues) {
    zv::FormulaContext ctx = context("a mass of 2 kg at rest in a line, 3 and a^2");
    EXPECT_EQ(sorted(ctx.tags), (Words{"at_rest", "massive", "straight_line"}));
    ASSERT_EQ(ctx.values.size(), 2u);  // the exponent 2 is no stated value
    EXPECT_EQ(ctx.values[0].text, "2 kg");
    EXPECT_EQ(ctx.values[0].dimension[0], (zv::DimExponent{1, 1}));
    ASSERT_EQ(ctx.values[0].context_words.size(), 2u);
    EXPECT_EQ(ctx.values[0].context_words[0].word, "mass");
    EXPECT_EQ(ctx.values[0].context_words[1].word, "rest");
    EXPECT_EQ(ctx.values[0].context_words[1].weight, 0.5f);
    EXPECT_EQ(ctx.values[1].text, "3");
    EXPECT_TRUE(zv::is_dimensionless(ctx.values[1].dimension));
    EXPECT_TRUE(ctx.notes.empty());
    // A dimensionless kind never sets its tag, not even for a bare number.
    EXPECT_FALSE(context("rate 3").tags.contains("pure"));
    // A tag among the role-default tags gives its note.
    ctx = context("on the moon with 3 m/s");
    EXPECT_EQ(sorted(ctx.tags), Words{"moon"});
    EXPECT_EQ(ctx.notes, Words{"the wording sets which state a stated quantity belongs to"});
}

TEST(FormulaContext, AskedLabel) {
    struct Case {
        std::string question;
        std::string label;  // "kind/role", or "none"
        Words residual;
    };
    const std::vector<Case> cases = {
        {"What is the initial speed of the car?", "speed/initial", {}},
        {"What is the speed of the car?", "speed/plain", {}},
        {"What is the power and energy?", "power/plain", {}},
        {"What is the power energy?", "none", {"power"}},
        {"how far does it go", "length/plain", {}},
        {"What is the kinetic energy?", "energy/plain", {"kinetic"}},
        {"What is the value?", "none", {}},
        {"Find the weights", "none", {"weight"}},
    };
    for (const Case& c : cases) {
        const zv::FormulaContext ctx = context(c.question);
        const std::string label = ctx.asked_label ? ctx.asked_label->kind + "/" + ctx.asked_label->role : "none";
        EXPECT_EQ(label, c.label) << c.question;
        EXPECT_EQ(ctx.residual_words, c.residual) << c.question;
    }
    const zv::FormulaContext how = context("how far does it go");
    EXPECT_EQ(how.asked_words, (Words{"how", "far"}));
    EXPECT_EQ(sorted(how.asked_forms), Words{"far"});
}

TEST(PhraseOccurs, ConsecutiveRuns) {
    const Words words = {"a", "free", "fall", "b"};
    EXPECT_TRUE(zv::phrase_occurs(Words{"free", "fall"}, words));
    EXPECT_FALSE(zv::phrase_occurs(Words{"fall", "free"}, words));
    EXPECT_FALSE(zv::phrase_occurs(Words{}, words));
    EXPECT_FALSE(zv::phrase_occurs(Words{"a", "free", "fall", "b", "c"}, words));
}

// The readings of a question, as "key target inputs needs doubts" lines.
std::vector<std::string> readings(std::string_view question, Words* notes = nullptr) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    const zv::QuestionTokens tokens = zv::tokenise_question(question);
    std::vector<zv::ScoredCapability> scored;
    for (std::size_t i = 0; i < index->capabilities.size(); ++i) scored.push_back({i, 1.0f + static_cast<float>(i)});
    const zv::FormulaReadings result = zv::read_formula_candidates(pack(), *index, tokens, scored);
    if (notes != nullptr) *notes = result.notes;
    std::vector<std::string> lines;
    for (const zv::CapabilityReading& r : result.readings) {
        std::string line = r.key + " " + r.target.value_or("-") + " {";
        for (const auto& [name, value] : r.inputs) line += name + "=" + *value.as_text() + ";";
        line += "} needs " + std::to_string(r.needs.size());
        for (const std::string& need : r.needs) line += " " + need;
        for (const std::string& doubt : r.doubts) line += " | " + doubt;
        EXPECT_EQ(r.unread, 0u);
        EXPECT_EQ(r.reading_score, 0.0f);
        lines.push_back(line);
    }
    return lines;
}

TEST(ReadFormulaCandidates, BindsValuesBySymbolDimensionAndWords) {
    EXPECT_EQ(readings("What is the distance travelled at a speed of 3 m/s for 2 s?"),
              (Words{"uniform_motion d {v=3 m/s;t=2 s;} needs 0"}));
    // A dimensionless value pairs only with a dimensionless symbol.
    EXPECT_EQ(readings("What is the growth rate for a factor of 3?"), (Words{"growth r {k=3;} needs 0"}));
    EXPECT_EQ(readings("What is the growth rate for a factor of 3 m?"), Words{});
    // Lengths fit no symbol of uniform motion, and two lengths the words do
    // not tell apart stay unplaced: no reading.
    EXPECT_EQ(readings("What is the length with pieces 2 m and 3 m?"), Words{});
    // Words that tell them apart place both.
    EXPECT_EQ(readings("Pieces are first piece 2 m, other piece 3 m. What is the length?"),
              (Words{"two_lengths L {a=2 m;b=3 m;} needs 0"}));
    // Several symbols of the asked kind and no asked word to choose: none.
    EXPECT_EQ(readings("Pieces are first piece 2 m, other piece 3 m. How far?"), Words{});
}

TEST(ReadFormulaCandidates, SituationsDefaultsAndImpliedValues) {
    // A required situation that is not stated is a doubt; a default fills u.
    EXPECT_EQ(readings("What is the final speed with acceleration 2 m/s^2 for 3 s?"),
              (Words{"accelerated_motion v {a=2 m/s^2;t=3 s;} needs 0 | the situation 'straight line' is not "
                     "stated"}));
    // An implied value fills the first matching symbol left open.
    EXPECT_EQ(readings("What is the final speed in a line from rest with acceleration 2 m/s^2 for 3 s?"),
              (Words{"accelerated_motion v {u=0.0 m/s;a=2 m/s^2;t=3 s;} needs 0"}));
    // A tag in the default's "unless" list makes the input needed.
    EXPECT_EQ(readings("What is the final speed in a line on the moon with acceleration 2 m/s^2 for 3 s?"),
              (Words{"accelerated_motion v {a=2 m/s^2;t=3 s;} needs 1 u | the wording sets which state a stated "
                     "quantity belongs to"}));
    // An excluded situation gives no reading.
    EXPECT_EQ(readings("What is the kinetic energy of 2 kg at 3 m/s?"),
              (Words{"kinetic_energy E {m=2 kg;v=3 m/s;} needs 0"}));
    EXPECT_EQ(readings("What is the kinetic energy of 2 kg at 3 m/s at rest?"), Words{});
}

TEST(ReadFormulaCandidates, AskedWordsAndNotes) {
    Words notes;
    EXPECT_EQ(readings("What is the sideways energy of 2 kg at 3 m/s?"),
              (Words{"kinetic_energy E {m=2 kg;v=3 m/s;} needs 0 | the asked 'sideway' is not part of kinetic "
                     "energy"}));
    // A generic asked word gives no doubt.
    EXPECT_EQ(readings("What is the energy measurement of 2 kg at 3 m/s?"),
              (Words{"kinetic_energy E {m=2 kg;v=3 m/s;} needs 0"}));
    EXPECT_EQ(readings("What happens to 2 kg at 3 m/s?", &notes), Words{});
    EXPECT_EQ(notes, Words{"the asked quantity is not named"});
    // Formula notes of the question are doubts of every reading.
    EXPECT_EQ(readings("What is the distance travelled at an angle at 3 m/s for 2 s?", &notes),
              (Words{"uniform_motion d {v=3 m/s;t=2 s;} needs 0 | the wording 'at an angle' is not read by this "
                     "reader"}));
    EXPECT_EQ(notes, Words{"the wording 'at an angle' is not read by this reader"});
    EXPECT_EQ(readings("What is the distance for speeds [1, 2] over 2 s?", &notes),
              (Words{"uniform_motion d {t=2 s;} needs 1 v | a list of values"}));
}

TEST(ReadFormulaCandidates, LooksAtTheFirst40ScoredEntries) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    const zv::QuestionTokens tokens = zv::tokenise_question("What is the distance travelled at 3 m/s for 2 s?");
    std::vector<zv::ScoredCapability> scored(40, zv::ScoredCapability{5, 1.0f});  // the procedure
    scored.push_back({0, 9.0f});
    EXPECT_TRUE(zv::read_formula_candidates(pack(), *index, tokens, scored).readings.empty());
    scored.erase(scored.begin());
    const auto result = zv::read_formula_candidates(pack(), *index, tokens, scored);
    ASSERT_EQ(result.readings.size(), 1u);
    EXPECT_EQ(result.readings[0].score, 9.0f);
}

TEST(AskQuestion, AnswersAFormulaReading) {
    const zv::AskResult result = zv::ask_question(pack(), "What is the distance travelled at a speed of 3 m/s for 2 s?");
    EXPECT_EQ(ask_models::member_names(result),
              "capability,name,kind,inputs,target,request,reading,outcome,message,answer");
    EXPECT_EQ(ask_models::json_of(result, "request"),
              R"({"key":"uniform_motion","inputs":{"v":"3 m/s","t":"2 s"},"target":"d"})");
    EXPECT_EQ(ask_models::text_of(result, "kind"), "formula");
    EXPECT_EQ(ask_models::text_of(result, "outcome"), "SOLVED");
    EXPECT_EQ(ask_models::text_of(result, "message"), "Uniform motion.");
    EXPECT_EQ(ask_models::json_of(*result.find("answer"), "value"), "6.0");
    // A complete formula reading keeps only formula readings: the procedure
    // about a car's trip is not among the alternatives.
    EXPECT_EQ(result.find("alternatives"), nullptr);
}

TEST(AskQuestion, FormulaNotesExplainAQuestionNoCapabilityReads) {
    const zv::AskResult result = zv::ask_question(pack(), "What happens at an angle at 3 m/s?");
    EXPECT_EQ(ask_models::text_of(result, "outcome"), "OUT_OF_SCOPE");
    EXPECT_EQ(ask_models::text_of(result, "message"),
              "No capability of this model reads this question (the wording 'at an angle' is not read by this reader; "
              "the asked quantity is not named). Search the capabilities, or use a documented example.");
}

}  // namespace

}  // namespace ask_formula_reading_test
