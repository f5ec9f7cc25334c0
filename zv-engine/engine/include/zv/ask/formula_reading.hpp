// Reading a question against the model's formula capabilities: stated values
// bound to symbols by dimension and by the words around them, the asked
// symbol from the asked label, situation tags and implied values.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zv/ask/capability_reading.hpp"
#include "zv/ask/capability_search.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/question_tokens.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

struct FormulaReadings {
    std::vector<CapabilityReading> readings;  // in the order of the score list
    std::vector<std::string> notes;           // about the question as a whole
};

// Scored entries of the word scores that are looked at.
inline constexpr std::size_t formula_candidates_looked_at = 40;

// Looks at the first 40 entries of the score list and reads each relation
// among them; never fails (a relation that cannot be read gives no reading).
FormulaReadings read_formula_candidates(const ModelPack& pack, const QuestionIndex& index,
                                        std::span<const QuestionToken> tokens,
                                        std::span<const ScoredCapability> scored);

}  // namespace zv
