// The figures of a documented answer as the desktop's figure job draws them:
// the request solved once, its answer handed to the figures with the work
// steps its solve took, and a clock that never moves, so that which figures
// appear does not depend on how fast this machine (or a sanitizer build)
// runs; the time cap has tests of its own. Free of GoogleTest.
#pragma once

#include <zv/figures/figure_builder.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include <chrono>
#include <cstdint>
#include <vector>

namespace zv_test {

struct DocumentedFigures {
    zv::SolveResult answer;
    std::vector<zv::Figure> figures;  // none unless the answer is "SOLVED"
};

inline DocumentedFigures documented_figures(const zv::ModelPack& pack, const zv::SolveRequest& request) {
    const std::uint64_t c0 = zv::work_counter();
    DocumentedFigures drawn{zv::solve(pack, request), {}};
    const std::uint64_t steps = zv::work_counter() - c0;
    if (drawn.answer.outcome != "SOLVED") return drawn;
    drawn.figures = zv::draw_figures(pack, request.key, request.inputs, request.target, std::nullopt, std::nullopt,
                                     zv::HandedAnswer{drawn.answer, steps}, [] { return std::chrono::nanoseconds(0); });
    return drawn;
}

}  // namespace zv_test
