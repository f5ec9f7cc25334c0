// Word forms, content words and the stop list.
#include "zv/ask/word_forms.hpp"

#include <array>
#include <string>

#include "zv/ask/question_tokens.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::word_forms {

// Words are matched exactly, already lowercased. The list also holds request verbs and "value",
// "result" and "answer", so these never count as content.
constexpr std::array<std::string_view, 110> stop_list = {
    "a",       "an",     "the",      "of",       "in",        "on",      "at",      "to",     "for",    "and",
    "or",      "is",     "are",      "was",      "were",      "be",      "been",    "by",     "with",   "from",
    "as",      "that",   "this",     "these",    "those",     "it",      "its",     "what",   "which",  "who",
    "whom",    "find",   "compute",  "calculate", "determine", "given",  "give",    "using",  "use",    "how",
    "does",    "do",     "if",       "when",     "where",     "there",   "then",    "than",   "into",   "per",
    "has",     "have",   "had",      "will",     "would",     "can",     "could",   "should", "must",   "we",
    "you",     "your",   "our",      "i",        "me",        "my",      "they",    "their",  "he",     "she",
    "his",     "her",    "them",     "so",       "such",      "each",    "any",     "all",    "some",   "about",
    "after",   "before", "over",     "under",    "between",   "through", "during",  "out",    "up",     "down",
    "off",     "not",    "no",       "only",     "also",      "very",    "just",    "please", "evaluate", "obtain",
    "get",     "whats",  "what's",   "let",      "suppose",   "assume",  "consider", "value", "result", "answer",
};

struct GreekName {
    std::string_view letter;
    std::string_view name;
};

// Each letter must be the whole word. Both the Greek mu and the micro sign map to "mu", and both
// cases of delta map to "delta".
constexpr std::array<GreekName, 12> greek_names = {{
    {"σ", "sigma"}, {"μ", "mu"}, {"µ", "mu"}, {"λ", "lambda"}, {"α", "alpha"}, {"β", "beta"},
    {"ρ", "rho"}, {"θ", "theta"}, {"ω", "omega"}, {"δ", "delta"}, {"Δ", "delta"}, {"π", "pi"},
}};

}  // namespace zv::word_forms

namespace zv {

std::span<const std::string_view> stop_words() { return word_forms::stop_list; }

bool is_stop_word(std::string_view word) {
    for (const std::string_view stop : word_forms::stop_list)
        if (stop == word) return true;
    return false;
}

// Plural endings are tried in order on words of 4 or more code points, although the suffix tests
// compare bytes. For example, "entries" becomes "entry" and "rates" becomes "rate", while "mass",
// "radius", "axis" and the 3-letter "gas" stay unchanged. "ties" has only 4 code points, so the
// "ies" rule skips it and it becomes "tie".
std::string word_form(std::string_view word) {
    // Every letter name is left unchanged by the plural rules below.
    for (const auto& greek : word_forms::greek_names)
        if (word == greek.letter) return std::string(greek.name);
    if (word == "times") return std::string(word);
    const std::size_t n = unicode::count_code_points(word);
    if (n < 4) return std::string(word);
    if (n > 4 && word.ends_with("ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
    if (word.ends_with('s') && !word.ends_with("ss") && !word.ends_with("us") && !word.ends_with("is"))
        return std::string(word.substr(0, word.size() - 1));
    return std::string(word);
}

// Removes only the ASCII apostrophe.
std::string without_apostrophes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\'') out.push_back(c);
    return out;
}

// Empty pieces are skipped, so "-a--b-" gives "a" and "b", and an empty text gives no pieces. The
// pieces are views into `text`, which must outlive them.
std::vector<std::string_view> hyphen_pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t hyphen = text.find('-', start);
        if (hyphen == std::string_view::npos) hyphen = text.size();
        if (hyphen > start) pieces.push_back(text.substr(start, hyphen - start));
        start = hyphen + 1;
    }
    return pieces;
}

// For each word token, the whole word is added in word form when neither the word nor its form is
// a stop word. A hyphenated word then also adds each piece that is not a stop word, so "step-size"
// yields "step-size", "step" and "size". Duplicates are kept.
std::vector<std::string> content_words(std::string_view text) {
    std::vector<std::string> words;
    for (const QuestionToken& token : tokenise_question(text)) {
        if (token.kind != TokenKind::Word) continue;
        const std::string word = without_apostrophes(token.lower);
        if (!is_stop_word(word)) {
            std::string form = word_form(word);
            if (!is_stop_word(form)) words.push_back(std::move(form));
        }
        if (word.find('-') == std::string::npos) continue;
        for (const std::string_view piece : hyphen_pieces(word))
            if (!is_stop_word(piece)) words.push_back(word_form(piece));
    }
    return words;
}

// The text is moved in; when an equal word is already present, the set-like insert leaves the set
// unchanged.
void insert_text(WordSet& set, std::string text) { set.insert(std::move(text)); }

}  // namespace zv
