// solve: the engine's one entry for a capability request, and the reader of
// a request object. A procedure key is answered on the procedure road
// (zv/solve/solve_procedure.hpp); a relation key goes to the formula path
// (zv/solve/solve_formula.hpp).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// A capability request: {"key", "inputs", "target"}.
struct SolveRequest {
    std::string key;
    RequestInputs inputs;
    std::optional<std::string> target;
};

// Reads a request object. "key" and "target" count only as strings (else the
// empty key, no target). "inputs" as an object gives one input per member in
// order; as an array one per element, the name being the element's first item
// when the element is an array whose first item is a string (else the empty
// name) and the value its second item (null when missing); anything else gives
// no inputs. At most `max_inputs` inputs are taken. Values are read by
// input_from_json. Never fails.
SolveRequest read_solve_request(const JsonValue& request,
                                std::size_t max_inputs = std::numeric_limits<std::size_t>::max());

// Always a complete answer; the target is read only by the formula path.
SolveResult solve(const ModelPack& pack, std::string_view key, std::span<const std::pair<std::string, InputValue>> inputs,
                  const std::optional<std::string>& target);
SolveResult solve(const ModelPack& pack, const SolveRequest& request);

}  // namespace zv
