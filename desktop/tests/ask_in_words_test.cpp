// Asking in words: stated texts split into value and unit, read values as
// form texts, the Read and NotRead records built from the reader's result,
// and the built-in reader end to end, with questions too long or not UTF-8.
#include "core/ask_in_words.hpp"

#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ask_in_words_test {
namespace {

using desktop::AskNotRead;
using desktop::AskRead;

// The value is the leading number and the unit is what follows the white space after it, inner
// spaces kept ("4 m s" gives unit "m s"). When the text does not start with a whole number
// followed by white space, all of the trimmed text is the value: "3kg", "2e kg", "+ 5" and "abc 1"
// stay whole. "12 3" splits into value "12" and unit "3".
TEST(SplitReadText, NumberAndUnit) {
    struct Case {
        const char* text;
        const char* value;
        const char* unit;
    };
    const Case cases[] = {
        {"3 kg", "3", "kg"},
        {"3kg", "3kg", ""},
        {"-2.5e-3 m/s", "-2.5e-3", "m/s"},
        {"2e kg", "2e kg", ""},
        {"  7  ", "7", ""},
        {"+ 5", "+ 5", ""},
        {"", "", ""},
        {" \t ", "", ""},
        {".5 m", ".5", "m"},
        {". m", ". m", ""},  // no digit in the number part
        {"1E+3 \xe2\x80\x83J", "1E+3", "J"},  // the em space is white space
        {"12 3", "12", "3"},
        {"-", "-", ""},
        {"abc 1", "abc 1", ""},
        {"4 m s", "4", "m s"},
    };
    for (const Case& c : cases) {
        const desktop::ReadInput input = desktop::split_read_text("x", c.text);
        EXPECT_EQ(input.name, "x");
        EXPECT_EQ(input.value_text, c.value) << "[" << c.text << "]";
        EXPECT_EQ(input.unit_text, c.unit) << "[" << c.text << "]";
    }
}

// Scalars keep their JSON text ("1.50" and "-0" unchanged) and null becomes empty. A flat array is
// joined with ", ", with strings unquoted and null written as "null". Any array holding an array
// or object, and any object, is written as compact JSON with no spaces.
TEST(ReadValueText, JsonValuesAsFormTexts) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {"null", ""},
        {"true", "true"},
        {"false", "false"},
        {"1.50", "1.50"},
        {"-0", "-0"},
        {"[1, 2.5, 3]", "1, 2.5, 3"},
        {"[]", ""},
        {"[\"a b\", 1, null, true]", "a b, 1, null, true"},
        {"[[1, 2], [3, 4]]", "[[1,2],[3,4]]"},
        {"[1, {\"a\": 2}]", "[1,{\"a\":2}]"},
        {"{\"k\": [1]}", "{\"k\":[1]}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::read_value_text(zv::parse_json(c.json).value()), c.text) << c.json;
}

// A reader that gives a fixed result, and searches that give fixed hits.
struct FakeReader {
    // Parsed as JSON on every call of ask, so each test sets the reader's result before asking.
    std::string result = "{}";
    std::string search_text = "[]";
    // Counts calls of ask, so a test can prove a question never reached the reader.
    int asked = 0;
    // Each search_hits call records its query and limit. It always returns nine copies of one hit,
    // more than the six a record keeps.
    std::vector<std::pair<std::string, std::size_t>> hit_searches;

