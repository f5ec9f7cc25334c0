// The desktop's record of one computed answer, as the capability page shows
// it, and the answers the job machinery makes when the work itself fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// One computed output.
struct ValueLine {
    std::string name;        // the output symbol
    std::string label;       // its meaning, possibly empty
    std::string value_text;  // the value as the answer card shows it
    std::string exact_text;  // the value with every digit
    std::string unit;        // empty for a plain number
};

struct ComputedAnswer {
    std::string outcome;  // "INTERNAL_ERROR" when the answer has none
    std::string message;
    std::vector<ValueLine> lines;  // empty unless solved
    std::string heading;           // empty unless solved
    std::vector<std::string> assumptions;
    std::optional<std::string> explanation;
    double elapsed_ms = 0.0;
    bool solved = false;  // outcome is exactly "SOLVED"
};

// The answer of a computation that stopped unexpectedly (an escaped
// exception inside the work): "INTERNAL_ERROR" with
// "This computation stopped unexpectedly. Try other inputs.".
ComputedAnswer stopped_answer();

// The answer shown when the worker thread of a computation could not be
// started: "INTERNAL_ERROR" with
// "The computation could not be started. Try again.".
ComputedAnswer not_started_answer();

}  // namespace desktop
