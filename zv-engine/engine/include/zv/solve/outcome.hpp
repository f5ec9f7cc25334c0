// The outcome of an answer: what became of a request, as an enum, with the
// code text the JSON form writes ("SOLVED", "NEEDS_INPUT", ...) and the
// comparison and printing by that text that tests use.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace zv {

enum class Outcome : std::uint8_t {
    Solved,              // "SOLVED"
    NeedsInput,          // "NEEDS_INPUT"
    InvalidInput,        // "INVALID_INPUT"
    InternalError,       // "INTERNAL_ERROR"
    OutOfScope,          // "OUT_OF_SCOPE"
    Ambiguous,           // "AMBIGUOUS"
    UnrecognizedFormat,  // "UNRECOGNIZED_FORMAT"
    NoSolution,          // "NO_SOLUTION"
    MissingInput,        // "MISSING_INPUT"
};

// The code text of an outcome, as the JSON form writes it.
std::string_view outcome_text(Outcome outcome);

// Whether the outcome's code text is `text` byte for byte, so that an outcome
// compares with a code as written: answer.outcome == "SOLVED".
bool operator==(Outcome outcome, std::string_view text);

// Writes the code text; gtest prints an outcome by it too.
std::ostream& operator<<(std::ostream& out, Outcome outcome);
void PrintTo(Outcome outcome, std::ostream* out);

}  // namespace zv