    // The lambdas capture `this`, so the FakeReader must outlive the engine it returns.
    desktop::AskEngine engine() {
        return {.ask =
                    [this](std::string_view) {
                        ++asked;
                        return zv::parse_json(result).value();
                    },
                .search = [this](std::string_view, std::size_t) { return search_text; },
                .search_hits =
                    [this](std::string_view query, std::size_t limit) {
                        hit_searches.emplace_back(std::string(query), limit);
                        return std::vector<desktop::SearchHit>(
                            9, desktop::make_search_hit("orbista", "ml_mse", "", "", 1.0f));
                    }};
    }
};

// A question of white space alone gets the fixed prompt message and no hits, and ask is never
// called.
TEST(AskInWords, ABlankQuestionNeverReachesTheReader) {
    FakeReader reader;
    const auto record = desktop::ask_in_words(" \t\xe2\x80\xa8 ", reader.engine());
    ASSERT_TRUE(std::holds_alternative<AskNotRead>(record));
    EXPECT_EQ(std::get<AskNotRead>(record).message, "Type a question, e.g. one of the worked examples.");
    EXPECT_TRUE(std::get<AskNotRead>(record).hits.empty());
    EXPECT_EQ(reader.asked, 0);
}

TEST(AskInWords, AReadCapability) {
    FakeReader reader;
    // The top-level inputs are ignored because a request object is present. The request's inputs
    // keep their key order w, lr, flag, m rather than sorted order, "0.001 1/s" is split into
    // value and unit, and the nested array m is written compactly.
    reader.result = R"({"outcome":"SOLVED","capability":"ml_adam_step","name":"Adam",
        "inputs":{"ignored":1},
        "request":{"key":"ml_adam_step","inputs":{"w":[1,-2],"lr":"0.001 1/s","flag":true,"m":[[1,2],[3,4]]},"target":"w_new"},
        "alternatives":[{"capability":"ml_adam_step","name":"Adam"},{"capability":"a1"},{"capability":"a2"},
                        {"capability":"a1"},{"capability":"a3"},{"capability":"a4"},{"capability":"a5"},
                        {"capability":"a6"},{"capability":"a7"},{"name":"no capability"}],
        "needs":["x",1,"y"],"message":"done","answer":{"outcome":"SOLVED"}})";
    // The score 4.25 comes from the search entry whose key matches the read capability, not from
    // the first entry with score 9.
    reader.search_text = R"([{"key":"other","score":9},{"key":"ml_adam_step","score":4.25}])";
    const auto record = desktop::ask_in_words("  Adam step  ", reader.engine());
    ASSERT_TRUE(std::holds_alternative<AskRead>(record));
    const AskRead& read = std::get<AskRead>(record);
    EXPECT_EQ(read.hit.key, "ml_adam_step");
    // The title is not the reader's name "Adam".
    EXPECT_EQ(read.hit.title, "Adam optimizer: one update");
    EXPECT_EQ(read.hit.score, 4.25f);
    // The request's inputs win over the top-level ones, in their key order.
    const std::vector<desktop::ReadInput> inputs = {
        {"w", "1, -2", ""}, {"lr", "0.001", "1/s"}, {"flag", "true", ""}, {"m", "[[1,2],[3,4]]", ""}};
    EXPECT_EQ(read.inputs, inputs);
    EXPECT_EQ(read.target, "w_new");
    std::vector<std::string> alternatives;
    for (const auto& hit : read.alternatives) alternatives.push_back(hit.key);
    // The read capability itself and the repeated a1 are dropped, then the list is cut to six, so
    // a7 is lost.
    EXPECT_EQ(alternatives, (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
    // Only string needs are kept; the 1 is dropped.
    EXPECT_EQ(read.needs, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(read.outcome, "SOLVED");
    EXPECT_EQ(read.message, "done");
    EXPECT_TRUE(read.answered);
}

TEST(AskInWords, AnsweredNeedsAnAnswerAndNoAmbiguity) {
    struct Case {
        const char* result;
        bool answered;
    };
    // answered needs an answer that is present and not null, and an outcome other than AMBIGUOUS.
    // A missing outcome with an empty answer object still counts as answered.
    const Case cases[] = {
        {R"({"capability":"k","outcome":"SOLVED","answer":{"outcome":"SOLVED"}})", true},
        {R"({"capability":"k","outcome":"AMBIGUOUS","answer":{"outcome":"SOLVED"}})", false},
        {R"({"capability":"k","outcome":"NEEDS_INPUT","answer":null})", false},
        {R"({"capability":"k","outcome":"NEEDS_INPUT"})", false},
        {R"({"capability":"k","answer":{}})", true},
    };
    for (const Case& c : cases) {
        FakeReader reader;
        reader.result = c.result;
        const auto record = desktop::ask_in_words("q", reader.engine());
        ASSERT_TRUE(std::holds_alternative<AskRead>(record)) << c.result;
        EXPECT_EQ(std::get<AskRead>(record).answered, c.answered) << c.result;
        // The search text "[]" holds no hit for k, so the score stays 0.
        EXPECT_EQ(std::get<AskRead>(record).hit.score, 0.0f) << "not among the search hits";
    }
    // Without a request object the top-level inputs are read.
    FakeReader reader;
    // The target 5 is a number, so no target is taken, and without request inputs the top-level "3
    // kg" is split.
    reader.result = R"({"capability":"k","inputs":{"a":"3 kg"},"request":{"target":5}})";
    const AskRead read = std::get<AskRead>(desktop::ask_in_words("q", reader.engine()));
    EXPECT_EQ(read.inputs, (std::vector<desktop::ReadInput>{{"a", "3", "kg"}}));
    EXPECT_FALSE(read.target.has_value());
}

TEST(AskInWords, NothingRead) {
    // The reader's alternatives, duplicates kept, cut to 6; only "AMBIGUOUS"
    // keeps the reader's message.
    FakeReader reader;
    reader.result = R"({"outcome":"AMBIGUOUS","capability":null,"message":"Which one?",
        "alternatives":[{"capability":"a"},{"capability":"a"},{"capability":"b"},{"capability":"c"},
                        {"capability":"d"},{"capability":"e"},{"capability":"f"}]})";
    AskNotRead not_read = std::get<AskNotRead>(desktop::ask_in_words("q", reader.engine()));
    EXPECT_EQ(not_read.message, "Which one?");
    ASSERT_EQ(not_read.hits.size(), 6u);
    EXPECT_EQ(not_read.hits[0].key, "a");
    EXPECT_EQ(not_read.hits[1].key, "a");
    // When the reader gives alternatives, no desktop search is run.
    EXPECT_TRUE(reader.hit_searches.empty());

    // No alternatives: up to 6 hits of the desktop search for the question.
    reader.result = R"({"outcome":"OUT_OF_SCOPE","capability":null,"message":"reader's own words"})";
    not_read = std::get<AskNotRead>(desktop::ask_in_words(" q ", reader.engine()));
    EXPECT_EQ(not_read.message,
              "No model reads this question. Try other words, use a worked example's wording, or search on the left.");
    EXPECT_EQ(not_read.hits.size(), 6u);
    ASSERT_EQ(reader.hit_searches.size(), 1u);
    EXPECT_EQ(reader.hit_searches[0], (std::pair<std::string, std::size_t>{"q", 6}));
}

