// What the figure builder works out once per answer before any figure is
// drawn: the capability's inputs as the figures see them, the numbers most
// figures plot first, the short text output that shades them, the one-line
// headline, the key prefix and the note on the user's inputs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// One per declared input of the procedure with this key, else one per symbol
// of the relation with this key, else none.
std::vector<FigureInput> figure_inputs_for(const ModelPack& model, std::string_view key);

// The procedure's primary output symbol, else the answer's solved_for, else "".
std::string primary_symbol_for(const ModelPack& model, std::string_view key, const SolveResult& answer);

// The main numeric output (the primary one when it is numeric) and up to two
// more of the same real unit and comparable size; without numeric outputs,
// up to four entries of the first short number list (primary first).
std::vector<OutputSelector> choose_plotted_outputs(std::span<const AnswerOutput> outputs,
                                                   std::string_view primary_symbol);

// The first output with a short text (a boolean or a string of up to 48
// characters) whose symbol neither ends in "_exact" nor contains "form".
std::optional<std::string> choose_shade_output(std::span<const AnswerOutput> outputs);

// "entropy = 1.5;  perplexity = 2.828": the main output's text, joined with
// one more when both are short; whole, as the note line cuts it
// (draw_marker_note).
std::string compose_headline(std::span<const AnswerOutput> outputs, std::string_view primary_symbol,
                             std::span<const OutputSelector> plotted);

// " Your inputs: w = [1, -2], t = 1." with the first eight inputs; "" for none.
std::string inputs_note(const RequestInputs& inputs);

}  // namespace zv
