// Capability search by words: the desktop's search box asks it as the user
// types, and the question reader scores the capabilities of a question in
// words with its `word_scores`.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/ask/question_index.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// A vocabulary word that may stand for a query word: 1.0 for the word itself,
// 0.85 or 0.7 for a word it begins, 0.65 or 0.5 for a near spelling.
struct TermAlternative {
    std::string word;
    float weight = 0.0f;
};

// The alternatives of one query word, best first (weight descending, ties by
// word), at most 40; possibly none.
struct QueryTerm {
    std::vector<TermAlternative> alternatives;
};

// A capability by its position in the index, with its score.
struct ScoredCapability {
    std::size_t index = 0;
    float score = 0.0f;
};

// Limits of a search query.
inline constexpr std::size_t search_query_chars = 200;
inline constexpr std::size_t search_query_words = 12;
inline constexpr std::size_t term_max_alternatives = 40;
inline constexpr std::size_t snippet_chars = 160;

// The compact JSON text of at most `limit` hits, best first; each hit has
// "key", "name", "kind", "topic", "score" and "snippet". Never fails: "[]"
// when nothing matches or the limit is 0. Builds the model's question index on
// the first call.
std::string search_capabilities(const ModelPack& pack, std::string_view query, std::size_t limit);

// Every capability whose score is above 0, best first (score descending, ties
// by key): the best field weight x alternative weight x word weight of each
// term, summed, plus the cover of the capability's name by exact matches.
std::vector<ScoredCapability> word_scores(const QuestionIndex& index, std::span<const QueryTerm> terms);

// The alternatives of a query word (in word form) among the vocabulary;
// `typing` for the word the user is still typing.
QueryTerm expand_query_word(std::span<const std::string> vocabulary, std::string_view word, bool typing);

// Edit distance of two texts (insertions, deletions and substitutions of one
// code point), or nullopt once every entry of a row of the table exceeds
// `limit`.
std::optional<std::size_t> edit_distance_within(std::u32string_view a, std::u32string_view b, std::size_t limit);

// A score as a hit shows it: rounded half away from zero to 3 decimals, as a
// JSON number ("13.0", "2.346"); null when not finite.
JsonValue search_score_json(float score);

// Orders scored capabilities by score descending, ties by key ascending.
void sort_scored_capabilities(const QuestionIndex& index, std::vector<ScoredCapability>& scored);

}  // namespace zv
