// The procedure road of solve: inputs read in request order, then missing
// inputs, whole numbers and conditions, then the native call or the output
// formulas. The first failing step ends the request with its answer.
#include "solve_procedure_steps.hpp"

#include <cmath>
#include <variant>

#include "zv/solve/answers.hpp"
#include "zv/request/coerce_input.hpp"
#include "zv/solve/condition_eval.hpp"
#include "zv/base/text_lists.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/solve/solve_procedure.hpp"

namespace zv {
namespace solve_procedure_detail {

// What the road has read, for the native call and for the answer.
struct ReadInputs {
    // A name given twice appears here only once, at the place of its first pair; the guard on
    // value_map_contains keeps later repeats out.
    ValueMap values;                     // SI value of every number input
    std::vector<std::string> order;      // number inputs, in the order first read
    InputTextMap texts;                  // text of every choice and text input
    std::vector<std::string> text_order; // text inputs, in the order first read
    ArgMap args;                         // every input read, by symbol
};

// Every input fault in this file ends with this answer, whose outcome is InvalidInput.
SolveResult invalid_input(std::string message) {
    return failure_answer(Outcome::InvalidInput, std::move(message));
}

// A linear search that returns the first spec with this symbol. It returns nullptr for an
// undeclared name, and read_input turns that into not_an_input.
const InputSpec* find_input_spec(const Procedure& procedure, std::string_view symbol) {
    for (const InputSpec& spec : procedure.inputs)
        if (spec.symbol == symbol) return &spec;
    return nullptr;
}

// The message quotes the unknown name and the procedure key. It then lists every declared input as
// "symbol (meaning)", in declaration order, so the person can see what would have been accepted.
SolveResult not_an_input(const Procedure& procedure, std::string_view key, std::string_view name) {
    std::vector<std::string> declared;
    declared.reserve(procedure.inputs.size());
    for (const InputSpec& spec : procedure.inputs) declared.push_back(spec.symbol + " (" + spec.meaning + ")");
    std::string message = "'";
    message += name;
    message += "' is not an input of ";
    message += key;
    message += ". It takes: ";
    message += join_texts(declared, ", ");
    message += '.';
    return invalid_input(std::move(message));
}

// Reads one request pair into `read`; the answer that ends the request on failure.
std::optional<SolveResult> read_input(const ModelPack& pack, const Procedure& procedure, std::string_view key,
                                      const std::string& name, const InputValue& value, ReadInputs& read) {
    // An undeclared name ends the whole request at once; later pairs are not read.
    const InputSpec* spec = find_input_spec(procedure, name);
    if (spec == nullptr) return not_an_input(procedure, key, name);

    // An input with an empty type is read as a number. read_number_input converts it to its SI
    // value, and the result is recorded in values, order and args.
    if (spec->type.empty() || spec->type == "number") {
        auto x = road::read_number_input(pack, *spec, name, value);
        // The error already holds the finished answer, so it is passed on unchanged.
        if (!x) return std::move(x).error();
        if (!value_map_contains(read.values, name)) read.order.push_back(name);
        insert_si_value(read.values, name, *x);
        insert_procedure_arg(read.args, name, ProcedureArg{ProcedureArg::Number{*x}});
        return std::nullopt;
    }

    // A formula procedure accepts only number and choice inputs; any other declared type is
    // accepted only when the procedure is native.
    if (spec->type != "choice" && !procedure.native)
        return invalid_input(name + ": a " + spec->type + " input is not supported by this build.");

    // If coercion fails and coerce_input supplies a message, that message ends the request with a
    // period added. Otherwise the fallback names the expected type and the given value.
    auto arg = coerce_input(*spec, value);
    if (!arg) {
        if (arg.error().message) return invalid_input(*arg.error().message + ".");
        return invalid_input(name + ": expected a " + spec->type + ", got " + input_value_text(value) + ".");
    }
    // Only an argument that holds Text is also kept in texts and text_order for the answer. Every
    // coerced argument, whatever it holds, goes into args.
    if (const auto* text = std::get_if<ProcedureArg::Text>(&arg->data)) {
        if (!read.texts.contains(name)) read.text_order.push_back(name);
        insert_text_value(read.texts, name, text->value);
    }
    insert_procedure_arg(read.args, name, std::move(*arg));
    return std::nullopt;
}

// Every required input missing from args is reported together, in declaration order. Symbols are
// joined by ", ", meanings by "; ", and the procedure's structured example follows. The outcome is
// NeedsInput.
std::optional<SolveResult> missing_inputs(const Procedure& procedure, std::string_view key, const ArgMap& args) {
    std::vector<std::string> symbols;
    std::vector<std::string> meanings;
    for (const InputSpec& spec : procedure.inputs) {
        if (!spec.required || args.contains(spec.symbol)) continue;
        symbols.push_back(spec.symbol);
        meanings.push_back(spec.meaning);
    }
    if (symbols.empty()) return std::nullopt;
    std::string message(key);
    message += " needs ";
    message += join_texts(symbols, ", ");
    message += " (";
    message += join_texts(meanings, "; ");
    message += "). Example: ";
    message += procedure.structured_example;
    message += '.';
    return failure_answer(Outcome::NeedsInput, std::move(message));
}

// Only inputs of kind "integer" that were actually read are checked, and they are checked on their
// SI value. For example, 3.0 passes and 2.5 fails because trunc(2.5) is 2. NaN fails explicitly;
// an infinity passes, since trunc leaves it unchanged.
std::optional<SolveResult> whole_number_check(const Procedure& procedure, const ValueMap& values, const SiList& si) {
    for (const InputSpec& spec : procedure.inputs) {
        if (spec.kind != "integer") continue;
        const auto found = values.find(spec.symbol);
        if (found == values.end()) continue;
        const double x = found->second;
        if (std::isnan(x) || x != std::trunc(x))
            return rejection_answer(procedure, si, spec.symbol + " must be a whole number");
    }
    return std::nullopt;
}

// Conditions are tested in declared order, and the first one that does not hold rejects the
// request.
std::optional<SolveResult> condition_check(const Procedure& procedure, const ValueMap& values, const SiList& si) {
    for (const Condition& condition : procedure.conditions) {
        if (!condition_holds(condition, values))
            return rejection_answer(procedure, si, "the condition " + condition.text + " does not hold for these inputs");
    }
    return std::nullopt;
}

// A pack without a native function, or a result that is neither Rejected nor Solved, gives a
// defect answer. A Rejected result carries the native code's own message into the rejection.
SolveResult native_answer(const ModelPack& pack, const Procedure& procedure, std::string_view key, ReadInputs& read,
                          SiList si) {
    if (!pack.native) return defect_answer();
    // Native code receives args, which holds every input read, including text and choice inputs,
    // not only the numbers.
    NativeResult result = pack.native(key, read.args);
    if (auto* rejected = std::get_if<NativeResult::Rejected>(&result.data))
        return rejection_answer(procedure, si, rejected->message);
    auto* solved = std::get_if<NativeResult::Solved>(&result.data);
    if (solved == nullptr) return defect_answer();
    // The native outputs become answer rows using the pack's kinds. The residual reported by the
    // native code is passed through unchanged.
    auto rows = answer_rows_from_outputs(std::move(solved->outputs), procedure, pack.kinds);
    return procedure_answer(procedure, std::move(rows), solved->residual, std::move(si), read.order, read.values,
                            read.texts, read.text_order, pack.kinds);
}

SolveResult formula_answer(const ModelPack& pack, const Procedure& procedure, ReadInputs& read, SiList si) {
    auto outputs = road::outputs_from_formulas(procedure, read.values, pack.kinds, si);
    if (!outputs) return std::move(outputs).error();
    return procedure_answer(procedure, std::move(outputs->rows), outputs->residual, std::move(si), read.order,
                            read.values, read.texts, read.text_order, pack.kinds);
}

}  // namespace solve_procedure_detail

// The order is fixed: every pair is read first, so a bad given value is reported before any
// missing input. Then come the missing-input check, the whole-number check and the condition
// check, and only then the native call or the formulas.
SolveResult solve_procedure(const ModelPack& pack, const Procedure& procedure, std::string_view key,
                            std::span<const std::pair<std::string, InputValue>> inputs) {
    using namespace solve_procedure_detail;
    ReadInputs read;
    for (const auto& [name, value] : inputs)
        if (auto answer = read_input(pack, procedure, key, name, value, read)) return std::move(*answer);

    if (auto answer = missing_inputs(procedure, key, read.args)) return std::move(*answer);
    // The SI list is built once, after all inputs are present, and is shared by both rejection
    // checks and the final answer.
    SiList si = si_rows(read.order, read.values);
    if (auto answer = whole_number_check(procedure, read.values, si)) return std::move(*answer);
    if (auto answer = condition_check(procedure, read.values, si)) return std::move(*answer);

    if (procedure.native) return native_answer(pack, procedure, key, read, std::move(si));
    return formula_answer(pack, procedure, read, std::move(si));
}

}  // namespace zv
