// Answering a question in words: the length limits, the documented pass, the
// reading by words and the choice among candidate readings, with every
// outcome message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ask_fixture_model.hpp"
#include "support/ask_models.hpp"
#include "zv/ask/ask_question.hpp"

namespace ask_question_test {

namespace {

using ask_models::json_of;
using ask_models::member_names;
using ask_models::text_of;

// Every test asks the same fixture model, loaded through kept_model.
const zv::ModelPack& pack() { return ask_models::kept_model(ask_fixture_model::model_text); }

zv::AskResult ask(std::string_view question) { return zv::ask_question(pack(), question); }

// write_json renders the whole result, so these checks also pin the order of its members.
std::string ask_json(std::string_view question) { return zv::write_json(ask(question)); }

// This message is shown when a documented question matches but carries no answer.
constexpr std::string_view not_answered =
    "This documented question is not answered by the package: see the capability's guide for what it computes.";
constexpr std::string_view no_words =
    "No capability of this model matches these words. Search the capabilities or use one of the documented "
    "examples.";

// The limit is 2000 characters, not bytes, and a second limit counts tokens.
TEST(AskQuestion, LengthLimits) {
    const std::string too_long_message =
        R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,"message":"The question is longer than 2000 characters."})";
    // A refused question gives INVALID_INPUT with no capability, empty inputs and a null target.
    EXPECT_EQ(ask_json(std::string(2001, 'x')), too_long_message);
    EXPECT_EQ(text_of(ask(std::string(2000, 'x')), "outcome"), "UNRECOGNIZED_FORMAT");
    std::string letters;
    // 2000 copies of a two-byte UTF-8 letter make 4000 bytes and still pass, so the length counts
    // characters.
    for (int i = 0; i < 2000; ++i) letters += "\u03b1";
    EXPECT_EQ(text_of(ask(letters), "outcome"), "UNRECOGNIZED_FORMAT");
    EXPECT_EQ(ask_json(letters + "\u03b1"), too_long_message);

    std::string tokens;
    // 399 tokens are still read. One more x makes 400, and the question is refused as too long to
    // read.
    for (int i = 0; i < 399; ++i) tokens += "x ";
    EXPECT_EQ(text_of(ask(tokens), "outcome"), "UNRECOGNIZED_FORMAT");
    EXPECT_EQ(ask_json(tokens + "x"),
              R"({"outcome":"INVALID_INPUT","capability":null,"inputs":{},"target":null,"message":"The question is too long to read."})");
    // An empty question and one holding only spaces, a tab and the ideographic space U+3000 both
    // count as empty.
    for (const std::string_view empty : {"", "  \t\u3000"})
        EXPECT_EQ(ask_json(empty),
                  R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"Type a question, e.g. one of the documented examples."})");
}

TEST(AskQuestion, DocumentedQuestionAnswered) {
    // The documented form "Sum: a = 4, b = 7" still matches with "Please compute" before it and
    // "?" after it.
    const zv::AskResult result = ask("Please compute Sum: a = 4, b = 7?");
    // A solved result leads with the capability, then gives its inputs, target and the request
    // sent to solve, and ends with the answer.
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,outcome,message,answer");
    EXPECT_EQ(json_of(result, "inputs"), R"({"a":4,"b":7})");
    EXPECT_EQ(json_of(result, "target"), R"("total")");
    // The request carries a null target, although the result names "total".
    EXPECT_EQ(json_of(result, "request"), R"({"key":"ml_add","inputs":{"a":4,"b":7},"target":null})");
    EXPECT_EQ(text_of(result, "reading"), "form");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    EXPECT_EQ(text_of(result, "message"), "Sum of two numbers.");
    // The form reads the integers 4 and 7, and solve returns 11.0.
    EXPECT_EQ(json_of(*result.find("answer"), "value"), "11.0");
}

