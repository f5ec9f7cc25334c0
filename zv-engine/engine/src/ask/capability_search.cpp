// The search entry: query terms, word scores, the name, key and title bonuses,
// and the hits as compact JSON text.
#include "zv/ask/capability_search.hpp"

#include <algorithm>

#include "zv/ask/question_tokens.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::capability_search {

constexpr float name_match_weight = 3.0f;
constexpr float key_match_bonus = 10.0f;
constexpr float title_match_bonus = 3.0f;
// Title containment counts only for search texts of at least this many code points.
constexpr std::size_t title_match_min_chars = 3;
// Hyphen pieces shorter than this many bytes are not added as terms.
constexpr std::size_t hyphen_piece_min_bytes = 2;

// The user is still typing the last word: the query is empty or does not end
// in white space.
bool query_is_open(std::string_view query) {
    // An empty query counts as open, since the user may be about to type.
    if (query.empty()) return true;
    std::size_t start = query.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(query[start]) & 0xC0) == 0x80) --start;
    const unicode::Decoded last = unicode::decode_at(query, start);
    // A stray continuation byte decodes as U+FFFD, which is not white space.
    return !(last.valid && start + last.length == query.size() && unicode::is_white_space(last.code_point));
}

std::vector<QueryTerm> query_terms(const QuestionIndex& index, std::string_view cut_query) {
    std::vector<std::string> words;
    for (const QuestionToken& token : tokenise_question(cut_query)) {
        if (token.kind != TokenKind::Word) continue;
        // Only the first search_query_words Word tokens are kept.
        if (words.size() == search_query_words) break;
        words.push_back(without_apostrophes(token.lower));
    }
    const bool open = query_is_open(cut_query);
    std::vector<QueryTerm> terms;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only the last word of an open query is being typed. It is kept even if it is a stop word
        // and is expanded as typing.
        const bool typing = open && i + 1 == words.size();
        const std::string& word = words[i];
        if (is_stop_word(word) && !typing) continue;
        terms.push_back(expand_query_word(index.vocabulary, word_form(word), typing));
        // For a hyphenated word, each piece of at least two bytes is added as an extra term, never
        // as typing.
        if (word.find('-') == std::string::npos) continue;
        for (const std::string_view piece : hyphen_pieces(word))
            if (piece.size() >= hyphen_piece_min_bytes)
                terms.push_back(expand_query_word(index.vocabulary, word_form(piece), false));
    }
    return terms;
}

// The largest weight of an alternative, of any term, that is this word.
float best_alternative_weight(std::span<const QueryTerm> terms, std::string_view word) {
    float best = 0.0f;
    for (const QueryTerm& term : terms)
        for (const TermAlternative& alternative : term.alternatives)
            if (alternative.word == word) best = std::max(best, alternative.weight);
    return best;
}

// Spaces become underscores, so "learning rate" can equal a key "learning_rate". Other white space
// is left as it is.
std::string key_form(std::string_view query) {
    std::string key(query);
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

// query arrives trimmed and lowered. Each entry gains a name-match score, plus either the key
// bonus or the title bonus, never both.
void add_search_bonuses(const QuestionIndex& index, std::span<const QueryTerm> terms, std::string_view query,
                        std::vector<ScoredCapability>& scored) {
    const std::string as_key = key_form(query);
    const bool title_long_enough = unicode::count_code_points(query) >= title_match_min_chars;
    for (ScoredCapability& entry : scored) {
        const IndexedCapability& capability = index.capabilities[entry.index];
        const NameWords& name = index.name_words[entry.index];
        if (!name.words.empty()) {
            float sum = 0.0f;
            for (const std::string& word : name.words) sum += best_alternative_weight(terms, word);
            // The bonus is 3 times the mean best weight over the name words. For example, weights
            // 1 and 0 for two name words add 3 × 0.5 = 1.5.
            entry.score += name_match_weight * sum / static_cast<float>(name.words.size());
        }
        // The key comparison lowers only the capability's key, so the query is expected to be
        // lowered already.
        if (!query.empty() && as_key == unicode::to_lower(capability.key)) {
            entry.score += key_match_bonus;
        } else if (title_long_enough && unicode::to_lower(capability.name).find(query) != std::string::npos) {
            entry.score += title_match_bonus;
        }
    }
}

// Uses the first sentence that shares a content word with any term alternative, and otherwise the
// method text.
std::string snippet_of(const IndexedCapability& capability, const WordSet& snippet_words) {
    const std::string* text = &capability.method;
    if (!snippet_words.empty()) {
        for (const std::string& sentence : capability.sentences) {
            const auto words = content_words(sentence);
            if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return snippet_words.contains(w); })) {
                text = &sentence;
                break;
            }
        }
    }
    // Cut to snippet_chars. The ellipsis is added only when the cut shortened the text, judged by
    // byte length.
    std::string snippet(first_chars(*text, snippet_chars));
    if (snippet.size() < text->size()) snippet += "\u2026";
    return snippet;
}

}  // namespace zv::capability_search

namespace zv {

std::string search_capabilities(const ModelPack& pack, std::string_view query, std::size_t limit) {
    namespace cs = capability_search;
    const QuestionIndexHandle index = question_index(pack);
    // The query is cut before the terms and the search text are made, so both use the same prefix.
    const std::string_view cut_query = first_chars(query, search_query_chars);
    const std::vector<QueryTerm> terms = cs::query_terms(*index, cut_query);
    // query_terms gets the untrimmed cut query, because trailing white space is what closes the
    // last word.
    const std::string search_text = unicode::to_lower(unicode::trim_white_space(cut_query));

    std::vector<ScoredCapability> scored = word_scores(*index, terms);
    cs::add_search_bonuses(*index, terms, search_text, scored);
    sort_scored_capabilities(*index, scored);

    WordSet snippet_words;
    for (const QueryTerm& term : terms)
        for (const TermAlternative& alternative : term.alternatives) insert_text(snippet_words, alternative.word);

    JsonValue hits = JsonValue::array();
    // Takes at most limit hits in sorted order; a limit of 0 writes an empty array.
    for (std::size_t i = 0; i < scored.size() && i < limit; ++i) {
        const IndexedCapability& capability = index->capabilities[scored[i].index];
        JsonValue hit = JsonValue::object();
        hit.append_member("key", JsonValue::string(capability.key));
        hit.append_member("name", JsonValue::string(capability.name));
        hit.append_member("kind", JsonValue::string(capability.kind));
        hit.append_member("topic", JsonValue::string(capability.topic));
        hit.append_member("score", search_score_json(scored[i].score));
        hit.append_member("snippet", JsonValue::string(cs::snippet_of(capability, snippet_words)));
        hits.push_back(std::move(hit));
    }
    return write_json(hits);
}

}  // namespace zv
