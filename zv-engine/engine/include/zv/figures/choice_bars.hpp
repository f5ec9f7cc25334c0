// The main answer for every choice of an input with a short list of choices
// (a "choice" input, or a boolean one), every other input as entered, the
// user's own choice highlighted.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"
#include "zv/figures/plot_frame.hpp"

namespace zv {

// The first input (request order) of 2 to 12 choices, affordable within the
// evaluations left, whose choices give at least two different numbers.
std::optional<FigureParts> draw_choice_bars_figure(FigureEvaluator& evaluator, const FigureContext& context);

// One series of bars with at most one highlighted bar.
std::string draw_single_choice_bars(std::span<const std::string> labels, std::span<const std::optional<double>> values,
                                    std::optional<std::size_t> highlighted, AxisTitle x_title, AxisTitle y_title,
                                    std::string_view headline);

}  // namespace zv
