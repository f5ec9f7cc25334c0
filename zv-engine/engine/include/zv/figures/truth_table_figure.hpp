// The answer for every assignment of true and false to the variables of a
// logical input: a text that assigns truth values ("a = 1, b = false"), or up
// to three text inputs holding formulas. A truth table for up to four
// variables, a Karnaugh map for five or six.
#pragma once

#include <optional>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// Nothing unless a text input holds logic and the answer holds a truth value
// or a number (a truth value for formulas), the evaluations left cover every
// row, and some column gets two values.
std::optional<FigureParts> draw_truth_table_figure(FigureEvaluator& evaluator, const FigureContext& context);

}  // namespace zv
