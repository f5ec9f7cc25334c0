// The answer record every call of solve ends in, its compact JSON form, the
// cache key of a request and the per-thread slot in which a compute step keeps
// its last solved answer for the figure step that follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/json/json.hpp"

namespace zv {

// Outcome codes of an answer.
inline constexpr std::string_view outcome_solved = "SOLVED";
inline constexpr std::string_view outcome_needs_input = "NEEDS_INPUT";
inline constexpr std::string_view outcome_invalid_input = "INVALID_INPUT";
inline constexpr std::string_view outcome_internal_error = "INTERNAL_ERROR";
inline constexpr std::string_view outcome_out_of_scope = "OUT_OF_SCOPE";
inline constexpr std::string_view outcome_ambiguous = "AMBIGUOUS";

// One computed output: written as the JSON array [name, value, unit].
struct AnswerValue {
    std::string name;
    JsonValue value;   // as the computation returned it
    std::string unit;  // empty when the output's kind shows none
};

// One input as the answer describes it; never written to JSON.
struct InputRow {
    std::string name;
    std::string unit;
    double si = 0.0;   // NaN for an input that is not a number
    std::string text;  // the text of an input that is not a number
};

// (input name, SI value) in the order the inputs were first read.
using SiList = std::vector<std::pair<std::string, double>>;

// Fields in the order of the JSON form; `inputs` last and not written.
struct SolveResult {
    std::string outcome;
    std::string message;  // empty for a solved answer
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    SiList si;
    std::vector<AnswerValue> values;
    std::optional<std::string> target;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<InputRow> inputs;
};

// Only outcome and message set; every list and text empty, every optional absent.
SolveResult failure_answer(std::string outcome, std::string message);

// A deep copy (the record owns all it holds, so this is a plain copy).
SolveResult clone_solve_result(const SolveResult& result);

// The JSON form as a value: "outcome", "message", "value" (null when absent
// or not finite), "unit" (null when absent), then "solved_for", "si",
// "values", "target", "phrase", "assumptions", "name", "equation", each only
// when present or not empty. Numbers use the float number text, so a negative
// zero stays "-0.0"; a non-finite SI value is null.
JsonValue solve_result_json_value(const SolveResult& result);

// The same, written compactly (no blanks, no line breaks).
std::string solve_result_json(const SolveResult& result);

// The text [key, inputs, target] of a request object, each member written
// compactly as given (null when missing): two requests share a key exactly
// when those three members are written identically, member order included.
std::string figure_cache_key(const JsonValue& request);

// A solved answer kept by a compute step: a copy of the answer, the cache key
// of its request and the work steps its solve took.
struct CachedAnswer {
    std::string key;
    SolveResult answer;
    std::uint64_t steps = 0;
};

// The calling thread's slot, empty on the thread's first use. It holds the
// last answer stored on this thread and lives until the thread ends.
std::optional<CachedAnswer>& answer_cache_slot();

// The compute step's write: a "SOLVED" answer replaces the entry (keeping a
// copy of the answer), any other outcome empties the slot.
void store_cached_answer(std::string key, const SolveResult& answer, std::uint64_t steps);

// The figure step's read: a copy of the entry when its key equals `key` byte
// for byte, else nullopt. The slot is left unchanged.
std::optional<CachedAnswer> find_cached_answer(std::string_view key);

// Empties the calling thread's slot.
void drop_cached_answer();

}  // namespace zv
