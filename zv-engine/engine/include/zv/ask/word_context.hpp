// The words written around a stated value, weighted by their distance, and
// their score against the word set of an input, output or symbol.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "zv/ask/question_index.hpp"
#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_forms.hpp"

namespace zv {

struct ContextWord {
    std::string word;  // a word form
    float weight = 0.0f;
};

// The words around the value at token `start` that runs over `extra` more
// tokens (its unit): up to 6 word tokens back (1.0 for the nearest two, 0.8
// for the others), then up to 3 after it (1.5 for the first, 0.5 for the
// others). Each walk stops at a number, a list, ".", "?", "!", ";", "," or
// the word "and"; hyphen pieces in word form, stop words left out.
std::vector<ContextWord> context_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t extra);

// The sum, over distinct context words that the set holds (first occurrence
// counts), of position weight x max(word weight, 0.5), or x 1 for a word
// without a weight. 0 for an empty list or set.
float context_score(std::span<const ContextWord> words, const WordSet& set, const WordWeights& weights);

}  // namespace zv
