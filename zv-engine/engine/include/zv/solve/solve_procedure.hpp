// The procedure road of solve: inputs read by their specs and units, missing
// inputs, whole-number and condition checks, then the native call or the
// output formulas.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// The procedure road, entered from solve with the matched procedure. Always a
// complete answer.
SolveResult solve_procedure(const ModelPack& pack, const Procedure& procedure, std::string_view key,
                            std::span<const std::pair<std::string, InputValue>> inputs);

}  // namespace zv
