// The numbers and values an answer offers for plotting, and the readers that
// take numbers out of them.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// A procedure's answer: one output per answer value, in order, with the
// meaning of the procedure's first output of that symbol. A relation's
// answer: its solved_for symbol with the answer's value and unit, or nothing
// when the answer has no value. An empty list offers nothing to draw.
std::vector<AnswerOutput> answer_outputs(const ModelPack& model, std::string_view key, const SolveResult& answer);

// The double of a JSON number whose text reads as a finite double.
std::optional<double> finite_json_number(const JsonValue& value);

// Every entry a JSON number reading as a finite double, else nullopt; an
// empty array gives an empty list.
std::optional<std::vector<double>> json_number_list(std::span<const JsonValue> entries);

// The number the selector names in the first output of its symbol (no later
// output of that symbol is looked at).
std::optional<double> output_number(std::span<const AnswerOutput> outputs, const OutputSelector& selector);

}  // namespace zv
