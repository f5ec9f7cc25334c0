// Question words, name words, noun phrases and the asked clause.
#include "zv/ask/question_words.hpp"

#include <algorithm>
#include <array>

#include "zv/ask/word_forms.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::question_words_detail {

// asked_clause takes the last of these words in the question as the start of what is asked.
constexpr std::array<std::string_view, 14> question_verbs = {
    "how",    "what",    "find",    "give",     "which",    "state",     "obtain",
    "compute", "express", "predict", "estimate", "evaluate", "calculate", "determine",
};

// When no question verb is found, a question opening with one of these words gives no asked
// phrase.
constexpr std::array<std::string_view, 50> yes_no_leads = {
    "verify", "check", "show",  "prove",   "decide", "test",    "confirm", "is",    "are",  "does",
    "do",     "can",   "will",  "would",   "should", "could",   "if",      "given", "suppose", "assume",
    "consider", "let", "use",   "using",   "with",   "for",     "in",      "a",     "an",   "there",
    "we",     "i",     "you",   "they",    "it",     "here",    "this",    "that",  "these", "those",
    "imagine", "assess", "tell", "say",    "on",     "at",      "after",   "when",  "two",  "three",
};

// These words end a head phrase once it has begun and end a qualifier, but before the head they
// are not tested.
constexpr std::array<std::string_view, 55> connectives = {
    "given", "with",  "when",   "if",     "where",  "using",   "that",    "which",  "whose", "assuming", "for",
    "from",  "of",    "in",     "at",     "to",     "by",      "on",      "after",  "before", "under",   "between",
    "while", "as",    "than",   "and",    "or",     "is",      "are",     "was",    "were",  "be",       "will",
    "does",  "do",    "would",  "should", "can",    "could",   "must",    "has",    "have",  "had",      "about",
    "around", "over", "across", "among",  "within", "per",     "versus",  "vs",     "into",  "onto",     "through",
};

// These are skipped only before the first head word; after it they count as head words.
constexpr std::array<std::string_view, 29> leading_fillers = {
    "a",     "is",     "an",     "be",     "are",     "was",      "the",       "its",         "new",     "were",
    "this",  "that",   "will",   "much",   "many",    "their",    "these",     "would",       "value",   "exact",
    "total", "values", "needed", "required", "expected", "resulting", "numerical", "approximate", "corresponding",
};

// Only the token right after the head can open a qualifier.
constexpr std::array<std::string_view, 5> qualifier_openers = {"of", "in", "for", "about", "around"};

constexpr std::array<std::string_view, 10> qualifier_fillers = {"a",   "an",   "of",   "the",   "its",
                                                                "for", "this", "each", "these", "their"};

constexpr std::array<std::string_view, 4> sentence_marks = {".", "?", "!", ";"};

constexpr std::size_t max_head_words = 8;
constexpr std::size_t max_qualifier_words = 6;

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
    return std::find(table.begin(), table.end(), word) != table.end();
}

}  // namespace zv::question_words_detail

namespace zv {

bool is_question_verb(std::string_view word) {
    return question_words_detail::listed(question_words_detail::question_verbs, word);
}

// Only Word tokens count: numbers and symbols are dropped. Each lower-cased word is split at
// hyphens and stripped of apostrophes.
std::vector<std::string> question_words(std::span<const QuestionToken> tokens) {
    std::vector<std::string> words;
    for (const QuestionToken& token : tokens) {
        if (token.kind != TokenKind::Word) continue;
        for (const std::string_view piece : hyphen_pieces(token.lower)) {
            std::string word = without_apostrophes(piece);
            // A piece made only of apostrophes leaves nothing to compare.
            if (!word.empty()) words.push_back(std::move(word));
        }
    }
    return words;
}

// Hyphens and underscores become spaces before tokenising, so "Heat_flow-rate" gives heat, flow
// and rate.
std::vector<std::string> name_words(std::string_view text) {
    std::string lowered = unicode::to_lower(text);
    std::replace(lowered.begin(), lowered.end(), '-', ' ');
    std::replace(lowered.begin(), lowered.end(), '_', ' ');
    return question_words(tokenise_question(lowered));
}

// Example "the total mass of the beam": "the" and "total" are skipped as fillers, and the head is
// [mass]. "of" stops the head and opens the qualifier, which skips "the" and gives [beam].
PhraseWords phrase_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
    namespace qw = question_words_detail;
    PhraseWords phrase;
    end = std::min(end, tokens.size());
    std::size_t i = start;
    while (i < end) {
        const QuestionToken& token = tokens[i];
        if (token.kind == TokenKind::Word) {
            std::string word = without_apostrophes(token.lower);
            if (phrase.head.empty()) {
                if (qw::listed(qw::leading_fillers, word)) {
                    ++i;
                    continue;
                }
            } else if (qw::listed(qw::connectives, word)) {
                break;
            }
            phrase.head.push_back(std::move(word));
            ++i;
            if (phrase.head.size() == qw::max_head_words) break;
            continue;
        }
        // Before the head, numbers, "'" and "%" are stepped over; any other non-word ends the
        // phrase.
        if (!phrase.head.empty()) break;
        if (token.kind == TokenKind::Number || token.text == "'" || token.text == "%") {
            ++i;
            continue;
        }
        break;
    }
    if (i >= end || !qw::listed(qw::qualifier_openers, tokens[i].lower)) return phrase;
    for (std::size_t p = i + 1; p < end && tokens[p].kind == TokenKind::Word; ++p) {
        if (phrase.qualifier.size() == qw::max_qualifier_words) break;
        std::string word = without_apostrophes(tokens[p].lower);
        if (qw::listed(qw::qualifier_fillers, word)) continue;
        if (qw::listed(qw::connectives, word)) break;
        phrase.qualifier.push_back(std::move(word));
    }
    return phrase;
}

// In "Given x = 2. What is y?" the clause starts at "What" and ends at "?". With no question verb
// it starts at 0, and with no mark after the start it runs to the end.
std::pair<std::size_t, std::size_t> asked_clause(std::span<const QuestionToken> tokens) {
    namespace qw = question_words_detail;
    std::size_t start = 0;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        if (tokens[i].kind == TokenKind::Word && is_question_verb(tokens[i].lower)) {
            start = i;
            break;
        }
    }
    std::size_t end = tokens.size();
    for (std::size_t i = start + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Symbol && qw::listed(qw::sentence_marks, tokens[i].text)) {
            end = i;
            break;
        }
    }
    return {start, end};
}

// If the clause starts with a question verb, the phrase comes from the words after it. Otherwise
// start is 0, and a phrase is read from the start only when the first token is a word not listed
// in yes_no_leads.
std::vector<std::string> asked_phrase_words(std::span<const QuestionToken> tokens) {
    namespace qw = question_words_detail;
    if (tokens.empty()) return {};
    const auto [start, end] = asked_clause(tokens);
    if (tokens[start].kind == TokenKind::Word && is_question_verb(tokens[start].lower))
        return phrase_words(tokens, start + 1, end).head;
    const QuestionToken& first = tokens.front();
    if (first.kind != TokenKind::Word || qw::listed(qw::yes_no_leads, first.lower)) return {};
    return phrase_words(tokens, start, end).head;
}

}  // namespace zv
