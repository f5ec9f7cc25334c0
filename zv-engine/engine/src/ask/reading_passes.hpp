// The passes of the reading of one procedure that check its words against
// the question: the optional inputs the question mentions, the asked output,
// words of other capabilities, the words that tell capabilities with the same
// inputs apart, and the asked phrase. They add doubts and the reading score.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/ask/capability_reading.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/pack/model_pack.hpp"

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

// ln(1 + N / 15) in single precision: a word at least this heavy tells
// capabilities apart.
float distinctiveness_threshold(const QuestionIndex& index);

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
// content_words of the name with at least 3 characters, no hyphen, and not
// generic data words.
WordSet name_content_words(std::string_view text);
// The pieces between separators, each in word form, empty ones included.
std::vector<std::string> split_normalised(std::string_view text, char separator);
// Inserts the word form of a word that is neither a stop word nor a generic
// data word.
void add_content_word(WordSet& set, std::string_view word);

}  // namespace zv::reading_passes
