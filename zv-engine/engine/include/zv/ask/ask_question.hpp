// The entry of the question reader: a question typed in words gets its
// AskResult, answered from a documented question, from the one capability
// that reads it completely, or with the reason it cannot be answered.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/ask/answer_reading.hpp"
#include "zv/ask/capability_reading.hpp"
#include "zv/ask/capability_search.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// Limits of one question.
inline constexpr std::size_t question_max_chars = 2000;
inline constexpr std::size_t documented_max_hits = 17;
inline constexpr std::size_t query_max_words = 60;
inline constexpr std::size_t candidates_looked_at = 12;
inline constexpr std::size_t debug_max_lines = 8;

// Never fails: every path gives an object with "outcome" and a complete
// "message". With ZV_ASK_DEBUG=1 one line per candidate goes to standard
// error.
AskResult ask_question(const ModelPack& pack, std::string_view question);

// The last step of ask_question: the outcome among the ordered candidate
// readings. None: "OUT_OF_SCOPE" (the notes in its message). None complete:
// the first, with up to 4 other keys as alternatives. Otherwise the first
// complete one, "AMBIGUOUS" when later complete ones rival it, or when the
// first candidate is an incomplete reading of another capability scoring at
// least 1.5 times as much.
AskResult choose_reading(const ModelPack& pack, const QuestionIndex& index, std::span<const ScoredCapability> scored,
                         const std::vector<CapabilityReading>& candidates, const std::vector<std::string>& notes);

// {"outcome", "capability": null, "inputs": {}, "target": null, "message"}.
AskResult plain_ask_result(std::string_view outcome, std::string message);

}  // namespace zv
