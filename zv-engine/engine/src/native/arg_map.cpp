// The argument map of a native call.
#include "zv/native/arg_map.hpp"

#include <utility>

namespace zv {

std::optional<ProcedureArg> insert_procedure_arg(ArgMap& args, std::string name, ProcedureArg arg) {
    // One lookup: try_emplace leaves name and arg untouched when the name is there.
    const auto [found, inserted] = args.try_emplace(std::move(name), std::move(arg));
    if (inserted) return std::nullopt;
    std::optional<ProcedureArg> replaced(std::move(found->second));
    found->second = std::move(arg);
    return replaced;
}

}  // namespace zv
