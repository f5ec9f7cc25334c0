// Readers of the two kinds of logical text a user may type into a text
// input: truth values assigned to named variables ("a = 1, b = false") and a
// logic formula over named variables ("(p -> q) <-> r"). Both locate the
// pieces they read by byte range, so that a figure can rewrite one value or
// variable in place and keep every other byte as typed. Both are strict: a
// text that is not plainly of their kind gives nullopt.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Texts longer than this are never read as logic.
inline constexpr std::size_t most_logic_text_bytes = 400;
// Neither reader accepts more distinct variables than this.
inline constexpr std::size_t most_logic_variables = 6;

// One "name = value" of an assignment text: the value's byte range.
struct BooleanAssignment {
    std::string name;
    std::size_t value_start = 0;
    std::size_t value_end = 0;

    friend bool operator==(const BooleanAssignment&, const BooleanAssignment&) = default;
};

// One place where a formula names a variable.
struct VariableOccurrence {
    std::size_t start = 0;  // first byte of the name
    std::size_t end = 0;    // just past it
    std::string name;

    friend bool operator==(const VariableOccurrence&, const VariableOccurrence&) = default;
};

struct FormulaVariables {
    std::vector<std::string> variables;  // distinct, in byte order
    std::vector<VariableOccurrence> occurrences;  // in text order
};

// 1 to 6 assignments in text order: names (ASCII letter or "_", then letters,
// digits, "_") each followed by ":" or "=" and one of true, false, t, f, 1, 0
// in any case, separated by white space, "," or ";". A repeated name, a
// seventh name or anything else gives nullopt.
std::optional<std::vector<BooleanAssignment>> read_boolean_assignments(std::string_view text);

// The variables of a formula of operators (! & ^ | ~ ¬ → ↔ ⇒ ⇔ ∧ ∨ ⊕ -> =>
// <-> <=> and the words and, or, not, xor, iff, nor, nand, xnor, implies in
// any case), parentheses, the constants 0, 1, true and false, and variable
// names. nullopt without an operator, with no or more than six variables, or
// for any other character.
std::optional<FormulaVariables> boolean_formula_variables(std::string_view text);

// Whether a text holds truth values or a formula in the sense of the readers.
bool text_holds_logic(std::string_view text);

}  // namespace zv
