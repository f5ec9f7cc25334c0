// From a chosen reading to its AskResult, the removal of "answer", and the
// reader's debug lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ask_fixture_model.hpp"
#include "support/ask_models.hpp"
#include "zv/ask/ask_debug.hpp"
#include "zv/ask/ask_question.hpp"

namespace ask_answer_reading_test {

namespace {

using ask_models::json;
using ask_models::json_of;
using ask_models::member_names;
using ask_models::text_of;

// Every test reads the same fixture model through ask_models::kept_model.
const zv::ModelPack& pack() { return ask_models::kept_model(ask_fixture_model::model_text); }

// A reading of ml_ratio with target "q"; needs, unread and doubts keep their defaults unless a
// test sets them.
zv::CapabilityReading ratio(zv::RequestInputs inputs) {
    zv::CapabilityReading r;
    r.key = "ml_ratio";
    r.inputs = std::move(inputs);
    r.target = "q";
    return r;
}

// With both inputs present the procedure runs: 6 / 4.0 = 1.5. The int input prints as 6 and the
// float as 4.0, and the members come in this fixed order.
TEST(AnswerReading, CompleteReadingIsSolved) {
    const zv::AskResult result =
        zv::answer_reading(pack(), ratio({{"a", zv::int_input(6)}, {"b", zv::float_input(4.0)}}), "reader", zv::JsonValue::array());
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,outcome,message,answer");
    EXPECT_EQ(json_of(result, "inputs"), R"({"a":6,"b":4.0})");
    // The request of a procedure never carries a target; the result shows it.
    EXPECT_EQ(json_of(result, "request"), R"({"key":"ml_ratio","inputs":{"a":6,"b":4.0},"target":null})");
    EXPECT_EQ(json_of(result, "target"), R"("q")");
    EXPECT_EQ(text_of(result, "kind"), "procedure");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    EXPECT_EQ(text_of(result, "message"), "Ratio of two numbers.");
    EXPECT_EQ(text_of(*result.find("answer"), "message"), "");
    EXPECT_EQ(json_of(*result.find("answer"), "value"), "1.5");
}

// b = 0 breaks the condition b != 0, so the outcome is INVALID_INPUT; the reading's label "form"
// is echoed, and the answer carries the same message as the result.
TEST(AnswerReading, RejectedReadingCarriesTheRejection) {
    const zv::AskResult result =
        zv::answer_reading(pack(), ratio({{"a", zv::int_input(6)}, {"b", zv::int_input(0)}}), "form", zv::JsonValue::array());
    EXPECT_EQ(text_of(result, "reading"), "form");
    EXPECT_EQ(text_of(result, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text_of(result, "message"), "Ratio of two numbers: the condition b != 0 does not hold for these inputs.");
    EXPECT_EQ(text_of(*result.find("answer"), "message"), text_of(result, "message"));
}

// Missing names, the unread count and the doubts appear in the message in that order, joined by ";
// ". A non-empty alternatives array adds an alternatives member.
TEST(AnswerReading, IncompleteReadingsListTheirReasons) {
    zv::CapabilityReading reading = ratio({});
    reading.needs = {"a", "b"};
    reading.unread = 1;
    reading.doubts = {"a doubt"};
    zv::AskResult result = zv::answer_reading(pack(), reading, "reader", json(R"([{"capability": "x", "name": ""}])"));
    EXPECT_EQ(member_names(result), "capability,name,kind,inputs,target,request,reading,alternatives,outcome,needs,message");
    EXPECT_EQ(json_of(result, "needs"), R"(["a","b"])");
    EXPECT_EQ(text_of(result, "message"),
              "This looks like Ratio of two numbers, but the question could not be read completely (it needs: a, b; 1 "
              "stated value(s) could not be placed; a doubt). Check the inputs and solve it from the form.");

    // A doubt alone still leaves the reading unsolved: outcome NEEDS_INPUT, an empty needs array,
    // and only the doubt in the message.
    reading.needs.clear();
    reading.unread = 0;
    result = zv::answer_reading(pack(), reading, "reader", zv::JsonValue::array());
    EXPECT_EQ(json_of(result, "needs"), "[]");
    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(text_of(result, "message"),
              "This looks like Ratio of two numbers, but the question could not be read completely (a doubt). Check "
              "the inputs and solve it from the form.");
}

// A repeated name keeps its first position but takes the later value, so b leads with 3.
TEST(AnswerReading, RepeatedNamesAndUnknownKeys) {
    zv::CapabilityReading reading = ratio({{"b", zv::int_input(1)}, {"a", zv::int_input(6)}, {"b", zv::int_input(3)}});
    zv::AskResult result = zv::answer_reading(pack(), reading, "reader", zv::JsonValue::array());
    EXPECT_EQ(json_of(result, "inputs"), R"({"b":3,"a":6})");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");

    // An unknown key with no target gives empty name and kind, a null target, an outcome other
    // than SOLVED and some message.
    reading.key = "no_such_key";
    reading.target.reset();
    result = zv::answer_reading(pack(), reading, "reader", zv::JsonValue::array());
    EXPECT_EQ(text_of(result, "name"), "");
    EXPECT_EQ(text_of(result, "kind"), "");
    EXPECT_EQ(json_of(result, "target"), "null");
    EXPECT_NE(text_of(result, "outcome"), "SOLVED");
    EXPECT_FALSE(text_of(result, "message").empty());
}

// The removed value is returned and the last member fills the gap: a, answer, b, c becomes a, c,
// b. When answer is last it is just dropped; with no answer left the call returns nothing and the
// object stays as it was.
TEST(RemoveAnswerKey, LastMemberTakesItsPlace) {
    zv::JsonValue object = json(R"({"a": 1, "answer": {"x": 2}, "b": 3, "c": 4})");
    const auto removed = zv::remove_answer_key(object);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(zv::write_json(*removed), R"({"x":2})");
    EXPECT_EQ(zv::write_json(object), R"({"a":1,"c":4,"b":3})");
    object = json(R"({"a": 1, "answer": 2})");
    EXPECT_TRUE(zv::remove_answer_key(object).has_value());
    EXPECT_EQ(zv::write_json(object), R"({"a":1})");
    EXPECT_FALSE(zv::remove_answer_key(object).has_value());
    EXPECT_EQ(zv::write_json(object), R"({"a":1})");
}

// The key is left-aligned in 40 columns plus a space, the score takes 7 columns with 3 decimals,
// strings are quoted with escaped quote, backslash and newline while σ passes through, and the
// target prints as Some(...) or None.
TEST(AskDebug, OneLinePerCandidate) {
    zv::CapabilityReading reading;
    reading.key = "ml_add";
    reading.score = 14.8904f;
    reading.needs = {"b"};
    reading.unread = 2;
    reading.doubts = {"say \"x\"\\\n", "\u03c3"};
    reading.target = "total";
    EXPECT_EQ(zv::ask_debug_line(reading),
              "ml_add                                   score  14.890 complete false needs [\"b\"] unread 2 doubt "
              "[\"say \\\"x\\\"\\\\\\n\", \"\u03c3\"] target Some(\"total\")\n");
    // A 45-character key overflows its column untruncated, and 1234.5678 rounds to 1234.568 in 8
    // columns.
    reading = zv::CapabilityReading{};
    reading.key = std::string(45, 'k');
    reading.score = 1234.5678f;
    EXPECT_EQ(zv::ask_debug_line(reading),
              std::string(45, 'k') + " score 1234.568 complete true needs [] unread 0 doubt [] target None\n");
}

// Only the value "1" turns debug output on, "true" stays silent, and the output leaves the result
// JSON unchanged.
TEST(AskDebug, WrittenOnlyWhenTheVariableIsOne) {
    const char* question = "What is the twin count with n = 3?";
    ::unsetenv("ZV_ASK_DEBUG");
    testing::internal::CaptureStderr();
    const zv::AskResult quiet = zv::ask_question(pack(), question);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::setenv("ZV_ASK_DEBUG", "true", 1);
    testing::internal::CaptureStderr();
    zv::ask_question(pack(), question);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::setenv("ZV_ASK_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    const zv::AskResult loud = zv::ask_question(pack(), question);
    const std::string lines = testing::internal::GetCapturedStderr();
    ::unsetenv("ZV_ASK_DEBUG");
    EXPECT_EQ(zv::write_json(loud), zv::write_json(quiet));
    // The first line starts with twin_a padded to 41 characters; exactly two newlines mean one
    // line per candidate.
    EXPECT_EQ(lines.substr(0, 47), "twin_a                                   score ");
    EXPECT_NE(lines.find("\ntwin_b "), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

}  // namespace

}  // namespace ask_answer_reading_test
