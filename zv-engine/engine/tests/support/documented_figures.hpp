// The figures of a documented answer as the desktop's figure job draws them:
// the form's request solved once, the answer and the work steps of its solve
// handed to the figure builder, on a clock that never moves, so that which
// figures appear does not depend on how fast the machine (or a sanitizer
// build) runs; the time cap has tests of its own.
#pragma once

#include <zv/figures/figure_builder.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include <chrono>
#include <vector>

#include "support/documented_forms.hpp"

namespace zv_test {

struct DocumentedFigures {
    zv::SolveResult answer;
    std::vector<zv::Figure> figures;  // none unless the answer is "SOLVED"
};

inline DocumentedFigures documented_figures(const zv::ModelPack& pack, const DocumentedForm& form) {
    const zv::SolveRequest& read = form.request;
    const std::uint64_t c0 = zv::work_counter();
    DocumentedFigures drawn{zv::solve(pack, read), {}};
    const std::uint64_t steps = zv::work_counter() - c0;
    if (drawn.answer.outcome != "SOLVED") return drawn;
    drawn.figures = zv::draw_figures(pack, read.key, read.inputs, read.target, std::nullopt, std::nullopt,
                                     zv::HandedAnswer{drawn.answer, steps}, [] { return std::chrono::nanoseconds(0); });
    return drawn;
}

}  // namespace zv_test
