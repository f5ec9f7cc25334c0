// Lists of texts: joined with a separator or run together, searched for a
// text, and copied without one text. Bytes are compared exactly.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The items with `separator` between them; an empty list gives "".
std::string join_texts(std::span<const std::string> items, std::string_view separator);

// The pieces joined in order with nothing between them.
std::string concat_texts(std::initializer_list<std::string_view> pieces);

// Whether a text with the same bytes is in the list.
bool texts_contain(std::span<const std::string> texts, std::string_view text);

// Copies of the texts in order, leaving out every one equal to `left_out`.
std::vector<std::string> texts_except(std::span<const std::string> texts, std::optional<std::string_view> left_out);

}  // namespace zv
