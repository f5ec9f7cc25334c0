// Dispatch of a capability request, the request reader and the small helpers
// both roads of solve share.
#include "zv/solve/solve.hpp"

#include "zv/solve/solve_formula.hpp"

namespace zv {

SolveRequest read_solve_request(const JsonValue& request, std::size_t max_inputs) {
    SolveRequest out;
    if (const JsonValue* key = request.find("key"); key && key->is_string()) out.key = key->as_string();
    if (const JsonValue* target = request.find("target"); target && target->is_string())
        out.target = target->as_string();
    const JsonValue* inputs = request.find("inputs");
    if (inputs == nullptr) return out;
    if (inputs->is_object()) {
        const auto& members = inputs->members();
        out.inputs.reserve(std::min(members.size(), max_inputs));
        for (const JsonValue::Member& member : members) {
            if (out.inputs.size() >= max_inputs) break;
            out.inputs.emplace_back(member.name, input_from_json(member.value));
        }
    } else if (inputs->is_array()) {
        const auto& items = inputs->items();
        out.inputs.reserve(std::min(items.size(), max_inputs));
        for (const JsonValue& item : items) {
            if (out.inputs.size() >= max_inputs) break;
            std::string name;
            JsonValue value;
            if (item.is_array()) {
                const auto& pair = item.items();
                if (!pair.empty() && pair[0].is_string()) name = pair[0].as_string();
                if (pair.size() > 1) value = pair[1];
            }
            out.inputs.emplace_back(std::move(name), input_from_json(value));
        }
    }
    return out;
}

SolveResult solve(const ModelPack& pack, std::string_view key, std::span<const std::pair<std::string, InputValue>> inputs,
                  const std::optional<std::string>& target) {
    // Procedures are searched before relations: a key naming both is a procedure.
    if (const Procedure* procedure = find_procedure(pack, key)) return solve_procedure(pack, *procedure, key, inputs);
    if (const Relation* relation = find_relation(pack, key)) return solve_formula(pack, *relation, key, inputs, target);
    std::string message = "unknown capability '";
    message += key;
    message += '\'';
    return failure_answer(std::string(outcome_invalid_input), std::move(message));
}

SolveResult solve(const ModelPack& pack, const SolveRequest& request) {
    return solve(pack, request.key, request.inputs, request.target);
}

std::optional<ProcedureArg> insert_procedure_arg(ArgMap& args, std::string name, ProcedureArg arg) {
    const auto found = args.find(name);
    if (found == args.end()) {
        args.emplace(std::move(name), std::move(arg));
        return std::nullopt;
    }
    std::optional<ProcedureArg> replaced(std::move(found->second));
    found->second = std::move(arg);
    return replaced;
}

std::string join_texts(std::span<const std::string> items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

std::string kind_unit_text(const KindMap& kinds, std::string_view kind_name) {
    // The dimensionless kind shows no unit, whatever unit text the model gives it.
    if (kind_name == "number") return std::string();
    const auto found = kinds.find(kind_name);
    return found == kinds.end() ? std::string() : found->second.unit;
}

std::string kind_unit_text(const ModelPack& pack, std::string_view kind_name) {
    return kind_unit_text(pack.kinds, kind_name);
}

std::vector<AnswerValue> answer_rows_from_outputs(std::vector<std::pair<std::string, JsonValue>> outputs,
                                                  const Procedure& procedure, const KindMap& kinds) {
    std::vector<AnswerValue> rows;
    rows.reserve(outputs.size());
    for (auto& [name, value] : outputs) {
        std::string_view kind;
        for (const OutputSpec& output : procedure.outputs) {
            if (output.symbol == name) {
                kind = output.kind;
                break;
            }
        }
        std::string unit = kind_unit_text(kinds, kind);
        rows.push_back(AnswerValue{std::move(name), std::move(value), std::move(unit)});
    }
    return rows;
}

}  // namespace zv
