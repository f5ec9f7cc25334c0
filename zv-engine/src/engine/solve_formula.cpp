// The formula path of solve. Relations are not solved by this build yet, so a
// relation key ends in the defect answer.
#include "zv/engine/solve_formula.hpp"

#include "zv/engine/answers.hpp"

namespace zv {

SolveResult solve_formula(const ModelPack&, const Relation&, std::string_view,
                          std::span<const std::pair<std::string, InputValue>>, const std::optional<std::string>&) {
    return defect_answer();
}

}  // namespace zv
