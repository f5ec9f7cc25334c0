// Dispatch of a capability request and the request reader.
#include "zv/solve/solve.hpp"

#include <algorithm>

#include "zv/pack/pack_lookups.hpp"
#include "zv/request/input_from_json.hpp"
#include "zv/solve/solve_formula.hpp"
#include "zv/solve/solve_procedure.hpp"

namespace zv {

// key and target are taken only when they are JSON strings; otherwise they keep their defaults.
// inputs may be an object of name-to-value members or an array of [name, value] pairs, and any
// other type yields no inputs. At most max_inputs entries are read, so later ones are silently
// dropped and a limit of 0 reads none.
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
            // An item that is not an array, or whose first element is not a string, still adds an
            // input, with an empty name. A missing second element leaves value
            // default-constructed, and elements past the second are ignored.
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

// target matters only on the relation path; a procedure is solved from its inputs alone. A key
// found in neither list gives InvalidInput with the message "unknown capability 'k'".
SolveResult solve(const ModelPack& pack, std::string_view key, std::span<const std::pair<std::string, InputValue>> inputs,
                  const std::optional<std::string>& target) {
    // Procedures are searched before relations: a key naming both is a procedure.
    if (const Procedure* procedure = find_procedure(pack, key)) return solve_procedure(pack, *procedure, key, inputs);
    if (const Relation* relation = find_relation(pack, key)) return solve_formula(pack, *relation, key, inputs, target);
    std::string message = "unknown capability '";
    message += key;
    message += '\'';
    return failure_answer(Outcome::InvalidInput, std::move(message));
}

// Forwards the fields read by read_solve_request, so a request with no usable key ends in the
// unknown-capability answer unless the pack has a capability under the default key.
SolveResult solve(const ModelPack& pack, const SolveRequest& request) {
    return solve(pack, request.key, request.inputs, request.target);
}

}  // namespace zv
