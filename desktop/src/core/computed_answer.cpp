/*
 * Fixed answers for when the work itself fails, not the engine: both report "INTERNAL_ERROR",
 * unsolved and without lines, each with its own message.
 */
#include "core/computed_answer.hpp"

namespace desktop {

ComputedAnswer stopped_answer() {
    ComputedAnswer answer;
    answer.outcome = "INTERNAL_ERROR";
    answer.message = "This computation stopped unexpectedly. Try other inputs.";
    return answer;
}

ComputedAnswer not_started_answer() {
    ComputedAnswer answer;
    answer.outcome = "INTERNAL_ERROR";
    answer.message = "The computation could not be started. Try again.";
    return answer;
}

}  // namespace desktop
