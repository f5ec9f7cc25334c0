// Small text routines of the figures: cutting a title to a length and
// adjusting the case or tail of a meaning so that it reads well inside a
// sentence. Lengths count Unicode characters (code points), never bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// At most n characters unchanged; a longer text keeps its first n - 3
// characters, less trailing white space, followed by "...". n >= 3.
std::string truncate_text(std::string_view text, std::size_t n);

// At most n characters unchanged; a longer text becomes ".." and its last
// n - 2 characters (it keeps the end, where the entries of a list differ).
// n >= 2.
std::string shorten_text_start(std::string_view text, std::size_t n);

// The first character by its full upper-case mapping (ß gives SS), the rest
// unchanged; "" stays "".
std::string capitalise_first(std::string_view text);

// c in lower case followed by `rest`: below U+00C0 only A to Z change;
// above, the full Unicode lower-case mapping (one to three characters).
std::string lowercase_first(char32_t c, std::string_view rest);

// Lowers the first letter of a first word such as "Learning" (two or more
// characters, an upper-case letter followed only by lower-case letters);
// "ROC curve", "X position", "pH value", "A value" and a text that starts
// with white space stay as they are.
std::string lower_first_word(std::string_view text);

// "Learning rate (step size)" -> "Learning rate"; "a (b) (c)" -> "a (b)":
// a text ending in ")" loses everything from its last " (".
std::string strip_trailing_parenthesis(std::string_view text);

}  // namespace zv
