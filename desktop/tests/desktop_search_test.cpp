// The desktop search: the one-entry cache and when the engine is asked, the
// order and length of the hits, titles from the catalogue, the engine's
// malformed hits, and the built-in model's search end to end.
#include "core/desktop_search.hpp"

#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace desktop_search_test {
namespace {

// An engine that answers a fixed hit text and records what it was asked.
struct RecordingEngine {
    std::string hits = "[]";
    std::vector<std::pair<std::string, std::size_t>> asked;

    desktop::EngineSearch function() {
        return [this](std::string_view query, std::size_t limit) {
            asked.emplace_back(std::string(query), limit);
            return hits;
        };
    }
};

std::vector<std::string> keys(const std::vector<desktop::SearchHit>& hits) {
    std::vector<std::string> out;
    for (const desktop::SearchHit& hit : hits) out.push_back(hit.key);
    return out;
}

TEST(SearchCache, BlankQueriesNeverReachTheEngineOrTheCache) {
    desktop::SearchCache cache;
    RecordingEngine engine;
    for (const char* blank : {"", "   ", "\t\n", "\xe3\x80\x80 \xc2\xa0"})
        EXPECT_TRUE(desktop::search_hits(cache, engine.function(), blank, 60).empty()) << blank;
    EXPECT_TRUE(engine.asked.empty());
    EXPECT_FALSE(cache.entry.has_value());
}

TEST(SearchCache, RepeatsAreAnsweredFromTheEntry) {
    desktop::SearchCache cache;
    RecordingEngine engine;
    engine.hits = R"([{"key":"ml_adam_step","name":"n","topic":"t","score":2}])";
    const auto search = engine.function();
    const auto first = desktop::search_hits(cache, search, "adam", 60);
    // Leading white space goes before the lookup: the same search.
    EXPECT_EQ(desktop::search_hits(cache, search, "  adam", 60), first);
    ASSERT_EQ(engine.asked.size(), 1u);
    // Trailing white space stays, and is handed to the engine.
    desktop::search_hits(cache, search, "adam ", 60);
    ASSERT_EQ(engine.asked.size(), 2u);
    EXPECT_EQ(engine.asked[1].first, "adam ");
    // Another limit searches again and replaces the entry; so does going back.
    desktop::search_hits(cache, search, "adam ", 6);
    desktop::search_hits(cache, search, "adam ", 60);
    EXPECT_EQ(engine.asked.size(), 4u);
    EXPECT_EQ(cache.entry->limit, 60u);
}

TEST(SearchCache, ABrokenCacheIsNeitherReadNorWrittenButSearchGoesOn) {
    desktop::SearchCache cache;
    cache.broken = true;
    RecordingEngine engine;
    engine.hits = R"([{"key":"ml_adam_step","score":1}])";
    EXPECT_EQ(desktop::search_hits(cache, engine.function(), "adam", 60).size(), 1u);
    EXPECT_EQ(desktop::search_hits(cache, engine.function(), "adam", 60).size(), 1u);
    EXPECT_EQ(engine.asked.size(), 2u);
    EXPECT_FALSE(cache.entry.has_value());
}

TEST(SearchHits, OrderLengthAndMalformedHits) {
    desktop::SearchCache cache;
    RecordingEngine engine;
    engine.hits = R"([
        {"key":"b_key","score":1.5},
        {"key":"a_key","score":1.5},
        {"key":"no_score"},
        {"key":"text_score","score":"9"},
        {"key":"top","score":7},
        {"key":42,"score":99},
        "not an object",
        {"name":"no key","score":50},
        {"key":"negative","score":-1}
    ])";
    const auto hits = desktop::search_hits(cache, engine.function(), "q", 60);
    EXPECT_EQ(keys(hits), (std::vector<std::string>{"top", "a_key", "b_key", "no_score", "text_score", "negative"}));
    EXPECT_EQ(hits[3].score, 0.0f);
    // The limit cuts after ordering; hits without a text key do not count.
    EXPECT_EQ(keys(desktop::search_hits(cache, engine.function(), "q", 2)), (std::vector<std::string>{"top", "a_key"}));
    EXPECT_TRUE(desktop::search_hits(cache, engine.function(), "q", 0).empty());
    for (const char* bad : {"", "not json", "{}", "[1, 2]"}) {
        engine.hits = bad;
        EXPECT_TRUE(desktop::search_hits(cache, engine.function(), bad, 60).empty()) << bad;
    }
}

TEST(SearchHits, TitlesComeFromTheCatalogueElseFromTheEngine) {
    const desktop::SearchHit listed = desktop::make_search_hit("orbista", "ml_adam_step", "engine name", "engine topic", 2);
    EXPECT_EQ(listed.title, "Adam optimizer: one update");
    EXPECT_EQ(listed.topic, "Optimizers");
    EXPECT_EQ(listed.model_display, "Orbista");
    const desktop::SearchHit unlisted = desktop::make_search_hit("orbista", "no_such_key", "Engine name", "Its topic", 0);
    EXPECT_EQ(unlisted.title, "Engine name");
    EXPECT_EQ(unlisted.topic, "Its topic");
    EXPECT_EQ(desktop::make_search_hit("orbista", "no_such_key", "", "", 0).title, "no_such_key");
    EXPECT_EQ(desktop::make_search_hit("unknown_model", "k", "", "", 0).model_display, "unknown_model");
}

TEST(SearchHits, ScoresBecomeNearestFloats) {
    struct Case {
        const char* json;
        float score;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"2", 2.0f},
        {"0.1", 0.1f},
        {"1e400", 0.0f},  // not a finite double
        {"1e39", inf},    // a finite double beyond the float range
        {"-1e39", -inf},
        {"3.4028235677e38", 3.4028235e38f},  // just below halfway to the next power: the largest float
        {"3.4028235679e38", inf},             // just above it
        {"\"2\"", 0.0f},
        {"null", 0.0f},
        {"true", 0.0f},
    };
    for (const Case& c : cases) {
        const zv::JsonValue value = zv::parse_json(c.json).value();
        EXPECT_EQ(desktop::hit_score(&value), c.score) << c.json;
    }
    EXPECT_EQ(desktop::hit_score(nullptr), 0.0f);
}

TEST(SearchHits, TheBuiltInModelEndToEnd) {
    const auto hits = desktop::search_hits("adam optimizer", 5);
    ASSERT_FALSE(hits.empty());
    EXPECT_LE(hits.size(), 5u);
    EXPECT_EQ(hits.front().key, "ml_adam_step");
    EXPECT_EQ(hits.front().model_id, "orbista");
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].score, hits[i].score);
    EXPECT_TRUE(desktop::search_hits("zzqqxxyy", 60).empty());
}

}  // namespace
}  // namespace desktop_search_test
