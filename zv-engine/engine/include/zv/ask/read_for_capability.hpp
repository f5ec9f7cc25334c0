// The reading of a question against one procedure: the values it states for
// the procedure's inputs, the inputs it leaves out, the values it places
// nowhere and the output it asks for.
#pragma once

#include <span>

#include "zv/ask/capability_reading.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/question_tokens.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// The reading of all the question's tokens against the procedure; the caller
// sets `score`. Never fails: what does not fit becomes a doubt, a need or an
// unread value.
//
// Values stated by name ("lr = 0.001", "w = [1, -2]", "norm = l2") are bound
// first; then lists and runs of numbers go to list inputs, the other numbers
// to numeric inputs by the words around them, and named choices to choice
// inputs. The word checks that follow (the asked output and phrase, words of
// other capabilities, the words that tell capabilities with the same inputs
// apart) add doubts and the reading score.
CapabilityReading read_for_capability(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                                      std::span<const QuestionToken> tokens);

}  // namespace zv
