// The code texts of answer outcomes and their printing.
#include "zv/solve/outcome.hpp"

#include <ostream>

namespace zv {

std::string_view outcome_text(Outcome outcome) {
    // No default: the build warns when an outcome is added without its code.
    switch (outcome) {
        case Outcome::Solved: return "SOLVED";
        case Outcome::NeedsInput: return "NEEDS_INPUT";
        case Outcome::InvalidInput: return "INVALID_INPUT";
        case Outcome::InternalError: return "INTERNAL_ERROR";
        case Outcome::OutOfScope: return "OUT_OF_SCOPE";
        case Outcome::Ambiguous: return "AMBIGUOUS";
        case Outcome::UnrecognizedFormat: return "UNRECOGNIZED_FORMAT";
        case Outcome::NoSolution: return "NO_SOLUTION";
        case Outcome::MissingInput: return "MISSING_INPUT";
    }
    return "INTERNAL_ERROR";  // only for a value outside the enumeration
}

bool operator==(Outcome outcome, std::string_view text) { return outcome_text(outcome) == text; }

std::ostream& operator<<(std::ostream& out, Outcome outcome) { return out << outcome_text(outcome); }

void PrintTo(Outcome outcome, std::ostream* out) { *out << outcome_text(outcome); }

}  // namespace zv
