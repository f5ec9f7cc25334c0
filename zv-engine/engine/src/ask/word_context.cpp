// Context words around a stated value and their scores.
#include "zv/ask/word_context.hpp"

#include <algorithm>

namespace zv::word_context {

// Up to six words are taken before the value and three after it. Only word tokens count toward
// these limits, and other symbols are passed over.
constexpr std::size_t words_before = 6;
constexpr std::size_t words_after = 3;
// Any word the weight table lists adds at least half its context weight, however common the word
// is.
constexpr float minimum_word_weight = 0.5f;

// Another number, a list, sentence punctuation, a comma or "and" ends the walk, so the words of a
// neighbouring value are not taken. For "a learning rate of 0.01 and a momentum of 0.9", the walk
// back from 0.9 takes "of", "momentum" and "a", then stops at "and".
bool stops_walk(const QuestionToken& token) {
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return true;
    if (token.kind == TokenKind::Symbol) {
        const std::string& t = token.text;
        return t == "." || t == "?" || t == "!" || t == ";" || t == ",";
    }
    return token.lower == "and";
}

// Each hyphen piece becomes its own word with the same weight. Stop words are dropped here, yet
// the caller still counts their token toward its limit.
void add_word(std::vector<ContextWord>& words, const QuestionToken& token, float weight) {
    for (const std::string_view piece : hyphen_pieces(token.lower)) {
        std::string form = word_form(without_apostrophes(piece));
        if (!is_stop_word(form)) words.push_back({std::move(form), weight});
    }
}

}  // namespace zv::word_context

namespace zv {

std::vector<ContextWord> context_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t extra) {
    namespace wc = word_context;
    std::vector<ContextWord> words;
    std::size_t counted = 0;
    // Walks back from the token just before start, down to token 0. The two nearest words weigh
    // 1.0 and the farther ones 0.8.
    for (std::size_t i = std::min(start, tokens.size()); i-- > 0 && counted < wc::words_before;) {
        const QuestionToken& token = tokens[i];
        if (wc::stops_walk(token)) break;
        if (token.kind != TokenKind::Word) continue;
        wc::add_word(words, token, counted < 2 ? 1.0f : 0.8f);
        ++counted;
    }
    counted = 0;
    // Skips the value itself and the `extra` unit tokens after it. The first word after them
    // weighs 1.5 and the later ones 0.5.
    for (std::size_t i = start + extra + 1; i < tokens.size() && counted < wc::words_after; ++i) {
        const QuestionToken& token = tokens[i];
        if (wc::stops_walk(token)) break;
        if (token.kind != TokenKind::Word) continue;
        wc::add_word(words, token, counted == 0 ? 1.5f : 0.5f);
        ++counted;
    }
    return words;
}

float context_score(std::span<const ContextWord> words, const WordSet& set, const WordWeights& weights) {
    if (words.empty() || set.empty()) return 0.0f;
    WordSet seen;
    float score = 0.0f;
    for (const ContextWord& word : words) {
        if (!seen.insert(word.word).second) continue;
        if (!set.contains(word.word)) continue;
        const auto it = weights.find(word.word);
        const float factor = it == weights.end() ? 1.0f : std::max(it->second, word_context::minimum_word_weight);
        score += word.weight * factor;
    }
    return score;
}

}  // namespace zv
