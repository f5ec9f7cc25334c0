// The entry of the question reader: a question typed in words gets its
// AskResult, answered from a documented question, from the one capability
// that reads it completely, or with the reason it cannot be answered.
#pragma once

#include <cstddef>
#include <string_view>

#include "zv/ask/answer_reading.hpp"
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

// {"outcome", "capability": null, "inputs": {}, "target": null, "message"}.
AskResult plain_ask_result(std::string_view outcome, std::string message);

}  // namespace zv
