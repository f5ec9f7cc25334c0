// The order in which sweeps evaluate their samples (coarse to fine, so that a
// budget cut short still leaves samples spread over the whole range) and the
// stable ordering of samples by their input value.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace zv {

// 0, n - 1, then the midpoints of the intervals breadth first: for n = 9
// 0, 8, 4, 2, 6, 1, 3, 5, 7.
std::vector<std::size_t> bisection_order(std::size_t n);

// Insertion sort by key ascending: an element moves before earlier ones
// while its key is strictly smaller, so equal keys keep their order and a
// NaN key stops the move. For short lists (up to 20).
template <class T, class Key>
void sort_samples_small(std::span<T> samples, Key key) {
    for (std::size_t i = 1; i < samples.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && key(samples[j]) < key(samples[j - 1])) {
            std::swap(samples[j], samples[j - 1]);
            --j;
        }
    }
}

// A stable merge sort with run detection, for longer lists; on keys without
// NaN it orders exactly as sort_samples_small does.
template <class T, class Key>
void sort_samples_large(std::span<T> samples, Key key) {
    const std::size_t n = samples.size();
    if (n < 2) return;
    std::vector<std::size_t> runs{0};  // starts of ascending runs
    for (std::size_t i = 1; i < n; ++i)
        if (key(samples[i]) < key(samples[i - 1])) runs.push_back(i);
    runs.push_back(n);
    std::vector<T> merged;
    merged.reserve(n);
    while (runs.size() > 2) {
        std::vector<std::size_t> next{0};
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
            const std::size_t lo = runs[r];
            const std::size_t mid = runs[r + 1];
            const std::size_t hi = r + 2 < runs.size() ? runs[r + 2] : mid;
            merged.clear();
            std::size_t a = lo;
            std::size_t b = mid;
            while (a < mid && b < hi) {
                // Take from the right only when strictly smaller: stable.
                if (key(samples[b]) < key(samples[a])) merged.push_back(std::move(samples[b++]));
                else merged.push_back(std::move(samples[a++]));
            }
            while (a < mid) merged.push_back(std::move(samples[a++]));
            while (b < hi) merged.push_back(std::move(samples[b++]));
            for (std::size_t i = 0; i < merged.size(); ++i) samples[lo + i] = std::move(merged[i]);
            next.push_back(hi);
        }
        runs = std::move(next);
    }
}

// Up to 20 samples by insertion, more by the merge sort.
template <class T, class Key>
void sort_samples(std::span<T> samples, Key key) {
    if (samples.size() <= 20) sort_samples_small(samples, key);
    else sort_samples_large(samples, key);
}

}  // namespace zv
