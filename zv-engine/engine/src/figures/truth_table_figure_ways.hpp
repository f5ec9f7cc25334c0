// The two ways of the truth-table figure, one source each: rewriting the
// values of an assignment text, and substituting assignments into formulas.
#pragma once

#include <optional>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv::truth_table_figure_ways {

// Variables up to this count get a truth table, more a Karnaugh map.
inline constexpr std::size_t most_table_variables = 4;

// The formula way: nothing when no text input reads as a formula or the
// answer has no truth value.
std::optional<FigureParts> draw_formula_table(FigureEvaluator& evaluator, const FigureContext& context);

}  // namespace zv::truth_table_figure_ways
