// Which output of a procedure a question asks for. A tie between outputs
// gives none rather than a guess.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// The asked output's symbol, or nullopt.
std::optional<std::string> asked_output(const Procedure& procedure, std::span<const QuestionToken> tokens);

// For each word, in order, its word form and, for a word with hyphens, the
// word forms of its non-empty pieces.
std::vector<std::string> asked_word_forms(std::span<const std::string> words);

// The 26 nouns that name a list or a value in general ("set", "data",
// "value", "measurement", ...).
bool is_generic_data_word(std::string_view word);

// How many texts of `a` are also in `b`.
std::size_t common_word_count(const WordSet& a, const WordSet& b);

}  // namespace zv
