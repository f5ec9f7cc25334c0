// Word routines of the reading of one procedure, the optional inputs the
// question mentions, foreign words and the words that tell capabilities apart.
#include <algorithm>
#include <array>
#include <cmath>

#include "reading_passes.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/ask/asked_output.hpp"
#include "zv/ask/question_words.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::capability_words {

// Arithmetic words. One of these in the asked clause that the capability does not use raises a
// doubt even when it is not distinctive.
constexpr std::array<std::string_view, 30> arithmetic_words = {
    "divided", "divide",  "ratio",      "times",    "plus",     "minus",     "multiplied", "multiply",
    "product", "squared", "square",     "root",     "twice",    "double",    "triple",     "half",
    "adding",  "add",     "subtract",   "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion", "total",   "combined",
};

// Caps how many rival keys add_telling_word examines; the procedure's own key is not counted.
constexpr std::size_t max_rival_keys = 64;

// True for a Word token of at least two code points, each an uppercase letter or a character with
// a decimal value. "GDP" passes, while "A" and "Rate" do not.
bool all_capitals(const QuestionToken& token) {
    if (token.kind != TokenKind::Word) return false;
    std::size_t count = 0;
    for (const char32_t c : unicode::code_points(token.text)) {
        if (!unicode::is_uppercase(c) && !unicode::decimal_value(c)) return false;
        ++count;
    }
    return count >= 2;
}

bool has_letter(std::string_view text) {
    for (const char32_t c : unicode::code_points(text))
        if (unicode::is_alphabetic(c)) return true;
    return false;
}

// Linear search by key; returns nullptr when the key is absent.
const IndexedCapability* indexed(const QuestionIndex& index, std::string_view key) {
    for (const IndexedCapability& capability : index.capabilities)
        if (capability.key == key) return &capability;
    return nullptr;
}

bool is_capability_word(const IndexedCapability& capability, std::string_view word) {
    return std::any_of(capability.fields.begin(), capability.fields.end(),
                       [&](const WeightedField& field) { return field.words.contains(word); });
}

// A word is distinctive when the index has a weight for it at or above the threshold. Words
// unknown to the index never are.
bool is_distinctive(const reading_passes::PassInput& in, std::string_view word) {
    const auto it = in.index.word_weights.find(word);
    return it != in.index.word_weights.end() && it->second >= reading_passes::distinctiveness_threshold(in.index);
}

// The words of a meaning and the pieces of a symbol split at underscores
// ("learning_rate" adds "learning" and "rate").
WordSet meaning_and_symbol_words(std::string_view meaning, std::string_view symbol) {
    WordSet set;
    for (std::string& word : content_words(meaning)) insert_text(set, std::move(word));
    for (std::string& piece : reading_passes::split_normalised(unicode::to_lower(symbol), '_'))
        if (!piece.empty()) insert_text(set, std::move(piece));
    return set;
}

}  // namespace zv::capability_words

