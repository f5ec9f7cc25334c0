// Capability search: query words expanded into the vocabulary, word scores,
// the name, key and title bonuses, and the hits as JSON text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ask_models.hpp"
#include "zv/ask/capability_search.hpp"

namespace ask_search_test {

namespace {

// Fixture of six procedures: the two ml_ optimizers share most of their words, twin_a and twin_b
// differ only in key so ties can be seen, and ml_long_text has a template longer than the snippet
// limit and a question that just fits it.
constexpr std::string_view search_model = R"json({
  "model": "search_fixture", "version": "1", "kinds": {"number": {"unit": "1", "dim": []}}, "relations": [],
  "procedures": [
    {"key": "ml_adam_step", "name": "Adam step", "topic": "optimizers", "method": "Bias corrected moments",
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "weights", "type": "vector"}],
     "outputs": [{"symbol": "w_new", "kind": "number", "meaning": "updated weights"}],
     "templates": ["Adam step: w = [1, 2]"]},
    {"key": "ml_adamax_step", "name": "Adamax step", "topic": "optimizers", "method": "Infinity norm",
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "weights", "type": "vector"}],
     "outputs": [{"symbol": "w_new", "kind": "number", "meaning": "updated weights"}],
     "templates": ["Adamax step: w = [1, 2]"]},
    {"key": "kmeans", "name": "K-means clustering", "topic": "clustering", "method": "Lloyd iterations",
     "inputs": [{"symbol": "X", "kind": "number", "meaning": "points", "type": "matrix"}],
     "outputs": [{"symbol": "labels", "kind": "number", "meaning": "cluster labels"}],
     "templates": ["K-means: X = [[1, 2]]"]},
    {"key": "ml_long_text", "name": "Long text", "topic": "texts", "method": "plain method",
     "templates": ["A long sentence that goes on and on about nothing in particular, with enough words to pass the limit of one hundred and sixty characters that the snippet keeps, and then some more."],
     "questions": ["Exact sentence of one hundred and sixty characters for the snippet, which must come out whole and without an ellipsis at its end, as it is no longer than that.."]},
    {"key": "twin_b", "name": "Twin copy", "topic": "twins", "method": "same theory"},
    {"key": "twin_a", "name": "Twin copy", "topic": "twins", "method": "same theory"}
  ]
})json";

const zv::ModelPack& pack() { return ask_models::kept_model(search_model); }

// The hits come back as JSON text, as search_capabilities writes them.
std::string search(std::string_view query, std::size_t limit = 10) {
    return zv::search_capabilities(pack(), query, limit);
}

// The keys of the hits, in order, joined with ",".
std::string keys(std::string_view query, std::size_t limit = 10) {
    std::string out;
    // Parses the text back so that each hit's "key" can be read in order.
    const zv::JsonValue hits = ask_models::json(search(query, limit));
    for (const zv::JsonValue& hit : hits.items())
        out += (out.empty() ? "" : ",") + ask_models::text_of(hit, "key");
    return out;
}

// Lists each alternative as word:weight, with the float weight printed through the JSON writer.
std::string alternatives(const zv::QueryTerm& term) {
    std::string out;
    for (const zv::TermAlternative& a : term.alternatives)
        out += (out.empty() ? "" : " ") + a.word + ":" + zv::write_json(zv::JsonValue::number(a.weight));
    return out;
}

