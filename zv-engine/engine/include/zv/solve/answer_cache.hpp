// The cache key of a request and the per-thread slot in which a compute step
// keeps its last solved answer for the figure step that follows it on the
// same thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zv/json/json.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// The text [key, inputs, target] of a request object, each member written
// compactly as given (null when missing): two requests share a key exactly
// when those three members are written identically, member order included.
std::string figure_cache_key(const JsonValue& request);

// A solved answer kept by a compute step: a copy of the answer, the cache key
// of its request and the work steps its solve took.
struct CachedAnswer {
    std::string key;
    SolveResult answer;
    std::uint64_t steps = 0;
};

// The calling thread's slot, empty on the thread's first use. It holds the
// last answer stored on this thread and lives until the thread ends.
std::optional<CachedAnswer>& answer_cache_slot();

// The compute step's write: a solved answer replaces the entry (keeping a
// copy of the answer), any other outcome empties the slot.
void store_cached_answer(std::string key, const SolveResult& answer, std::uint64_t steps);

// The figure step's read: a copy of the entry when its key equals `key` byte
// for byte, else nullopt. The slot is left unchanged.
std::optional<CachedAnswer> find_cached_answer(std::string_view key);

// Empties the calling thread's slot.
void drop_cached_answer();

}  // namespace zv
