// solve: the engine's one entry for a capability request. A procedure key is
// answered on the procedure road (inputs read by their specs and units,
// missing inputs, whole-number and condition checks, the native call or the
// output formulas); a relation key goes to the formula path.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/request/input_value.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/pack/native_result.hpp"
#include "zv/request/procedure_arg.hpp"
#include "zv/solve/solve_result.hpp"
#include "zv/json/json.hpp"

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

// The procedure road, entered from solve with the matched procedure.
SolveResult solve_procedure(const ModelPack& pack, const Procedure& procedure, std::string_view key,
                            std::span<const std::pair<std::string, InputValue>> inputs);

// Puts (name, arg) into the map, replacing an entry of that name; gives the
// argument it replaced, if any.
std::optional<ProcedureArg> insert_procedure_arg(ArgMap& args, std::string name, ProcedureArg arg);

// The items with `separator` between them; an empty list gives "".
std::string join_texts(std::span<const std::string> items, std::string_view separator);

// "" for the kind "number" (whatever unit the model gives it), the kind's unit
// text when the map holds the kind, "" otherwise.
std::string kind_unit_text(const KindMap& kinds, std::string_view kind_name);
std::string kind_unit_text(const ModelPack& pack, std::string_view kind_name);

// One row per output, in the outputs' order: the symbol, the JSON value and
// the unit text of the kind of the first declared output with that symbol
// ("" when none is declared). Takes the outputs over.
std::vector<AnswerValue> answer_rows_from_outputs(std::vector<std::pair<std::string, JsonValue>> outputs,
                                                  const Procedure& procedure, const KindMap& kinds);

}  // namespace zv
