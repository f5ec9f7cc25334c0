// Stable text orders. std::string compares bytes as unsigned characters, so a
// shorter prefix comes first and UTF-8 texts sort by code point.
#include "zv/ask/text_sorts.hpp"

namespace zv {

void sort_texts(std::vector<std::string>& texts) {
    stable_sort_by(texts, [](const std::string& a, const std::string& b) { return a < b; });
}

void dedup_sorted_texts(std::vector<std::string>& texts) {
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

void sort_text_pairs(std::vector<std::pair<std::string, std::string>>& pairs) {
    stable_sort_by(pairs, [](const auto& a, const auto& b) { return a < b; });
}

}  // namespace zv
