// The three-way order behind < and <= and every sort, and the stable sorts
// built on it: sorted(iterable, reverse), sorted(iterable, key, reverse) and
// list.sort(key).
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

// Three-way comparison: never answers "unordered"; where Python would find no
// order (a NaN) it fails. Counts no work step.
Result<Ordering> compare_values(const RuntimeValue& a, const RuntimeValue& b);

// a and b read as arbitrary-precision floats (one of them is an Mpf);
// nullopt when either is not a real number or is NaN.
std::optional<Ordering> compare_mpf(const RuntimeValue& a, const RuntimeValue& b);

// sorted(iterable) and sorted(iterable, reverse=True): a new List. Reversal
// reverses the comparison, so equal elements keep their input order.
Result<RuntimeValue> value_sorted(const RuntimeValue& iterable, bool reverse);

// sorted(iterable, key=key, reverse=...): the key (a Function) is called once
// per element, in order, before sorting.
Result<RuntimeValue> value_sorted_by_key(const RuntimeValue& iterable, const RuntimeValue& key, bool reverse);

// receiver.sort(key=key): sorts a List in place, ascending by key; None on
// success. On failure the list is left as it was.
Result<RuntimeValue> list_sort(const RuntimeValue& receiver, const RuntimeValue& key);

// The failure slot of a running sort: the comparison keeps the latest
// failure and answers "not before", and the sort runs to its end regardless.
using SortFailureSlot = std::optional<RuntimeError>;

// Whether x comes before y inside a sort: compare_values(x, y) is Less (or
// Greater when reversed). A failure goes into the slot and answers false.
bool sort_comes_before(const RuntimeValue& x, const RuntimeValue& y, bool reverse, SortFailureSlot& slot);

// Sorts runtime values stably by compare_values; the last comparison failure
// is the result (the order of items is then unspecified).
Status sort_values(std::vector<RuntimeValue>& items, bool reverse);

// An element paired with its key for a keyed sort.
struct KeyedElement {
    RuntimeValue key;
    RuntimeValue element;
};

// Sorts pairs stably by their keys, as sort_values does for plain values.
Status sort_keyed_elements(std::vector<KeyedElement>& items, bool reverse);

// ---------------------------------------------------------------------------
// Stable sort over any element type with a comparison that may answer
// inconsistently (a failed comparison answers "not before"): whatever the
// answers, it terminates, stays in bounds and keeps every element exactly
// once. Up to kInsertionSortLimit elements by insertion sort, more by a
// bottom-up merge sort with a scratch buffer. before(x, y) answers whether x
// must come before y; equal elements keep their input order. T must be
// default-constructible (the scratch buffer) and movable.

inline constexpr std::size_t kInsertionSortLimit = 20;

namespace sort_detail {

template <class T, class Before>
void insertion_sort(T* first, std::size_t count, Before& before) {
    for (std::size_t i = 1; i < count; ++i) {
        if (!before(first[i], first[i - 1])) continue;
        T moving = std::move(first[i]);
        std::size_t j = i;
        do {
            first[j] = std::move(first[j - 1]);
            --j;
        } while (j > 0 && before(moving, first[j - 1]));
        first[j] = std::move(moving);
    }
}

// Merges the adjacent runs [lo, mid) and [mid, hi) of src into dst; the left
// run wins ties.
template <class T, class Before>
void merge_runs(T* src, T* dst, std::size_t lo, std::size_t mid, std::size_t hi, Before& before) {
    std::size_t i = lo;
    std::size_t j = mid;
    std::size_t k = lo;
    while (i < mid && j < hi) {
        if (before(src[j], src[i]))
            dst[k++] = std::move(src[j++]);
        else
            dst[k++] = std::move(src[i++]);
    }
    while (i < mid) dst[k++] = std::move(src[i++]);
    while (j < hi) dst[k++] = std::move(src[j++]);
}

}  // namespace sort_detail

template <class T, class Before>
void stable_sort_by(std::vector<T>& items, Before before) {
    const std::size_t count = items.size();
    if (count <= kInsertionSortLimit) {
        sort_detail::insertion_sort(items.data(), count, before);
        return;
    }
    // Short runs by insertion, then merge passes of doubling width that
    // alternate between the items and the scratch buffer.
    constexpr std::size_t kRun = 16;
    for (std::size_t lo = 0; lo < count; lo += kRun)
        sort_detail::insertion_sort(items.data() + lo, std::min(kRun, count - lo), before);
    std::vector<T> scratch(count);
    T* src = items.data();
    T* dst = scratch.data();
    for (std::size_t width = kRun; width < count; width *= 2) {
        for (std::size_t lo = 0; lo < count; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, count);
            const std::size_t hi = std::min(mid + width, count);
            sort_detail::merge_runs(src, dst, lo, mid, hi, before);
        }
        std::swap(src, dst);
    }
    if (src != items.data()) std::move(src, src + count, items.data());
}

}  // namespace zv
