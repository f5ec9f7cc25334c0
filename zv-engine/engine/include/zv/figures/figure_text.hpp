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
// unchanged; "" stays "". A text that starts with a symbol
// (starts_with_symbol) stays as written: "eta_min + ...", "sigma(z)", "z_i".
std::string capitalise_first(std::string_view text);

// Whether the first word of a text is written as a symbol rather than as a
// word: besides letters it holds a digit, "_", "(", "." or any other sign
// ("f1", "eta_min", "sigma(z)", "x.z"), or it has a capital after a small
// first letter ("pH", "dW"). Hyphens and apostrophes between letters belong
// to words ("k-means", "Cohen's"); a closing ",", ";" or ":" does not count.
bool starts_with_symbol(std::string_view text);

// Whether a meaning is itself a formula ("2 TP / (2 TP + FP + FN)",
// "sqrt(sum (x - z)^2)", "H(p) in the stated unit") rather than words that
// may go on into one ("kernel matrix K_ij = ...", "weight of each class,
// n / (K n_c)"): a piece of formula comes before any plain word. A piece of
// formula is a word holding one of / * ^ = + < > or "(", or a "-" that
// does not join two letters; a plain word is two or more letters (hyphens
// and apostrophes between them allowed), not all of them capitals, so that
// "TP", "PRESS", "H" and "x" are symbols.
bool reads_as_formula(std::string_view meaning);

// How a title names an input or output: its meaning, or its symbol when the
// meaning is empty or is itself a formula (reads_as_formula). The
// capitalised form puts a meaning's first letter in upper case; a symbol is
// always written as it is.
std::string title_name(std::string_view meaning, std::string_view symbol);
std::string capitalised_title_name(std::string_view meaning, std::string_view symbol);

// c in lower case followed by `rest`: below U+00C0 only A to Z change;
// above, the full Unicode lower-case mapping (one to three characters).
std::string lowercase_first(char32_t c, std::string_view rest);

// Lowers the first letter of a first word such as "Learning" (two or more
// characters, an upper-case letter followed only by lower-case letters);
// "ROC curve", "X position", "pH value", "A value" and a text that starts
// with white space stay as they are.
std::string lower_first_word(std::string_view text);

// "Learning rate (step size)" -> "Learning rate"; "a (b) (c)" -> "a (b)".
// Only a balanced remark in parentheses that ends the text is removed, with
// the space before it, and only when it follows a word or another such
// remark: the word before the space ends in a letter, a digit, "_", "|" or
// "]" and holds no piece of formula (reads_as_formula). A group that belongs
// to a formula stays: "2 TP / (2 TP + FP + FN)", "sqrt(sum (x - z)^2)",
// "X^T (X w - y)", "Value(s)".
std::string strip_trailing_parenthesis(std::string_view text);

}  // namespace zv