namespace zv::reading_passes {

// The threshold is log(1 + n/15) for n capabilities. For example, 15 capabilities give log 2 ≈
// 0.69, and none gives 0.
float distinctiveness_threshold(const QuestionIndex& index) {
    const float quotient = static_cast<float>(index.capabilities.size()) / 15.0f;
    return static_cast<float>(std::log(static_cast<double>(1.0f + quotient)));
}

PassInput pass_input(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                     std::span<const QuestionToken> tokens) {
    PassInput in{pack, index, procedure, tokens, {}};
    // Question words are stored in word form so they compare equal to forms made elsewhere.
    for (const std::string& word : question_words(tokens)) insert_text(in.question_words, word_form(word));
    return in;
}

WordSet input_word_set(const InputSpec& input) {
    return capability_words::meaning_and_symbol_words(input.meaning, input.symbol);
}

WordSet output_word_set(const OutputSpec& output) {
    return capability_words::meaning_and_symbol_words(output.meaning, output.symbol);
}

// Keeps only words of at least 3 code points that have no hyphen and are not generic data nouns.
WordSet name_content_words(std::string_view text) {
    WordSet set;
    for (std::string& word : content_words(text))
        if (unicode::count_code_points(word) >= 3 && word.find('-') == std::string::npos && !is_generic_data_word(word))
            insert_text(set, std::move(word));
    return set;
}

// Works like underscore_pieces with any separator, but each piece goes through word_form and is
// owned. Empty pieces are kept.
std::vector<std::string> split_normalised(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(word_form(text.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

void add_content_word(WordSet& set, std::string_view word) {
    std::string form = word_form(word);
    if (!is_stop_word(form) && !is_generic_data_word(form)) insert_text(set, std::move(form));
}

void add_optional_mentions(const PassInput& in, CapabilityReading& reading) {
    const float threshold = distinctiveness_threshold(in.index);
    for (const InputSpec& input : in.procedure.inputs) {
        // Required inputs, choice inputs and inputs already bound in reading.inputs are not
        // checked.
        if (input.required || input.type == "choice") continue;
        const bool bound = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                       [&](const auto& pair) { return pair.first == input.symbol; });
        if (bound) continue;
        // Gives at most one doubt per input: for the first meaning word that the question
        // contains, that is not generic, and whose weight is at or above the threshold.
        for (const std::string& word : content_words(input.meaning)) {
            if (is_generic_data_word(word) || !in.question_words.contains(word)) continue;
            const auto it = in.index.word_weights.find(word);
            if (it == in.index.word_weights.end() || it->second < threshold) continue;
            reading.doubts.push_back("the question mentions '" + word + "' of the optional input " + input.symbol +
                                     ", which is not read");
            break;
        }
    }
}

void add_foreign_word(const PassInput& in, CapabilityReading& reading) {
    namespace cw = capability_words;
    // If the procedure's key is not in the index, the pass adds nothing.
    const IndexedCapability* own = cw::indexed(in.index, in.procedure.key);
    if (own == nullptr) return;
    const auto doubt = [&](std::string_view word) {
        reading.doubts.push_back("the question asks about '" + std::string(word) +
                                 "', which this capability does not mention");
    };
    // First pass, over all tokens: an all-capitals word with a letter that the index knows but no
    // field of this capability holds is foreign.
    for (const QuestionToken& token : in.tokens) {
        if (!cw::all_capitals(token) || !cw::has_letter(token.text)) continue;
        const std::string word = word_form(token.lower);
        // Returning doubt's result ends the whole pass after a single doubt.
        if (in.index.word_weights.contains(word) && !cw::is_capability_word(*own, word)) return doubt(word);
    }
    const auto [start, end] = asked_clause(in.tokens);
    for (std::size_t i = start; i < end && i < in.tokens.size(); ++i) {
        const QuestionToken& token = in.tokens[i];
        if (token.kind == TokenKind::Symbol) {
            // A symbol whose text occurs within "/+*|", such as "/" or "+", raises a doubt; other
            // symbols are passed over.
            if (std::string_view("/+*|").find(token.text) != std::string_view::npos) return doubt(token.text);
            continue;
        }
        if (token.kind != TokenKind::Word) continue;
        const bool capitals = cw::all_capitals(token);
        // Skips stop words and one-code-point pieces, and passes pieces found in the capability's
        // fields. Any other piece is foreign if its token is all capitals, or the piece is an
        // arithmetic word, or it is distinctive.
        for (const std::string_view raw : hyphen_pieces(token.lower)) {
            const std::string piece = word_form(without_apostrophes(raw));
            if (is_stop_word(piece) || unicode::count_code_points(piece) < 2) continue;
            if (cw::is_capability_word(*own, piece)) continue;
            const bool arithmetic =
                std::find(cw::arithmetic_words.begin(), cw::arithmetic_words.end(), piece) != cw::arithmetic_words.end();
            if (capitals || arithmetic || cw::is_distinctive(in, piece)) return doubt(piece);
        }
    }
}

// Gathers other capabilities indexed under the same input signatures, and requires the question to
// say a name word that tells this procedure apart from each of them.
void add_telling_word(const PassInput& in, CapabilityReading& reading) {
    std::vector<std::string> keys;
    const auto collect = [&](const InputSignature& signature) {
        const auto it = in.index.input_signatures.find(signature);
        if (it == in.index.input_signatures.end()) return;
        for (const std::string& key : it->second)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    // Collects keys under the required-only signature first, then under the full signature with an
    // added "*"/"all" entry. Duplicates are dropped and first-seen order is kept.
    collect(input_signature(in.procedure.inputs, true));
    InputSignature all = input_signature(in.procedure.inputs, false);
    all.emplace_back("*", "all");
    collect(all);
    // With fewer than two keys there can be no rival other than this procedure itself.
    if (keys.size() < 2) return;
    const WordSet own = name_content_words(in.procedure.name);
    std::size_t examined = 0;
    for (const std::string& key : keys) {
        if (key == in.procedure.key) continue;
        // Rivals missing from the pack still count toward the cap.
        if (examined++ == capability_words::max_rival_keys) break;
        const Procedure* rival = find_procedure(in.pack, key);
        if (rival == nullptr) continue;
        const WordSet rival_words = name_content_words(rival->name);
        std::vector<std::string> telling;
        // The telling words are the words of this name that the rival's name lacks.
        for (const std::string& word : own)
            if (!rival_words.contains(word)) telling.push_back(word);
        if (telling.empty()) continue;
        // Sorted so that the doubt always names the same word, the first one in sort_texts order.
        sort_texts(telling);
        const bool said = std::any_of(telling.begin(), telling.end(),
                                      [&](const std::string& w) { return in.question_words.contains(w); });
        // For the first rival whose telling words the question never says, one doubt is raised.
        // For example, "simple interest" against "compound interest" leaves "simple" as the
        // telling word, and a question without "simple" gets the doubt.
        if (!said) {
            reading.doubts.push_back("the question does not say '" + telling.front() +
                                     "', which tells this capability from " + rival->name);
            return;
        }
    }
}

}  // namespace zv::reading_passes
