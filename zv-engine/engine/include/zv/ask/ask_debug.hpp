// The question reader's diagnostics: one line per candidate reading on
// standard error when ZV_ASK_DEBUG is "1". Never changes an answer.
#pragma once

#include <span>
#include <string>

#include "zv/ask/capability_reading.hpp"

namespace zv {

// Whether ZV_ASK_DEBUG is set to exactly "1".
bool ask_debug_enabled();

// The line of one candidate, with its line end: the key padded to 40
// characters, " score " and the score in 7 characters with 3 decimals,
// " complete ", " needs ", " unread ", " doubt " and " target ".
std::string ask_debug_line(const CapabilityReading& reading);

// Writes the lines of the first 8 candidates to standard error.
void write_ask_debug(std::span<const CapabilityReading> candidates);

}  // namespace zv