TEST(AskQuestion, DocumentedQuestionsWithoutAnAnswer) {
    // A documented question with no answer gives NEEDS_INPUT without a capability, and it records
    // the form as the reading used.
    EXPECT_EQ(ask_json("Sum: b = 2"), R"({"outcome":"NEEDS_INPUT","capability":null,"inputs":{},"target":null,"message":")" +
                                          std::string(not_answered) + R"(","reading":"form"})");
    // "Blank question" is documented too, but it gives UNRECOGNIZED_FORMAT with the same message.
    EXPECT_EQ(text_of(ask("Blank question"), "outcome"), "UNRECOGNIZED_FORMAT");
    EXPECT_EQ(text_of(ask("Blank question"), "message"), not_answered);
}

TEST(AskQuestion, DocumentedQuestionsThatDisagree) {
    const std::string message =
        "This question matches documented questions of different capabilities, or reads its values differently: "
        "choose one.";
    EXPECT_EQ(ask_json("Combine: a = 3, b = 4"),
              R"({"outcome":"AMBIGUOUS","capability":null,"inputs":{},"target":null,"message":")" + message +
                  R"(","alternatives":[{"capability":"ml_add","name":"Sum of two numbers"},{"capability":"ml_ratio","name":"Ratio of two numbers"}],"reading":"form"})");
    // One capability that reads two sets of values.
    EXPECT_EQ(json_of(ask("Twice: a = 5"), "alternatives"), R"([{"capability":"ml_add","name":"Sum of two numbers"}])");
    // Keyless questions with two outcomes.
    const zv::AskResult mystery = ask("Mystery");
    EXPECT_EQ(text_of(mystery, "outcome"), "AMBIGUOUS");
    EXPECT_EQ(json_of(mystery, "alternatives"), "[]");
}

TEST(AskQuestion, RejectionOfADocumentedQuestionComesFromSolve) {
    // The question is documented as a rejection and also fits the ratio's
    // template; solve answers with the procedure's own message.
    const zv::AskResult result = ask("Ratio: a = 1, b = 0");
    // The outcome, capability and message come from solve, and the answer repeats that message.
    EXPECT_EQ(text_of(result, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text_of(result, "capability"), "ml_ratio");
    EXPECT_EQ(text_of(result, "reading"), "form");
    EXPECT_EQ(text_of(result, "message"), "Ratio of two numbers: the condition b != 0 does not hold for these inputs.");
    EXPECT_EQ(text_of(*result.find("answer"), "message"), text_of(result, "message"));
}

TEST(AskQuestion, WordsThatMatchNothing) {
    // Stop words with punctuation, unknown words, and a form prefix followed only by "?" all end
    // in the no-match message.
    for (const std::string_view question : {"the of and ???", "zzz qqq", "Skipped: ?"}) {
        const zv::AskResult result = ask(question);
        EXPECT_EQ(text_of(result, "outcome"), "UNRECOGNIZED_FORMAT") << question;
        EXPECT_EQ(text_of(result, "message"), no_words) << question;
    }
}

TEST(AskQuestion, ReadByWords) {
    const zv::AskResult result = ask("What is the sum of the addends for a = 2, b = 5?");
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,outcome,message,answer");
    // The reader yields the doubles 2.0 and 5.0, where the form path gave integers.
    EXPECT_EQ(json_of(result, "inputs"), R"({"a":2.0,"b":5.0})");
    EXPECT_EQ(text_of(result, "reading"), "reader");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    // A form left out of the index (a "SOLVED" form without a key) does not
    // answer: its question is read by words, which match nothing here.
    EXPECT_EQ(text_of(ask("Skipped: a = 1"), "message"), no_words);
}

TEST(AskQuestion, IncompleteReadings) {
    // "7" has no name and no input its words point to, so b stays needed and one value goes
    // unplaced.
    const zv::AskResult result = ask("sum addends a = 2 and 7");
    // An incomplete reading lists "needs" before the message and carries no answer.
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,outcome,needs,message");
    EXPECT_EQ(json_of(result, "needs"), R"(["b"])");
    EXPECT_EQ(text_of(result, "message"),
              "This looks like Sum of two numbers, but the question could not be read completely (it needs: b; 1 "
              "stated value(s) could not be placed). Check the inputs and solve it from the form.");
}

TEST(AskQuestion, WordsThatChangeTheMeaning) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"What is the sum of the addends for a = 2, b = 5, not rounded?", "not"},
        {"What is the sum of the addends for a = 2, b = 5? I don't round", "dont"},
        {"What is the sum of the addends for a = 2, b = 5 anti-clockwise, without rounding?", "clockwise"},
    };
    // Each case holds a word that changes the meaning: "not"; "don't", reported without its
    // apostrophe; and "anti-clockwise", reported as "clockwise".
    for (const auto& [question, word] : cases) {
        const zv::AskResult result = ask(question);
        EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT") << question;
        // Both inputs are read, so needs is empty, yet the outcome is still NEEDS_INPUT.
        EXPECT_EQ(json_of(result, "needs"), "[]") << question;
        EXPECT_EQ(text_of(result, "message"),
                  "This looks like Sum of two numbers, but the question could not be read completely (the word '" +
                      word +
                      "' changes the meaning in a way this reader does not read). Check the inputs and solve it from "
                      "the form.")
            << question;
    }
}

