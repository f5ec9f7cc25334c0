// The argument map of a native call.
#include "zv/native/arg_map.hpp"

#include <utility>

namespace zv {

std::optional<ProcedureArg> insert_procedure_arg(ArgMap& args, std::string name, ProcedureArg arg) {
    const auto found = args.find(name);
    if (found == args.end()) {
        args.emplace(std::move(name), std::move(arg));
        return std::nullopt;
    }
    std::optional<ProcedureArg> replaced(std::move(found->second));
    found->second = std::move(arg);
    return replaced;
}

}  // namespace zv
