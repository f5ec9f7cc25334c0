// The typed arguments of one native call: input symbol to the ProcedureArg
// read for it, each symbol once.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "zv/base/text_hash.hpp"
#include "zv/native/procedure_arg.hpp"

namespace zv {

// Input symbol to its typed argument; each symbol once.
using ArgMap = std::unordered_map<std::string, ProcedureArg, TransparentTextHash, std::equal_to<>>;

// Puts (name, arg) into the map, replacing an entry of that name; gives the
// argument it replaced, if any.
std::optional<ProcedureArg> insert_procedure_arg(ArgMap& args, std::string name, ProcedureArg arg);

}  // namespace zv
