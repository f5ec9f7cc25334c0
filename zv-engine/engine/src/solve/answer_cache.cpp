// The cache key of a request and the per-thread slot that carries a compute
// step's solved answer over to the figure step on the same thread.
#include <utility>

#include "zv/solve/answer_cache.hpp"

namespace zv {
namespace answer_cache {

void append_member_text(std::string& out, const JsonValue& request, std::string_view name) {
    const JsonValue* member = request.find(name);
    out += member ? write_json(*member) : std::string("null");
}

}  // namespace answer_cache

std::string figure_cache_key(const JsonValue& request) {
    std::string key;
    key.reserve(128);
    key.push_back('[');
    answer_cache::append_member_text(key, request, "key");
    key.push_back(',');
    answer_cache::append_member_text(key, request, "inputs");
    key.push_back(',');
    answer_cache::append_member_text(key, request, "target");
    key.push_back(']');
    return key;
}

std::optional<CachedAnswer>& answer_cache_slot() {
    // One entry per thread: the slot lives until its thread ends.
    thread_local std::optional<CachedAnswer> slot;
    return slot;
}

void store_cached_answer(std::string key, const SolveResult& answer, std::uint64_t steps) {
    std::optional<CachedAnswer>& slot = answer_cache_slot();
    if (answer.outcome != Outcome::Solved) {
        slot.reset();
        return;
    }
    slot = CachedAnswer{std::move(key), clone_solve_result(answer), steps};
}

std::optional<CachedAnswer> find_cached_answer(std::string_view key) {
    const std::optional<CachedAnswer>& slot = answer_cache_slot();
    if (!slot || slot->key != key) return std::nullopt;
    return *slot;
}

void drop_cached_answer() { answer_cache_slot().reset(); }

}  // namespace zv
