// The stable orders of texts the question reader uses: bytewise ascending, a
// text that is a prefix of another first.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// Lists of at most this many elements are sorted by straight insertion,
// longer ones by a stable merge sort; both give the same order.
inline constexpr std::size_t insertion_sort_limit = 20;

void sort_texts(std::vector<std::string>& texts);
// Removes every text equal to the one before it.
void dedup_sorted_texts(std::vector<std::string>& texts);
// By the first text, ties by the second.
void sort_text_pairs(std::vector<std::pair<std::string, std::string>>& pairs);

// A stable sort of a short or long list: insertion up to the limit, a stable
// merge sort beyond it. `before(a, b)` is a strict weak order.
template <class T, class Before>
void stable_sort_by(std::vector<T>& items, Before before);

}  // namespace zv

#include <algorithm>

namespace zv {

template <class T, class Before>
void stable_sort_by(std::vector<T>& items, Before before) {
    if (items.size() > insertion_sort_limit) {
        std::stable_sort(items.begin(), items.end(), before);
        return;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    }
}

}  // namespace zv
