// The question reader's read-only view of one model: every capability with
// its weighted word fields, the weight of every word, the sorted vocabulary,
// the documented questions, the input symbols and the input signatures. Built
// once per model and shared by all threads through a small locked cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zv/ask/documented_form.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

struct WeightedField {
    float weight = 0.0f;
    WordSet words;  // the union of the content words of the field's texts
};

struct IndexedCapability {
    std::string key;
    std::string name;
    std::string kind;    // "procedure" or "formula"
    std::string topic;   // "_" read as spaces; "other" or "formulas" when empty
    std::string method;  // a procedure's method, a relation's equation
    // Seven fields for a procedure, six for a relation, always in place.
    std::vector<WeightedField> fields;
    // Templates, questions and the method; or examples and the equation.
    std::vector<std::string> sentences;
};

// The distinct content words of a capability's name, sorted, and the sum of
// their word weights.
struct NameWords {
    std::vector<std::string> words;
    float weight = 0.0f;
};

// (type, kind) pairs, sorted; "number" for an empty type.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

struct InputSignatureHash {
    std::size_t operator()(const InputSignature& signature) const noexcept;
};

using WordWeights = std::unordered_map<std::string, float, TransparentTextHash, std::equal_to<>>;
using InputSignatureMap = std::unordered_map<InputSignature, std::vector<std::string>, InputSignatureHash>;

struct QuestionIndex {
    // Relations first, then procedures, each in model order.
    std::vector<IndexedCapability> capabilities;
    std::vector<std::string> vocabulary;  // the words of word_weights, sorted
    std::vector<DocumentedForm> forms;    // the accepted documented questions
    std::vector<NameWords> name_words;    // parallel to capabilities
    WordWeights word_weights;
    WordSet symbols;  // every input symbol of the model, lower-cased
    // Each procedure is listed under the signature of its required inputs and
    // under that of all its inputs followed by ("*", "all").
    InputSignatureMap input_signatures;
};

using QuestionIndexHandle = std::shared_ptr<const QuestionIndex>;

// Field weights, in field order.
inline constexpr float name_field_weight = 4.0f;
inline constexpr float key_field_weight = 3.5f;
inline constexpr float keyword_field_weight = 3.0f;
inline constexpr float topic_field_weight = 2.0f;
inline constexpr float meaning_field_weight = 1.5f;
inline constexpr float sentence_field_weight = 1.0f;
inline constexpr float method_field_weight = 0.7f;

// Indexes kept by the process-wide cache; the oldest leaves first.
inline constexpr std::size_t index_cache_capacity = 64;

// The model's index, from the cache when an entry has the model's address and
// fingerprint, else built (without holding the lock) and stored. Never fails.
// A model must stay alive, or change its fingerprint, for as long as another
// model may take its address.
QuestionIndexHandle question_index(const ModelPack& pack);

// A new index of the model; keeps no reference into it.
QuestionIndex build_question_index(const ModelPack& pack);

// Appends a field with the weight and the union of the texts' content words.
void push_weighted_field(std::vector<WeightedField>& fields, float weight, std::span<const std::string> texts);

// The sorted (type, kind) pairs of the inputs, only the required ones when
// `required_only` is set.
InputSignature input_signature(std::span<const InputSpec> inputs, bool required_only);

// A word's weight: ln(1 + N / df) in single precision; 0 for a word the
// index does not hold.
float word_weight(const QuestionIndex& index, std::string_view word);

}  // namespace zv
