// What the question reader takes from a question once, before it reads any
// formula capability: wording notes, situation tags, the stated values with
// their units and context words, the asked words and the label that names the
// asked quantity. Built from the model's reader terms and labels.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zv/ask/question_tokens.hpp"
#include "zv/ask/word_context.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/units/dimensions.hpp"
#include "zv/units/unit_text.hpp"

namespace zv {

// One number stated in the question.
struct StatedValue {
    std::string text;  // "3 kg", or the bare number
    std::vector<ContextWord> context_words;
    Dimensions dimension{};  // dimensionless when no unit follows
};

// The label whose phrase names the asked quantity.
struct AskedLabel {
    std::string kind;
    std::string role;
    std::vector<std::string> words;
};

struct FormulaContext {
    std::vector<std::string> words;  // question_words of all tokens
    std::vector<std::string> notes;  // formula notes, in the order made
    WordSet tags;                    // situation tags
    std::vector<StatedValue> values;
    std::vector<std::string> asked_words;
    WordSet asked_forms;  // word forms of the asked words that are not stop words
    std::optional<AskedLabel> asked_label;
    std::vector<std::string> residual_words;  // asked forms the label does not cover, sorted
};

FormulaContext formula_context(const ModelPack& pack, std::span<const QuestionToken> tokens);

// Whether the phrase's words equal a run of consecutive words of the list.
// A phrase with no words never occurs.
bool phrase_occurs(std::span<const std::string> phrase, std::span<const std::string> words);

}  // namespace zv
