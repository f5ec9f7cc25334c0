// Which inputs are worth sweeping, and over which kind of range: every number
// the user typed that could be varied becomes a candidate; a few re-solves
// around its value show whether, and how strongly, the answer reacts. The
// candidates that move the answer become plans, the strongest first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"

namespace zv {

// Whether a text input holds truth values or a logic formula rather than
// numbers; such a text gives no candidates.
using LogicTextTest = std::function<bool(std::string_view)>;

// A whole number that names a node of a graph input is never swept when its
// input is a "number" or "vector".
bool keep_sweep_candidate(std::span<const std::string> node_names, std::span<const FigureInput> figure_inputs,
                          const VariedInput& candidate);

struct ScoredCandidate {
    double score = 0.0;
    VariedInput candidate;
};

// Highest score first; equal scores keep their order.
void sort_candidates_by_score(std::vector<ScoredCandidate>& candidates);

// At most 10 candidates from the named inputs: number and integer inputs
// first, then entries of vectors and whole numbers inside texts, matrix
// entries only when there is nothing else; nodes of graph inputs are dropped;
// then at most one for every ten evaluations left (at least one).
std::vector<VariedInput> collect_sweep_candidates(const FigureContext& context, std::uint64_t evaluations_left,
                                                  const LogicTextTest& holds_logic);

// The candidates whose probes change the answer, with their flags, plotted
// outputs and shade output, strongest first. With 9 or fewer evaluations
// left only the first candidate is planned, without probing.
std::vector<VariedInput> plan_sweeps(FigureEvaluator& evaluator, const FigureContext& context,
                                     std::vector<VariedInput> candidates);

}  // namespace zv
