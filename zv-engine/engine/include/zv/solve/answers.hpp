// The answers a procedure request can end in: a computed answer (and its rows
// from a native result's outputs), a rejection worded with the procedure's
// name, the defect answer and the answer for a quantity whose number or unit
// cannot be read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_maps.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

inline constexpr std::string_view defect_message =
    "Internal error: this is a defect in the engine, not a property of your question. Please report it with the "
    "question.";
inline constexpr std::string_view failed_checks_message =
    "I computed a value but it did not pass the checks, so I am not showing it.";

// Largest residual of a computed answer that is still shown.
inline constexpr double residual_limit = 1e-9;

// One row per output, in the outputs' order: the symbol, the JSON value and
// the unit text of the kind of the first declared output with that symbol
// ("" when none is declared). Takes the outputs over.
std::vector<AnswerValue> answer_rows_from_outputs(std::vector<std::pair<std::string, JsonValue>> outputs,
                                                  const Procedure& procedure, const KindMap& kinds);

// Solved (empty message) when residual <= 1e-9, otherwise InternalError
// with the failed-checks message, without value and rows (NaN included).
// value: the primary row's number when solved and finite; unit: the unit of
// the primary output's kind; solved_for = target = the primary symbol; phrase:
// the meaning of the first declared output; assumptions, name and method of the
// procedure. Input rows: one per name of `order` (its kind's unit, its SI
// value), then one per text input (empty unit, NaN, the text), the text rows
// in the order of `text_order` and any names it does not list after them.
SolveResult procedure_answer(const Procedure& procedure, std::vector<AnswerValue> rows, double residual, SiList si,
                             std::span<const std::string> order, const ValueMap& values,
                             const InputTextMap& texts, std::span<const std::string> text_order,
                             const KindMap& kinds);

// The same with the text rows in the map's own order.
SolveResult procedure_answer(const Procedure& procedure, std::vector<AnswerValue> rows, double residual, SiList si,
                             std::span<const std::string> order, const ValueMap& values,
                             const InputTextMap& texts, const KindMap& kinds);

// InvalidInput with "{procedure name}: {message}.", solved_for the primary
// symbol and a copy of `si`; nothing else.
SolveResult rejection_answer(const Procedure& procedure, const SiList& si, std::string_view message);

// InternalError with the defect message; nothing else.
SolveResult defect_answer();

// InvalidInput with "cannot read {name}={value}: give a number and a unit
// of {kind name, '_' as blanks} (e.g. '3 {kind unit}')."; nothing else.
SolveResult unit_read_failure_answer(const InputValue& value, const Kind& kind, std::string_view name);

}  // namespace zv
