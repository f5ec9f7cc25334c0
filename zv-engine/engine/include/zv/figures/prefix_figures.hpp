// Words cannot be swept like numbers: the answer for the prefixes of the
// user's words instead, a line over the first 1, 2, ... letters of one word,
// or a grid over the prefixes of two.
#pragma once

#include <optional>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// The first two word inputs: a heat map of prefixes for two, a line for one;
// nothing without a word input or a plotted number, or when too little
// could be solved.
std::optional<FigureParts> draw_prefix_figure(FigureEvaluator& evaluator, const FigureContext& context);

}  // namespace zv
