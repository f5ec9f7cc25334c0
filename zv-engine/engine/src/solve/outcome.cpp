// The code texts of answer outcomes, in both directions, and their printing.
#include "zv/solve/outcome.hpp"

#include <array>
#include <ostream>
#include <utility>

namespace zv::outcome {

constexpr std::array<std::pair<Outcome, std::string_view>, 9> codes{{
    {Outcome::Solved, "SOLVED"},
    {Outcome::NeedsInput, "NEEDS_INPUT"},
    {Outcome::InvalidInput, "INVALID_INPUT"},
    {Outcome::InternalError, "INTERNAL_ERROR"},
    {Outcome::OutOfScope, "OUT_OF_SCOPE"},
    {Outcome::Ambiguous, "AMBIGUOUS"},
    {Outcome::UnrecognizedFormat, "UNRECOGNIZED_FORMAT"},
    {Outcome::NoSolution, "NO_SOLUTION"},
    {Outcome::MissingInput, "MISSING_INPUT"},
}};

}  // namespace zv::outcome

namespace zv {

std::string_view outcome_text(Outcome outcome) {
    for (const auto& [code, text] : outcome::codes)
        if (code == outcome) return text;
    return "INTERNAL_ERROR";  // not reached: every enumerator has a code
}

std::optional<Outcome> outcome_from_text(std::string_view text) {
    for (const auto& [code, code_text] : outcome::codes)
        if (code_text == text) return code;
    return std::nullopt;
}

bool operator==(Outcome outcome, std::string_view text) { return outcome_text(outcome) == text; }

std::ostream& operator<<(std::ostream& out, Outcome outcome) { return out << outcome_text(outcome); }

void PrintTo(Outcome outcome, std::ostream* out) { *out << outcome_text(outcome); }

}  // namespace zv
