// The sentences a person reads when a relation yields no value for its
// target, the outcome each failure is answered with and the symbol it names.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "zv/pack/model_pack.hpp"
#include "zv/solve/outcome.hpp"
#include "zv/solve/solve_for_target.hpp"
#include "zv/solve/solve_maps.hpp"

namespace zv {

// format_number(x, 4), then a blank and the unit when the unit is not empty.
std::string value_with_unit_text(double value, std::string_view unit);

// The English sentence for a failure. `input_texts` holds the text recorded
// for each given or defaulted symbol; a SignViolated message quotes it.
std::string target_failure_message(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                   const TargetFailure& failure, const InputTextMap& input_texts);

// The outcome of a failure: Ambiguous for several values, OutOfScope for a
// magnitude out of range and for cancellation, InvalidInput otherwise.
Outcome target_failure_outcome(const TargetFailure& failure);

// The symbol a failure names.
const std::string& target_failure_symbol(const TargetFailure& failure);

}  // namespace zv