TEST(ExpandQueryWord, ExactPrefixAndNearSpellings) {
    const std::vector<std::string> vocabulary = {"ad", "adam", "adamax", "adamw", "adm", "bdam", "bdamq", "clustering",
                                                 "clusterring", "clustxring", "clxstxring", "edem"};
    struct Case {
        std::string word;
        bool typing;
        std::string expected;
    };
    // An exact word weighs 1.0. A prefix extension weighs 0.85 while the word is being typed and
    // 0.7 once it is finished. A near spelling one edit away weighs 0.65, and the ten-letter
    // "clustering" also takes two edits at 0.5. "ad" finished, "adm" and the typed "a" find
    // nothing beyond themselves. The five-letter "bdxxq", two edits from "bdamq", finds nothing.
    // Equal weights come in word order.
    const std::vector<Case> cases = {
        {"adam", true, "adam:1.0 adamax:0.8500000238418579 adamw:0.8500000238418579 adm:0.6499999761581421 "
                       "bdam:0.6499999761581421"},
        {"adam", false, "adam:1.0 adamax:0.699999988079071 adamw:0.699999988079071 adm:0.6499999761581421 "
                        "bdam:0.6499999761581421"},
        {"ad", true, "ad:1.0 adam:0.8500000238418579 adamax:0.8500000238418579 adamw:0.8500000238418579 "
                     "adm:0.8500000238418579"},
        {"ad", false, "ad:1.0"},
        {"adm", false, "adm:1.0"},
        {"a", true, ""},
        {"clustering", false, "clustering:1.0 clusterring:0.6499999761581421 clustxring:0.6499999761581421 "
                              "clxstxring:0.5"},
        {"edam", false, "adam:0.6499999761581421 bdam:0.6499999761581421 edem:0.6499999761581421"},
        {"bdxmq", false, "bdamq:0.6499999761581421"},
        {"bdxxq", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alternatives(zv::expand_query_word(vocabulary, c.word, c.typing)), c.expected) << c.word;
    // An empty vocabulary yields no alternatives even for an exact-looking query.
    EXPECT_TRUE(zv::expand_query_word({}, "adam", true).alternatives.empty());
}

TEST(ExpandQueryWord, KeepsTheBest40AndComparesTheFirst40Characters) {
    std::vector<std::string> vocabulary;
    for (int i = 10; i < 60; ++i) vocabulary.push_back("word" + std::to_string(i));
    // All fifty words are finished-word prefixes of equal weight, so the word order decides which
    // 40 are kept: word10 through word49.
    const zv::QueryTerm term = zv::expand_query_word(vocabulary, "word", false);
    ASSERT_EQ(term.alternatives.size(), 40u);
    EXPECT_EQ(term.alternatives.front().word, "word10");
    EXPECT_EQ(term.alternatives.back().word, "word49");
    // Equal in their first 40 characters: distance 0, a near spelling.
    const std::string base(40, 'q');
    const std::vector<std::string> long_words = {base + "xyzxyz"};
    // Only the first 40 characters are compared, so the two words read as distance 0, yet they
    // count as a near spelling at 0.65, not as exact.
    EXPECT_EQ(alternatives(zv::expand_query_word(long_words, base + "abcabc", false)),
              base + "xyzxyz:0.6499999761581421");
}

TEST(EditDistanceWithin, AbandonsBeyondTheLimit) {
    // kitten to sitting needs 3 edits, so a limit of 2 gives no result rather than a larger
    // number.
    EXPECT_EQ(zv::edit_distance_within(U"kitten", U"sitting", 3), std::optional<std::size_t>(3));
    EXPECT_EQ(zv::edit_distance_within(U"kitten", U"sitting", 2), std::nullopt);
    EXPECT_EQ(zv::edit_distance_within(U"abc", U"abc", 0), std::optional<std::size_t>(0));
    // The strings are UTF-32, so each Greek letter is one unit and one substitution.
    EXPECT_EQ(zv::edit_distance_within(U"\u03b1\u03b2", U"\u03b1\u03b3", 1), std::optional<std::size_t>(1));
}

TEST(SearchCapabilities, ScoresAndHits) {
    // Scores worked out in single precision with N = 6: "adam" weighs
    // ln(1 + 6) and "step" ln(1 + 3); name words, name cover and title bonus
    // come on top.
    EXPECT_EQ(search("adam step ", 2),
              R"([{"key":"ml_adam_step","name":"Adam step","kind":"procedure","topic":"optimizers","score":23.329,)"
              R"("snippet":"Adam step: w = [1, 2]"},{"key":"ml_adamax_step","name":"Adamax step","kind":"procedure",)"
              R"("topic":"optimizers","score":15.208,"snippet":"Adamax step: w = [1, 2]"}])");
    // The key with spaces for underscores earns 10, and no title bonus.
    EXPECT_EQ(search("ml adam step ", 2),
              R"([{"key":"ml_adam_step","name":"Adam step","kind":"procedure","topic":"optimizers","score":34.174,)"
              R"("snippet":"Adam step: w = [1, 2]"},{"key":"ml_adamax_step","name":"Adamax step","kind":"procedure",)"
              R"("topic":"optimizers","score":19.053,"snippet":"Adamax step: w = [1, 2]"}])");
    // Upper case matches as lower case; without the trailing space, "STEP" is still being typed,
    // and ml_long_text ranks after the two step procedures.
    EXPECT_EQ(keys("ML ADAM STEP"), "ml_adam_step,ml_adamax_step,ml_long_text");
}

TEST(SearchCapabilities, EmptyResults) {
    // Blank input, only stop words, unknown words and numbers with brackets all give an empty
    // list, as does a limit of 0 on the next line.
    for (const std::string_view query : {"", "   ", "what is the ", "qqqq zzzz ", "[1, 2] 3"})
        EXPECT_EQ(search(query), "[]") << query;
    EXPECT_EQ(search("adam", 0), "[]");
    // A stop word being typed is not skipped; finished, it is.
    EXPECT_EQ(keys("the"), "twin_a,twin_b");
    EXPECT_EQ(search("the "), "[]");
}

TEST(SearchCapabilities, QueryWords) {
    EXPECT_EQ(keys("k-means clustering "), "kmeans");
    // "adama" is a prefix of "adamax", so the Adamax step outranks the Adam step here.
    EXPECT_EQ(keys("adama"), "ml_adamax_step,ml_adam_step");  // still typing: a prefix of "adamax"
    // Equal scores in key order.
    EXPECT_EQ(keys("twin "), "twin_a,twin_b");
    // Only the first 12 words count; the twelfth is being typed.
    std::string fillers;
    for (int i = 0; i < 11; ++i) fillers += "qqq ";
    // Eleven fillers make "twin" the twelfth word, which still counts; one more filler pushes it
    // to thirteenth and out.
    EXPECT_EQ(keys(fillers + "twin"), "twin_a,twin_b");
    EXPECT_EQ(keys(fillers + "qqq twin"), "");
    EXPECT_EQ(keys(fillers + "twi"), "twin_a,twin_b");
    // Only the first 200 characters are read.
    EXPECT_EQ(keys(std::string(196, ' ') + "twin"), "twin_a,twin_b");
    EXPECT_EQ(keys(std::string(197, ' ') + "twin"), "twin_a,twin_b");  // "twi" being typed
    EXPECT_EQ(keys(std::string(200, ' ') + "twin"), "");
}

TEST(SearchCapabilities, Snippets) {
    const zv::JsonValue long_hit = ask_models::json(search("long ", 1)).items().at(0);
    const std::string snippet = ask_models::text_of(long_hit, "snippet");
    // The long template is cut at a word end before the limit and closed with an ellipsis, so "and
    // then some more." is lost.
    EXPECT_EQ(snippet,
              "A long sentence that goes on and on about nothing in particular, with enough words to pass the limit "
              "of one hundred and sixty characters that the snippet keeps,\u2026");
    const zv::JsonValue exact_hit = ask_models::json(search("exact ", 1)).items().at(0);
    // A sentence that fits the limit comes back whole with no ellipsis.
    EXPECT_EQ(ask_models::text_of(exact_hit, "snippet"),
              "Exact sentence of one hundred and sixty characters for the snippet, which must come out whole and "
              "without an ellipsis at its end, as it is no longer than that..");
    // No sentence holds a query word: the method.
    const zv::JsonValue method_hit = ask_models::json(search("texts ", 1)).items().at(0);
    // The word "texts" matches the topic alone, so the snippet falls back to the method text.
    EXPECT_EQ(ask_models::text_of(method_hit, "snippet"), "plain method");
}

TEST(SearchScoreJson, RoundsToThreeDecimals) {
    // Halves round up: 1.2345f gives 1.235, 0.0005f gives 0.001, and 19.05298614501953 gives the
    // 19.053 seen in the scores above.
    const std::vector<std::pair<float, std::string>> cases = {
        {13.0f, "13.0"}, {2.34567f, "2.346"}, {0.0005f, "0.001"}, {0.0004f, "0.0"}, {1.2344f, "1.234"}, {1.2345f, "1.235"},
        {19.05298614501953f, "19.053"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(zv::write_json(zv::search_score_json(score)), text) << score;
    // Infinity writes as null rather than as a number.
    EXPECT_EQ(zv::write_json(zv::search_score_json(std::numeric_limits<float>::infinity())), "null");
}

}  // namespace

}  // namespace ask_search_test
