/*
 * Turns a query into ordered, titled capability hits. search_hits trims the query and answers from
 * the one-entry SearchCache when both query and limit match. Otherwise it calls the engine, parses
 * its JSON text with read_engine_hits, sorts with hit_before, cuts to the limit and stores the
 * result. make_search_hit takes title and topic from the catalogue index, falling back to the
 * engine's name and topic. The cache's mutex is held only while the entry is read or written,
 * never across the engine call.
 */
#include "core/desktop_search.hpp"

#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"

#include <zv/ask/capability_search.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace desktop {

namespace desktop_search {

// Marks the cache broken when an exception unwinds through the scope that
// holds its lock: an entry half copied must never be read.
class BreakOnUnwind {
public:
    // Records how many exceptions are already in flight, so the destructor reacts only to an
    // unwind that began inside this scope.
    explicit BreakOnUnwind(SearchCache& cache) : cache_(cache), uncaught_(std::uncaught_exceptions()) {}
    ~BreakOnUnwind() {
        if (std::uncaught_exceptions() > uncaught_) cache_.broken = true;
    }
    BreakOnUnwind(const BreakOnUnwind&) = delete;
    BreakOnUnwind& operator=(const BreakOnUnwind&) = delete;

private:
    SearchCache& cache_;
    int uncaught_;
};

// Score descending, then model id, then key (bytewise). Scores are never
// NaN (hit_score gives 0 for anything not finite), so this is a strict
// weak order.
bool hit_before(const SearchHit& a, const SearchHit& b) {
    if (a.score > b.score) return true;
    if (a.score < b.score) return false;
    // Equal scores fall back to ids so the order does not depend on the engine's order: two hits
    // of score 0.5 for one model order by key, "a.x" before "b".
    if (a.model_id != b.model_id) return a.model_id < b.model_id;
    return a.key < b.key;
}

// An absent member or one that is not a string gives an empty view, which make_search_hit treats
// as no engine name or topic.
std::string_view text_member(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* member = object.find(name);
    return member != nullptr && member->is_string() ? std::string_view(member->as_string()) : std::string_view();
}

}  // namespace desktop_search

float hit_score(const zv::JsonValue* score) {
    // A missing, non-number or non-finite score is 0, so no score is ever NaN.
    if (score == nullptr || !score->is_number()) return 0.0f;
    const double value = score->number_as_double();
    if (!std::isfinite(value)) return 0.0f;
    // Halfway between the largest float and the next power of two: from
    // there on, rounding to nearest gives an infinity.
    constexpr double overflow = 0x1.ffffffp127;
    // A value such as 3.5e38 would be out of float's range for the cast, so it becomes infinity
    // here; values between the largest float and the threshold still round down to it.
    if (value >= overflow) return std::numeric_limits<float>::infinity();
    if (value <= -overflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name,
                          std::string_view topic, float score) {
    SearchHit hit;
    hit.key = std::string(key);
    hit.model_id = model_id;
    hit.score = score;
    bool listed = false;
    // The first topic that lists the key wins; the search stops there.
    const zv::IndexModel* model = zv::find_index_model(catalogue_index(), model_id);
    if (model != nullptr) {
        for (const zv::IndexTopic& index_topic : model->topics) {
            for (const zv::CapRef& cap : index_topic.caps) {
                if (cap.id == key) {
                    hit.title = cap.title;
                    hit.topic = index_topic.name;
                    listed = true;
                    break;
                }
            }
            if (listed) break;
        }
    }
    if (!listed) {
        // An empty engine name falls back to the key: key "x.y" with name "" gives the title
        // "x.y".
        hit.title = std::string(name.empty() ? key : name);
        hit.topic = std::string(topic);
    }
    hit.model_display = model != nullptr ? model->display : std::string(model_id);
    return hit;
}

std::vector<SearchHit> read_engine_hits(std::string_view model_id, std::string_view hits_text) {
    std::vector<SearchHit> hits;
    const auto parsed = zv::parse_json(hits_text);
    // Unparsable text or a non-array gives no hits rather than failing.
    if (!parsed || !parsed->is_array()) return hits;
    for (const zv::JsonValue& element : parsed->items()) {
        if (!element.is_object()) continue;
        const zv::JsonValue* key = element.find("key");
        if (key == nullptr || !key->is_string()) continue;
        hits.push_back(make_search_hit(model_id, key->as_string(), desktop_search::text_member(element, "name"),
                                       desktop_search::text_member(element, "topic"), hit_score(element.find("score"))));
    }
    return hits;
}

std::vector<SearchHit> search_hits(SearchCache& cache, const EngineSearch& engine, std::string_view query,
                                   std::size_t limit) {
    // Only leading white space is dropped from the query that is searched and cached, so "a " and
    // "a" are different cache entries.
    const std::string_view q = zv::unicode::trim_white_space_start(query);
    if (zv::unicode::trim_white_space_end(q).empty()) return {};
    {
        const std::lock_guard<std::mutex> guard(cache.lock);
        if (!cache.broken && cache.entry && cache.entry->query == q && cache.entry->limit == limit) {
            const desktop_search::BreakOnUnwind mark(cache);
            // The hits are copied while the lock is held; if the copy throws, the guard marks the
            // cache broken.
            return cache.entry->hits;
        }
    }
    // The engine runs without the lock, so two threads may search the same query at once, and the
    // last one to store its result wins.
    std::vector<SearchHit> hits = read_engine_hits(builtin_models()[0].id, engine(q, limit));
    // stable_sort keeps the engine's order among hits that hit_before treats as equal.
    std::stable_sort(hits.begin(), hits.end(), desktop_search::hit_before);
    // Cut here as well in case the engine returns more than the limit; with a limit of 0 every hit
    // is dropped.
    if (hits.size() > limit) hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(limit), hits.end());
    {
        const std::lock_guard<std::mutex> guard(cache.lock);
        if (!cache.broken) {
            const desktop_search::BreakOnUnwind mark(cache);
            cache.entry = SearchCache::Entry{std::string(q), limit, hits};
        }
    }
    return hits;
}

std::string builtin_engine_search(std::string_view query, std::size_t limit) {
    // Searches the same first built-in model whose id search_hits passes to read_engine_hits.
    return zv::search_capabilities(builtin_models()[0].model(), query, limit);
}

std::vector<SearchHit> search_hits(std::string_view query, std::size_t limit) {
    // Never destroyed: a detached worker may still search while main returns.
    static SearchCache* const cache = new SearchCache();
    static const EngineSearch* const engine = new EngineSearch(&builtin_engine_search);
    return search_hits(*cache, *engine, query, limit);
}

}  // namespace desktop
