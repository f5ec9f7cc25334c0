// The passes of the reading of one procedure and the working state they
// share: values stated by name, stated lists, numbers stated without a name
// and named choices bind inputs; then the optional inputs the question
// mentions, the asked output, words of other capabilities, the words that
// tell capabilities with the same inputs apart, and the asked phrase add
// doubts and the reading score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zv/ask/capability_reading.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/base/text_hash.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"

namespace zv::reading_passes {

// What every pass reads.
struct PassInput {
    const ModelPack& pack;
    const QuestionIndex& index;
    const Procedure& procedure;
    std::span<const QuestionToken> tokens;
    WordSet question_words;  // the question's words in word form
};

PassInput pass_input(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                     std::span<const QuestionToken> tokens);

// Input symbol to the value bound to it; binding a symbol again replaces its
// value. Its iteration order is never used.
using BoundValues = std::unordered_map<std::string, InputValue, TransparentTextHash, std::equal_to<>>;

// What the binding passes change as they go.
struct ReadingState {
    std::vector<std::uint8_t> used;  // one flag per token: consumed by a pass
    BoundValues bound;
    CapabilityReading reading;
};

// An empty type, "integer" or "number".
bool is_numeric_type(std::string_view type);
// "vector", "matrix" or "edges".
bool is_list_type(std::string_view type);
// The kind has a dimension; a kind the model does not define has none.
bool is_dimensioned(const ModelPack& pack, std::string_view kind);

// The inputs, in declared order, whose type passes the test and whose symbol
// is not bound when the walk reaches them.
template <class TypeTest>
std::vector<const InputSpec*> unbound_inputs(const Procedure& procedure, const BoundValues& bound, TypeTest test) {
    std::vector<const InputSpec*> inputs;
    for (const InputSpec& input : procedure.inputs)
        if (test(input.type) && !bound.contains(input.symbol)) inputs.push_back(&input);
    return inputs;
}

// ln(1 + N / 15) in single precision: a word at least this heavy tells
// capabilities apart.
float distinctiveness_threshold(const QuestionIndex& index);

// Pass 1: "symbol = value" and "symbol: value".
void bind_named_values(const PassInput& in, ReadingState& state);
// Pass 2: bracketed groups and runs of numbers, placed in list inputs.
void bind_stated_lists(const PassInput& in, ReadingState& state);
// Pass 3: the numbers left, placed in numeric inputs by the words around them.
void bind_unnamed_numbers(const PassInput& in, ReadingState& state);
// Pass 4: choice inputs whose choice the question names.
void bind_named_choices(const PassInput& in, ReadingState& state);

// The optional inputs left unbound whose meaning has a distinctive word of
// the question.
void add_optional_mentions(const PassInput& in, CapabilityReading& reading);
// The target and the word that singles the asked result out.
void add_asked_output(const PassInput& in, CapabilityReading& reading);
// A word of the question that belongs to other capabilities only.
void add_foreign_word(const PassInput& in, CapabilityReading& reading);
// A word that tells this procedure from one with the same inputs.
void add_telling_word(const PassInput& in, CapabilityReading& reading);
// The reading score and the words of the asked phrase.
void add_asked_phrase(const PassInput& in, CapabilityReading& reading);

// The words of an input's meaning and the pieces of its symbol.
WordSet input_word_set(const InputSpec& input);
// The same for an output.
WordSet output_word_set(const OutputSpec& output);
// content_words of the name with at least 3 characters, no hyphen, and not
// generic data words.
WordSet name_content_words(std::string_view text);
// The pieces between separators, each in word form, empty ones included.
std::vector<std::string> split_normalised(std::string_view text, char separator);
// Inserts the word form of a word that is neither a stop word nor a generic
// data word.
void add_content_word(WordSet& set, std::string_view word);

}  // namespace zv::reading_passes
