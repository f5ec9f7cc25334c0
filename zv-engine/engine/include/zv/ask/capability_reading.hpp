// One reading of a question against one capability: the unit the question
// reader scores, orders and answers from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zv/request/input_value.hpp"

namespace zv {

struct CapabilityReading {
    std::string key;
    RequestInputs inputs;             // read from the question, in order
    std::vector<std::string> needs;   // required inputs the question does not give
    std::vector<std::string> doubts;  // what the reader failed to follow
    std::optional<std::string> target;  // the asked output's symbol
    std::uint64_t unread = 0;         // stated values placed nowhere
    float score = 0.0f;               // the candidate's total score
    float reading_score = 0.0f;       // the part earned by the reading itself

    // Nothing missing, nothing doubtful, every stated value placed.
    bool complete() const { return needs.empty() && doubts.empty() && unread == 0; }
};

}  // namespace zv
