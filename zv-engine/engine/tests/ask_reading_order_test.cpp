// Ordering readings, the rival test, context words and their scores, and the
// margin assignment of values to inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ask_models.hpp"
#include "zv/ask/assign_by_scores.hpp"
#include "zv/ask/reading_order.hpp"
#include "zv/ask/word_context.hpp"

namespace ask_reading_order_test {

namespace {

// Fixture pack with one relation, rel, and three procedures: the meaning of forest's q shares the
// words "predicted probability" with logit's p, forest's n has a meaning "(count)" that yields no
// head words, and other's r shares no words with p.
constexpr std::string_view order_model = R"json({
  "model": "order_fixture", "version": "1", "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [
    {"key": "rel", "name": "A relation", "equation": "y = x", "lhs": "y",
     "symbols": {"y": {"kind": "number"}, "x": {"kind": "number"}}, "order": ["y", "x"],
     "forms": {"y": [{"form": {"s": "x"}, "terms": [], "bounded_terms": []}]},
     "residual_terms": [{"s": "y"}, {"*": [{"n": -1}, {"s": "x"}]}], "residual_bounded": []}
  ],
  "procedures": [
    {"key": "logit", "name": "Logistic model", "outputs": [{"symbol": "p", "kind": "number", "meaning": "predicted probability"}]},
    {"key": "forest", "name": "Forest", "outputs": [{"symbol": "q", "kind": "number", "meaning": "the predicted probability of class one"},
                                                   {"symbol": "n", "kind": "number", "meaning": "(count)"}]},
    {"key": "other", "name": "Other", "outputs": [{"symbol": "r", "kind": "number", "meaning": "predicted class"}]}
  ]
})json";

// Every test in this file reads the same fixture pack through ask_models::kept_model.
const zv::ModelPack& pack() { return ask_models::kept_model(order_model); }

// Builds a reading by hand; with no target, is_rival and target_meaning_words both treat it as
// having nothing to compare.
zv::CapabilityReading reading(std::string key, float score, std::optional<std::string> target = std::nullopt) {
    zv::CapabilityReading r;
    r.key = std::move(key);
    r.score = score;
    r.target = std::move(target);
    return r;
}

// Joins the keys with commas so that a whole order can be checked against one string.
std::string keys(const std::vector<zv::CapabilityReading>& readings) {
    std::string out;
    for (const auto& r : readings) out += (out.empty() ? "" : ",") + r.key;
    return out;
}

TEST(SortReadings, ScoreThenKey) {
    std::vector<zv::CapabilityReading> readings = {reading("b", 7.0f), reading("ab", 7.0f), reading("c", 9.0f),
                                                   reading("a", 7.0f)};
    // Higher score comes first and ties go by key in byte order, so c (9) leads and the three 7s
    // follow as a, ab, b.
    zv::sort_readings(readings);
    EXPECT_EQ(keys(readings), "c,a,ab,b");
    std::vector<zv::CapabilityReading> many;
    // Thirty readings cycle keys k0, k1, k2 against scores 1 and 0, so every key appears at both
    // scores; the front must be k0 at 1 and the back k2 at 0.
    for (int i = 0; i < 30; ++i) many.push_back(reading("k" + std::to_string(i % 3), static_cast<float>(i % 2)));
    zv::sort_readings(many);
    EXPECT_EQ(many.front().key, "k0");
    EXPECT_EQ(many.front().score, 1.0f);
    EXPECT_EQ(many.back().key, "k2");
}

TEST(IsRival, WithinFactorsOfTheBest) {
    const auto best = reading("logit", 10.0f, "p");
    // Different targets with unrelated meanings: against a best of 10, the cut lies between 8.3
    // (not a rival) and 8.4 (a rival).
    EXPECT_TRUE(zv::is_rival(best, reading("other", 8.4f, "r"), pack()));
    EXPECT_FALSE(zv::is_rival(best, reading("other", 8.3f, "r"), pack()));
    // The same target symbol, or targets whose meanings give the same words.
    EXPECT_TRUE(zv::is_rival(best, reading("x", 8.3f, "p"), pack()));
    // q shares meaning words with p, so the cut drops to between 4.9 and 5.0, as the next two
    // lines show.
    EXPECT_TRUE(zv::is_rival(best, reading("forest", 8.3f, "q"), pack()));
    EXPECT_FALSE(zv::is_rival(best, reading("forest", 4.9f, "q"), pack()));
    EXPECT_TRUE(zv::is_rival(best, reading("forest", 5.0f, "q"), pack()));
    // Without a target, or with a target symbol the pack does not hold, no shared meaning applies
    // and 8.3 stays below the cut.
    EXPECT_FALSE(zv::is_rival(best, reading("forest", 8.3f), pack()));
    EXPECT_FALSE(zv::is_rival(best, reading("forest", 8.3f, "missing"), pack()));
}