TEST(AskQuestion, RivalReadings) {
    const zv::AskResult result = ask("What is the twin count with n = 3?");
    // With rival readings, "alternatives" comes before the outcome, and the first rival, twin_a,
    // fills the capability.
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,alternatives,outcome,message");
    EXPECT_EQ(text_of(result, "capability"), "twin_a");
    EXPECT_EQ(json_of(result, "alternatives"), R"([{"capability":"twin_b","name":"Twin count"}])");
    EXPECT_EQ(text_of(result, "outcome"), "AMBIGUOUS");
    EXPECT_EQ(text_of(result, "message"), "This question can be read by several capabilities (twin_a, twin_b): choose one.");
}

// Readings for the choice, with inputs that solve.
zv::CapabilityReading reading(std::string key, float score, bool complete, std::string target) {
    // Every reading gets a = 6 and b = 3, which both ml_add and ml_ratio can solve. An incomplete
    // reading only marks a as needed.
    zv::CapabilityReading r;
    r.key = std::move(key);
    r.score = score;
    r.target = std::move(target);
    r.inputs = {{"a", zv::int_input(6)}, {"b", zv::int_input(3)}};
    if (!complete) r.needs = {"a"};
    return r;
}

zv::AskResult choose(const std::vector<zv::CapabilityReading>& candidates, const std::vector<std::string>& notes = {}) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    // The scores are fixed by capability position. The last test's alternatives show 3, 2, 1 and 0
    // as twin_a, twin_b, ml_ratio and ml_add, and the repeated 0 is listed once.
    const std::vector<zv::ScoredCapability> scored = {{3, 2.0f}, {2, 2.0f}, {1, 1.0f}, {0, 1.0f}, {0, 0.5f}};
    return zv::choose_reading(pack(), *index, scored, candidates, notes);
}

TEST(ChooseReading, RivalsWithinTheirFactors) {
    // 10 / 8.4 ≈ 1.19 keeps ml_ratio as a rival. 10 / 8.3 ≈ 1.205 below does not, so ml_add is
    // solved.
    zv::AskResult result = choose({reading("ml_add", 10.0f, true, "total"), reading("ml_ratio", 8.4f, true, "q")});
    EXPECT_EQ(text_of(result, "message"),
              "This question can be read by several capabilities (ml_add, ml_ratio): choose one.");
    // An ambiguous choice leaves no answer in the result.
    EXPECT_EQ(result.find("answer"), nullptr);
    result = choose({reading("ml_add", 10.0f, true, "total"), reading("ml_ratio", 8.3f, true, "q")});
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    EXPECT_EQ(text_of(result, "capability"), "ml_add");
    EXPECT_EQ(result.find("alternatives"), nullptr);
    // The same asked quantity widens the factor to 2.
    result = choose({reading("ml_add", 10.0f, true, "total"), reading("ml_ratio", 5.0f, true, "total")});
    // 10 / 5 = 2 still counts as a rival, so the widened bound is inclusive.
    EXPECT_EQ(text_of(result, "outcome"), "AMBIGUOUS");
    // Incomplete readings are no rivals.
    result = choose({reading("ml_add", 10.0f, true, "total"), reading("ml_ratio", 9.9f, false, "total")});
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
}

