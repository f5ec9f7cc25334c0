// How the answer changes when one gene of a genotype input takes each of its
// three genotypes: bars over every gene of the last genotype input, and a
// 3 x 3 grid over the first gene of the first two.
#pragma once

#include <vector>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// 0 to 2 figures, the bars first. Nothing unless there is a plotted number
// and at least two genotype inputs with the same genes in the same order.
std::vector<FigureParts> draw_genotype_figures(FigureEvaluator& evaluator, const FigureContext& context);

}  // namespace zv
