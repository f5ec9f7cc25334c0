// The desktop's capability search: the engine's scored hits turned into
// records with catalogue titles, in a fixed order and length, with a
// one-entry cache that answers a repeated query without searching again.
#pragma once

#include <zv/json/json.hpp>

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct SearchHit {
    std::string key;
    std::string title;          // the catalogue's title, else the engine's name, else the key
    std::string topic;          // the catalogue's topic, else the engine's
    std::string model_display;  // the catalogue's display title of the model, else its id
    std::string_view model_id;  // the program's constant model id
    float score = 0.0f;

    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// One hit, with the title and topic from the catalogue when it lists the key
// under the model.
SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score);

// The last search: the query exactly as searched, the limit and the hits.
// A broken cache (a failure while its lock was held) is never read or
// written again; searching goes on without it.
struct SearchCache {
    struct Entry {
        std::string query;
        std::size_t limit = 0;
        std::vector<SearchHit> hits;
    };
    std::mutex lock;
    bool broken = false;
    std::optional<Entry> entry;
};

// The engine's search: the JSON text of at most `limit` hits for the query.
using EngineSearch = std::function<std::string(std::string_view query, std::size_t limit)>;

// The ordered hits for the query, at most `limit`, through `cache` and
// `engine`. Leading white space of the query is dropped; a blank query gives
// nothing without touching the cache or the engine. Never fails.
std::vector<SearchHit> search_hits(SearchCache& cache, const EngineSearch& engine, std::string_view query,
                                   std::size_t limit);

// The same over the process-wide cache and the built-in model's search.
std::vector<SearchHit> search_hits(std::string_view query, std::size_t limit);

// The built-in model's engine search (the model data is loaded first).
std::string builtin_engine_search(std::string_view query, std::size_t limit);

// The hits of an engine's hit text, in the engine's order; anything that is
// not an array of objects with a text "key" gives fewer hits or none.
std::vector<SearchHit> read_engine_hits(std::string_view model_id, std::string_view hits_text);

// An engine "score" as a 32-bit float: a number whose text reads as a
// finite double, rounded to the nearest float; anything else (or none) 0.
float hit_score(const zv::JsonValue* score);

}  // namespace desktop
