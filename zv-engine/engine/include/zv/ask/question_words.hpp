// Words and noun phrases of a question's tokens: the plain word list, the
// words of a name, the noun phrase from a token on, the asked clause and the
// words of the asked quantity. Pure functions of their arguments.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/ask/question_tokens.hpp"

namespace zv {

// The lower-case texts of the Word tokens, split at hyphens into non-empty
// pieces, apostrophes removed.
std::vector<std::string> question_words(std::span<const QuestionToken> tokens);

// The words of a symbol or a name: lower-cased, "-" and "_" read as spaces,
// then tokenised ("learning_rate" gives "learning", "rate").
std::vector<std::string> name_words(std::string_view text);

// A noun phrase: its head (at most 8 words) and the qualifier after "of",
// "in", "for", "about" or "around" (at most 6 words).
struct PhraseWords {
    std::vector<std::string> head;
    std::vector<std::string> qualifier;
};

// The noun phrase that begins at token `start`, read no further than `end`
// (exclusive, first cut to the token count).
PhraseWords phrase_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end);

// (start, end) of the clause that holds the question proper: from the last
// question verb (or 0) to the first sentence mark after it (or the end).
std::pair<std::size_t, std::size_t> asked_clause(std::span<const QuestionToken> tokens);

// The head words of the asked quantity: after the question verb, or from the
// first token when there is none and it is a word that does not open a yes/no
// question.
std::vector<std::string> asked_phrase_words(std::span<const QuestionToken> tokens);

// Whether a lower-case word is one of the 14 question verbs.
bool is_question_verb(std::string_view word);

}  // namespace zv