TEST(TargetMeaningWords, HeadWordsInWordForm) {
    using Words = std::optional<std::vector<std::string>>;
    // From "the predicted probability of class one" only "predicted" and "probability" come back.
    EXPECT_EQ(zv::target_meaning_words(pack(), reading("forest", 1, "q")), (Words{{"predicted", "probability"}}));
    EXPECT_EQ(zv::target_meaning_words(pack(), reading("forest", 1, "n")), std::nullopt);  // no head words
    EXPECT_EQ(zv::target_meaning_words(pack(), reading("forest", 1)), std::nullopt);
    // A relation symbol with no meaning in the pack yields no words.
    EXPECT_EQ(zv::target_meaning_words(pack(), reading("rel", 1, "y")), std::nullopt);
}

TEST(ReadingLists, FiltersKeysAndNames) {
    std::vector<zv::CapabilityReading> readings = {reading("logit", 3), reading("rel", 2), reading("x", 1)};
    // Only readings whose key is a relation survive: logit is a procedure and x is in no list.
    zv::keep_readings_of(readings, pack().relations);
    EXPECT_EQ(keys(readings), "rel");
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    const std::vector<zv::ScoredCapability> scored = {{2, 5.0f}, {0, 4.0f}};
    // Index 2 maps to forest and index 0 to rel, and the limit caps how many keys come back.
    EXPECT_EQ(zv::first_hit_keys(scored, *index, 4), (std::vector<std::string>{"forest", "rel"}));
    EXPECT_EQ(zv::first_hit_keys(scored, *index, 1), (std::vector<std::string>{"forest"}));
    // A relation reports the kind "formula" and a procedure "procedure"; an unknown key gives an
    // empty pair.
    EXPECT_EQ(zv::capability_name_and_kind(pack(), "rel"), (std::pair<std::string, std::string>{"A relation", "formula"}));
    EXPECT_EQ(zv::capability_name_and_kind(pack(), "other"), (std::pair<std::string, std::string>{"Other", "procedure"}));
    EXPECT_EQ(zv::capability_name_and_kind(pack(), "none"), (std::pair<std::string, std::string>{}));
}

// Renders each context word with its weight through the JSON writer, so a float 0.8 prints as
// 0.800000011920929.
std::string context_of(std::string_view text, std::size_t start, std::size_t extra = 0) {
    std::string out;
    for (const zv::ContextWord& w : zv::context_words(zv::tokenise_question(text), start, extra))
        out += (out.empty() ? "" : " ") + w.word + ":" + zv::write_json(zv::JsonValue::number(w.weight));
    return out;
}

TEST(ContextWords, NearestFirstWithPositionWeights) {
    // Start 4 is the token "0.01"; the nearest word comes first, and here only "rate" and
    // "learning" come back.
    EXPECT_EQ(context_of("the learning rate is 0.01 and the momentum 0.9", 4), "rate:1.0 learning:0.800000011920929");
    // From the token "5", h and g weigh 1.0, f through c weigh 0.8, and b and a lie beyond the
    // reach.
    EXPECT_EQ(context_of("a b c d e f g h 5", 8),
              "h:1.0 g:1.0 f:0.800000011920929 e:0.800000011920929 d:0.800000011920929 c:0.800000011920929");
    // With extra 3, the words after the value come back in singular form with weights 1.5 and 0.5,
    // and "rate" before the comma does not appear.
    EXPECT_EQ(context_of("rate, 5 m/s counts of things x", 2, 3), "count:1.5 thing:0.5");
    EXPECT_EQ(context_of("rate: = 5", 3), "rate:1.0");
    // "k-means" splits into "k" and "mean", both at weight 1.0.
    EXPECT_EQ(context_of("k-means 5 [1] tail", 1), "k:1.0 mean:1.0");
    EXPECT_EQ(context_of("x 5. y", 1), "x:1.0");
}

