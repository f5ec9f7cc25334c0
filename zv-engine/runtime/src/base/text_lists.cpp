// Lists of texts: joining, running together, searching and leaving one out.
#include <zv/base/text_lists.hpp>

#include <algorithm>

namespace zv {

// The separator goes only between items: an empty span gives an empty text, and one item comes
// back without a separator.
std::string join_texts(std::span<const std::string> items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

// The lengths are summed first so the result is allocated once before appending.
std::string concat_texts(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    std::string text;
    text.reserve(length);
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

// The comparison is exact and case-sensitive.
bool texts_contain(std::span<const std::string> texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Every text equal to left_out is removed, not just the first, and the order is kept; nullopt
// keeps all texts.
std::vector<std::string> texts_except(std::span<const std::string> texts, std::optional<std::string_view> left_out) {
    std::vector<std::string> kept;
    kept.reserve(texts.size());
    for (const std::string& text : texts) {
        if (left_out && text == *left_out) continue;
        kept.push_back(text);
    }
    return kept;
}

}  // namespace zv
