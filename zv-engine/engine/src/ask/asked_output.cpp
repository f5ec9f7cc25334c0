// The asked output of a procedure: by a key word of the asked phrase, by the
// procedure's name, or by the words of the asked clause.
#include "zv/ask/asked_output.hpp"

#include <algorithm>
#include <array>

#include "zv/ask/question_words.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::asked_output_detail {

// Nouns that name data in general rather than one quantity. is_generic_data_word tests for an
// exact match against this list, so a word is dropped only when its spelling is exactly as listed
// here.
constexpr std::array<std::string_view, 26> generic_nouns = {
    "set",    "data",   "list",   "item",    "value",   "given",     "score",      "point",       "these",
    "those",  "above",  "below",  "entry",   "group",   "sample",    "number",     "series",      "result",
    "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement",
};

// Splits at every underscore and keeps empty pieces. For example, "a__b" gives "a", "", "b", and
// text with no underscore comes back whole as one piece, so callers must skip the empty pieces
// themselves.
std::vector<std::string_view> underscore_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('_', start);
        pieces.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return pieces;
        start = bar + 1;
    }
}

// The words of the Word tokens in [start, end), apostrophes removed, that are
// not function words (the stop list).
std::vector<std::string> span_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
    std::vector<std::string> words;
    for (std::size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        std::string word = without_apostrophes(tokens[i].lower);
        if (!is_stop_word(word)) words.push_back(std::move(word));
    }
    return words;
}

// The last word of a text by span_words, in word form: the word that names
// what an output's meaning or a procedure's name is about.
std::optional<std::string> last_span_word(std::string_view text) {
    const QuestionTokens tokens = tokenise_question(text);
    const std::vector<std::string> words = span_words(tokens, 0, tokens.size());
    if (words.empty()) return std::nullopt;
    // word_form is applied only to the last surviving word. The result is nullopt when the text
    // has no words or when all of its words are stop words.
    return word_form(words.back());
}

// Gathers the content words of the meaning, each non-empty underscore piece of the lowered symbol
// in word form, and the whole symbol in word form. So "learning_rate" adds its two pieces as well
// as the form of the full symbol.
WordSet output_word_set(const OutputSpec& output) {
    WordSet set;
    for (std::string& word : content_words(output.meaning)) insert_text(set, std::move(word));
    const std::string symbol = unicode::to_lower(output.symbol);
    for (const std::string_view piece : underscore_pieces(symbol))
        if (!piece.empty()) insert_text(set, word_form(piece));
    insert_text(set, word_form(symbol));
    return set;
}

// An output matches when the last content word of its meaning equals the key, or when any
// underscore piece of its lowered symbol, in word form, does. The whole symbol is not tested here.
bool output_matches_key(const OutputSpec& output, std::string_view key) {
    if (last_span_word(output.meaning) == key) return true;
    const std::string symbol = unicode::to_lower(output.symbol);
    for (const std::string_view piece : underscore_pieces(symbol))
        if (word_form(piece) == key) return true;
    return false;
}

// This fallback applies only when the last content word of the procedure's name is the key. The
// output whose symbol equals primary wins. Otherwise only a lone output is taken, and several
// outputs with no primary among them give nullopt.
std::optional<std::string> by_name(const Procedure& procedure, std::string_view key) {
    if (last_span_word(procedure.name) != key || procedure.outputs.empty()) return std::nullopt;
    for (const OutputSpec& output : procedure.outputs)
        if (output.symbol == procedure.primary) return output.symbol;
    if (procedure.outputs.size() == 1) return procedure.outputs.front().symbol;
    return std::nullopt;
}

