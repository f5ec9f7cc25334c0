// Scoring capabilities by words, and expanding a query word into the
// vocabulary words that may stand for it.
#include <algorithm>
#include <cmath>

#include "zv/ask/capability_search.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::word_scores_detail {

constexpr float exact_weight = 1.0f;
constexpr float typing_prefix_weight = 0.85f;
constexpr float prefix_weight = 0.7f;
constexpr float near_weight = 0.65f;
constexpr float far_weight = 0.5f;
constexpr std::size_t spelling_chars = 40;
constexpr float name_cover_weight = 4.0f;

float term_value(const IndexedCapability& capability, const QueryTerm& term, std::span<const float> word_weights) {
    float best = 0.0f;
    for (std::size_t a = 0; a < term.alternatives.size(); ++a) {
        const TermAlternative& alternative = term.alternatives[a];
        for (const WeightedField& field : capability.fields) {
            if (!field.words.contains(alternative.word)) continue;
            const float value = field.weight * alternative.weight * word_weights[a];
            best = std::max(best, value);
        }
    }
    return best;
}

}  // namespace zv::word_scores_detail

namespace zv {

void sort_scored_capabilities(const QuestionIndex& index, std::vector<ScoredCapability>& scored) {
    stable_sort_by(scored, [&](const ScoredCapability& a, const ScoredCapability& b) {
        if (a.score != b.score) return a.score > b.score;
        return index.capabilities[a.index].key < index.capabilities[b.index].key;
    });
}

std::vector<ScoredCapability> word_scores(const QuestionIndex& index, std::span<const QueryTerm> terms) {
    namespace ws = word_scores_detail;
    std::vector<ScoredCapability> scored;
    if (terms.empty()) return scored;
    std::vector<std::vector<float>> weights;
    weights.reserve(terms.size());
    WordSet exact;
    for (const QueryTerm& term : terms) {
        std::vector<float>& row = weights.emplace_back();
        for (const TermAlternative& alternative : term.alternatives) {
            row.push_back(word_weight(index, alternative.word));
            if (alternative.weight >= ws::exact_weight) insert_text(exact, alternative.word);
        }
    }
    for (std::size_t i = 0; i < index.capabilities.size(); ++i) {
        float score = 0.0f;
        for (std::size_t t = 0; t < terms.size(); ++t)
            score += ws::term_value(index.capabilities[i], terms[t], weights[t]);
        if (score > 0.0f) scored.push_back({i, score});
    }
    if (!exact.empty()) {
        for (ScoredCapability& entry : scored) {
            const NameWords& name = index.name_words[entry.index];
            if (!(name.weight > 0.0f)) continue;
            float covered = 0.0f;
            for (const std::string& word : name.words)
                if (exact.contains(word)) covered += word_weight(index, word);
            entry.score += ws::name_cover_weight * covered / name.weight;
        }
    }
    sort_scored_capabilities(index, scored);
    return scored;
}

std::optional<std::size_t> edit_distance_within(std::u32string_view a, std::u32string_view b, std::size_t limit) {
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        std::size_t row_min = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
            row_min = std::min(row_min, current[j]);
        }
        if (row_min > limit) return std::nullopt;
        std::swap(previous, current);
    }
    if (previous[b.size()] > limit) return std::nullopt;
    return previous[b.size()];
}

QueryTerm expand_query_word(std::span<const std::string> vocabulary, std::string_view word, bool typing) {
    namespace ws = word_scores_detail;
    QueryTerm term;
    if (vocabulary.empty()) return term;
    const float prefix = typing ? ws::typing_prefix_weight : ws::prefix_weight;
    const std::size_t n = unicode::count_code_points(word);
    const std::size_t tolerance = n < 7 ? 1 : 2;
    const std::u32string cut_word = unicode::to_u32(first_chars(word, ws::spelling_chars));
    for (const std::string& v : vocabulary) {
        if (v == word) {
            term.alternatives.push_back({v, ws::exact_weight});
            continue;
        }
        if (n <= 1) continue;
        if (v.starts_with(word)) {
            if (n >= 3 || typing) term.alternatives.push_back({v, prefix});
            continue;
        }
        if (n <= 3) continue;
        const std::string_view cut_v = first_chars(v, ws::spelling_chars);
        const std::size_t v_chars = unicode::count_code_points(cut_v);
        const std::size_t gap = v_chars > cut_word.size() ? v_chars - cut_word.size() : cut_word.size() - v_chars;
        if (gap > tolerance) continue;
        const auto distance = edit_distance_within(cut_word, unicode::to_u32(cut_v), tolerance);
        if (distance) term.alternatives.push_back({v, *distance <= 1 ? ws::near_weight : ws::far_weight});
    }
    stable_sort_by(term.alternatives, [](const TermAlternative& a, const TermAlternative& b) {
        if (a.weight != b.weight) return a.weight > b.weight;
        return a.word < b.word;
    });
    if (term.alternatives.size() > term_max_alternatives) term.alternatives.resize(term_max_alternatives);
    return term;
}

JsonValue search_score_json(float score) {
    const double rounded = std::round(static_cast<double>(score) * 1000.0) / 1000.0;
    return JsonValue::number(rounded);
}

}  // namespace zv
