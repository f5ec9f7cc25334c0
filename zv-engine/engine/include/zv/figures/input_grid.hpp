// How a categorical output (a predicted class, a yes/no answer) depends on
// two numeric inputs at once: a grid of up to 11 x 11 re-solved combinations
// around the user's values, each cell coloured by its category.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// The short text of the output of that symbol, when there is one.
std::optional<std::string> output_category_text(std::span<const AnswerOutput> outputs,
                                                const std::optional<std::string>& symbol);

// The grid of x's shade output over x and y; nothing when the budget allows
// fewer than 25 cells, fewer than 2 or more than 4 categories occur, or fewer
// than 8 cells are categorised.
std::optional<FigureParts> draw_input_grid(FigureEvaluator& evaluator, const FigureContext& context,
                                           const VariedInput& x, const VariedInput& y);

}  // namespace zv
