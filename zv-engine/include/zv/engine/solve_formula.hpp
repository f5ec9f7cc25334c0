// The formula path of solve: a capability given as a relation over symbols.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zv/engine/input_value.hpp"
#include "zv/engine/model_pack.hpp"
#include "zv/engine/solve_result.hpp"

namespace zv {

// Solves `relation` for `target` (its default target when none is given).
SolveResult solve_formula(const ModelPack& pack, const Relation& relation, std::string_view key,
                          std::span<const std::pair<std::string, InputValue>> inputs,
                          const std::optional<std::string>& target);

}  // namespace zv
