// The process-wide cache of question indexes: at most 64 entries, oldest
// first, behind one lock held only to look up and to store.
#include <deque>
#include <mutex>

#include "zv/ask/model_fingerprint.hpp"
#include "zv/ask/question_index.hpp"

namespace zv::index_cache {

struct Entry {
    const ModelPack* model;
    std::uint64_t fingerprint;
    QuestionIndexHandle index;
};

struct Cache {
    std::mutex lock;
    std::deque<Entry> entries;
};

// Built on first use and never destroyed: threads that outlive main may still
// ask for an index.
Cache& cache() {
    static Cache* const instance = new Cache();
    return *instance;
}

}  // namespace zv::index_cache

namespace zv {

QuestionIndexHandle question_index(const ModelPack& pack) {
    const std::uint64_t fingerprint = model_fingerprint(pack);
    index_cache::Cache& cache = index_cache::cache();
    {
        const std::lock_guard guard(cache.lock);
        for (const index_cache::Entry& entry : cache.entries)
            if (entry.model == &pack && entry.fingerprint == fingerprint) return entry.index;
    }
    auto index = std::make_shared<const QuestionIndex>(build_question_index(pack));
    // Declared before the guard, so that an evicted index is freed after the
    // lock is released.
    QuestionIndexHandle evicted;
    const std::lock_guard guard(cache.lock);
    if (cache.entries.size() == index_cache_capacity) {
        evicted = std::move(cache.entries.front().index);
        cache.entries.pop_front();
    }
    cache.entries.push_back({&pack, fingerprint, index});
    return index;
}

}  // namespace zv