TEST(ContextScore, FirstOccurrenceWithWordWeights) {
    const std::vector<zv::ContextWord> words = {{"rate", 1.0f}, {"rate", 1.5f}, {"lr", 0.8f}, {"other", 1.0f}};
    zv::WordSet set = {"rate", "lr"};
    zv::WordWeights weights = {{"rate", 2.0f}, {"lr", 0.2f}};
    // Only the first "rate" (1.0, not 1.5) counts and is multiplied by 2.0; lr's weight of 0.2 is
    // applied as 0.5, and "other" is not in the set.
    EXPECT_EQ(zv::context_score(words, set, weights), 1.0f * 2.0f + 0.8f * 0.5f);
    // With no weights, each first occurrence counts at its position weight alone.
    EXPECT_EQ(zv::context_score(words, set, {}), 1.0f + 0.8f);
    EXPECT_EQ(zv::context_score(words, {}, weights), 0.0f);
    EXPECT_EQ(zv::context_score({}, set, weights), 0.0f);
}

// Prints the pairs as row-column, then the unassigned rows and the unassigned columns, each in the
// order the Assignment holds them.
std::string assignment(const zv::ScoreMatrix& scores, float margin) {
    const zv::Assignment a = zv::assign_by_scores(scores, margin);
    std::string out = "pairs";
    for (const auto& [r, c] : a.pairs) out += " " + std::to_string(r) + "-" + std::to_string(c);
    out += "; rows";
    for (const auto r : a.unassigned_rows) out += " " + std::to_string(r);
    out += "; columns";
    for (const auto c : a.unassigned_columns) out += " " + std::to_string(c);
    return out;
}

TEST(AssignByScores, Table) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        zv::ScoreMatrix scores;
        float margin;
        std::string expected;
    };
    // With margin 1.25, [3, 2.5] gives 3/2.5 = 1.2 and no pair, while [5, 4] gives exactly 1.25
    // and pairs. An all-zero row stays unassigned, and ties such as all ones pair nothing. In
    // [[2,1],[1.9,0]], column 0 is contested 2 against 1.9, so nothing pairs. NaN cells leave the
    // diagonal 3 and 2 free to pair at margin 1.5, and rows without columns are all unassigned.
    const std::vector<Case> cases = {
        {{{1.0f}}, 1.25f, "pairs 0-0; rows; columns"},
        {{{3, 1}, {1, 3}}, 1.25f, "pairs 0-0 1-1; rows; columns"},
        {{{3, 2.5f}}, 1.25f, "pairs; rows 0; columns 0 1"},
        {{{2, 0}, {0, 0}}, 1.25f, "pairs 0-0; rows 1; columns 1"},
        {{{0, 0}, {0, 0}}, 1.25f, "pairs; rows 0 1; columns 0 1"},
        {{{5, 4}}, 1.25f, "pairs 0-0; rows; columns 1"},
        {{{1, 1}, {1, 1}}, 1.25f, "pairs; rows 0 1; columns 0 1"},
        {{{2, 1}, {1, 2}}, 1.25f, "pairs 0-0 1-1; rows; columns"},
        {{{2, 1}, {1.9f, 0}}, 1.25f, "pairs; rows 0 1; columns 0 1"},
        {{{3, nan}, {nan, 2}}, 1.5f, "pairs 0-0 1-1; rows; columns"},
        {{}, 1.25f, "pairs; rows; columns"},
        {{{}, {}}, 1.25f, "pairs; rows 0 1; columns"},
    };
    for (const Case& c : cases) EXPECT_EQ(assignment(c.scores, c.margin), c.expected);
    // repeat_score_row stacks copies of one row, here three rows of {1, 2}.
    EXPECT_EQ(zv::repeat_score_row({1.0f, 2.0f}, 3), (zv::ScoreMatrix(3, {1.0f, 2.0f})));
}

}  // namespace

}  // namespace ask_reading_order_test
