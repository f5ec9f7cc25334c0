// For a capability that turns an input text into an output text of as many
// letters (a shift or substitution cipher, a case change), how far each
// letter moved along the alphabet. Needs no re-solving.
#pragma once

#include <optional>

#include "zv/figures/figure_records.hpp"

namespace zv {

// One bar per letter position (at most 40): the input letter followed by
// the output letter, and the shift 0 to 25. Nothing unless a text input and
// a string output have the same number of ASCII letters, 2 to 400.
std::optional<FigureParts> draw_letter_shift_figure(const FigureContext& context);

}  // namespace zv