std::optional<std::string> by_key_word(const Procedure& procedure, const std::vector<std::string>& asked,
                                       std::string_view key) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < procedure.outputs.size(); ++i)
        if (output_matches_key(procedure.outputs[i], key)) candidates.push_back(i);
    // When no output matches the key, every output becomes a candidate. The loop below still skips
    // any output whose word set lacks the key.
    if (candidates.empty())
        for (std::size_t i = 0; i < procedure.outputs.size(); ++i) candidates.push_back(i);

    std::optional<std::size_t> best;
    std::size_t best_count = 0;
    bool tied = false;
    bool counted = false;
    for (const std::size_t i : candidates) {
        const WordSet set = output_word_set(procedure.outputs[i]);
        // A candidate skipped here does not count as tried, so it cannot cause a tie or block the
        // fallback to by_name.
        if (set.empty() || !set.contains(key)) continue;
        const auto count = static_cast<std::size_t>(
            std::count_if(asked.begin(), asked.end(), [&](const std::string& w) { return set.contains(w); }));
        // The first counted candidate is taken even with a count of 0. A later equal count marks a
        // tie, and a larger count clears it. For example, counts 2, 3, 3 end tied, while 3, 2
        // keeps the first.
        if (!counted || count > best_count) {
            best = i;
            best_count = count;
            tied = false;
        } else if (count == best_count) {
            tied = true;
        }
        counted = true;
    }
    // A tie at the top count gives no output rather than the earlier one. The name is consulted
    // only when no candidate held the key.
    if (counted) return tied ? std::nullopt : std::optional<std::string>(procedure.outputs[*best].symbol);
    return by_name(procedure, key);
}

// Used when the asked phrase gives no key word. Each output is scored by how many of its meaning
// words and whole symbol form occur among the content words of the asked clause.
std::optional<std::string> by_span(const Procedure& procedure, std::span<const QuestionToken> tokens) {
    const auto [start, end] = asked_clause(tokens);
    WordSet span_set;
    for (std::size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        std::string form = word_form(without_apostrophes(tokens[i].lower));
        // The filter runs after word_form, so it sees the same form that is stored in span_set.
        if (is_stop_word(form) || is_generic_data_word(form)) continue;
        insert_text(span_set, std::move(form));
    }
    if (procedure.outputs.empty()) return std::nullopt;
    std::vector<std::pair<std::size_t, std::string>> counts;
    for (const OutputSpec& output : procedure.outputs) {
        WordSet set;
        for (std::string& word : content_words(output.meaning)) insert_text(set, std::move(word));
        insert_text(set, word_form(unicode::to_lower(output.symbol)));
        counts.emplace_back(common_word_count(set, span_set), output.symbol);
    }
    // With a single output, one shared word is enough; with none shared, the result is nullopt.
    if (counts.size() == 1) return counts.front().first > 0 ? std::optional(counts.front().second) : std::nullopt;
    // Sorts the highest count first. The sort is stable, so outputs with equal counts keep their
    // declared order.
    stable_sort_by(counts, [](const auto& a, const auto& b) { return a.first > b.first; });
    // The top output must share at least one word and strictly more words than the runner-up. For
    // example, counts 2 and 2 give nullopt.
    if (counts[0].first > 0 && counts[0].first > counts[1].first) return counts[0].second;
    return std::nullopt;
}

}  // namespace zv::asked_output_detail

namespace zv {

bool is_generic_data_word(std::string_view word) {
    const auto& nouns = asked_output_detail::generic_nouns;
    return std::find(nouns.begin(), nouns.end(), word) != nouns.end();
}

// Looks up each member of a in b, so the cost follows the size of a. This is why shared_word_count
// passes the smaller set first.
std::size_t common_word_count(const WordSet& a, const WordSet& b) {
    if (b.empty()) return 0;
    return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

// Gives each word's form, followed for a hyphenated word by the form of each piece. For example,
// "long-term" yields its own form, then those of "long" and "term". Order is kept, so the last
// entry may be a piece.
std::vector<std::string> asked_word_forms(std::span<const std::string> words) {
    std::vector<std::string> forms;
    for (const std::string& word : words) {
        forms.push_back(word_form(word));
        if (word.find('-') == std::string::npos) continue;
        for (const std::string_view piece : hyphen_pieces(word)) forms.push_back(word_form(piece));
    }
    return forms;
}

std::optional<std::string> asked_output(const Procedure& procedure, std::span<const QuestionToken> tokens) {
    namespace ao = asked_output_detail;
    const std::vector<std::string> asked = asked_word_forms(asked_phrase_words(tokens));
    std::optional<std::string> key;
    // A single asked word is the key, whatever its length.
    if (asked.size() == 1) {
        key = asked.front();
    } else {
        // With several words, the key is the last one longer than one code point, so single
        // letters written as symbols are passed over. If no word qualifies, no key is set.
        for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
            if (unicode::count_code_points(*it) > 1) {
                key = *it;
                break;
            }
        }
    }
    // With no key, the output is chosen by its overlap with the asked clause instead.
    if (!key) return ao::by_span(procedure, tokens);
    return ao::by_key_word(procedure, asked, *key);
}

}  // namespace zv
