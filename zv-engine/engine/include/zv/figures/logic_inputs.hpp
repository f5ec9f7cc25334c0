// The text inputs of a request that hold logic, and how the truth-table
// figure rewrites them: one assignment of 0 and 1 to the variables at a time,
// written into a formula in place of its variables, every other byte of the
// text kept as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_evaluator.hpp"
#include "zv/figures/figure_records.hpp"
#include "zv/figures/logic_readers.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

// A named input and its text.
struct NamedText {
    std::string name;
    std::string text;

    friend bool operator==(const NamedText&, const NamedText&) = default;
};

// One text input whose text reads as a formula.
struct FormulaInput {
    std::string name;
    std::string text;
    std::vector<VariableOccurrence> occurrences;  // in text order
};

// How true and false are written into a formula: "1"/"0" or "true"/"false".
struct TruthSpellings {
    std::string truth;
    std::string falsehood;
};

// The named inputs, in order, whose figure input has the type "text" and
// whose value has a text.
std::vector<NamedText> text_inputs(const FigureContext& context);

// The first `limit` of the texts that read as formulas, in order.
std::vector<FormulaInput> formula_inputs(std::span<const NamedText> texts, std::size_t limit);

// Row r of n variables as n bytes: element j is (r >> (n - 1 - j)) & 1.
std::vector<std::uint8_t> assignment_bits(std::size_t n, std::uint64_t r);

// "a = 1", "b = 0", ... in variable order.
std::vector<std::string> assignment_texts(std::span<const std::string> variables, std::span<const std::uint8_t> bits);

// The bit of the first variable of that name; 0 when none has it.
std::uint8_t lookup_variable_bit(std::span<const std::string> variables, std::span<const std::uint8_t> bits,
                                 std::string_view name);

// The formula with every occurrence replaced by the spelling of its
// variable's bit; the text between occurrences copied byte for byte.
std::string substitute_variables(std::string_view formula, std::span<const VariableOccurrence> occurrences,
                                 std::span<const std::string> variables, std::span<const std::uint8_t> bits,
                                 const TruthSpellings& spellings);

// A copy of the named inputs in which every formula input holds the text.
RequestInputs replace_formula_inputs(const RequestInputs& inputs, std::span<const FormulaInput> formulas,
                                     std::string_view text);

// A boolean output as 1 or 0, a finite number as itself, of the first output
// of that symbol; nullopt for any other value or no such output.
std::optional<double> truth_or_number(std::span<const AnswerOutput> outputs, std::string_view symbol);

// One solve with every formula input replaced by the text, and the output's
// value by truth_or_number; nullopt without an answer.
std::optional<double> solve_with_formulas_replaced(FigureEvaluator& evaluator, const RequestInputs& inputs,
                                                   std::span<const FormulaInput> formulas, std::string_view output,
                                                   std::string_view text);

std::vector<std::string> formula_names(std::span<const FormulaInput> formulas);

}  // namespace zv
