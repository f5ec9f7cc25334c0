// The outcome of an answer: what became of a request, as an enum, with the
// code text the JSON form writes ("SOLVED", "NEEDS_INPUT", ...), the reader of
// that text, and the comparison and printing with code texts that tests use.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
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

// The outcome whose code text is exactly `text`; nullopt for any other text.
std::optional<Outcome> outcome_from_text(std::string_view text);

// Whether the outcome's code text is `text` byte for byte, so that an outcome
// compares with a code as written: answer.outcome == "SOLVED".
bool operator==(Outcome outcome, std::string_view text);

// Writes the code text; gtest prints an outcome by it too.
std::ostream& operator<<(std::ostream& out, Outcome outcome);
void PrintTo(Outcome outcome, std::ostream* out);

}  // namespace zv
