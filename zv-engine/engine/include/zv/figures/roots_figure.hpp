// The complex-valued outputs of an answer (its roots) as points of the
// complex plane on an equal scale, and, when an input is planned for a
// sweep, the line each root traces as that input runs through its range.
// The unit circle is drawn dashed when the answer speaks of a radius.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "zv/figures/complex_numbers.hpp"
#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// One re-solved sample: the varied input's value and each root there.
struct RootSample {
    double value = 0.0;
    std::vector<std::optional<ComplexNumber>> roots;  // one per root output
};

// Ascending by value, stable.
void sort_samples_by_value(std::span<RootSample> samples);

// Nothing without an output holding both "re" and "im"; at most 31
// re-solves, coarse to fine.
std::optional<FigureParts> draw_roots_figure(FigureEvaluator& evaluator, const FigureContext& context,
                                             const VariedInput* varied);

}  // namespace zv
