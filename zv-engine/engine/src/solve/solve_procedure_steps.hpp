// Steps of the procedure road shared by its source files. Each gives its
// result or the answer that ends the request.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_maps.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv::road {

// The SI value of an input of type "number" or of the empty type: a plain
// number for the kind "number" and for kinds the model does not define, else
// a quantity with a unit of the kind's dimension.
std::expected<double, SolveResult> read_number_input(const ModelPack& pack, const InputSpec& spec,
                                                     std::string_view name, const InputValue& value);

// A plain number: a text without white space, optionally "a/b"; an Int, a
// Float; JSON true and false. nullopt when it does not read.
std::optional<double> read_plain_number(const InputValue& value);

struct FormulaOutputs {
    std::vector<AnswerValue> rows;
    double residual = 0.0;
};

// The outputs of a procedure that is not native, from their formulas, and the
// residual of its equations over the inputs and those outputs.
std::expected<FormulaOutputs, SolveResult> outputs_from_formulas(const Procedure& procedure, const ValueMap& values,
                                                                 const KindMap& kinds, const SiList& si);

}  // namespace zv::road
