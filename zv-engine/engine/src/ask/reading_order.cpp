// Reading order, rivals and capability names.
#include "zv/pack/pack_lookups.hpp"
#include "zv/ask/reading_order.hpp"

#include <algorithm>

#include "zv/ask/question_words.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/ask/word_forms.hpp"

namespace zv::reading_order {

// A later reading is a rival when its score times this factor reaches the best score: with a best
// of 1.0, a later 0.85 gives 1.02 and is a rival, while 0.8 gives 0.96 and is not.
constexpr float rival_factor = 1.2f;
// A looser bound, used only when both readings ask for the same quantity: with a best of 1.0, a
// later 0.5 gives exactly 1.0 and is still a rival.
constexpr float same_quantity_factor = 2.0f;

}  // namespace zv::reading_order

namespace zv {

// Orders readings by higher score first, then by ascending key; the stable sort keeps readings
// that tie on both in their incoming order.
void sort_readings(std::vector<CapabilityReading>& readings) {
    stable_sort_by(readings, [](const CapabilityReading& a, const CapabilityReading& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.key < b.key;
    });
}

// Finds the first output of the reading's procedure whose symbol is the reading's target, and
// returns the head words of its meaning, each in word form. Returns nothing when the key names no
// procedure, the reading has no target, no output matches, or the meaning has no head words.
std::optional<std::vector<std::string>> target_meaning_words(const ModelPack& pack,
                                                             const CapabilityReading& reading) {
    const Procedure* procedure = find_procedure(pack, reading.key);
    if (procedure == nullptr || !reading.target) return std::nullopt;
    for (const OutputSpec& output : procedure->outputs) {
        if (output.symbol != *reading.target) continue;
        const QuestionTokens tokens = tokenise_question(output.meaning);
        std::vector<std::string> words = phrase_words(tokens, 0, tokens.size()).head;
        if (words.empty()) return std::nullopt;
        for (std::string& word : words) word = word_form(word);
        return words;
    }
    return std::nullopt;
}

bool is_rival(const CapabilityReading& best, const CapabilityReading& later, const ModelPack& pack) {
    namespace ro = reading_order;
    // Each product is rounded to single precision before it is compared.
    const float within_rival = later.score * ro::rival_factor;
    if (within_rival >= best.score) return true;
    const float within_same = later.score * ro::same_quantity_factor;
    // Two readings with the same target symbol are judged by the looser bound alone; their meaning
    // words are not compared.
    if (best.target && later.target && *best.target == *later.target) return within_same >= best.score;
    // Otherwise the same quantity is recognised by equal head words of the two target meanings;
    // both readings must have such words.
    const auto later_words = target_meaning_words(pack, later);
    const auto best_words = target_meaning_words(pack, best);
    return later_words && best_words && *later_words == *best_words && within_same >= best.score;
}

// Drops every reading whose key is not the key of one of the given relations; this scans the
// relations once for each reading.
void keep_readings_of(std::vector<CapabilityReading>& readings, std::span<const Relation> relations) {
    std::erase_if(readings, [&](const CapabilityReading& reading) {
        return std::none_of(relations.begin(), relations.end(),
                            [&](const Relation& relation) { return relation.key == reading.key; });
    });
}

// Returns at most n keys, in the order of `scored`; a shorter list or n of 0 gives fewer keys.
// Each scored index must be a valid position in index.capabilities.
std::vector<std::string> first_hit_keys(std::span<const ScoredCapability> scored, const QuestionIndex& index,
                                        std::size_t n) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < scored.size() && i < n; ++i) keys.push_back(index.capabilities[scored[i].index].key);
    return keys;
}

// Relations are looked up first, so a key found as both gives "formula". An unknown key gives two
// empty strings.
std::pair<std::string, std::string> capability_name_and_kind(const ModelPack& pack, std::string_view key) {
    if (const Relation* relation = find_relation(pack, key)) return {relation->name, "formula"};
    if (const Procedure* procedure = find_procedure(pack, key)) return {procedure->name, "procedure"};
    return {};
}

}  // namespace zv