TEST(AskInWords, TheBuiltInReaderEndToEnd) {
    // Without an engine argument the built-in reader is used.
    const auto record = desktop::ask_in_words(
        "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08");
    ASSERT_TRUE(std::holds_alternative<AskRead>(record));
    const AskRead& read = std::get<AskRead>(record);
    EXPECT_EQ(read.hit.key, "ml_adam_step");
    EXPECT_EQ(read.outcome, "SOLVED");
    EXPECT_TRUE(read.answered);
    std::map<std::string, std::string> values;
    for (const desktop::ReadInput& input : read.inputs) values[input.name] = input.value_text;
    EXPECT_EQ(values["w"], "[1, -2]");
    // All nine inputs are read, and values come back as written except eps, which is given back as
    // "1e-8" rather than the question's "1e-08".
    EXPECT_EQ(values["eps"], "1e-8");
    EXPECT_EQ(values.size(), 9u);
}

// Each question must come back without throwing or crashing. A not-read result must still carry a
// message and at most six hits.
TEST(AskInWords, LongAndMalformedQuestionsAreAnsweredNotFatal) {
    const std::string long_question(100000, 'a');
    const std::string not_utf8 = "Adam step \xff\xfe w = [1, \xc3] \xed\xa0\x80 lr = 0.001";
    // The length argument of std::string("\0\0x", 3) keeps both NUL bytes in the question.
    for (const std::string& question : {long_question, not_utf8, std::string("\0\0x", 3)}) {
        const auto record = desktop::ask_in_words(question);
        if (const auto* not_read = std::get_if<AskNotRead>(&record)) {
            EXPECT_FALSE(not_read->message.empty());
            EXPECT_LE(not_read->hits.size(), 6u);
        }
    }
}

}  // namespace
}  // namespace ask_in_words_test
