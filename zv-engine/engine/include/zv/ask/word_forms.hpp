// How the question reader compares words: the word form (Greek letter names,
// plural endings removed), the content words of a text and the stop list.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "zv/native/native_result.hpp"  // TransparentTextHash

namespace zv {

// A set of texts looked up by value; no result depends on its order.
using WordSet = std::unordered_set<std::string, TransparentTextHash, std::equal_to<>>;

// The 110 words of the stop list, in their documented order.
std::span<const std::string_view> stop_words();
// An exact, case-sensitive comparison with the stop list.
bool is_stop_word(std::string_view word);

// The form in which lower-case words are compared: a Greek letter becomes its
// name (σ sigma, Δ delta); "times" stays; a word of more than 4 characters
// ending in "ies" ends in "y" instead; a word of 4 or more characters ending
// in "s" (but not "ss", "us" or "is") loses it.
std::string word_form(std::string_view word);

// The word forms of a text's content words, in text order, repeats kept: each
// word (lower-case, apostrophes removed) that is not a stop word and whose form
// is not one either, then the forms of its hyphen pieces that are not stop
// words ("k-means" gives "k-mean", "k", "mean").
std::vector<std::string> content_words(std::string_view text);

// Inserts a text into a set; a text already present stays once.
void insert_text(WordSet& set, std::string text);

// The text without any apostrophe (').
std::string without_apostrophes(std::string_view text);

// The non-empty pieces of a text between hyphens, in order.
std::vector<std::string_view> hyphen_pieces(std::string_view text);

}  // namespace zv
