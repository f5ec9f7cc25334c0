// How the numbers of an answer change when one input runs through a range
// around the value the user entered, every other input as entered.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// One sample of a sweep: one value per plotted selector, and the category
// of the shade output.
struct SweepPoint {
    double x = 0.0;
    std::vector<std::optional<double>> values;
    std::optional<std::string> category;

    bool answered() const;
};

// Re-solves at about n samples (at least 3), coarse to fine, and draws the
// lines, the shading and the user's own point; nothing when fewer than 3
// samples (2 for whole-numbered or stepped inputs) have an answer, or when
// the lines are flat and nothing shades them.
std::optional<FigureParts> draw_sweep_plot(FigureEvaluator& evaluator, const FigureContext& context,
                                           const VariedInput& varied, std::size_t n);

}  // namespace zv
