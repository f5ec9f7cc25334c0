// The single entry of the answer figures: up to four SVG figures for one
// solved answer, chosen by the declared input types and the shapes of the
// answer's values (never by capability keys), all re-solving within the
// request's evaluation budget, step budget and 250 ms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// The answer already computed for exactly this request, and the work steps
// its solve took.
struct HandedAnswer {
    SolveResult answer;
    std::uint64_t steps = 0;
};

// 0 to 4 figures in display order; never fails (every problem gives fewer
// figures). Without a "SOLVED" handed answer the request is solved first.
std::vector<Figure> draw_figures(const ModelPack& model, std::string_view key, const RequestInputs& named_inputs,
                                 const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                 std::optional<double> time_hint, std::optional<HandedAnswer> handed,
                                 FigureClock clock = steady_figure_clock());

}  // namespace zv
