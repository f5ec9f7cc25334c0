// How the numbers of an answer change when one input runs through a range
// around the value the user entered, every other input as entered.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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

// Whether a sweep answered at least half of the samples it tried; one that
// answered fewer would show mostly gaps.
bool answers_enough(const SampleTally& tally);

// The positions in the list of the sweeps whose record shows that they
// answered fewer than half of their samples (none should be drawn).
std::vector<std::size_t> sweeps_with_too_few_answers(std::span<const Figure> figures);

// A drawn sweep, or nothing; `too_few_answers` says that nothing was drawn
// because fewer than half of the samples had an answer, so that the figure
// builder takes its next plan.
struct SweepDrawing {
    std::optional<FigureParts> parts;
    bool too_few_answers = false;
};

// Re-solves at about n samples (at least 3), coarse to fine, and draws the
// lines, the shading and the user's own point; nothing when fewer than 3
// samples (2 for whole-numbered or stepped inputs) have an answer, when
// fewer than half of the samples tried have one, or when the lines are flat
// and nothing shades them. The parts carry the sweep's sample tally.
SweepDrawing draw_sweep(FigureEvaluator& evaluator, const FigureContext& context, const VariedInput& varied,
                        std::size_t n);
std::optional<FigureParts> draw_sweep_plot(FigureEvaluator& evaluator, const FigureContext& context,
                                           const VariedInput& varied, std::size_t n);

}  // namespace zv