TEST(ChooseReading, IncompleteTopWellAhead) {
    // 15 / 10 = 1.5 lets the incomplete ml_ratio stand first, and the result asks for a choice and
    // keeps its needs.
    zv::AskResult result = choose({reading("ml_ratio", 15.0f, false, "q"), reading("ml_add", 10.0f, true, "total")});
    EXPECT_EQ(text_of(result, "capability"), "ml_ratio");
    EXPECT_EQ(text_of(result, "outcome"), "AMBIGUOUS");
    EXPECT_EQ(text_of(result, "message"), "This could be Ratio of two numbers or Sum of two numbers: choose one.");
    EXPECT_EQ(json_of(result, "alternatives"), R"([{"capability":"ml_add","name":"Sum of two numbers"}])");
    EXPECT_EQ(json_of(result, "needs"), R"(["a"])");
    // 14.9 / 10 = 1.49 is not far enough ahead, so the complete ml_add is solved.
    result = choose({reading("ml_ratio", 14.9f, false, "q"), reading("ml_add", 10.0f, true, "total")});
    EXPECT_EQ(text_of(result, "capability"), "ml_add");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    // The top reading of the same capability never stands in the way.
    result = choose({reading("ml_add", 30.0f, false, "total"), reading("ml_add", 10.0f, true, "total")});
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
}

TEST(ChooseReading, NoCompleteReadingAndNoReading) {
    // With no complete reading, the top one, twin_a, gives NEEDS_INPUT.
    zv::AskResult result = choose({reading("twin_a", 9.0f, false, "c"), reading("twin_a", 8.0f, false, "c"),
                                   reading("ml_add", 7.0f, false, "total"), reading("twin_b", 6.0f, false, "c"),
                                   reading("ml_ratio", 5.0f, false, "q"), reading("ml_add", 4.0f, false, "total"),
                                   reading("other", 3.0f, false, "x")});
    EXPECT_EQ(text_of(result, "capability"), "twin_a");
    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT");
    // The second twin_a reading is left out as the top's own key, both ml_add readings stay, and
    // "other" does not appear.
    EXPECT_EQ(json_of(result, "alternatives"),
              R"([{"capability":"ml_add","name":"Sum of two numbers"},{"capability":"twin_b","name":"Twin count"},)"
              R"({"capability":"ml_ratio","name":"Ratio of two numbers"},{"capability":"ml_add","name":"Sum of two numbers"}])");
    // Notes are joined with "; " inside parentheses, and the alternatives follow the scored list.
    result = choose({}, {"the asked quantity is not named", "a list of values"});
    EXPECT_EQ(zv::write_json(result),
              R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,"message":"No capability of this model reads this question (the asked quantity is not named; a list of values). Search the capabilities, or use a documented example.","alternatives":[{"capability":"twin_a","name":"Twin count"},{"capability":"twin_b","name":"Twin count"},{"capability":"ml_ratio","name":"Ratio of two numbers"},{"capability":"ml_add","name":"Sum of two numbers"}]})");
    // With no notes, the parentheses are left out.
    EXPECT_EQ(text_of(choose({}), "message"),
              "No capability of this model reads this question. Search the capabilities, or use a documented example.");
}

}  // namespace

}  // namespace ask_question_test
